/*
 * Tests exporting a project to a single package and importing it back, plus the project
 * repository's file and delete calls. Entorno makes a temporary store current together with a
 * platform on its folder for its lifetime. A test builds a source inside a scope, exports, lets it
 * go, then imports into a fresh destination; tests keep one Entorno alive at a time, as each sets
 * the current platform and its destructor clears it. estado() snapshots records and files, so
 * failed imports can be shown to leave the destination unchanged. Packages are fed both as bytes
 * and as files, because the file path reads by streaming.
 */
#include "base/json_externo.h"
#include "files/almacen_archivos.h"
#include "files/id_contenido.h"
#include "files/plataforma.h"
#include "files/plataforma_actual.h"
#include "models/repositorio_proyectos.h"
#include "modules/proyectos/modelo/paquete_proyecto.h"
#include "store/colecciones.h"

#include "almacen_temporal.h"
#include "files/servicios_guionizados.h"
#include "impresion_qt.h"
#include "mensaje_error.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

using namespace vellisca;
using Json = nlohmann::ordered_json;

namespace {

// A store and the platform on the same temporary data folder, current for one test.
class Entorno {
public:
    // almacen_ is declared before servicios_, so the store and its folder exist before the
    // platform is pointed at that folder.
    Entorno() : servicios_(std::make_shared<prueba::ServiciosGuionizados>())
    {
        establecerPlataforma(servicios_, std::make_shared<Plataforma>(almacen_.carpeta(), *servicios_));
    }
    // Clears the current platform, which is why tests close the source environment's scope before
    // opening the destination.
    ~Entorno() { establecerPlataforma(nullptr, nullptr); }

    Almacen& almacen() { return *almacen_; }
    QString carpeta() const { return almacen_.carpeta(); }

