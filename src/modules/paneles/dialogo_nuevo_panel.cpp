/*
 * Builds the "Nuevo panel" form and turns its choices into a stored panel. The constructor lays
 * out the name, format, orientation, custom size, project and template widgets, and sends the
 * create button, Enter in the name field and a double-click on a template to crear. crear reads
 * the widgets and builds the panel JSON with createPanel. If a template was chosen, it applies it
 * and refits text, then stores the result through paneles() and opens the editor on the new id.
 * actualizarPersonalizado ties the width and height fields to the selected format.
 */
#include "modules/paneles/dialogo_nuevo_panel.h"

#include "base/enrutador.h"
#include "base/error.h"
#include "models/panel.h"
#include "models/plantillas_panel.h"
#include "models/repositorio_paneles.h"
#include "models/tablas_panel.h"
#include "render/disposicion_texto.h"
#include "render/fuentes_panel.h"
#include "shell/aviso_flotante.h"
#include "shell/campo_numero.h"
#include "shell/selector_proyecto.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vellisca {

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

DialogoNuevoPanel::DialogoNuevoPanel(QWidget* ventana)
    : Dialogo(u"Nuevo panel"_s, ventana, 980)
{
    auto* formulario = new QFormLayout;
    nombre_ = new QLineEdit;
    nombre_->setObjectName(u"nombreNuevoPanel"_s);
    nombre_->setPlaceholderText(u"Panel 01 · Concepto"_s);
    formulario->addRow(u"Nombre"_s, nombre_);
    formato_ = new QComboBox;
    formato_->setObjectName(u"formatoNuevoPanel"_s);
    for (const OpcionPanel& f : panelFormats())
        formato_->addItem(f.titulo, f.id);
    // If no format carries the id "A1", findData gives -1 and the combo is left with no current
    // item.
    formato_->setCurrentIndex(formato_->findData(u"A1"_s));
    formulario->addRow(u"Formato"_s, formato_);
    orientacion_ = new QComboBox;
    orientacion_->setObjectName(u"orientacionNuevoPanel"_s);
    orientacion_->addItem(u"Vertical"_s, u"vertical"_s);
    orientacion_->addItem(u"Horizontal"_s, u"horizontal"_s);
    formulario->addRow(u"Orientación"_s, orientacion_);
    // Both size fields share these options: a minimum of 50 and an "mm" suffix. They start at 600
    // by 900.
    OpcionesCampoNumero o;
    o.minimo = 50;
    o.sufijo = u"mm"_s;
    ancho_ = new CampoNumero(u"Ancho (mm)"_s, 600, o);
    alto_ = new CampoNumero(u"Alto (mm)"_s, 900, o);
    auto* medidas = new QHBoxLayout;
    medidas->addWidget(ancho_);
    medidas->addWidget(alto_);
    formulario->addRow(medidas);
    proyecto_ = new SelectorProyecto(std::nullopt);
    formulario->addRow(proyecto_);
    contenido()->addLayout(formulario);
    contenido()->addWidget(new QLabel(u"Estilo de panel (plantilla editable)"_s));
    plantillas_ = new QListWidget;
    plantillas_->setObjectName(u"plantillasNuevoPanel"_s);
    // The blank entry stores an empty id. crear treats an empty id as "no template", so it skips
    // applyTemplate and text fitting.
    auto* blanco = new QListWidgetItem(u"En blanco\nEmpieza desde cero"_s);
    blanco->setData(Qt::UserRole, QString());
    plantillas_->addItem(blanco);
    for (const PlantillaPanel& p : panelTemplates()) {
        auto* item = new QListWidgetItem(p.titulo + u'\n' + p.descripcion);
        item->setData(Qt::UserRole, p.id);
        plantillas_->addItem(item);
    }
    // Row 0 is the blank entry, so the dialog starts with no template selected.
    plantillas_->setCurrentRow(0);
    plantillas_->setMinimumHeight(220);
    contenido()->addWidget(plantillas_, 1);
    auto* pie = new QHBoxLayout;
    pie->addStretch(1);
    auto* cancelar = new QPushButton(u"Cancelar"_s);
    connect(cancelar, &QPushButton::clicked, this, &Dialogo::cerrar);
    auto* crearBoton = new QPushButton(u"Crear panel"_s);
    crearBoton->setObjectName(u"crearPanel"_s);
    crearBoton->setProperty("primario", true);
    connect(crearBoton, &QPushButton::clicked, this, [this] { crear(); });
    pie->addWidget(cancelar);
    pie->addWidget(crearBoton);
    contenido()->addLayout(pie);
    // Enter in the name field and a double-click on a template both create at once, like the
    // button.
    connect(nombre_, &QLineEdit::returnPressed, this, [this] { crear(); });
    connect(plantillas_, &QListWidget::itemDoubleClicked, this, [this] { crear(); });
    connect(formato_, &QComboBox::currentIndexChanged, this, [this] { actualizarPersonalizado(); });
    // Runs once here so the size fields match the initial format before any change signal fires.
    actualizarPersonalizado();
}

