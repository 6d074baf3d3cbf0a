/*
 * Turns freehand samples into painted strokes. dibujarTrazo looks up the brush by key and smooths
 * more than two samples through curvaTrazo at three points per segment. A brush with no pressure
 * response gets a constant-width polyline, and a lone point gets a dot. Any other stroke becomes
 * one winding-filled path: a disc per point and a quadrilateral per segment, with radii from
 * anchoPorPresion. The painter is saved and restored around each branch, so the brush's opacity
 * stays local to the stroke.
 */
#include "render/pintor_trazo.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace vellisca {

namespace {

// Every piece of the variable-width shape turns clockwise on screen (positive area with y down): a quadrilateral
// turning the other way would cancel the discs under the non-zero rule and leave holes.
void agregarDisco(QPainterPath& camino, QPointF centro, double radio)
{
    const QRectF caja(centro.x() - radio, centro.y() - radio, 2 * radio, 2 * radio);
    camino.moveTo(centro.x() + radio, centro.y());
    // A sweep of -360 runs clockwise on screen with y down, the same turn the quadrilaterals are
    // given.
    camino.arcTo(caja, 0, -360);
    camino.closeSubpath();
}

} // namespace

const std::array<Pincel, 4>& pinceles()
{
    // Built once, on the first call, so the returned reference stays valid. The marker's
    // sensitivity of 0 sends it down the constant-width branch of dibujarTrazo.
    static const std::array<Pincel, 4> tabla = {
        Pincel{QStringLiteral("lapiz"), QStringLiteral("Lápiz"), 0.25, 0.6, 0.85, Qt::RoundCap},
        Pincel{QStringLiteral("pluma"), QStringLiteral("Estilógrafo / pluma"), 0.35, 0.15, 1, Qt::RoundCap},
        Pincel{QStringLiteral("marcador"), QStringLiteral("Marcador"), 3, 0, 0.45, Qt::SquareCap},
        Pincel{QStringLiteral("pincel"), QStringLiteral("Pincel"), 1.5, 1, 0.9, Qt::RoundCap},
    };
    return tabla;
}

const Pincel& pincelDe(const QString& herramienta)
{
    for (const Pincel& pincel : pinceles())
        if (pincel.clave == herramienta)
            return pincel;
    // The front entry, lapiz, is the fallback for unknown keys.
    return pinceles().front();
}

double anchoPorPresion(double grosor, double presion, double sensibilidad)
{
    // Example: pincel at weight 1.5, sensitivity 1 and pressure 0 gives 1.5 × 0 = 0, so the floor
    // 0.225 applies. Pluma at pressure 1 gives 0.35 × 1.15 = 0.4025.
    return std::max(0.15 * grosor, grosor * (1 + (presion - 0.5) * 2 * sensibilidad));
}

std::vector<PuntoTrazo> curvaTrazo(const std::vector<PuntoTrazo>& muestras, int pasos)
{
    if (muestras.size() < 3 || pasos < 1)
        return muestras;
    std::vector<PuntoTrazo> curva;
    // One for the first sample plus `pasos` per segment: 4 samples at 3 steps reserve 1 + 3 × 3 =
    // 10.
    curva.reserve(1 + (muestras.size() - 1) * size_t(pasos));
    curva.push_back(muestras.front());
    for (size_t i = 0; i + 1 < muestras.size(); ++i) {
        const PuntoTrazo& p1 = muestras[i];
        const PuntoTrazo& p2 = muestras[i + 1];
        // At the ends the segment's own endpoint stands in for the missing neighbour, so the first
        // and last segments still have four control points.
        const PuntoTrazo& p0 = i > 0 ? muestras[i - 1] : p1;
        const PuntoTrazo& p3 = i + 2 < muestras.size() ? muestras[i + 2] : p2;
        for (int k = 1; k <= pasos; ++k) {
            // u runs from 1/pasos to 1 and never 0, so p1 is not pushed twice. At u = 1 the
            // polynomial reduces to a2, so each segment ends exactly on its next sample.
            const double u = double(k) / pasos, u2 = u * u, u3 = u2 * u;
            auto eje = [&](double a0, double a1, double a2, double a3) {
                return 0.5 * (2 * a1 + (a2 - a0) * u + (2 * a0 - 5 * a1 + 4 * a2 - a3) * u2
                              + (3 * a1 - a0 - 3 * a2 + a3) * u3);
            };
            curva.push_back({eje(p0.x, p1.x, p2.x, p3.x), eje(p0.y, p1.y, p2.y, p3.y), p1.p + (p2.p - p1.p) * u});
        }
    }
    return curva;
}

