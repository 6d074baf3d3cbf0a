/*
 * Wraps one collection of the store. Reads pass each document through the normaliser given at
 * construction, while writes and removals go straight to the store. Each call fetches the store
 * through almacen() anew instead of holding it.
 */
#include "store/repositorio_documentos.h"

#include "store/almacen.h"
#include "store/almacen_actual.h"
#include "store/identificadores.h"

namespace vellisca {

RepositorioDocumentos::RepositorioDocumentos(QString coleccion, QString prefijo, Normalizador normalizar)
    : coleccion_(std::move(coleccion)), prefijo_(std::move(prefijo)), normalizar_(std::move(normalizar))
{
}

std::vector<RegistroAlmacenado> RepositorioDocumentos::listar() const
{
    std::vector<RegistroAlmacenado> registros = almacen().listar(coleccion_);
    for (RegistroAlmacenado& registro : registros)
        registro.datos = normalizar_(registro.datos);
    return registros;
}

std::optional<RegistroAlmacenado> RepositorioDocumentos::leer(const QString& id) const
{
    auto registro = almacen().obtener(coleccion_, id);
    if (registro)
        registro->datos = normalizar_(registro->datos);
    return registro;
}

QString RepositorioDocumentos::guardar(const QString& id, const nlohmann::ordered_json& documento) const
{
    // An empty id gets a fresh one from idElemento with the collection's prefix, and the caller
    // learns it only from the return value.
    const QString usado = id.isEmpty() ? idElemento(prefijo_) : id;
    almacen().guardar(coleccion_, usado, documento);
    return usado;
}

void RepositorioDocumentos::eliminar(const QString& id) const
{
    almacen().eliminar(coleccion_, id);
}

} // namespace vellisca