    // Every record, trash included, and every file under the data folder but the database's own.
    std::vector<std::string> estado()
    {
        // Records come from the store's export, trash included, each dumped as JSON text. Files
        // are listed recursively as paths relative to the data folder, skipping any path
        // containing the database's name. Sorting makes two snapshots comparable whatever order
        // they were read in.
        std::vector<std::string> filas;
        for (const auto& registro : almacen_->exportar()["registros"])
            filas.push_back(registro.dump());
        QDirIterator it(carpeta(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString ruta = it.next();
            if (!ruta.contains(QLatin1String("vellisca.db")))
                filas.push_back(QDir(carpeta()).relativeFilePath(ruta).toStdString());
        }
        std::sort(filas.begin(), filas.end());
        return filas;
    }

    QStringList archivosGuardados() const
    {
        // Only the direct files of archivos, sorted by name; the tests expect these names to be
        // content ids, so there is one stored copy per distinct content.
        return QDir(carpeta() + QStringLiteral("/archivos")).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

private:
    AlmacenTemporal almacen_;
    std::shared_ptr<prueba::ServiciosGuionizados> servicios_;
};

std::string s(const QString& texto)
{
    return texto.toStdString();
}

// Builds a version-1 plan of 800×600 with no layers and one line annotation. With fondoId, the
// background names that file as an image under nombreOriginal; otherwise fondo stays null.
Json plano(const char* nombre, const std::optional<QString>& fondoId, const char* nombreOriginal = "planta.png")
{
    Json doc = {{"version", 1}, {"nombre", nombre}, {"ancho", 800}, {"alto", 600}, {"fondo", nullptr},
                {"capas", Json::array()},
                {"anotaciones", Json::parse(R"([{"id":"a-1","tipo":"linea","capa":"capa-1","a":{"x":1,"y":1},"b":{"x":5,"y":5}}])")},
                {"calibracion", nullptr}};
    if (fondoId)
        doc["fondo"] = {{"archivoId", s(*fondoId)}, {"tipo", "imagen"}, {"nombreOriginal", nombreOriginal}};
    return doc;
}

// The length is given explicitly so the trailing non-text bytes are part of the data, and the
// Base64 round trip is tested on binary content.
const QByteArray bytesPlanta("imagen de la planta \x01\x02\x03", 23);
const QByteArray bytesMemoria("%PDF-1.4 memoria descriptiva");

// A project with two files, two plans (one on a picture that is also a project file) and two tasks, plus a
// task of another project.
QString proyectoCompleto(Entorno& entorno)
{
    // Both files are stored through agregarArchivo, whose returned entry is what the project
    // lists.
    const Json planta = agregarArchivo(QStringLiteral("planta.png"), bytesPlanta);
    const Json memoria = agregarArchivo(QStringLiteral("memoria.pdf"), bytesMemoria);
    Almacen& a = entorno.almacen();
    a.guardar(colecciones::paint, QStringLiteral("paint-1"), plano("Planta anotada", QString::fromStdString(planta["id"])));
    a.guardar(colecciones::paint, QStringLiteral("paint-2"), plano("Hoja en blanco", std::nullopt));
    // The padded name is trimmed on creation; the export later reports "Biblioteca".
    const QString id = crearProyecto(Proyecto::desdeJson(Json{{"nombre", " Biblioteca "}, {"categoria", "Taller V"}}));
    Json proyecto = leerProyecto(id)->datos;
    // The order of files, and of plans with paint-2 before paint-1, lets the package be checked
    // for keeping it.
    proyecto["archivos"] = Json::array({memoria, planta});
    proyecto["planos"] = Json::array({"paint-2", "paint-1"});
    proyecto["estado"] = "entregado";
    proyecto["favorito"] = true;
    proyecto["notas"] = Json::parse(R"([{"id":"nota-1","texto":"Corregir el corte","fecha":"2025-03-01T10:00:00.000Z"}])");
    guardarProyecto(id, proyecto);
    // This task carries a priority and notes, which the package is expected to drop; the third
    // task belongs to another project and must not travel.
    guardarTarea({}, Json{{"titulo", "Maqueta"}, {"estado", "pendiente"}, {"limite", "2025-04-01"}, {"prioridad", "alta"},
                          {"notas", "cartón"}, {"proyectoId", s(id)}});
    guardarTarea({}, Json{{"titulo", "Láminas"}, {"estado", "hecha"}, {"hecha", "2025-03-02T00:00:00.000Z"}, {"proyectoId", s(id)}});
    guardarTarea({}, Json{{"titulo", "De otro"}, {"estado", "pendiente"}, {"proyectoId", "otro"}});
    return id;
}

// The export runs in a scope, so the source environment is gone before the destination exists.
// Importing the same text twice yields two projects with distinct ids but one stored copy per
// file, since files are kept under their content ids. That gives two files, not four, while plans
// are copied per import: 2 + 2 = 4.
TEST(PaqueteProyecto, IdaYVueltaDosVecesComparteLosArchivos)
{
    QByteArray texto;
    QString idPlanta;
    {
        Entorno origen;
        const QString id = proyectoCompleto(origen);
        idPlanta = idContenido(bytesPlanta);
        const ProyectoExportado exportado = exportarProyecto(id);
        EXPECT_EQ(exportado.nombre, QStringLiteral("Biblioteca"));
        EXPECT_TRUE(exportado.faltan.isEmpty());
        texto = exportado.texto;
    }
    ASSERT_FALSE(texto.contains('\n')) << "compact JSON";
    const Json paquete = Json::parse(texto.constData());
    EXPECT_EQ(paquete["formato"], "vellisca-proyecto");
    EXPECT_EQ(paquete["version"], 1);
    EXPECT_EQ(paquete["proyecto"]["planos"], Json::array({"paint-2", "paint-1"}));
    ASSERT_EQ(paquete["tareas"].size(), 2u);
    EXPECT_EQ(paquete["tareas"][0]["titulo"], "Maqueta");
    // Tasks travel without their project link, which the import sets to the new id.
    EXPECT_FALSE(paquete["tareas"][0].contains("proyectoId"));
    EXPECT_EQ(paquete["archivos"].size(), 2u);
    // The package's archivos maps each content id to its bytes in Base64.
    EXPECT_EQ(paquete["archivos"][s(idPlanta)], s(QString::fromLatin1(bytesPlanta.toBase64())));

    Entorno destino;
    const QString primero = importarProyecto(texto);
    const QString segundo = importarProyecto(texto);
    EXPECT_NE(primero, segundo);
    EXPECT_TRUE(primero.startsWith(QStringLiteral("proyecto-")));
    QStringList esperados{idContenido(bytesMemoria), idPlanta};
    esperados.sort();
    EXPECT_EQ(destino.archivosGuardados(), esperados);
    EXPECT_EQ(listarProyectos().size(), 2u);
    EXPECT_EQ(listarPlanos().size(), 4u);

    for (const QString& id : {primero, segundo}) {
        const Json proyecto = leerProyecto(id)->datos;
        EXPECT_EQ(proyecto["nombre"], "Biblioteca");
        EXPECT_EQ(proyecto["estado"], "entregado");
        EXPECT_EQ(proyecto["favorito"], true);
        EXPECT_EQ(proyecto["notas"][0]["texto"], "Corregir el corte");
        EXPECT_EQ(proyecto["archivos"][1]["id"], s(idPlanta));
        EXPECT_EQ(leerArchivoProyecto(QString::fromStdString(proyecto["archivos"][0]["id"])), bytesMemoria);
        ASSERT_EQ(proyecto["planos"].size(), 2u);
        // Plans get new paint- ids on import, and the list keeps the exported order: blank sheet
        // first, then the one with a background.
        const auto enBlanco = destino.almacen().obtener(colecciones::paint, QString::fromStdString(proyecto["planos"][0]));
        const auto conFondo = destino.almacen().obtener(colecciones::paint, QString::fromStdString(proyecto["planos"][1]));
        ASSERT_TRUE(enBlanco && conFondo);
        EXPECT_TRUE(QString::fromStdString(proyecto["planos"][0]).startsWith(QStringLiteral("paint-")));
        EXPECT_EQ(enBlanco->datos["nombre"], "Hoja en blanco");
        EXPECT_EQ(conFondo->datos["fondo"]["archivoId"], s(idPlanta));

        // Tasks keep only title, state and due date, and belong to the new project.
        const auto tareas = tareasDeProyecto(id);
        // Maqueta loses prioridad and notas, Láminas loses its completion date hecha, and each
        // gains the new project's id.
        ASSERT_EQ(tareas.size(), 2u);
        EXPECT_EQ(tareas[0].datos, (Json{{"titulo", "Maqueta"}, {"estado", "pendiente"}, {"limite", "2025-04-01"}, {"proyectoId", s(id)}}));
        EXPECT_EQ(tareas[1].datos, (Json{{"titulo", "Láminas"}, {"estado", "hecha"}, {"proyectoId", s(id)}}));
    }
}

// The package's file key "clave-vieja" is not the content's id. The import stores the bytes under
// their real content id and rewrites both the project's file entry and the plan background that
// used the old key. The listed plans "x", "no-viajo", "x" yield one plan: the one absent from the
// package's planos is dropped, the repeated one is imported once, and the unlisted "suelto" is
// ignored. Of the tasks, the non-object entry is dropped and "T" gets state pendiente.
TEST(PaqueteProyecto, LasClavesDelPaqueteSeTraducenAlContenidoReal)
{
    Entorno entorno;
    const Json paquete = {
        {"formato", "vellisca-proyecto"}, {"version", 1}, {"exportado", "2025-01-01T00:00:00.000Z"},
        {"proyecto", {{"nombre", "P"}, {"archivos", Json::array({{{"id", "clave-vieja"}, {"nombre", "planta.png"}}})},
                      {"planos", Json::array({"x", "no-viajo", "x"})}}},
        {"tareas", Json::array({"basura", {{"titulo", "T"}}})},
        {"archivos", {{"clave-vieja", s(QString::fromLatin1(bytesPlanta.toBase64()))}}},
        // A plan not listed by the project does not come in; a listed one travels once.
        {"planos", {{"suelto", plano("Suelto", std::nullopt)}, {"x", plano("Con fondo", QStringLiteral("clave-vieja"))}}},
    };
    const QString id = importarProyecto(QByteArray::fromStdString(paquete.dump()));
    const Json proyecto = leerProyecto(id)->datos;
    EXPECT_EQ(proyecto["archivos"][0]["id"], s(idContenido(bytesPlanta)));
    ASSERT_EQ(proyecto["planos"].size(), 1u);
    EXPECT_EQ(listarPlanos().size(), 1u);
    EXPECT_EQ(listarPlanos()[0].datos["fondo"]["archivoId"], s(idContenido(bytesPlanta)));
    ASSERT_EQ(tareasDeProyecto(id).size(), 1u);
    EXPECT_EQ(tareasDeProyecto(id)[0].datos["estado"], "pendiente");
}

// Export leaves out whatever cannot be packed and names it in faltan, in this order: a file whose
// copy is gone, an id shaped like a path, a deleted plan, and a plan whose background file is
// missing. That last plan stays out of the package too and is named by its background's original
// name.
TEST(PaqueteProyecto, LoQueFaltaSeDejaFueraYSeNombra)
{
    Entorno entorno;
    const Json presente = agregarArchivo(QStringLiteral("presente.png"), QByteArray("presente"));
    const QString perdidoId = idContenido(QByteArray("se borró de la carpeta"));
    entorno.almacen().guardar(colecciones::paint, QStringLiteral("paint-sin-fondo"),
                              plano("Sin fondo", perdidoId, "fondo-perdido.png"));
    const QString id = crearProyecto(Proyecto::desdeJson(Json{{"nombre", "P"}}));
    Json proyecto = leerProyecto(id)->datos;
    proyecto["archivos"] = Json::array({{{"id", s(perdidoId)}, {"nombre", "memoria.pdf"}},
                                        presente,
                                        {{"id", "../../etc/passwd"}, {"nombre", "raro.txt"}}});
    proyecto["planos"] = Json::array({"paint-borrado", "paint-sin-fondo"});
    guardarProyecto(id, proyecto);

    const ProyectoExportado exportado = exportarProyecto(id);
    EXPECT_EQ(exportado.faltan, (QStringList{"memoria.pdf", "raro.txt", "plano paint-borrado (eliminado)", "fondo-perdido.png"}));
    const Json paquete = Json::parse(exportado.texto.constData());
    EXPECT_EQ(paquete["proyecto"]["archivos"], Json::array({presente}));
    EXPECT_EQ(paquete["proyecto"]["planos"], Json::array());
    EXPECT_EQ(paquete["planos"], Json::object());
    EXPECT_EQ(paquete["archivos"].size(), 1u);

    // A missing project, or a stored plan that does not parse, makes the whole export fail with a
    // message instead of being listed in faltan.
    EXPECT_EQ(mensajeDe([] { exportarProyecto(QStringLiteral("proyecto-inexistente")); }),
              QStringLiteral("El proyecto ya no existe."));
    entorno.almacen().guardar(colecciones::paint, QStringLiteral("paint-roto"), Json{{"ancho", 0}});
    proyecto["planos"] = Json::array({"paint-roto"});
    guardarProyecto(id, proyecto);
    EXPECT_EQ(mensajeDe([&] { exportarProyecto(id); }), QStringLiteral("El archivo no es un documento de Vellisca Paint válido."));
}

// Every bad package is fed twice, as bytes and as a file for the stream reader. Each must fail
// with its own message and leave the destination's snapshot exactly as before.
TEST(PaqueteProyecto, PaquetesHostilesDanSuMensajeYNoDejanNada)
{
    QByteArray bueno;
    {
        Entorno origen;
        const Json planta = agregarArchivo(QStringLiteral("planta.png"), bytesPlanta);
        origen.almacen().guardar(colecciones::paint, QStringLiteral("paint-1"),
                                 plano("Con fondo", QString::fromStdString(planta["id"])));
        const QString id = crearProyecto(Proyecto::desdeJson(Json{{"nombre", "P"}}));
        Json proyecto = leerProyecto(id)->datos;
        proyecto["archivos"] = Json::array({planta});
        proyecto["planos"] = Json::array({"paint-1"});
        guardarProyecto(id, proyecto);
        guardarTarea({}, Json{{"titulo", "T"}, {"estado", "pendiente"}, {"proyectoId", s(id)}});
        bueno = exportarProyecto(id).texto;
    }
    const Json base = Json::parse(bueno.constData());
    const std::string idPlanta = s(idContenido(bytesPlanta));

    struct Caso {
        const char* nombre;
        std::function<QByteArray()> paquete;
        QString mensaje;
    };
    // cambiado returns a generator that copies the good package, applies one change and dumps it;
    // it captures base by reference, and base outlives the casos array.
    auto cambiado = [&](std::function<void(Json&)> cambio) {
        return [&base, cambio] {
            Json p = base;
            cambio(p);
            return QByteArray::fromStdString(p.dump());
        };
    };
    const QString danado = QStringLiteral("El archivo está incompleto o dañado.");
    const Caso casos[] = {
        {"no es JSON", [] { return QByteArray("{\"formato\":\"vellisca-proyecto\","); },
         QStringLiteral("El archivo no es un proyecto válido (JSON dañado).")},
        {"una lista", [] { return QByteArray("[1,2]"); },
         QStringLiteral("El archivo no es un proyecto exportado de Vellisca Studio (.veproyecto).")},
        {"otro formato", cambiado([](Json& p) { p["formato"] = "vellisca-respaldo"; }),
         QStringLiteral("El archivo no es un proyecto exportado de Vellisca Studio (.veproyecto).")},
        {"versión 2", cambiado([](Json& p) { p["version"] = 2; }),
         QStringLiteral("Versión de proyecto no compatible (2). Actualiza la aplicación.")},
        {"sin versión", cambiado([](Json& p) { p.erase("version"); }),
         QStringLiteral("Versión de proyecto no compatible (undefined). Actualiza la aplicación.")},
        {"sin proyecto", cambiado([](Json& p) { p.erase("proyecto"); }),
         QStringLiteral("El archivo está incompleto: falta el proyecto.")},
        {"nombre que no es texto", cambiado([](Json& p) { p["proyecto"]["nombre"] = 5; }),
         QStringLiteral("El archivo está incompleto: falta el proyecto.")},
        {"tareas que no son lista", cambiado([](Json& p) { p["tareas"] = Json::object(); }), danado},
        {"planos que no son objeto", cambiado([](Json& p) { p["planos"] = Json::array(); }), danado},
        {"falta un archivo", cambiado([&](Json& p) { p["archivos"].erase(idPlanta); }),
         QStringLiteral("Falta el contenido del archivo «planta.png» en el proyecto exportado.")},
        {"Base64 roto", cambiado([&](Json& p) { p["archivos"][idPlanta] = "aW1hZ2Vu*ZGUuYQ="; }), danado},
        {"Base64 que no es texto", cambiado([&](Json& p) { p["archivos"][idPlanta] = 12; }), danado},
        {"fondo ../../x", cambiado([](Json& p) { p["planos"]["paint-1"]["fondo"]["archivoId"] = "../../x"; }), danado},
        {"un plano que no se lee", cambiado([](Json& p) { p["planos"]["paint-1"]["ancho"] = 0; }),
         QStringLiteral("El archivo no es un documento de Vellisca Paint válido.")},
        {"un plano de otra versión", cambiado([](Json& p) { p["planos"]["paint-1"]["version"] = 3; }),
         QStringLiteral("Este documento se creó con una versión más nueva de Vellisca Studio.")},
        // Hostile files: nesting that would exhaust the stack, values that would flood a message.
        {"100 KB de [", [] { return QByteArray(100000, '['); },
         QStringLiteral("El archivo no es un proyecto válido (JSON dañado).")},
        {"50 000 niveles", [] { return QByteArray(50000, '[') + QByteArray(50000, ']'); },
         QStringLiteral("El archivo no es un proyecto válido (JSON dañado).")},
        {"un plano de 50 000 niveles",
         [&] {
             // Built as text: a placeholder string inside the plan is replaced after dumping with
             // 50 000 nested brackets, putting deep nesting inside a plan while the rest stays
             // valid.
             QByteArray texto = cambiado([](Json& p) { p["planos"]["paint-1"]["extra"] = "HONDO"; })();
             return texto.replace("\"HONDO\"", QByteArray(50000, '[') + QByteArray(50000, ']'));
         },
         QStringLiteral("El archivo no es un proyecto válido (JSON dañado).")},
        {"versión de 5 MB", cambiado([](Json& p) { p["version"] = std::string(5'000'000, 'v'); }),
         QStringLiteral("Versión de proyecto no compatible (%1…). Actualiza la aplicación.")
             .arg(QString(largoMaximoCita, QLatin1Char('v')))},
        {"nombre de archivo de 1 MB",
         cambiado([&](Json& p) {
             // With the content gone, the missing-file message quotes the 1 MB name cut to
             // largoMaximoCita characters and an ellipsis; the 5 MB version above is cut the same
             // way.
             p["archivos"].erase(idPlanta);
             p["proyecto"]["archivos"][0]["nombre"] = std::string(1'000'000, 'n');
         }),
         QStringLiteral("Falta el contenido del archivo «%1…» en el proyecto exportado.")
             .arg(QString(largoMaximoCita, QLatin1Char('n')))},
    };

    Entorno destino;
    // Something already there, which must stay exactly as it is.
    agregarArchivo(QStringLiteral("previo.txt"), QByteArray("previo"));
    // The destination already holds a file and a project, and the snapshot antes includes them.
    crearProyecto(Proyecto::desdeJson(Json{{"nombre", "Previo"}}));
    const auto antes = destino.estado();
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("p.veproyecto"));
    for (const Caso& caso : casos) {
        const QByteArray paquete = caso.paquete();
        EXPECT_EQ(mensajeDe([&] { importarProyecto(paquete); }), caso.mensaje) << caso.nombre;
        EXPECT_EQ(destino.estado(), antes) << caso.nombre;
        // The stream reader used for big files holds to the same rules.
        QFile archivo(ruta);
        // The same bytes are written to a file, so the stream reader is held to the same expected
        // message.
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly) && archivo.write(paquete) == paquete.size());
        archivo.close();
        EXPECT_EQ(mensajeDe([&] { importarProyectoDeArchivo(ruta); }), caso.mensaje) << caso.nombre;
        EXPECT_EQ(destino.estado(), antes) << caso.nombre;
    }

