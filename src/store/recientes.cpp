#include "store/recientes.h"

#include "store/almacen.h"
#include "store/almacen_actual.h"
#include "store/colecciones.h"
#include "store/identificadores.h"

#include <exception>

namespace vellisca {

QString idReciente(const Reciente& reciente)
{
    return reciente.modulo + QLatin1Char('-') + reciente.sub + QLatin1Char('-') +
           (reciente.id.isEmpty() ? reciente.nombre : reciente.id);
}

void registrarReciente(const Reciente& reciente)
{
    try {
        nlohmann::ordered_json datos{{"nombre", reciente.nombre.toStdString()},
                                     {"modulo", reciente.modulo.toStdString()}};
        if (!reciente.sub.isEmpty())
            datos["sub"] = reciente.sub.toStdString();
        if (!reciente.id.isEmpty())
            datos["id"] = reciente.id.toStdString();
        datos["tipo"] = reciente.tipo.toStdString();
        datos["fecha"] = ahora().toStdString();
        Almacen& almacenActual = almacen();
        // One step, so listeners hear of the visit once, after the trimming too.
        almacenActual.enTransaccion([&] {
            almacenActual.guardar(colecciones::recientes, idReciente(reciente), datos);
            const auto todos = almacenActual.listar(colecciones::recientes);
            for (size_t i = maximoRecientes; i < todos.size(); ++i)
                almacenActual.eliminarDefinitivamente(colecciones::recientes, todos[i].id);
        });
    } catch (const std::exception&) {
        // A visit that could not be recorded is not worth interrupting the user.
    }
}

} // namespace vellisca
