/*
 * Builds the diagram list screen: a scroll area holds a header with a "new diagram" button and a
 * stacked widget that switches between a loading label, an empty state and a grid of cards.
 * recargar reads every stored record through the diagram repository, throws away the old cards and
 * fills an adaptive-column box with one card per record, in the order listar returns them. Each
 * card paints a fitted miniature of its diagram and opens it through the router on a click or on
 * Enter. abrirNuevo keeps at most one new-diagram dialog open, hands it abrirDiagrama to call on
 * creation, and on closing sends the route back to the plain list if it still points at "nuevo".
 */
#include "modules/organigramas/lista_diagramas.h"

#include "base/enrutador.h"
#include "base/fechas.h"
#include "models/diagrama.h"
#include "models/repositorio_diagramas.h"
#include "modules/organigramas/dialogo_nuevo_diagrama.h"
#include "render/vista_diagrama.h"
#include "shell/cabecera.h"
#include "shell/columnas_adaptables.h"
#include "shell/iconos.h"
#include "shell/intentar.h"
#include "shell/vacio.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vellisca {

namespace {

// These values follow the order in which the constructor adds pages to vistas_ (loading label,
// empty state, grid), so they double as stack indices; reordering those addWidget calls would make
// setCurrentIndex show the wrong page.
enum Vista { cargando, vacia, conDiagramas };

// Routes to organigramas/d/<id>. The cards use it, and it is also handed to the new-diagram dialog
// as its callback.
void abrirDiagrama(const QString& id)
{
    irA(QStringLiteral("organigramas"), QStringLiteral("d"), id);
}

// The drawing fitted into the card.
class Miniatura : public QWidget {
public:
    // The scene is built once, from the diagram given at construction. The fixed 130 px height
    // matches the "Vacío" placeholder, so cards with and without nodes line up.
    explicit Miniatura(const Diagrama& diagrama) : escena_(vistaDiagrama(diagrama)) { setFixedHeight(130); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter pintor(this);
        pintor.setRenderHint(QPainter::Antialiasing);
        pintor.fillRect(rect(), Qt::white);
        // The one uniform scale that fits the whole scene. Example: a 400×400 scene in a 260×130
        // widget gives min(0.65, 0.325) = 0.325.
        const double escala = std::min(width() / escena_.ancho(), height() / escena_.alto());
        // This centres the leftover space. In the same example the drawing is 130 px wide, so x
        // shifts (260−130)/2 = 65 and y shifts 0.
        pintor.translate((width() - escena_.ancho() * escala) / 2, (height() - escena_.alto() * escala) / 2);
        pintor.scale(escala, escala);
        escena_.pintar(pintor, true);
    }

private:
    Escena escena_;
};

class TarjetaDiagrama : public QFrame {
public:
    // The id is kept for opening the diagram later. The stored JSON is normalised only to read the
    // name, the type and whether there are nodes.
    explicit TarjetaDiagrama(const RegistroAlmacenado& registro) : id_(registro.id)
    {
        setProperty("clase", "tarjeta");
        setObjectName(QStringLiteral("tarjeta-diagrama"));
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        const Diagrama d = normalizarDiagrama(registro.datos);
        setAccessibleName(d.nombre);
        auto* columna = new QVBoxLayout(this);
        columna->setContentsMargins(12, 12, 12, 12);
        // A diagram without nodes gets a label of the same height instead of a miniature.
        if (d.nodos.empty()) {
            auto* vacio = new QLabel(QStringLiteral("Vacío"));
            vacio->setAlignment(Qt::AlignCenter);
            vacio->setFixedHeight(130);
            vacio->setProperty("clase", "tenue");
            columna->addWidget(vacio);
        } else {
            columna->addWidget(new Miniatura(d));
        }
        auto* nombre = new QLabel(d.nombre);
        // Plain text, so a name that contains markup is shown literally.
        nombre->setTextFormat(Qt::PlainText);
        nombre->setProperty("clase", "titulo-tarjeta");
        nombre->setWordWrap(true);
        columna->addWidget(nombre);
        auto* pie = new QLabel(tituloTipoDiagrama(d.tipo) + QStringLiteral(" · ") + formatearFecha(registro.actualizado));
        pie->setProperty("clase", "tenue");
        columna->addWidget(pie);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* evento) override
    {
        // The diagram opens only when the release lands inside the card, so a press that is
        // dragged off and released elsewhere does nothing.
        if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()))
            abrirDiagrama(id_);
    }
    void keyPressEvent(QKeyEvent* evento) override
    {
        // Return and Enter open the diagram; every other key goes to QFrame, so focus navigation
        // keeps working.
        if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter)
            abrirDiagrama(id_);
        else
            QFrame::keyPressEvent(evento);
    }

