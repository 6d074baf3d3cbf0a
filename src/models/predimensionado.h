#pragma once

#include "models/esquema_estructural.h"

#include <optional>
#include <vector>

namespace vellisca {

inline const QString avisoPredimensionado = QStringLiteral(
    "Valores ORIENTATIVOS de anteproyecto obtenidos con reglas prácticas académicas. No son un cálculo estructural, "
    "no verifican la seguridad y no sustituyen el diseño de un ingeniero estructural.");

struct ResultadoPredimensionado {
    QString elemento; // losa, vigaPrincipal, vigaSecundaria, columna
    QString titulo;
    double h = 0; // cm
    std::optional<double> b;
    QString regla;
    QString datos;
    QString tipo; // "regla" or "valor-tipico"
    bool operator==(const ResultadoPredimensionado&) const = default;
};

// The smallest multiple of `paso` not below x (a hair below counts as reaching it).
double upToMultiple(double x, double paso);
// The first size that is at least x, or the largest one.
double commercialSize(double x, const std::vector<double>& tamanos);

// Slab, principal beam, secondary beam (one-way slabs only) and column, by the rules of the scheme's system.
std::vector<ResultadoPredimensionado> predimension(const EsquemaEstructural& esquema);
// The sizes every drawing uses: manual ones as stored, the rest as proposed.
SeccionesEsquema effectiveSections(const EsquemaEstructural& esquema);

} // namespace vellisca
