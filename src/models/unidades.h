#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace vellisca {

struct UnidadLongitud {
    QString clave;       // "mm", "cm", "m", "km", "in", "ft"
    QString nombre;      // as the converter lists it
    double mmPorUnidad;
    QString claveArea;   // the area unit that goes with it: inches and feet both give square feet
};

struct UnidadArea {
    QString clave;       // "mm2", "cm2", "m2", "ha", "km2", "ft2"
    QString etiqueta;    // as the pickers show it
    double mm2PorUnidad;
};

// The length units in the order every list shows them.
const std::vector<UnidadLongitud>& lengthUnits();
// The area units in the order every list shows them.
const std::vector<UnidadArea>& areaUnits();
// The three units the scale tools offer: mm, cm, m.
const QStringList& scaleUnits();

// The unit entry for a key, or nothing for an unknown key.
const UnidadLongitud* buscarUnidadLongitud(const QString& clave);
const UnidadArea* buscarUnidadArea(const QString& clave);

// A value from one unit to another; equal keys return the value untouched, otherwise the result is trimmed with
// redondear. An unknown key throws Error.
double convertLength(double valor, const QString& desde, const QString& hacia);
double convertArea(double valor, const QString& desde, const QString& hacia);

// The area unit that goes with a length unit (inches and feet both give square feet). An unknown key throws Error.
QString areaUnitFor(const QString& unidadLongitud);

} // namespace vellisca
