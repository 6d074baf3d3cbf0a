#pragma once

#include <QWidget>

class QPainter;

namespace vellisca {

// The product logo, drawn h high and in proportion; on a dark background, or in the dark theme, the negative one.
class Logotipo : public QWidget {
    Q_OBJECT

public:
    explicit Logotipo(int altura, bool fondoOscuro = false, QWidget* padre = nullptr);

    static int anchoPara(int altura);
    // Paints the logo into a box of its proportions: the mark from its picture and the word in the title font,
    // drawn at the size it is shown (text inside a picture would load the font at the picture's own size too).
    // Returns where the word ends, in the painter's units.
    static double pintar(QPainter& pintor, const QRectF& destino, bool negativo);
    // Changes whenever the mark's picture or the word's font changes: part of the key of a kept drawing.
    static const QString& huella();
    // Whether the negative logo (light word) is drawn, for a dark background or the dark theme.
    bool negativo() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int altura_;
    bool fondoOscuro_;
};

} // namespace vellisca
