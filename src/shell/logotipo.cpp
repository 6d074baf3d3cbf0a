/*
 * Draws the logo at a given height, with the width from its 443 by 83 proportion: the mark from an
 * SVG resource and the word as text in the title font. pintar is static, so other code can paint
 * the same logo into any painter. The widget repaints whenever the shared Apariencia reports a
 * change, which can switch it to the negative colors.
 */
#include "shell/logotipo.h"

#include "shell/apariencia.h"
#include "shell/cache_imagenes.h"

#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace vellisca {

Logotipo::Logotipo(int altura, bool fondoOscuro, QWidget* padre)
    : QWidget(padre), altura_(altura), fondoOscuro_(fondoOscuro)
{
    setFixedSize(sizeHint());
    setAccessibleName(QStringLiteral("Vellisca"));
    // qOverload picks the no-argument update, so a change of appearance only schedules a repaint.
    connect(&Apariencia::instancia(), &Apariencia::cambiada, this, qOverload<>(&QWidget::update));
}

int Logotipo::anchoPara(int altura)
{
    // Rounds half up: a height of 20 gives 20 × 443 / 83 ≈ 106.75, so the logo is 107 wide.
    return static_cast<int>(std::floor(altura * 443.0 / 83.0 + 0.5));
}

QSize Logotipo::sizeHint() const
{
    return {anchoPara(altura_), altura_};
}

bool Logotipo::negativo() const
{
    return fondoOscuro_ || Apariencia::instancia().tema() == NombreTema::oscuro;
}

double Logotipo::pintar(QPainter& pintor, const QRectF& destino, bool negativo)
{
    // In the logo's 443 × 83 units the mark is the 64-unit icon moved by 2 and scaled by 1.23, and the word starts
    // at 96, sits on 63 and is set 62 high.
    const double escala = destino.height() / 83.0;
    // The mark is 64 × 1.23 ≈ 78.7 logo units square, scaled to the box.
    const double ladoMarca = 64 * 1.23 * escala;
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer(QStringLiteral(":/branding/logo-icono.svg"))
        .render(&pintor, QRectF(destino.left() + 2 * escala, destino.top() + 2 * escala, ladoMarca, ladoMarca));
    // The font size is rounded from the box: an 83-high box has escala 1 and gets size 62, at
    // weight 800.
    const QFont fuente = Apariencia::fuenteTitulo(static_cast<int>(std::floor(62 * escala + 0.5)), 800);
    const QString palabra = QStringLiteral("Vellisca");
    const QPointF origen(destino.left() + 96 * escala, destino.top() + 63 * escala);
    pintor.setFont(fuente);
    pintor.setPen(negativo ? QColor(0xff, 0xff, 0xff) : QColor(0x11, 0x11, 0x11));
    pintor.drawText(origen, palabra);
    pintor.restore();
    // The word's right edge: its origin plus the advance of the text in the same font.
    return origen.x() + QFontMetricsF(fuente).horizontalAdvance(palabra);
}

const QString& Logotipo::huella()
{
    // Computed once, on the first call, from the three resources the drawing uses.
    static const QString huella = CacheImagenes::huellaRecursos(
        {":/branding/logo-icono.svg", ":/fuentes/Montserrat_700Bold.ttf", ":/fuentes/Montserrat_800ExtraBold.ttf"});
    return huella;
}

void Logotipo::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    pintar(painter, QRectF(rect()), negativo());
}

} // namespace vellisca
