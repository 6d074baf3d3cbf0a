#include "modules/proyectos/modelo/paquete_proyecto.h"

#include "base/fallo_sistema.h"
#include "base/json_externo.h"
#include "files/almacen_archivos.h"
#include "files/base64.h"
#include "files/id_contenido.h"
#include "files/plataforma_actual.h"
#include "files/resumen_sha256.h"
#include "models/documento_paint.h"
#include "models/proyecto.h"
#include "models/repositorio_proyectos.h"
#include "models/tarea.h"
#include "store/almacen.h"
#include "store/almacen_actual.h"
#include "store/colecciones.h"
#include "store/identificadores.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <fstream>
#include <map>
#include <set>

namespace vellisca {

using Json = nlohmann::ordered_json;

namespace {

const QString mensajeDanado = QStringLiteral("El archivo está incompleto o dañado.");
const QString mensajeJsonDanado = QStringLiteral("El archivo no es un proyecto válido (JSON dañado).");
// The documents a package carries are stored as they come; nesting within the store's own import limit keeps them
// importable again from a backup.
constexpr int profundidadMaximaPaquete = Almacen::profundidadMaximaImportada;

std::string compacto(const Json& valor)
{
    return valor.dump(-1, ' ', false, Json::error_handler_t::replace);
}

const Json* campo(const Json& objeto, const char* clave)
{
    const auto it = objeto.find(clave);
    return it == objeto.end() ? nullptr : &*it;
}

void avanzar(const Progreso& progreso, qint64 hecho, qint64 total)
{
    if (progreso && !progreso(hecho, total))
        throw OperacionCancelada();
}

// One file of a package once its Base64 has been checked: where its text is and what its bytes are.
struct ArchivoEntrante {
    std::string clave;
    QString id;
    qint64 tamano = 0;
};

} // namespace

PaqueteProyecto prepararExportacion(const QString& id)
{
    const auto registro = leerProyecto(id);
    if (!registro)
        throw Error(QStringLiteral("El proyecto ya no existe."));
    const AlmacenArchivos archivos = almacenArchivos();
    PaqueteProyecto paquete;
    Proyecto proyecto = Proyecto::desdeJson(registro->datos);
    paquete.nombre = proyecto.nombre;
    paquete.planos = Json::object();

    // Each content is looked for once; what is found goes in once however many entries name it.
    std::map<QString, bool> encontrados;
    auto incluir = [&](const QString& contenido) {
        auto [it, nuevo] = encontrados.try_emplace(contenido, false);
        if (nuevo && esIdContenido(contenido) && archivos.existeContenido(contenido)) {
            it->second = true;
            paquete.archivos.append(contenido);
            paquete.bytesArchivos += QFileInfo(archivos.rutaContenido(contenido)).size();
        }
        return it->second;
    };

    std::vector<ArchivoProyecto> archivosIncluidos;
    std::set<QString> faltaAnotada;
    for (const ArchivoProyecto& archivo : proyecto.archivos) {
        if (incluir(archivo.id))
            archivosIncluidos.push_back(archivo);
        else if (faltaAnotada.insert(archivo.id).second)
            paquete.faltan.append(archivo.nombre);
    }
    proyecto.archivos = std::move(archivosIncluidos);

    std::vector<QString> planosIncluidos;
    for (const QString& planoId : proyecto.planos) {
        if (paquete.planos.contains(planoId.toStdString()))
            continue;
        const auto plano = almacen().obtener(colecciones::paint, planoId);
        if (!plano) {
            paquete.faltan.append(QStringLiteral("plano %1 (eliminado)").arg(planoId));
            continue;
        }
        const PlanoAnotado documento = PlanoAnotado::desdeJson(plano->datos);
        if (documento.fondo && !incluir(documento.fondo->archivoId)) {
            paquete.faltan.append(documento.fondo->nombreOriginal);
            continue;
        }
        paquete.planos[planoId.toStdString()] = documento.aJson();
        planosIncluidos.push_back(planoId);
    }
    proyecto.planos = std::move(planosIncluidos);
    paquete.proyecto = proyecto.aJson();
    // The package lists only what travels in it: written from the entries even where they read as stored, so
    // that nothing unreadable goes along that the import would refuse.
    Json listaArchivos = Json::array();
    for (const ArchivoProyecto& archivo : proyecto.archivos)
        listaArchivos.push_back(archivo.aJson());
    paquete.proyecto["archivos"] = std::move(listaArchivos);
    Json listaPlanos = Json::array();
    for (const QString& planoId : proyecto.planos)
        listaPlanos.push_back(planoId.toStdString());
    paquete.proyecto["planos"] = std::move(listaPlanos);

    paquete.tareas = Json::array();
    for (const RegistroAlmacenado& registro : tareasDeProyecto(id)) {
        Tarea tarea = Tarea::desdeJson(registro.datos);
        tarea.proyectoId.clear();
        paquete.tareas.push_back(tarea.aJson());
    }
    return paquete;
}

void escribirPaquete(const PaqueteProyecto& paquete, QIODevice& destino, const Progreso& progreso)
{
    auto escribir = [&](const std::string& parte) {
        if (destino.write(parte.data(), qint64(parte.size())) != qint64(parte.size()))
            throw Error(QStringLiteral("No se pudo escribir el archivo: %1")
                            .arg(fallo_sistema::desdeDispositivo(destino, errno, AccesoArchivo::escritura)));
    };
    // Written by hand around the files, so that no file is ever in memory whole, nor the package text.
    escribir("{\"formato\":" + compacto(paqueteProyecto::formato.toStdString()) +
             ",\"version\":" + std::to_string(paqueteProyecto::version) +
             ",\"exportado\":" + compacto(ahora().toStdString()) + ",\"proyecto\":" + compacto(paquete.proyecto) +
             ",\"tareas\":" + compacto(paquete.tareas) + ",\"archivos\":{");
    const AlmacenArchivos archivos = almacenArchivos();
    qint64 hecho = 0;
    avanzar(progreso, 0, paquete.bytesArchivos);
    for (qsizetype i = 0; i < paquete.archivos.size(); ++i) {
        const QString& contenido = paquete.archivos[i];
        QFile archivo(archivos.rutaContenido(contenido));
        if (!archivo.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("Falta la copia del archivo en la carpeta de datos."));
        escribir((i > 0 ? "," : "") + compacto(contenido.toStdString()) + ":\"");
        const qint64 antes = hecho;
        codificarBase64(archivo, destino, [&](qint64 leidos) {
            hecho = antes + leidos;
            avanzar(progreso, hecho, paquete.bytesArchivos);
        });
        escribir("\"");
    }
    escribir("},\"planos\":" + compacto(paquete.planos) + "}");
    avanzar(progreso, paquete.bytesArchivos, paquete.bytesArchivos);
}

ProyectoExportado exportarProyecto(const QString& id)
{
    const PaqueteProyecto paquete = prepararExportacion(id);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    escribirPaquete(paquete, buffer);
    return {paquete.nombre, buffer.data(), paquete.faltan};
}

namespace {

QString importarPaquete(Json paquete, const Progreso& progreso)
{
    // 1. The checks, in the order their messages are promised.
    if (!paquete.is_object() || paquete.value("formato", Json()) != paqueteProyecto::formato.toStdString())
        throw Error(QStringLiteral("El archivo no es un proyecto exportado de Vellisca Studio (.veproyecto)."));
    const Json* version = campo(paquete, "version");
    if (!version || !version->is_number() || version->get<double>() != paqueteProyecto::version)
        throw Error(QStringLiteral("Versión de proyecto no compatible (%1). Actualiza la aplicación.")
                        .arg(citarValorJson(version)));
    const Json* proyectoPaquete = campo(paquete, "proyecto");
    if (!proyectoPaquete || !proyectoPaquete->is_object() || !proyectoPaquete->contains("nombre") ||
        !(*proyectoPaquete)["nombre"].is_string())
        throw Error(QStringLiteral("El archivo está incompleto: falta el proyecto."));
    Json* tareas = paquete.contains("tareas") ? &paquete["tareas"] : nullptr;
    Json* archivos = paquete.contains("archivos") ? &paquete["archivos"] : nullptr;
    const Json* planos = campo(paquete, "planos");
    if (!tareas || !tareas->is_array() || !archivos || !archivos->is_object() || !planos || !planos->is_object())
        throw Error(mensajeDanado);
    Json proyecto = normalizarProyecto(*proyectoPaquete);
    if (!proyecto["archivos"].is_array() || !proyecto["planos"].is_array())
        throw Error(mensajeDanado);
    std::set<std::string> claves;
    for (const auto& [clave, valor] : archivos->items())
        claves.insert(clave);
    for (const Json& archivo : proyecto["archivos"]) {
        if (!archivo.is_object())
            throw Error(mensajeDanado);
        const Json* id = campo(archivo, "id");
        if (!id || !id->is_string() || !claves.count(id->get<std::string>())) {
            const Json* nombre = campo(archivo, "nombre");
            throw Error(QStringLiteral("Falta el contenido del archivo «%1» en el proyecto exportado.")
                            .arg(nombre && nombre->is_string() ? citarValorJson(nombre) : QString()));
        }
    }

    // 2. Every file decoded and identified by its own bytes, without writing them yet.
    qint64 total = 0;
    for (const auto& [clave, valor] : archivos->items()) {
        if (!valor.is_string())
            throw Error(mensajeDanado);
        total += qint64(valor.get_ref<const std::string&>().size());
    }
    total *= 2; // read once to check, once to write
    qint64 hecho = 0;
    avanzar(progreso, 0, total);
    std::vector<ArchivoEntrante> entrantes;
    std::map<std::string, QString> nuevoId;
    for (const auto& [clave, valor] : archivos->items()) {
        ResumenSha256 resumen;
        ArchivoEntrante entrante{clave, {}, 0};
        const std::string& base64 = valor.get_ref<const std::string&>();
        const bool valido = decodificarBase64(base64, [&](QByteArrayView bytes) {
            resumen.agregar(bytes);
            entrante.tamano += bytes.size();
            hecho += bytes.size() * 4 / 3;
            avanzar(progreso, hecho, total);
        });
        if (!valido)
            throw Error(mensajeDanado);
        entrante.id = QString::fromLatin1(resumen.resultado().toHex());
        nuevoId[clave] = entrante.id;
        entrantes.push_back(std::move(entrante));
    }

    // 3. Every plan read, in the order the project lists them. A background that did not travel in the
    // package may only name stored content, never anything else on the disk.
    std::vector<Json> planosNuevos;
    std::set<std::string> planosVistos;
    for (const Json& elemento : proyecto["planos"]) {
        if (!elemento.is_string() || !planos->contains(elemento.get<std::string>()) ||
            !planosVistos.insert(elemento.get<std::string>()).second)
            continue;
        PlanoAnotado plano = PlanoAnotado::desdeJson((*planos)[elemento.get<std::string>()]);
        if (plano.fondo) {
            const auto mapeado = nuevoId.find(plano.fondo->archivoId.toStdString());
            if (mapeado != nuevoId.end())
                plano.fondo->archivoId = mapeado->second;
            else if (!esIdContenido(plano.fondo->archivoId))
                throw Error(mensajeDanado);
        }
        planosNuevos.push_back(plano.aJson());
    }
    for (Json& archivo : proyecto["archivos"])
        archivo["id"] = nuevoId.at(archivo["id"].get<std::string>()).toStdString();

    std::vector<Tarea> tareasNuevas;
    for (const Json& tarea : *tareas) {
        if (!tarea.is_object())
            continue;
        // Only what a task needs to start again in its new project: priority and notes stay behind.
        const Tarea leida = Tarea::desdeJson(tarea);
        Tarea nueva;
        nueva.titulo = leida.titulo;
        nueva.estado = leida.estado;
        nueva.limite = leida.limite;
        tareasNuevas.push_back(std::move(nueva));
    }

    // 4. The writes. Contents first, then every record in one transaction; contents this import added are
    // taken away again if the records cannot be written, since nothing refers to them.
    const AlmacenArchivos almacenamiento = almacenArchivos();
    QStringList anadidos;
    try {
        std::set<QString> escritos;
        for (const ArchivoEntrante& entrante : entrantes) {
            std::string& base64 = (*archivos)[entrante.clave].get_ref<std::string&>();
            if (escritos.insert(entrante.id).second) {
                const bool nuevo = almacenamiento.guardarContenidoDesde(entrante.id, [&](QIODevice& destino) {
                    decodificarBase64(base64, [&](QByteArrayView bytes) {
                        if (destino.write(bytes.data(), bytes.size()) != bytes.size())
                            throw Error(QStringLiteral("No se pudo escribir el archivo: %1")
                                            .arg(fallo_sistema::desdeDispositivo(destino, errno,
                                                                                 AccesoArchivo::escritura)));
                        hecho += bytes.size() * 4 / 3;
                        avanzar(progreso, hecho, total);
                    });
                });
                if (nuevo)
                    anadidos.append(entrante.id);
            }
            // Done with this text: memory shrinks as the import goes on.
            std::string().swap(base64);
        }

        const QString proyectoId = nuevoIdAlmacen(QStringLiteral("proyecto-"));
        Almacen& almacenActual = almacen();
        almacenActual.enTransaccion([&] {
            Json listaPlanos = Json::array();
            for (const Json& plano : planosNuevos) {
                const QString planoId = nuevoIdAlmacen(QStringLiteral("paint-"));
                almacenActual.guardar(colecciones::paint, planoId, plano);
                listaPlanos.push_back(planoId.toStdString());
            }
            proyecto["planos"] = std::move(listaPlanos);
            almacenActual.guardar(colecciones::proyectos, proyectoId, proyecto);
            for (Tarea& tarea : tareasNuevas) {
                tarea.proyectoId = proyectoId;
                almacenActual.guardar(colecciones::tareas, nuevoIdAlmacen(QStringLiteral("tarea-")), tarea.aJson());
            }
        });
        avanzar(progreso, total, total);
        return proyectoId;
    } catch (...) {
        for (const QString& id : anadidos)
            almacenamiento.descartarContenido(id);
        throw;
    }
}


} // namespace

QString importarProyecto(const QByteArray& texto, const Progreso& progreso)
{
    return importarPaquete(leerJsonExterno(texto, profundidadMaximaPaquete, mensajeJsonDanado), progreso);
}

QString importarProyectoDeArchivo(const QString& ruta, const Progreso& progreso)
{
    std::ifstream archivo(QFile::encodeName(ruta).toStdString(), std::ios::binary);
    if (!archivo)
        throw Error(QStringLiteral("No se pudo leer el archivo «%1».").arg(QFileInfo(ruta).fileName()));
    return importarPaquete(leerJsonExterno(archivo, profundidadMaximaPaquete, mensajeJsonDanado), progreso);
}

QString nombreArchivoPaquete(const QString& nombreProyecto)
{
    static const QRegularExpression prohibidos(QStringLiteral(R"([\\/:*?"<>|]+)"));
    QString nombre = nombreProyecto;
    nombre.replace(prohibidos, QStringLiteral("-"));
    return nombre.left(80) + QLatin1Char('.') + paqueteProyecto::extension;
}

} // namespace vellisca