void DialogoNuevoPanel::actualizarPersonalizado()
{
    // The size fields are shown only for the "personalizado" format. For every other format they
    // are hidden and ignored by crear.
    const bool propio = formato_->currentData().toString() == u"personalizado"_s;
    ancho_->setVisible(propio);
    alto_->setVisible(propio);
}

QString DialogoNuevoPanel::crear()
{
    const QString formato = formato_->currentData().toString();
    std::optional<TamanoMm> propio;
    if (formato == u"personalizado"_s) {
        // A custom format with either size empty stops here, before anything is stored, and
        // returns an empty id.
        if (!ancho_->valor() || !alto_->valor()) {
            avisar(u"Indica el ancho y el alto en mm."_s, TipoMensaje::error);
            return {};
        }
        propio = TamanoMm{*ancho_->valor(), *alto_->valor()};
    }
    // No current item gives an empty id, which is the same as choosing the blank entry.
    const QString plantilla = plantillas_->currentItem() ? plantillas_->currentItem()->data(Qt::UserRole).toString()
                                                         : QString();
    QString nombre = nombre_->text().trimmed();
    // An empty name with a template becomes "Panel " plus the template title in lower case, so a
    // template titled "Concurso" gives "Panel concurso". If there is no template, or no template
    // has that id, the next step falls back to "Panel sin título".
    if (nombre.isEmpty() && !plantilla.isEmpty())
        for (const PlantillaPanel& p : panelTemplates())
            if (p.id == plantilla)
                nombre = u"Panel "_s + p.titulo.toLower();
    if (nombre.isEmpty())
        nombre = u"Panel sin título"_s;
    try {
        Json panel = createPanel(nombre, formato, orientacion_->currentData().toString(), propio);
        if (!plantilla.isEmpty()) {
            // Fonts are requested for the templated panel before fitAllTextHeights runs on it. The
            // blank entry skips all three steps.
            panel = applyTemplate(panel, plantilla);
            loadPanelFonts(panel);
            panel = fitAllTextHeights(panel);
        }
        // The project id is written only when the selector holds a value.
        if (const auto proyecto = proyecto_->valor())
            panel["proyectoId"] = proyecto->toStdString();
        // The id returned by guardar is the one the router opens and the one crear returns.
        const QString id = paneles().guardar({}, panel);
        // Reached only if nothing above threw, so a failed save leaves the dialog open with its
        // inputs intact.
        cerrar();
        irA(u"paneles"_s, u"p"_s, id);
        return id;
    } catch (const Error& error) {
        avisar(error.mensaje(), TipoMensaje::error);
    } catch (const std::exception&) {
        avisar(u"No se pudo crear el panel."_s, TipoMensaje::error);
    }
    return {};
}

} // namespace vellisca