    // A store that fails at the last write takes back the records and the contents of the import.
    sqlite3* conexion = nullptr;
    // A second connection to the same database file adds a trigger that aborts any insert into the
    // tasks collection. The import's error then carries the trigger's text, and the snapshot shows
    // that the records and stored file contents written before it were taken back.
    ASSERT_EQ(sqlite3_open(destino.almacen().rutaBaseDatos().toUtf8().constData(), &conexion), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(conexion, "CREATE TRIGGER falla BEFORE INSERT ON documentos WHEN NEW.coleccion = 'tareas' "
                                 "BEGIN SELECT RAISE(ABORT, 'fallo provocado'); END", nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(mensajeDe([&] { importarProyecto(bueno); }), QStringLiteral("fallo provocado"));
    EXPECT_EQ(destino.estado(), antes);
    // With the trigger gone the same package imports, which mensajeDe reports as "<sin error>".
    sqlite3_exec(conexion, "DROP TRIGGER falla", nullptr, nullptr, nullptr);
    sqlite3_close(conexion);
    EXPECT_EQ(mensajeDe([&] { importarProyecto(bueno); }), QStringLiteral("<sin error>"));
}

// escribirPaquete's progress total is the sum of the file sizes, and its last report equals
// paquete.bytesArchivos. The import's progress callback returns true only for hecho == 0, so the
// first report with bytes read asks to cancel. Nothing is left behind, and a second import without
// a callback succeeds.
TEST(PaqueteProyecto, DesdeUnArchivoYCancelado)
{
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("p.veproyecto"));
    {
        Entorno origen;
        const QString id = proyectoCompleto(origen);
        const PaqueteProyecto paquete = prepararExportacion(id);
        QFile archivo(ruta);
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        std::vector<qint64> avances;
        escribirPaquete(paquete, archivo, [&](qint64 hecho, qint64 total) {
            EXPECT_EQ(total, bytesPlanta.size() + bytesMemoria.size());
            avances.push_back(hecho);
            return true;
        });
        EXPECT_EQ(avances.back(), paquete.bytesArchivos);
    }
    Entorno destino;
    const auto antes = destino.estado();
    EXPECT_EQ(mensajeDe([&] { importarProyectoDeArchivo(ruta, [](qint64 hecho, qint64) { return hecho == 0; }); }),
              QStringLiteral("Operación cancelada."));
    EXPECT_EQ(destino.estado(), antes);
    const QString id = importarProyectoDeArchivo(ruta);
    EXPECT_EQ(leerProyecto(id)->datos["nombre"], "Biblioteca");
    EXPECT_EQ(destino.archivosGuardados().size(), 2);
    EXPECT_TRUE(mensajeDe([&] { importarProyectoDeArchivo(carpeta.filePath(QStringLiteral("no-existe"))); })
                    .startsWith(QStringLiteral("No se pudo leer el archivo")));
    EXPECT_EQ(nombreArchivoPaquete(QStringLiteral("Taller: V / final?? <1>")),
              QStringLiteral("Taller- V - final- -1-.veproyecto"));
}

// Bytes that are not a repetition, so that a piece out of place would show.
QByteArray bytesDePrueba(qsizetype tamano, quint32 semilla)
{
    // Each step sets x to x·1664525 + 1013904223, wrapping modulo 2^32 as unsigned arithmetic
    // does, and keeps the top 8 bits. Different seeds give different contents, so a misplaced
    // piece would not match.
    QByteArray bytes(tamano, Qt::Uninitialized);
    quint32 x = semilla;
    for (qsizetype i = 0; i < tamano; ++i) {
        x = x * 1664525u + 1013904223u;
        bytes[i] = char(x >> 24);
    }
    return bytes;
}

// Files bigger than what the reader holds at once, so that each is written in several pieces before the package
// turns out to be bad.
TEST(PaqueteProyecto, UnPaqueteQueFallaAMitadDeSusArchivosNoDejaNada)
{
    // Two files of about 3 MB, the second one byte longer, so both are written in several pieces.
    const QByteArray primero = bytesDePrueba(3'000'000, 1), segundo = bytesDePrueba(3'000'001, 2);
    QByteArray bueno;
    {
        Entorno origen;
        const QString id = crearProyecto(Proyecto::desdeJson(Json{{"nombre", "Grande"}}));
        Json proyecto = leerProyecto(id)->datos;
        proyecto["archivos"] = Json::array({agregarArchivo(QStringLiteral("uno.jpg"), primero),
                                            agregarArchivo(QStringLiteral("dos.jpg"), segundo)});
        guardarProyecto(id, proyecto);
        bueno = exportarProyecto(id).texto;
    }
    const QByteArray idPrimero = idContenido(primero).toLatin1(), idSegundo = idContenido(segundo).toLatin1();
    // Locates the second file's Base64 in the compact text: indexOf finds the opening quote of its
    // key, and skipping that quote, the key and the three characters ":" lands on the first Base64
    // character. finSegundo is the closing quote.
    const qsizetype inicioSegundo = bueno.indexOf("\"" + idSegundo + "\":\"") + idSegundo.size() + 4;
    const qsizetype finSegundo = bueno.indexOf('"', inicioSegundo);
    // The second file's value must come after the first's, so each damage below hits only after
    // the first file was already written.
    ASSERT_GT(inicioSegundo, bueno.indexOf("\"" + idPrimero + "\":\""));
    const QString danado = QStringLiteral("El archivo está incompleto o dañado.");
    const QString jsonDanado = QStringLiteral("El archivo no es un proyecto válido (JSON dañado).");

    // Truncating midway breaks the JSON; dropping two characters or inserting "*" breaks the
    // Base64. Swapping the first key for the id of other bytes leaves valid Base64 whose content
    // does not match its key. Only the truncation expects the JSON message.
    const std::pair<const char*, std::function<QByteArray()>> casos[] = {
        {"el archivo termina a mitad del segundo", [&] { return bueno.left((inicioSegundo + finSegundo) / 2); }},
        {"al segundo le faltan dos letras", [&] { return QByteArray(bueno).remove(finSegundo - 2, 2); }},
        {"una letra ajena en el segundo",
         [&] { return QByteArray(bueno).replace((inicioSegundo + finSegundo) / 2, 1, "*"); }},
        // Valid Base64 throughout, but the first file's bytes are not the ones its key names.
        {"otro contenido bajo la clave",
         [&] { return QByteArray(bueno).replace(idPrimero, idContenido(QByteArray("otro")).toLatin1()); }},
    };
    Entorno destino;
    // Nothing stored yet, not even the files' folder: a failed import must not leave one.
    const auto antes = destino.estado();
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("p.veproyecto"));
    for (const auto& [nombre, hacer] : casos) {
        const QByteArray paquete = hacer();
        const QString esperado = std::string_view(nombre).starts_with("el archivo termina") ? jsonDanado : danado;
        EXPECT_EQ(mensajeDe([&] { importarProyecto(paquete); }), esperado) << nombre;
        EXPECT_EQ(destino.estado(), antes) << nombre;
        QFile archivo(ruta);
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly) && archivo.write(paquete) == paquete.size());
        archivo.close();
        EXPECT_EQ(mensajeDe([&] { importarProyectoDeArchivo(ruta); }), esperado) << nombre;
        EXPECT_EQ(destino.estado(), antes) << nombre;
    }

    // After all the failures the untouched package still imports, and both files read back byte
    // for byte.
    const QString id = importarProyecto(bueno);
    const Json proyecto = leerProyecto(id)->datos;
    EXPECT_EQ(leerArchivoProyecto(QString::fromStdString(proyecto["archivos"][0]["id"])), primero);
    EXPECT_EQ(leerArchivoProyecto(QString::fromStdString(proyecto["archivos"][1]["id"])), segundo);
    QStringList esperados{QString::fromLatin1(idPrimero), QString::fromLatin1(idSegundo)};
    esperados.sort();
    EXPECT_EQ(destino.archivosGuardados(), esperados);
}

