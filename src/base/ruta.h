#pragma once

#include <QString>

namespace vellisca {

// Which screen is shown: #/modulo/sub/id. The module is always set; sub and id may be empty.
struct Ruta {
    QString modulo = QStringLiteral("inicio");
    QString sub;
    QString id;

    friend bool operator==(const Ruta&, const Ruta&) = default;
};

// Parses a location fragment such as "#/proyectos/p/abc"; "", "#" and "#/" are the home screen.
Ruta leerRuta(const QString& fragmento);

// The fragment for a route: "#/modulo[/sub[/id]]", each piece percent-encoded; an id without a sub is dropped.
QString formatearRuta(const QString& modulo, const QString& sub = {}, const QString& id = {});
inline QString formatearRuta(const Ruta& ruta)
{
    return formatearRuta(ruta.modulo, ruta.sub, ruta.id);
}

} // namespace vellisca
