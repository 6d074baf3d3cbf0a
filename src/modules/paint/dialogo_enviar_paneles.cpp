/*
 * Sends the drawing to the panels module, either as a new panel of a chosen sheet format and
 * orientation or added to an existing panel picked from the stored list. The dialog works on its
 * own copy of the drawing, taken at construction. actualizar swaps between the new-panel and
 * existing-panel controls and asks colocarEnPanel how the drawing fits the target sheet, showing
 * its note. enviarAhora gathers the choices into a DestinoPanel, runs enviarAPanel, announces the
 * result, closes and routes to the resulting panel.
 */
#include "modules/paint/dialogo_enviar_paneles.h"

#include "base/enrutador.h"
#include "models/repositorio_paneles.h"
#include "modules/paint/modelo/encaje_panel.h"
#include "modules/paint/modelo/envio_paneles.h"
#include "models/panel.h"
#include "shell/aviso_flotante.h"
#include "shell/interruptor.h"
#include "shell/intentar.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vellisca {

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

DialogoEnviarPaneles::DialogoEnviarPaneles(const Dibujo& dibujo, const QString& dibujoId, QWidget* ventana)
    : Dialogo(u"Enviar a Paneles"_s, ventana, 560)
    , dibujo_(dibujo)
    , dibujoId_(dibujoId)
{
    nuevo_ = new QRadioButton(u"Panel nuevo"_s);
    existente_ = new QRadioButton(u"Añadir a un panel existente"_s);
    nuevo_->setChecked(true);
    auto* destinos = new QHBoxLayout;
    destinos->addWidget(nuevo_);
    destinos->addWidget(existente_);
    destinos->addStretch(1);
    contenido()->addLayout(destinos);

    opcionesNuevo_ = new QWidget;
    auto* filaNuevo = new QHBoxLayout(opcionesNuevo_);
    filaNuevo->setContentsMargins(0, 0, 0, 0);
    formato_ = new QComboBox;
    formato_->setAccessibleName(u"Formato"_s);
    for (const QString& f : {u"A0"_s, u"A1"_s, u"A2"_s, u"A3"_s, u"A4"_s})
        formato_->addItem(f, f);
    // The format is preselected from formatoPanelPara. If that value is not among A0–A4, findData
    // gives -1 and the combo shows no selection.
    formato_->setCurrentIndex(formato_->findData(formatoPanelPara(dibujo_)));
    orientacion_ = new QComboBox;
    orientacion_->setAccessibleName(u"Orientación"_s);
    orientacion_->addItem(u"Vertical"_s, u"vertical"_s);
    orientacion_->addItem(u"Horizontal"_s, u"horizontal"_s);
    orientacion_->setCurrentIndex(orientacion_->findData(dibujo_.orientacion));
    filaNuevo->addWidget(new QLabel(u"Formato"_s));
    filaNuevo->addWidget(formato_);
    filaNuevo->addWidget(new QLabel(u"Orientación"_s));
    filaNuevo->addWidget(orientacion_);
    filaNuevo->addStretch(1);
    contenido()->addWidget(opcionesNuevo_);

    panel_ = new QComboBox;
    panel_->setAccessibleName(u"Panel"_s);
    std::vector<RegistroAlmacenado> lista;
    // If listing fails, the list stays empty and the dialog still opens, offering only a new
    // panel.
    intentar([&] { lista = paneles().listar(); });
    for (const RegistroAlmacenado& r : lista)
        panel_->addItem(u"%1 (%2)"_s.arg(QString::fromStdString(r.datos.value("nombre", std::string())),
                                         QString::fromStdString(r.datos.value("formato", std::string()))),
                        r.id);
    // Without any stored panel, the existing-panel option cannot be chosen.
    existente_->setEnabled(!lista.empty());
    contenido()->addWidget(panel_);

    transparente_ = new Interruptor(u"Fondo transparente (el plano se integra con el fondo del panel)"_s, true);
    contenido()->addWidget(transparente_);
    nota_ = new QLabel;
    nota_->setWordWrap(true);
    nota_->setObjectName(u"notaEncaje"_s);
    contenido()->addWidget(nota_);
    auto* siempre = new QLabel(u"El plano queda vinculado y en vectores: si cambias el dibujo aquí, el panel se "
                               "actualiza solo."_s);
    siempre->setWordWrap(true);
    siempre->setProperty("clase", "tenue");
    contenido()->addWidget(siempre);
    estado_ = new QLabel;
    estado_->hide();
    contenido()->addWidget(estado_);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    auto* cancelar = new QPushButton(u"Cancelar"_s);
    enviar_ = new QPushButton(u"Enviar a Paneles"_s);
    enviar_->setProperty("primario", true);
    botones->addWidget(cancelar);
    botones->addWidget(enviar_);
    contenido()->addLayout(botones);
    connect(cancelar, &QPushButton::clicked, this, &Dialogo::cerrar);
    connect(enviar_, &QPushButton::clicked, this, &DialogoEnviarPaneles::enviarAhora);
    // Any change of format, orientation or target panel recomputes the fit note.
    for (QComboBox* c : {formato_, orientacion_, panel_})
        connect(c, &QComboBox::currentIndexChanged, this, &DialogoEnviarPaneles::actualizar);
    // One handler on nuevo_ is enough, because choosing either radio button toggles nuevo_.
    connect(nuevo_, &QRadioButton::toggled, this, &DialogoEnviarPaneles::actualizar);
    actualizar();
}

void DialogoEnviarPaneles::actualizar()
{
    const bool esNuevo = nuevo_->isChecked();
    opcionesNuevo_->setVisible(esNuevo);
    panel_->setVisible(!esNuevo);
    QSizeF tamano;
    if (esNuevo) {
        // Sheet size in millimetres for the chosen format and orientation.
        const TamanoMm t = panelSheetSize(formato_->currentData().toString(), orientacion_->currentData().toString());
        tamano = QSizeF(t.ancho, t.alto);
    } else if (panel_->currentIndex() >= 0) {
        const auto r = paneles().leer(panel_->currentData().toString());
        if (r)
            tamano = QSizeF(r->datos.value("ancho", 594.0), r->datos.value("alto", 841.0));
    }
    // When no size could be found, such as an unreadable panel, the note is cleared instead of
    // computed.
    nota_->setText(tamano.isValid() ? colocarEnPanel(dibujo_, tamano).nota : QString());
}

void DialogoEnviarPaneles::enviarAhora()
{
    enviar_->setEnabled(false);
    estado_->show();
    estado_->setText(u"Dibujando la lámina…"_s);
    // Processing events lets the status text paint before the synchronous send blocks this thread;
    // user input is excluded so no clicks are handled midway.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    estado_->setText(u"Creando el panel…"_s);
    DestinoPanel destino;
    if (existente_->isChecked())
        destino.panelId = panel_->currentIndex() >= 0 ? panel_->currentData().toString() : u"-"_s;
    // Format and orientation are filled in even when the destination is an existing panel.
    destino.formato = formato_->currentData().toString();
    destino.orientacion = orientacion_->currentData().toString();
    destino.transparente = transparente_->isChecked();
    EnvioPanel envio;
    // On failure, the button comes back and the status hides, so the user can try again without
    // reopening the dialog.
    if (!intentar([&] { envio = enviarAPanel(dibujo_, dibujoId_, destino); })) {
        enviar_->setEnabled(true);
        estado_->hide();
        return;
    }
    avisar(envio.mensaje);
    cerrar();
    // Opens the panel whose id enviarAPanel returned.
    irA(u"paneles"_s, u"p"_s, envio.panelId);
}

} // namespace vellisca
