/*
 * Lays out cards in a grid whose column count follows the widget's width. Each add, column-width
 * setting or width change that alters the count rebuilds the grid from the stored widgets and
 * stretches. Empty filler cells are added when there are fewer cards than columns.
 */
#include "shell/columnas_adaptables.h"

#include <QGridLayout>
#include <QResizeEvent>

#include <algorithm>

namespace vellisca {

ColumnasAdaptables::ColumnasAdaptables(int maximoColumnas, int espacio, QWidget* padre)
    : QWidget(padre), maximoColumnas_(std::max(1, maximoColumnas)), espacio_(espacio)
{
    rejilla_ = new QGridLayout(this);
    rejilla_->setContentsMargins(0, 0, 0, 0);
    rejilla_->setSpacing(espacio_);
}

void ColumnasAdaptables::agregar(QWidget* widget, int estiramiento)
{
    widgets_.push_back(widget);
    estiramientos_.push_back(estiramiento);
    colocar(columnas_ > 0 ? columnas_ : columnasPara(width()));
}

void ColumnasAdaptables::setAnchoColumna(int ancho)
{
    anchoColumna_ = ancho;
    colocar(columnasPara(width()));
}

int ColumnasAdaptables::anchoMinimoTarjeta() const
{
    int ancho = 0;
    for (const QWidget* widget : widgets_)
        ancho = std::max(ancho, widget->minimumSizeHint().width());
    return ancho;
}

QSize ColumnasAdaptables::minimumSizeHint() const
{
    // Never wider than one card: narrower than the row, the cards go one under the other.
    return {anchoMinimoTarjeta(), rejilla_->minimumSize().height()};
}

int ColumnasAdaptables::columnasPara(int ancho) const
{
    const int columna = std::max(1, anchoColumna_ > 0 ? anchoColumna_ : anchoMinimoTarjeta());
    // n columns need n widths and n−1 gaps, so adding one gap to both sides counts them. With a
    // column of 300 and a gap of 16, width 616 gives (616+16)/316 = 2, while 615 gives 1.
    const int caben = (ancho + espacio_) / (columna + espacio_);
    return std::clamp(caben, 1, maximoColumnas_);
}

void ColumnasAdaptables::colocar(int columnas)
{
    columnas_ = columnas;
    for (QWidget* widget : widgets_)
        rejilla_->removeWidget(widget);
    for (QWidget* hueco : huecos_)
        delete hueco;
    huecos_.clear();
    const int usadas = std::min<int>(columnas, static_cast<int>(widgets_.size()));
    // A grid never drops columns it once had, so columns beyond the new count get stretch 0 and
    // take no width. A card's own stretch applies only with more than one column.
    for (int c = 0; c < std::max(rejilla_->columnCount(), columnas); ++c) {
        const int estiramiento = c < usadas && columnas > 1 ? estiramientos_[static_cast<std::size_t>(c)] : 1;
        rejilla_->setColumnStretch(c, c < columnas ? estiramiento : 0);
    }
    // Cards go row by row: three cards in two columns land at (0,0), (0,1) and (1,0).
    for (std::size_t i = 0; i < widgets_.size(); ++i)
        rejilla_->addWidget(widgets_[i], static_cast<int>(i) / columnas, static_cast<int>(i) % columnas);
    // A grid ignores a column without a widget: empty cells hold the share of a short row's missing cards.
    for (int c = usadas; c < columnas && !widgets_.empty(); ++c) {
        auto* hueco = new QWidget;
        huecos_.push_back(hueco);
        rejilla_->addWidget(hueco, 0, c);
    }
    updateGeometry();
}

void ColumnasAdaptables::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    const int columnas = columnasPara(evento->size().width());
    if (columnas != columnas_)
        colocar(columnas);
}

} // namespace vellisca
