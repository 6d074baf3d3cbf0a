/*
 * Turns a sheet size in millimetres and a resolution into pixel dimensions, megapixels and an
 * uncompressed-memory estimate. It checks that size against the side limit and the megapixel cap.
 * The export dialog uses the result to pick its opening resolution and to write its summary line.
 */
#include "models/exportacion_panel.h"

#include "base/numeros.h"

#include <algorithm>
#include <cmath>

namespace vellisca {

const std::vector<ResolucionExportacion>& exportResolutions()
{
    static const std::vector<ResolucionExportacion> tabla = {
        {72, QStringLiteral("72 ppp · pantalla / redes")},
        {150, QStringLiteral("150 ppp · impresión de revisión")},
        {200, QStringLiteral("200 ppp · impresión de calidad (formatos grandes)")},
        {300, QStringLiteral("300 ppp · impresión de alta calidad")},
    };
    return tabla;
}

TamanoExportacion exportPixelSize(double anchoMm, double altoMm, double ppp)
{
    TamanoExportacion t;
    // Example: A1 (594 × 841 mm) at 150 ppp gives 3508 × 4967 px, about 17.4 MP and 66 MB at 4
    // bytes per pixel.
    const double w = std::round(anchoMm / 25.4 * ppp), h = std::round(altoMm / 25.4 * ppp);
    // Invalid or absurd sizes return the all-zero result, with `cabe` false.
    if (!std::isfinite(w) || !std::isfinite(h) || w < 0 || h < 0 || w > 1e15 || h > 1e15)
        return t;
    t.ancho = qint64(w);
    t.alto = qint64(h);
    t.megapixeles = w * h / 1'000'000;
    t.memoriaMB = qint64(std::round(w * h * 4 / 1'048'576));
    t.cabe = t.ancho <= maxExportSide && t.alto <= maxExportSide && t.megapixeles <= megapixelesMaximosExportacion;
    // Each limit gives its own highest resolution. For A1, the side limit gives 16384 × 25.4 / 841
    // ≈ 494.8 and the area limit gives √(80e6 / (23.39 × 33.11)) ≈ 321.4. The lower value, floored
    // to tens, is 320.
    const double porLado = maxExportSide * 25.4 / std::max(anchoMm, altoMm);
    const double porArea = std::sqrt(megapixelesMaximosExportacion * 1e6 / ((anchoMm / 25.4) * (altoMm / 25.4)));
    t.pppMaximo = int(std::floor(std::min(porLado, porArea) / 10) * 10);
    return t;
}

int initialExportResolution(double anchoMm, double altoMm, double ppp)
{
    // A missing, non-positive or oversized resolution opens at 150. A fractional one is truncated.
    return std::isfinite(ppp) && ppp > 0 && exportPixelSize(anchoMm, altoMm, ppp).cabe ? int(ppp) : 150;
}

QString resumenExportacion(double anchoMm, double altoMm, double ppp)
{
    const TamanoExportacion t = exportPixelSize(anchoMm, altoMm, ppp);
    QString texto = QStringLiteral("%1 × %2 mm → %3 × %4 px (%5 MP, ≈ %6 MB de memoria durante la exportación).")
                        .arg(std::lround(anchoMm))
                        .arg(std::lround(altoMm))
                        .arg(t.ancho)
                        .arg(t.alto)
                        .arg(formatearNumeroFijo(t.megapixeles, 1))
                        .arg(t.memoriaMB);
    if (!t.cabe)
        texto += QStringLiteral(" Máximo posible para este tamaño: %1 ppp.").arg(t.pppMaximo);
    return texto;
}

} // namespace vellisca
