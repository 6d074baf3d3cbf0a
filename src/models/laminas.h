#pragma once

#include "models/escalas.h"

#include <QString>

#include <optional>
#include <vector>

namespace vellisca {

// An ISO A-series sheet in portrait position, millimetres.
struct FormatoLamina {
    QString clave; // "A0" … "A4"
    double ancho;
    double alto;
};

enum class Orientacion { vertical, horizontal };

struct Margenes {
    double superior = 10;
    double inferior = 10;
    double izquierdo = 25;
    double derecho = 10;
};

enum class PosicionCajetin { ninguno, derecha, abajo };

// The title block: a strip along the right edge or the bottom of the usable area.
struct Cajetin {
    PosicionCajetin posicion = PosicionCajetin::ninguno;
    double tamano = 0;
};

// A width and a height in millimetres of paper.
struct TamanoMm {
    double ancho = 0;
    double alto = 0;
};

struct CoberturaReal {
    double anchoM = 0;
    double altoM = 0;
};

struct AjusteDibujo {
    bool cabe = false;
    double anchoPapelMm = 0;
    double altoPapelMm = 0;
    double holguraAnchoMm = 0; // negative when the drawing overflows
    double holguraAltoMm = 0;
    double ocupacion = 0;      // percentage of the usable area
};

struct EscalaMinima {
    double denominadorMinimo = 0;
    std::optional<double> sugerida; // a normalized denominator, nothing when none is large enough
};

// A0 to A4, in that order.
const std::vector<FormatoLamina>& sheetFormats();
const Margenes& defaultMargins();

QString claveOrientacion(Orientacion orientacion); // "vertical", "horizontal"

// The sheet's size in that position; an unknown format throws Error.
TamanoMm sheetSize(const QString& formato, Orientacion orientacion);

// What is left for the drawing once margins and title block are taken off. Throws Error when a margin is not a
// non-negative number or when nothing is left.
TamanoMm usableArea(const QString& formato, Orientacion orientacion, const Margenes& margenes = defaultMargins(),
                    const Cajetin& cajetin = {});

// How many real metres the usable area spans at a scale.
CoberturaReal realCoverage(const TamanoMm& util, const Scale& escala);

// Whether a drawing of widthM × heightM real metres fits the usable area at a scale, without turning it.
// Throws Error unless both dimensions are greater than zero.
AjusteDibujo fitDrawing(double anchoM, double altoM, const Scale& escala, const TamanoMm& util);

// The exact denominator that just fits, and the smallest candidate at least that large.
EscalaMinima minimumScale(double anchoM, double altoM, const TamanoMm& util,
                          const std::vector<double>& candidatos = normalizedScales());

} // namespace vellisca