// The package is read as it streams, yet nesting is limited as when it was read whole: up to the store's import
// limit counted from the package's own braces, wherever the nesting is.
TEST(PaqueteProyecto, LaProfundidadSeLimitaEnTodoElPaquete)
{
    QByteArray bueno;
    {
        Entorno origen;
        origen.almacen().guardar(colecciones::paint, QStringLiteral("paint-1"), plano("Plano", std::nullopt));
        const QString id = crearProyecto(Proyecto::desdeJson(Json{{"nombre", "P"}}));
        Json proyecto = leerProyecto(id)->datos;
        proyecto["planos"] = Json::array({"paint-1"});
        guardarProyecto(id, proyecto);
        bueno = exportarProyecto(id).texto;
    }
    // anidado(n) is n opening then n closing brackets, that is n levels of nesting.
    auto anidado = [](int niveles) { return QByteArray(niveles, '[') + QByteArray(niveles, ']'); };
    // The plan's members sit three levels down (package, planos, the plan), the files' values two, the package's
    // own members one.
    auto enElPlano = [&](int niveles) {
        // These replacements rely on the compact export text: the plan object opens exactly as
        // written, and a project with no files exports archivos as {}.
        return QByteArray(bueno).replace("\"planos\":{\"paint-1\":{", "\"planos\":{\"paint-1\":{\"extra\":" + anidado(niveles) + ",");
    };
    auto enLosArchivos = [&](int niveles) {
        return QByteArray(bueno).replace("\"archivos\":{}", "\"archivos\":{\"x\":" + anidado(niveles) + "}");
    };
    const QString jsonDanado = QStringLiteral("El archivo no es un proyecto válido (JSON dañado).");
    Entorno destino;
    const auto antes = destino.estado();
    // The cases put the limit at 256 levels from the package's outer brace. Plan members sit at 3,
    // so 254 arrays there (257) fail; file values sit at 2, so 255 fail while 254 (256) are read.
    // The package's members sit at 1, so 256 fail.
    const std::tuple<const char*, QByteArray, QString> casos[] = {
        {"un nivel de más en un plano", enElPlano(254), jsonDanado},
        {"un nivel de más en un archivo", enLosArchivos(255), jsonDanado},
        {"un nivel de más en una clave desconocida",
         QByteArray(bueno).replace("{\"formato\"", "{\"otra\":" + anidado(256) + ",\"formato\""), jsonDanado},
        // Within the limit the value is read, and refused for not being Base64 text.
        {"en el límite dentro de un archivo", enLosArchivos(254), QStringLiteral("El archivo está incompleto o dañado.")},
    };
    for (const auto& [nombre, paquete, mensaje] : casos) {
        EXPECT_EQ(mensajeDe([&] { importarProyecto(paquete); }), mensaje) << nombre;
        EXPECT_EQ(destino.estado(), antes) << nombre;
    }
    // At 253 arrays the plan member reaches 256 levels, within the limit, and the plan imports.
    const QString id = importarProyecto(enElPlano(253));
    EXPECT_EQ(leerProyecto(id)->datos["planos"].size(), 1u);
}

