#pragma once

#include "models/elemento_agenda.h"

#include <QColor>
#include <QWidget>

class QPainter;

namespace vellisca {

// The colours of an item's kind in the current theme: border, background and the text that reads on it.
struct ColoresTipo {
    QColor borde;
    QColor fondo;
    QColor texto;
};
ColoresTipo coloresTipo(const QString& tipo);

// "08:00", "08:00–10:00" or empty.
QString textoHoras(const ElementoAgenda& elemento);

// Draws an item as a one-line chip in the kind's colours: the start time in bold, then the title; a done task
// faded and struck through.
void pintarChip(QPainter& pintor, const QRect& area, const ElementoAgenda& elemento);

// A chip of the week view, which opens its item when clicked.
class ChipAgenda : public QWidget {
    Q_OBJECT

public:
    explicit ChipAgenda(ElementoAgenda elemento, QWidget* padre = nullptr);

    const ElementoAgenda& elemento() const { return elemento_; }
    // The time on its own line, then the title over as many lines as it needs, up to four.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {40, heightForWidth(40)}; }

signals:
    void abrir(const vellisca::ElementoAgenda& elemento);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    QFont fuente(bool negrita) const;
    QRect areaTitulo(int ancho) const;

    ElementoAgenda elemento_;
};

} // namespace vellisca
