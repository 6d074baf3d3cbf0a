/*
 * A grid of label cells that paints its own background bands instead of styling each cell. The
 * constructor decides whether grid row 0 holds headings and sets the column stretches. agregarFila
 * places data row i at grid row primera_ + i. paintEvent reads the laid-out geometry of every grid
 * row to work out the bands, then fills the card colour, a header band, the highlighted row and
 * separator lines, all clipped to a rounded outline. It repaints whenever the shared Apariencia
 * reports a change.
 */
#include "modules/escala/tabla_escala.h"

#include "shell/apariencia.h"
#include "shell/etiqueta_campo.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <vector>

namespace vellisca {

namespace {

constexpr int relleno = 8;

QLabel* celdaDeTexto(const QString& texto)
{
    auto* etiqueta = new QLabel(texto);
    etiqueta->setWordWrap(true);
    etiqueta->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return etiqueta;
}

} // namespace

TablaEscala::TablaEscala(const QStringList& encabezados, const std::vector<int>& estiramientos, QWidget* padre)
    : QWidget(padre), columnas_(static_cast<int>(encabezados.size()))
{
    // A header row exists only if at least one heading is non-empty; with all headings empty, data
    // starts at grid row 0.
    const bool conEncabezado = std::any_of(encabezados.begin(), encabezados.end(), [](const QString& t) {
        return !t.isEmpty();
    });
    primera_ = conEncabezado ? 1 : 0;
    rejilla_ = new QGridLayout(this);
    rejilla_->setContentsMargins(relleno + 4, relleno, relleno + 4, relleno);
    rejilla_->setHorizontalSpacing(16);
    // The 16 px vertical gap between rows is split halfway by band() in paintEvent, so each band
    // gets about 8 px above and below its text.
    rejilla_->setVerticalSpacing(2 * relleno);
    for (int c = 0; c < columnas_; ++c) {
        if (conEncabezado) {
            rejilla_->addWidget(etiquetaCampo(encabezados[c]), 0, c);
        }
        // Missing stretches default to 1; for example, {2} with three columns gives 2, 1, 1.
        rejilla_->setColumnStretch(c, c < static_cast<int>(estiramientos.size()) ? estiramientos[c] : 1);
    }
    connect(&Apariencia::instancia(), &Apariencia::cambiada, this, qOverload<>(&QWidget::update));
}

int TablaEscala::agregarTextos(const QStringList& textos)
{
    std::vector<QWidget*> celdas;
    for (const QString& texto : textos)
        celdas.push_back(celdaDeTexto(texto));
    return agregarFila(celdas);
}

int TablaEscala::agregarFila(const std::vector<QWidget*>& celdas)
{
    // Cells beyond columnas_ are not placed. With fewer cells the rest of the row stays empty, but
    // the row is still counted.
    for (int c = 0; c < static_cast<int>(celdas.size()) && c < columnas_; ++c)
        rejilla_->addWidget(celdas[c], primera_ + filas_, c);
    ++filas_;
    update();
    return filas_ - 1;
}

void TablaEscala::resaltarFila(int fila)
{
    resaltada_ = fila;
    update();
}

QWidget* TablaEscala::celda(int fila, int columna) const
{
    // Row indices count from 0 under the header and are shifted by primera_ to reach the grid row.
    QLayoutItem* item = rejilla_->itemAtPosition(primera_ + fila, columna);
    return item ? item->widget() : nullptr;
}

QString TablaEscala::texto(int fila, int columna) const
{
    QWidget* widget = celda(fila, columna);
    if (!widget)
        return {};
    if (auto* etiqueta = qobject_cast<QLabel*>(widget))
        return etiqueta->text();
    // Falls back to the first QLabel child, for cells that wrap their label inside another widget.
    if (auto* etiqueta = widget->findChild<QLabel*>())
        return etiqueta->text();
    return {};
}

void TablaEscala::paintEvent(QPaintEvent*)
{
    const Apariencia& a = Apariencia::instancia();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath contorno;
    // The half-pixel inset puts the 1 px border on pixel centres; the clip keeps the bands inside
    // the rounded corners.
    contorno.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radioControl, radioControl);
    painter.setClipPath(contorno);

    // Where each grid row's cells are; the layout's own cell rectangles are not kept up to date for rows whose
    // height depends on their width (wrapped labels).
    const int ultima = primera_ + filas_ - 1;
    std::vector<std::pair<int, int>> extension;
    for (int fila = 0; fila <= ultima; ++fila) {
        // The bounds start inverted (top at the height, bottom at 0) so that min and max pick up
        // the real extent of the row's items.
        int arriba = height(), abajo = 0;
        for (int columna = 0; columna < columnas_; ++columna) {
            if (QLayoutItem* item = rejilla_->itemAtPosition(fila, columna)) {
                arriba = std::min(arriba, item->geometry().top());
                abajo = std::max(abajo, item->geometry().bottom());
            }
        }
        extension.emplace_back(arriba, abajo);
    }
    // Each band reaches halfway into the space between its row and the next.
    const auto banda = [&](int fila) {
        // A boundary lies midway between rows: if row 0 ends at 30 and row 1 starts at 46, the
        // boundary is 38. The first band starts at 0 and the last ends at the widget's height.
        const int arriba = fila == 0 ? 0 : (extension[fila - 1].second + extension[fila].first) / 2;
        const int abajo = fila == ultima ? height() : (extension[fila].second + extension[fila + 1].first) / 2;
        return QRect(0, arriba, width(), abajo - arriba);
    };
    painter.fillRect(rect(), a.color(Rol::tarjeta));
    if (primera_ == 1)
        painter.fillRect(banda(0), a.color(Rol::fondo));
    if (resaltada_ >= 0 && resaltada_ < filas_)
        painter.fillRect(banda(primera_ + resaltada_), a.color(Rol::amarilloSuave));
    painter.setPen(a.color(Rol::borde));
    // A line is drawn under every band except the last, whose edge is the outline.
    for (int fila = 0; fila < ultima; ++fila) {
        const int y = banda(fila).bottom();
        painter.drawLine(0, y, width(), y);
    }
    // The outline is drawn unclipped after the fills, so the whole border sits on top of them.
    painter.setClipping(false);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(contorno);
}

} // namespace vellisca
