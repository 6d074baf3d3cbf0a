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
    colocar(columnas_ > 0 ? columnas_ : maximoColumnas_);
}

QSize ColumnasAdaptables::minimumSizeHint() const
{
    // Never wider than one card: narrower than the row, the cards go one under the other.
    int ancho = 0;
    for (const QWidget* widget : widgets_)
        ancho = std::max(ancho, widget->minimumSizeHint().width());
    return {ancho, rejilla_->minimumSize().height()};
}

int ColumnasAdaptables::columnasPara(int ancho) const
{
    int minimo = 1;
    for (const QWidget* widget : widgets_)
        minimo = std::max(minimo, widget->minimumSizeHint().width());
    const int caben = (ancho + espacio_) / (minimo + espacio_);
    return std::clamp(caben, 1, maximoColumnas_);
}

void ColumnasAdaptables::colocar(int columnas)
{
    columnas_ = columnas;
    for (QWidget* widget : widgets_)
        rejilla_->removeWidget(widget);
    for (int c = 0; c < rejilla_->columnCount(); ++c)
        rejilla_->setColumnStretch(c, 0);
    for (std::size_t i = 0; i < widgets_.size(); ++i)
        rejilla_->addWidget(widgets_[i], static_cast<int>(i) / columnas, static_cast<int>(i) % columnas);
    for (int c = 0; c < columnas; ++c)
        rejilla_->setColumnStretch(c, columnas == 1 ? 1 : estiramientos_[static_cast<std::size_t>(c)]);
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
