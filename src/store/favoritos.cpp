/*
 * Stores starred screens as records of the favourites collection, one per route, keyed by
 * idFavorito so the same route always maps to the same record. Every write goes through the store
 * and ends with anunciar, so listeners of cambiados re-read.
 */
#include "store/favoritos.h"

#include "base/campos_json.h"
#include "store/almacen.h"
#include "store/almacen_actual.h"
#include "store/colecciones.h"
#include "store/identificadores.h"

#include <exception>

namespace vellisca {

Favoritos& Favoritos::instancia()
{
    // Created on the first call and never deleted.
    static Favoritos* unico = new Favoritos;
    return *unico;
}

QString Favoritos::idFavorito(const Ruta& ruta)
{
    // The multi-argument arg fills all three places at once. With modulo "x" and an empty sub and
    // id, "ruta:x::" is cut to "ruta:x", while an empty sub before a non-empty id stays as "::".
    QString id = QStringLiteral("ruta:%1:%2:%3").arg(ruta.modulo, ruta.sub, ruta.id);
    while (id.endsWith(QLatin1Char(':')))
        id.chop(1);
    return id;
}

bool Favoritos::es(const Ruta& ruta) const
{
    try {
        return almacen().obtener(colecciones::favoritos, idFavorito(ruta)).has_value();
    } catch (const std::exception&) {
        // A failed read counts as not starred, so alternar then tries to add the favourite.
        return false;
    }
}

void Favoritos::agregar(const Ruta& ruta, const QString& titulo, const QString& detalle)
{
    nlohmann::ordered_json datos{{"modulo", ruta.modulo.toStdString()}};
    if (!ruta.sub.isEmpty())
        datos["sub"] = ruta.sub.toStdString();
    if (!ruta.id.isEmpty())
        datos["id"] = ruta.id.toStdString();
    datos["titulo"] = titulo.toStdString();
    datos["detalle"] = detalle.toStdString();
    datos["agregado"] = ahora().toStdString();
    almacen().guardar(colecciones::favoritos, idFavorito(ruta), datos);
    anunciar();
}

bool Favoritos::alternar(const Ruta& ruta, const QString& titulo, const QString& detalle)
{
    if (es(ruta)) {
        quitar(idFavorito(ruta));
        return false;
    }
    agregar(ruta, titulo, detalle);
    return true;
}

void Favoritos::quitar(const QString& id)
{
    almacen().eliminarDefinitivamente(colecciones::favoritos, id);
    anunciar();
}

std::vector<FavoritoRuta> Favoritos::listar() const
{
    std::vector<FavoritoRuta> lista;
    for (const RegistroAlmacenado& registro : almacen().listar(colecciones::favoritos)) {
        if (!registro.datos.is_object())
            continue;
        const Ruta ruta{textoCampo(registro.datos, "modulo"), textoCampo(registro.datos, "sub"), textoCampo(registro.datos, "id")};
        // Records without a module cannot be turned back into a route and are left out.
        if (ruta.modulo.isEmpty())
            continue;
        lista.push_back({registro.id, ruta, textoCampo(registro.datos, "titulo"), textoCampo(registro.datos, "detalle"),
                         textoCampo(registro.datos, "agregado")});
    }
    return lista;
}

} // namespace vellisca
