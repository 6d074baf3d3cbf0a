/*
 * Measures and draws single lines of drawing text by laying them out at a fixed 256 px reference
 * font and scaling the result to the requested em height. ancho and dibujar build the same font
 * through fuenteReferencia, so the width measured is the width drawn. Drawing fills the glyph
 * outlines as a path under the painter's transform; it does not draw text with the font at its
 * final size.
 */
#include "render/texto_dibujo.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace vellisca {

namespace {

// Large enough that glyph outlines and advances carry no rounding, small enough for the glyph cache.
constexpr double tamanoReferencia = 256;

QFont fuenteReferencia(int peso)
{
    QFont fuente;
    // A list of fallback families, so some sans-serif is found on each platform.
    fuente.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                        QStringLiteral("sans-serif")});
    fuente.setStyleHint(QFont::SansSerif);
    fuente.setPixelSize(int(tamanoReferencia));
    fuente.setHintingPreference(QFont::PreferNoHinting);
    fuente.setKerning(true);
    // CSS weights 100…900 map onto Qt's 1…1000 scale as they are.
    fuente.setWeight(QFont::Weight(std::clamp(peso, 100, 900)));
    return fuente;
}

} // namespace

double TextoDibujo::ancho(const QString& texto, double altura, int peso)
{
    const QFontMetricsF medidas(fuenteReferencia(peso));
    // The reference advance is scaled linearly: an advance of 512 at 256 px becomes 20 for an em
    // height of 10.
    return medidas.horizontalAdvance(texto) * altura / tamanoReferencia;
}

void TextoDibujo::dibujar(QPainter& pintor, const QString& texto, const QPointF& posicion, double altura,
                          const EstiloTexto& estilo)
{
    // Nothing is drawn for empty text or for a height that is zero, negative, NaN or infinite.
    if (texto.isEmpty() || !(altura > 0) || !std::isfinite(altura))
        return;
    const QFont fuente = fuenteReferencia(estilo.peso);
    const QFontMetricsF medidas(fuente);
    const double anchoRef = medidas.horizontalAdvance(texto);
    double x = 0;
    // The alignment offset is computed in reference units, before scaling: centred text starts
    // half its reference width left of the origin.
    if (estilo.alinear == EstiloTexto::Alinear::centro)
        x = -anchoRef / 2;
    else if (estilo.alinear == EstiloTexto::Alinear::derecha)
        x = -anchoRef;
    // The middle baseline sits halfway up the em box, as a canvas's "middle" does.
    const double y = estilo.base == EstiloTexto::Base::media ? (medidas.ascent() - medidas.descent()) / 2 : 0;

    // save and restore bracket the translate, rotate and scale, so the caller's painter comes back
    // unchanged.
    pintor.save();
    pintor.translate(posicion);
    // rot is in radians; QPainter::rotate takes degrees.
    pintor.rotate(estilo.rot * 180 / M_PI);
    const double escala = altura / tamanoReferencia;
    pintor.scale(escala, escala);
    if (estilo.fondo) {
        const double em = tamanoReferencia;
        // The background reaches 0.6 em above the baseline for middle text and 0.95 em for
        // alphabetic text, is 1.2 em tall and runs 0.2 em past the text on each side.
        const double arriba = estilo.base == EstiloTexto::Base::media ? 0.6 * em : 0.95 * em;
        pintor.fillRect(QRectF(x - 0.2 * em, -arriba, anchoRef + 0.4 * em, 1.2 * em), *estilo.fondo);
    }
    QPainterPath camino;
    camino.addText(QPointF(x, y), fuente, texto);
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(estilo.color);
    pintor.drawPath(camino);
    pintor.restore();
}

} // namespace vellisca