// Once the records are written the import is done: a cancel that comes after must not take the files away from
// under the new project.
TEST(PaqueteProyecto, UnaCancelacionTrasEscribirNoQuitaLosArchivos)
{
    QByteArray texto;
    {
        Entorno origen;
        texto = exportarProyecto(proyectoCompleto(origen)).texto;
    }
    Entorno destino;
    // The callback returns true until the project record exists, so every progress report after
    // the records are written asks to cancel. The import must still return the id and keep both
    // files.
    const QString id = importarProyecto(texto, [](qint64, qint64) { return listarProyectos().empty(); });
    const Json proyecto = leerProyecto(id)->datos;
    EXPECT_EQ(leerArchivoProyecto(QString::fromStdString(proyecto["archivos"][0]["id"])), bytesMemoria);
    EXPECT_EQ(leerArchivoProyecto(QString::fromStdString(proyecto["archivos"][1]["id"])), bytesPlanta);
}

TEST(RepositorioProyectos, ArchivosTareasYEliminar)
{
    Entorno entorno;
    QTemporaryDir carpeta;
    // Over the limit: refused from its size alone (a sparse file: nothing is there to read).
    const QString enorme = carpeta.filePath(QStringLiteral("enorme.pdf"));
    {
        // 209715201 bytes is 200 × 1 048 576 + 1, one byte over the limit; resize makes the file
        // that long without writing its contents.
        QFile archivo(enorme);
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        ASSERT_TRUE(archivo.resize(209715201));
    }
    EXPECT_EQ(mensajeDe([&] { agregarArchivo(enorme, QStringLiteral("enorme.pdf")); }),
              QStringLiteral("«enorme.pdf» supera el máximo de 200 MB por archivo."));
    EXPECT_TRUE(entorno.archivosGuardados().isEmpty());

    const std::pair<const char*, const char*> tipos[] = {
        {"foto.JPG", "imagen"}, {"plano.pdf", "pdf"}, {"notas.docx", "otro"}, {"sin-extension", "otro"}};
    // The type follows the extension regardless of case ("JPG" is an image), and no extension
    // gives "otro". Each file holds its own name, so the size is that name's byte count and the id
    // its content id.
    for (const auto& [nombre, tipo] : tipos) {
        const QString ruta = carpeta.filePath(QString::fromUtf8(nombre));
        QFile archivo(ruta);
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        archivo.write(nombre);
        archivo.close();
        const Json entrada = agregarArchivo(ruta, QString::fromUtf8(nombre));
        EXPECT_EQ(entrada["tipo"], tipo) << nombre;
        EXPECT_EQ(entrada["nombre"], nombre);
        EXPECT_EQ(entrada["tamano"], qint64(strlen(nombre)));
        EXPECT_EQ(entrada["id"], s(idContenido(QByteArray(nombre))));
        EXPECT_EQ(leerArchivoProyecto(QString::fromStdString(entrada["id"])), QByteArray(nombre));
    }
    // A path-like id, an empty id and a short id that is no content id are all reported as a
    // missing copy.
    for (const char* malo : {"../vellisca.db", "", "abc"})
        EXPECT_EQ(mensajeDe([&] { leerArchivoProyecto(QString::fromLatin1(malo)); }),
                  QStringLiteral("Falta la copia del archivo en la carpeta de datos."));

    // Deleting sends the project and its tasks to the trash, and only them.
    entorno.almacen().guardar(colecciones::paint, QStringLiteral("paint-1"), plano("P", std::nullopt));
    // Creation trims the category, drops the blank description and the empty delivery date, and
    // fills defaults for state, favourite and the empty lists.
    const QString id = crearProyecto(
        Proyecto::desdeJson(Json{{"nombre", "P"}, {"descripcion", "  "}, {"entrega", ""}, {"categoria", " T "}}));
    EXPECT_EQ(leerProyecto(id)->datos, Json::parse(R"({"nombre":"P","categoria":"T","estado":"en-curso","favorito":false,
        "notas":[],"referencias":[],"archivos":[],"planos":[]})"));
    guardarTarea({}, Json{{"titulo", "a"}, {"proyectoId", s(id)}});
    guardarTarea({}, Json{{"titulo", "b"}, {"proyectoId", s(id)}});
    guardarTarea({}, Json{{"titulo", "c"}, {"proyectoId", "otro"}});
    entorno.almacen().guardar(colecciones::paneles, QStringLiteral("panel-1"), Json{{"proyectoId", s(id)}});
    // Deleting moves the project and its two tasks to the trash, three entries. It keeps the other
    // project's task and leaves the plan and the panel naming the project untouched.
    eliminarProyecto(id);
    EXPECT_FALSE(leerProyecto(id));
    EXPECT_TRUE(tareasDeProyecto(id).empty());
    EXPECT_EQ(entorno.almacen().listar(colecciones::tareas).size(), 1u);
    EXPECT_EQ(entorno.almacen().listar(colecciones::papelera).size(), 3u);
    EXPECT_EQ(listarPlanos().size(), 1u);
    EXPECT_TRUE(entorno.almacen().obtener(colecciones::paneles, QStringLiteral("panel-1")));
}

} // namespace
