/*
 * Wires the program-wide services onto a data folder. It opens the store and makes it current,
 * shows the notifier's messages as floating notices, binds the settings to one record in the store
 * and loads them, and feeds search from an index over the store. The store must be set first,
 * because everything after it reads through almacen().
 */
#include "host/servicios.h"

#include "base/ajustes.h"
#include "base/notificador.h"
#include "files/plataforma.h"
#include "files/plataforma_actual.h"
#include "shell/aviso_flotante.h"
#include "shell/buscador.h"
#include "shell/servicios_nativos_qt.h"
#include "store/almacen.h"
#include "store/almacen_actual.h"
#include "store/colecciones.h"
#include "store/indice_busqueda.h"

namespace vellisca {

namespace {

// All settings share this single record.
const QString idAjustes = QStringLiteral("general");

void conectarAjustes()
{
    // Both functions call almacen() on every use, so they follow whichever store is current. They
    // are installed before cargar so that loading reads from the store.
    Ajustes::instancia().setAlmacenamiento(
        []() -> std::optional<Ajustes::Registro> {
            const auto registro = almacen().obtener(colecciones::ajustes, idAjustes);
            return registro ? std::optional(registro->datos) : std::nullopt;
        },
        [](const Ajustes::Registro& registro) { almacen().guardar(colecciones::ajustes, idAjustes, registro); });
    Ajustes::instancia().cargar();
}

} // namespace

void prepararServicios(const QString& carpetaDatos)
{
    establecerAlmacen(abrirAlmacen(carpetaDatos));

    QObject::connect(&Notificador::instancia(), &Notificador::mensaje, &Notificador::instancia(),
                     [](const QString& texto, bool esError) {
                         avisar(texto, esError ? TipoMensaje::error : TipoMensaje::ok);
                     });

    conectarAjustes();

    // Parented to the notifier singleton, which deletes it; the search function keeps only a raw
    // pointer to it.
    auto* indice = new IndiceBusqueda(almacen(), &Notificador::instancia());
    Buscador::setFuenteDocumentos([indice](const QString& consulta) { return indice->buscarDocumentos(consulta); });
}

void conectarPlataforma(const QString& carpetaDatos, QWidget* ventana)
{
    auto servicios = std::make_shared<ServiciosNativosQt>(ventana);
    // Plataforma receives the native services by reference, so both are handed on together as
    // shared pointers.
    auto operaciones = std::make_shared<Plataforma>(carpetaDatos, *servicios);
    establecerPlataforma(std::move(servicios), std::move(operaciones));
}

} // namespace vellisca
