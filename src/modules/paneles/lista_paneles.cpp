/*
 * Builds the panel list page: a header whose "Nuevo panel" button routes to the new-panel view, a
 * how-it-works card, and a scrolling column of one clickable card per stored panel. recargar is
 * the only step that fills that column; the constructor calls it once, and it can be called again
 * to rebuild every card from a fresh listing. Each card keeps just the panel id and, on click or
 * Enter, routes to that panel through irA, so the page holds no panel data of its own after
 * building.
 */
#include "modules/paneles/lista_paneles.h"

#include "base/campos_json.h"
#include "base/enrutador.h"
#include "base/fechas.h"
#include "base/numeros.h"
#include "models/repositorio_paneles.h"
#include "shell/aviso_flotante.h"
#include "shell/cabecera.h"
#include "shell/miniatura_panel.h"
#include "shell/tarjeta_como_funciona.h"
#include "models/plantillas_panel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace vellisca {

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// One panel: its picture, name, paper and last change; a click or Enter opens it.
class TarjetaPanel : public QFrame {
public:
    // The size line shows the format name, or for "personalizado" the rounded width and height,
    // e.g. ancho 420.4 and alto 297.6 give "420×298 mm"; a missing number reads as 0.
    TarjetaPanel(const QString& id, const Json& panel, const QString& actualizado)
        : id_(id)
    {
        setObjectName(u"tarjetaPanel"_s);
        setFrameShape(QFrame::StyledPanel);
        // Strong focus lets the card be reached with Tab and receive the Enter key handled below.
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        auto* fila = new QHBoxLayout(this);
        fila->addWidget(new MiniaturaPanel(panel, 170, false, this));
        auto* texto = new QVBoxLayout;
        auto* nombre = new QLabel(textoCampo(panel, "nombre"));
        // Plain text keeps a panel name that looks like markup from being rendered as rich text.
        nombre->setTextFormat(Qt::PlainText);
        nombre->setStyleSheet(u"font-weight: 600;"_s);
        texto->addWidget(nombre);
        const QString formato = textoCampo(panel, "formato");
        const QString tamano = formato == u"personalizado"_s
            ? u"%1×%2 mm"_s.arg(std::llround(numeroCampo(panel, "ancho").value_or(0)))
                  .arg(std::llround(numeroCampo(panel, "alto").value_or(0)))
            : formato;
        texto->addWidget(new QLabel(tamano + u" · "_s + textoCampo(panel, "orientacion")));
        texto->addWidget(new QLabel(formatearFecha(actualizado)));
        texto->addStretch(1);
        fila->addLayout(texto, 1);
    }

protected:
    // Any mouse button released over the card opens the panel.
    void mouseReleaseEvent(QMouseEvent*) override { irA(u"paneles"_s, u"p"_s, id_); }
    void keyPressEvent(QKeyEvent* evento) override
    {
        // Keys other than Return and Enter go to QFrame so normal focus navigation keeps working.
        if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter)
            irA(u"paneles"_s, u"p"_s, id_);
        else
            QFrame::keyPressEvent(evento);
    }

private:
    QString id_;
};

} // namespace

ListaPaneles::ListaPaneles(QWidget* padre)
    : QWidget(padre)
{
    auto* columna = new QVBoxLayout(this);
    auto* cabecera = new Cabecera(u"Paneles arquitectónicos"_s,
                                  u"Compón láminas A0–A4 con renders, planos, diagramas y textos. Se guardan solas y se "
                                  "exportan en PNG, JPG o PDF a tamaño real."_s);
    auto* nuevo = new QPushButton(u"Nuevo panel"_s);
    nuevo->setObjectName(u"nuevoPanel"_s);
    nuevo->setProperty("primario", true);
    connect(nuevo, &QPushButton::clicked, this, [] { irA(u"paneles"_s, u"nuevo"_s); });
    cabecera->agregarAccion(nuevo);
    columna->addWidget(cabecera);
    // The step text quotes how many templates exist, taken from panelTemplates() when the page is
    // built.
    const QString plantillas = QString::number(panelTemplates().size());
    columna->addWidget(new TarjetaComoFunciona(
        u"paneles"_s, u"Cómo funciona Vellisca Paneles"_s,
        {{u"Crea un panel"_s, u" en blanco o desde una de las "_s + plantillas
                                  + u" plantillas (todo es editable). Elige A0–A4 o un tamaño propio."_s},
         {u"Inserta imágenes"_s, u" desde tu equipo, desde un proyecto o desde tu Biblioteca. En los marcos de las "
                                 "plantillas usa «Reemplazar imagen»."_s},
         {u"Añade textos y formas"_s, u", ordénalos en capas y alinéalos con las reglas, guías, márgenes y la retícula "
                                      "(se pegan con el imán)."_s},
         {u"Exporta"_s, u" en PNG, JPG o PDF a la resolución de impresión que necesites y guarda una copia en tu "
                        "proyecto."_s}},
        u"Tus imágenes originales nunca se modifican: el panel trabaja con copias guardadas en la carpeta de datos de "
        "Vellisca Studio."_s));
    auto* area = new QScrollArea;
    // A resizable scroll widget makes the card column take the area's full width instead of its
    // own size hint.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto* contenido = new QWidget;
    tarjetas_ = new QVBoxLayout(contenido);
    area->setWidget(contenido);
    columna->addWidget(area, 1);
    recargar();
}

void ListaPaneles::recargar()
{
    // Takes out every item, including the closing stretch from the previous run; widgets are
    // deleted later by the event loop, while the layout item itself, and a stretch, which has no
    // widget, are deleted at once.
    while (QLayoutItem* item = tarjetas_->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    std::vector<RegistroAlmacenado> registros;
    // If listing throws, the notice is shown and registros stays empty, so the empty-state message
    // and button appear too.
    try {
        registros = paneles().listar();
    } catch (const std::exception&) {
        avisar(u"No se pudieron leer los paneles."_s, TipoMensaje::error);
    }
    if (registros.empty()) {
        auto* vacio = new QLabel(u"Todavía no tienes paneles. Empieza con una plantilla y cámbiala a tu gusto."_s);
        vacio->setWordWrap(true);
        vacio->setAlignment(Qt::AlignCenter);
        tarjetas_->addWidget(vacio);
        auto* primero = new QPushButton(u"Crear el primero"_s);
        connect(primero, &QPushButton::clicked, this, [] { irA(u"paneles"_s, u"nuevo"_s); });
        tarjetas_->addWidget(primero, 0, Qt::AlignCenter);
    }
    for (const RegistroAlmacenado& r : registros)
        tarjetas_->addWidget(new TarjetaPanel(r.id, r.datos, r.actualizado));
    // The stretch keeps the cards packed at the top when there are few of them.
    tarjetas_->addStretch(1);
}

} // namespace vellisca
