#include "modules/proyectos/modelo/paquete_proyecto.h"

#include "base/fallo_sistema.h"
#include "base/json_externo.h"
#include "base/lector_json_por_partes.h"
#include "files/almacen_archivos.h"
#include "files/base64.h"
#include "files/contenido_entrante.h"
#include "files/decodificador_base64.h"
#include "files/id_contenido.h"
#include "files/plataforma_actual.h"
#include "models/documento_paint.h"
#include "models/proyecto.h"
#include "models/repositorio_proyectos.h"
#include "models/tarea.h"
#include "store/almacen.h"
#include "store/almacen_actual.h"
#include "store/colecciones.h"
#include "store/identificadores.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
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
        if (!archivo.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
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

// One value of `archivos` as it was read: its bytes already in a temporary file beside the stored ones, or, when
// it was not Base64 text, nothing.
struct ArchivoEntrante {
    std::string clave;
    std::unique_ptr<ContenidoEntrante> contenido;
    QString id;
};

// A package as read, before any check: its small parts as documents, its files decoded into temporary files.
struct PaqueteLeido {
    bool esObjeto = false;
    Json partes = Json::object(); // formato, version, proyecto, tareas, planos, as they came
    bool hayArchivos = false;
    bool archivosEsObjeto = false;
    std::vector<ArchivoEntrante> archivos;
};

// The store's folder, made on first need; a failed import takes it away again if it made it.
class CarpetaArchivos {
public:
    explicit CarpetaArchivos(const AlmacenArchivos& almacenamiento) : carpeta_(almacenamiento.carpeta()) {}

    void asegurar()
    {
        if (comprobada_)
            return;
        creada_ = !QFileInfo(carpeta_).isDir();
        if (!QDir().mkpath(carpeta_))
            throw Error(QStringLiteral("No se pudo crear la carpeta «%1».").arg(carpeta_));
        comprobada_ = true;
    }
    void deshacer() const
    {
        if (creada_)
            QDir().rmdir(carpeta_);
    }

private:
    QString carpeta_;
    bool comprobada_ = false;
    bool creada_ = false;
};

void leerArchivos(LectorJsonPorPartes& lector, const AlmacenArchivos& almacenamiento, CarpetaArchivos& carpeta,
                  std::vector<ArchivoEntrante>& archivos)
{
    std::vector<char> bytes;
    std::string clave;
    lector.entrarEnObjeto();
    while (lector.siguienteClave(clave)) {
        ArchivoEntrante entrante{clave, nullptr, {}};
        if (lector.siguiente() == LectorJsonPorPartes::Tipo::texto) {
            carpeta.asegurar();
            auto contenido = std::make_unique<ContenidoEntrante>(almacenamiento);
            DecodificadorBase64 decodificador;
            lector.leerTexto([&](std::string_view trozo) {
                if (!contenido)
                    return;
                bytes.resize(std::max(bytes.size(), DecodificadorBase64::maximoBytes(trozo.size())));
                const size_t escritos = decodificador.agregar(trozo.data(), trozo.size(), bytes.data());
                // Not Base64 after all: the rest of the text is still read, for the JSON, but goes nowhere.
                if (!decodificador.valido())
                    contenido.reset();
                else if (escritos > 0)
                    contenido->escribir(QByteArrayView(bytes.data(), qsizetype(escritos)));
            });
            if (contenido && decodificador.terminar()) {
                entrante.id = contenido->terminar();
                entrante.contenido = std::move(contenido);
            }
        } else {
            lector.saltarValor();
        }
        // A key given twice keeps its place and takes the later value, as in a parsed document.
        const auto repetida = std::find_if(archivos.begin(), archivos.end(),
                                           [&](const ArchivoEntrante& otro) { return otro.clave == clave; });
        if (repetida != archivos.end())
            *repetida = std::move(entrante);
        else
            archivos.push_back(std::move(entrante));
    }
}

// Reads the whole package once, front to back. Only the small parts are kept as documents; each file goes
// from its Base64 text straight to a temporary file while it is hashed, so memory does not grow with the package.
PaqueteLeido leerPaquete(QIODevice& origen, const AlmacenArchivos& almacenamiento, CarpetaArchivos& carpeta,
                         const Progreso& progreso, qint64 total)
{
    LectorJsonPorPartes lector(origen, profundidadMaximaPaquete, mensajeJsonDanado,
                               [&](qint64 leidos) { avanzar(progreso, leidos, total); });
    PaqueteLeido leido;
    if (lector.siguiente() != LectorJsonPorPartes::Tipo::objeto) {
        lector.saltarValor();
        lector.terminar();
        return leido;
    }
    leido.esObjeto = true;
    lector.entrarEnObjeto();
    std::string clave;
    while (lector.siguienteClave(clave)) {
        if (clave == "archivos") {
            // Of a key given twice the later value counts.
            leido.archivos.clear();
            leido.hayArchivos = true;
            leido.archivosEsObjeto = lector.siguiente() == LectorJsonPorPartes::Tipo::objeto;
            if (leido.archivosEsObjeto)
                leerArchivos(lector, almacenamiento, carpeta, leido.archivos);
            else
                lector.saltarValor();
        } else if (clave == "formato" || clave == "version" || clave == "proyecto" || clave == "tareas" ||
                   clave == "planos") {
            // One level down already: the limit counts from the package's own braces.
            leido.partes[clave] = leerJsonExterno(lector.leerValor(), profundidadMaximaPaquete - 1, mensajeJsonDanado);
        } else {
            lector.saltarValor();
        }
    }
    lector.terminar();
    return leido;
}

QString importarPaquete(PaqueteLeido& leido, const AlmacenArchivos& almacenamiento, const Progreso& progreso,
                        qint64 total)
{
    Json& paquete = leido.partes;
    // 1. The checks, in the order their messages are promised.
    if (!leido.esObjeto || paquete.value("formato", Json()) != paqueteProyecto::formato.toStdString())
        throw Error(QStringLiteral("El archivo no es un proyecto exportado de Vellisca Studio (.veproyecto)."));
    const Json* version = campo(paquete, "version");
    if (!version || !version->is_number() || version->get<double>() != paqueteProyecto::version)
        throw Error(QStringLiteral("Versión de proyecto no compatible (%1). Actualiza la aplicación.")
                        .arg(citarValorJson(version)));
    const Json* proyectoPaquete = campo(paquete, "proyecto");
    if (!proyectoPaquete || !proyectoPaquete->is_object() || !proyectoPaquete->contains("nombre") ||
        !(*proyectoPaquete)["nombre"].is_string())
        throw Error(QStringLiteral("El archivo está incompleto: falta el proyecto."));
    const Json* tareas = campo(paquete, "tareas");
    const Json* planos = campo(paquete, "planos");
    if (!tareas || !tareas->is_array() || !leido.hayArchivos || !leido.archivosEsObjeto || !planos ||
        !planos->is_object())
        throw Error(mensajeDanado);
    Json proyecto = normalizarProyecto(*proyectoPaquete);
    if (!proyecto["archivos"].is_array() || !proyecto["planos"].is_array())
        throw Error(mensajeDanado);
    std::set<std::string> claves;
    for (const ArchivoEntrante& entrante : leido.archivos)
        claves.insert(entrante.clave);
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

    // 2. Every file was decoded and identified by its own bytes as it was read. A key that is a content
    // identifier names the bytes that were exported: other bytes under it mean the package was damaged.
    std::map<std::string, QString> nuevoId;
    for (const ArchivoEntrante& entrante : leido.archivos) {
        if (!entrante.contenido)
            throw Error(mensajeDanado);
        const QString clave = QString::fromStdString(entrante.clave);
        if (esIdContenido(clave) && clave != entrante.id)
            throw Error(mensajeDanado);
        nuevoId[entrante.clave] = entrante.id;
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

    // 4. The writes. Contents first, each moved under its identifier, then every record in one transaction;
    // contents this import added are taken away again if the records cannot be written, since nothing refers
    // to them.
    QStringList anadidos;
    try {
        std::set<QString> escritos;
        for (ArchivoEntrante& entrante : leido.archivos) {
            if (escritos.insert(entrante.id).second && entrante.contenido->guardar())
                anadidos.append(entrante.id);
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
        // Written for good: a cancel arriving now could only take the files from under the new project.
        if (progreso)
            progreso(total, total);
        return proyectoId;
    } catch (...) {
        for (const QString& id : anadidos)
            almacenamiento.descartarContenido(id);
        throw;
    }
}

QString importarDesde(QIODevice& origen, const Progreso& progreso)
{
    const qint64 total = origen.size();
    avanzar(progreso, 0, total);
    const AlmacenArchivos almacenamiento = almacenArchivos();
    CarpetaArchivos carpeta(almacenamiento);
    try {
        // Temporary files not moved under an identifier go with `leido`, before the folder is looked at again.
        PaqueteLeido leido = leerPaquete(origen, almacenamiento, carpeta, progreso, total);
        return importarPaquete(leido, almacenamiento, progreso, total);
    } catch (...) {
        carpeta.deshacer();
        throw;
    }
}

} // namespace

QString importarProyecto(const QByteArray& texto, const Progreso& progreso)
{
    QBuffer buffer;
    buffer.setData(texto);
    buffer.open(QIODevice::ReadOnly);
    return importarDesde(buffer, progreso);
}

QString importarProyectoDeArchivo(const QString& ruta, const Progreso& progreso)
{
    // Read in large pieces straight into the reader's own memory: Qt's buffer would only copy them once more.
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw Error(QStringLiteral("No se pudo leer el archivo «%1».").arg(QFileInfo(ruta).fileName()));
    return importarDesde(archivo, progreso);
}

QString nombreArchivoPaquete(const QString& nombreProyecto)
{
    static const QRegularExpression prohibidos(QStringLiteral(R"([\\/:*?"<>|]+)"));
    QString nombre = nombreProyecto;
    nombre.replace(prohibidos, QStringLiteral("-"));
    return nombre.left(80) + QLatin1Char('.') + paqueteProyecto::extension;
}

} // namespace vellisca