private:
    QString id_;
};

} // namespace

ListaDiagramas::ListaDiagramas(QWidget* padre) : QWidget(padre)
{
    // The module takes the whole content area for its canvas, so the list scrolls by itself.
    auto* exterior = new QVBoxLayout(this);
    // Zero margins let the scroll area fill the whole content area.
    exterior->setContentsMargins(0, 0, 0, 0);
    auto* desplazamiento = new QScrollArea;
    desplazamiento->setWidgetResizable(true);
    desplazamiento->setFrameShape(QFrame::NoFrame);
    auto* interior = new QWidget;
    desplazamiento->setWidget(interior);
    exterior->addWidget(desplazamiento);
    auto* columna = new QVBoxLayout(interior);
    columna->setContentsMargins(28, 24, 28, 24);
    columna->setSpacing(18);
    auto* cabecera = new Cabecera(QStringLiteral("Organigramas y diagramas"),
                                  QStringLiteral("Organigramas funcionales, diagramas de burbujas, relaciones, "
                                                 "circulación y zonificación. Se guardan solos y se exportan a PNG, PDF "
                                                 "o SVG."));
    auto* nuevo = new QPushButton(iconoPrimario(QStringLiteral("plus")), QStringLiteral("Nuevo diagrama"));
    nuevo->setObjectName(QStringLiteral("nuevo"));
    nuevo->setProperty("primario", true);
    connect(nuevo, &QPushButton::clicked, this, &ListaDiagramas::abrirNuevo);
    cabecera->agregarAccion(nuevo);
    columna->addWidget(cabecera);
    // Pages are added in the order that the Vista enum relies on.
    vistas_ = new QStackedWidget;
    auto* espera = new QLabel(QStringLiteral("Cargando…"));
    espera->setProperty("clase", "tenue");
    vistas_->addWidget(espera);
    auto* vacio = new Vacio(QStringLiteral("network"), QStringLiteral("Todavía no tienes diagramas. Empieza en blanco "
                                                                      "o genera uno a partir de un programa "
                                                                      "arquitectónico."));
    auto* primero = new QPushButton(QStringLiteral("Crear el primero"));
    primero->setProperty("primario", true);
    connect(primero, &QPushButton::clicked, this, &ListaDiagramas::abrirNuevo);
    vacio->contenido()->addWidget(primero, 0, Qt::AlignCenter);
    vistas_->addWidget(vacio);
    // The grid page starts with an empty vertical layout; recargar fills it with a single column
    // box.
    rejilla_ = new QWidget;
    auto* columnaRejilla = new QVBoxLayout(rejilla_);
    columnaRejilla->setContentsMargins(0, 0, 0, 0);
    vistas_->addWidget(rejilla_);
    columna->addWidget(vistas_);
    // The stretch keeps short content pinned to the top.
    columna->addStretch(1);
}

void ListaDiagramas::recargar()
{
    std::vector<RegistroAlmacenado> registros;
    // If listing fails, the method returns before touching the cards, so the view shown before
    // stays as it was.
    if (!intentar([&] { registros = diagramas().listar(); }))
        return;
    auto* disposicion = static_cast<QVBoxLayout*>(rejilla_->layout());
    // Drains the old content. Each widget is hidden and detached so it disappears at once, and
    // deleteLater leaves its destruction to the event loop.
    while (QLayoutItem* item = disposicion->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
    // With no records, the empty-state page is shown and the grid is left empty.
    if (registros.empty()) {
        vistas_->setCurrentIndex(vacia);
        return;
    }
    auto* caja = new ColumnasAdaptables(12, 14);
    // Columns aim at 280 px wide.
    caja->setAnchoColumna(280);
    for (const RegistroAlmacenado& registro : registros)
        caja->agregar(new TarjetaDiagrama(registro));
    disposicion->addWidget(caja);
    vistas_->setCurrentIndex(conDiagramas);
}

void ListaDiagramas::abrirNuevo()
{
    // dialogo_ is a QPointer, so it turns null once the dialog is destroyed and a new one can
    // open. While the dialog exists, a second call does nothing.
    if (dialogo_)
        return;
    dialogo_ = new DialogoNuevoDiagrama(window(), &abrirDiagrama);
    // On close, the route goes back to the plain list only if it is still organigramas/nuevo. If
    // the dialog has already navigated elsewhere, for example to the new diagram, the route no
    // longer matches and nothing happens.
    connect(dialogo_, &Dialogo::cerrado, this, [] {
        const Ruta& ruta = Enrutador::instancia().ruta();
        if (ruta.modulo == QLatin1String("organigramas") && ruta.sub == QLatin1String("nuevo"))
            irA(QStringLiteral("organigramas"));
    });
    dialogo_->abrir();
}

} // namespace vellisca
