/*
 * Builds a grid of buttons for the pages listed below, skipping any page for which enlaceWeb
 * returns nothing, and optionally adds a social row and an offline note beneath it. The column
 * count comes from the top-level window's width, not from this widget's. It is chosen again on
 * each window resize through an event filter installed when the widget is shown. The grid is
 * rebuilt only when the count actually changes.
 */
#include "shell/enlaces_web.h"

#include "models/enlaces_vellisca.h"
#include "shell/boton_web.h"
#include "shell/redes_sociales.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vellisca {

namespace {

// The pages shown, in order, with their icons.
const std::pair<const char*, const char*> paginas[] = {
    {"inicio", "house"},       {"recursos", "folder-open"}, {"cursos", "graduation-cap"},
    {"proyectos", "book-open"}, {"servicios", "briefcase"},  {"contacto", "mail"},
};

} // namespace

EnlacesWeb::EnlacesWeb(int columnas, bool conRedes, bool conNota, QWidget* padre)
    : QWidget(padre), columnas_(std::max(1, columnas))
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(12);
    rejilla_ = new QGridLayout;
    rejilla_->setSpacing(10);
    columna->addLayout(rejilla_);
    for (const auto& [id, icono] : paginas)
        if (const auto enlace = enlaceWeb(QString::fromLatin1(id)))
            botones_.append(new BotonWeb(*enlace, QString::fromLatin1(icono), this));
    // The first placement uses whatever width the window has at construction; showEvent places the
    // buttons again once shown.
    colocar();
    if (conRedes) {
        auto* fila = new QHBoxLayout;
        auto* siguenos = new QLabel(QStringLiteral("Síguenos"), this);
        siguenos->setProperty("clase", "etiqueta-campo");
        fila->addWidget(siguenos);
        fila->addWidget(new RedesSociales(38, RedesSociales::Fondo::claro, this), 1);
        columna->addLayout(fila);
    }
    if (conNota) {
        auto* nota = new QLabel(
            QStringLiteral("Se abre en tu navegador. Sin conexión a internet, el resto de la aplicación funciona igual."),
            this);
        nota->setProperty("clase", "tenue");
        nota->setWordWrap(true);
        columna->addWidget(nota);
    }
}

// The columns follow the window's width, not this widget's: the page around it may keep its own width.
void EnlacesWeb::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // Removing the filter before installing it keeps it from being added twice on the same window
    // across repeated shows.
    window()->removeEventFilter(this);
    window()->installEventFilter(this);
    colocar();
}

bool EnlacesWeb::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == window() && evento->type() == QEvent::Resize)
        colocar();
    // The event is passed on, so the window still handles its own resize.
    return QWidget::eventFilter(objeto, evento);
}

void EnlacesWeb::colocar()
{
    const int ancho = window()->width();
    // A window 600 px wide or less gives one column, up to 1100 px at most two, and wider the
    // requested count; 900 px with columnas_ at 3 gives 2.
    const int columnas = ancho <= anchoUnaColumna ? 1 : ancho <= anchoDosColumnas ? std::min(2, columnas_) : columnas_;
    // Resizes that keep the count leave the grid alone; columnasMostradas_ starts at 0 so the
    // first call always places the buttons.
    if (columnas == columnasMostradas_)
        return;
    columnasMostradas_ = columnas;
    for (BotonWeb* boton : botones_)
        rejilla_->removeWidget(boton);
    for (int i = 0; i < botones_.size(); ++i)
        rejilla_->addWidget(botones_[i], i / columnas, i % columnas);
    // Only the first three columns get their stretch set: used ones share the width equally, and
    // unused ones left from a wider layout get none.
    for (int c = 0; c < 3; ++c)
        rejilla_->setColumnStretch(c, c < columnas ? 1 : 0);
}

} // namespace vellisca
