#pragma once

#include <QString>

#include <vector>

namespace vellisca {

// The pictures an export makes of a sheet: the resolutions offered and the pixel size each one gives.

struct ResolucionExportacion {
    int ppp;
    QString titulo;
};
const std::vector<ResolucionExportacion>& exportResolutions();

inline constexpr int maxExportSide = 16384;
inline constexpr double megapixelesMaximosExportacion = 80;

struct TamanoExportacion {
    qint64 ancho = 0; // px
    qint64 alto = 0;
    double megapixeles = 0;
    qint64 memoriaMB = 0; // of the uncompressed picture
    bool cabe = false;
    int pppMaximo = 0; // the highest resolution in steps of 10 that respects both limits
};
TamanoExportacion exportPixelSize(double anchoMm, double altoMm, double ppp);

// The resolution the export dialog opens at: the panel's own when it fits, else 150.
int initialExportResolution(double anchoMm, double altoMm, double ppp);

// "{ancho} × {alto} mm → {w} × {h} px ({mp} MP, ≈ {mb} MB de memoria durante la exportación)." and, when it
// does not fit, the maximum. Megapixels with a decimal point, as every number the program writes.
QString resumenExportacion(double anchoMm, double altoMm, double ppp);

} // namespace vellisca