void dibujarTrazo(QPainter& pintor, const std::vector<PuntoTrazo>& muestras, const QColor& color, double grosor,
                  const QString& herramienta, double metrosPorMm)
{
    if (muestras.empty())
        return;
    const Pincel& pincel = pincelDe(herramienta);
    // Two samples would come back unchanged anyway, so the copy is skipped.
    const std::vector<PuntoTrazo> puntos = muestras.size() > 2 ? curvaTrazo(muestras, 3) : muestras;
    pintor.save();
    // Multiplying keeps any opacity the caller already set on the painter.
    pintor.setOpacity(pintor.opacity() * pincel.opacidad);
    auto punto = [](const PuntoTrazo& m) { return QPointF(m.x, m.y); };

    if (pincel.presion == 0 || puntos.size() < 2) {
        // Paper millimetres times metres per millimetre gives the width in the painter's metre
        // units.
        const double ancho = grosor * metrosPorMm;
        if (puntos.size() == 1) {
            pintor.setPen(Qt::NoPen);
            pintor.setBrush(color);
            pintor.drawEllipse(punto(puntos.front()), ancho / 2, ancho / 2);
        } else {
            QPainterPath linea(punto(puntos.front()));
            for (size_t i = 1; i < puntos.size(); ++i)
                linea.lineTo(punto(puntos[i]));
            pintor.strokePath(linea, QPen(color, ancho, Qt::SolidLine, pincel.tapa, Qt::RoundJoin));
        }
        pintor.restore();
        return;
    }

    QPainterPath forma;
    forma.setFillRule(Qt::WindingFill);
    std::vector<double> radios(puntos.size());
    for (size_t k = 0; k < puntos.size(); ++k) {
        radios[k] = anchoPorPresion(grosor, puntos[k].p, pincel.presion) * metrosPorMm / 2;
        agregarDisco(forma, punto(puntos[k]), radios[k]);
    }
    for (size_t k = 0; k + 1 < puntos.size(); ++k) {
        const QPointF a = punto(puntos[k]), b = punto(puntos[k + 1]);
        const double dx = b.x() - a.x(), dy = b.y() - a.y();
        const double largo = std::hypot(dx, dy);
        // Written as a negated test so that a NaN length is skipped too. The discs still cover a
        // repeated point.
        if (!(largo > 0))
            continue;
        // Unit normal of the segment. Each end is offset by its own radius, so the quadrilateral
        // tapers between the two discs.
        const QPointF n(-dy / largo, dx / largo);
        QPointF esquinas[4] = {a + n * radios[k], b + n * radios[k + 1], b - n * radios[k + 1], a - n * radios[k]};
        // Twice the signed shoelace area. With y down, positive means clockwise, so a negative
        // quad is reversed to match the discs.
        double area = 0;
        for (int i = 0; i < 4; ++i)
            area += esquinas[i].x() * esquinas[(i + 1) % 4].y() - esquinas[(i + 1) % 4].x() * esquinas[i].y();
        if (area < 0)
            std::reverse(std::begin(esquinas), std::end(esquinas));
        forma.moveTo(esquinas[0]);
        for (int i = 1; i < 4; ++i)
            forma.lineTo(esquinas[i]);
        forma.closeSubpath();
    }
    // A single fill paints each pixel once, however many pieces cover it.
    pintor.fillPath(forma, color);
    pintor.restore();
}

} // namespace vellisca
