/*
 * Stores JSON documents in one SQLite file, keyed by collection and id, with creation and update
 * times from an injectable clock. The constructor checks the schema version, runs pending
 * migrations and prepares the statements reused by the private helpers leer, creadoDe, escribir
 * and borrar. An open failure is kept in fallo_ and rethrown by conexion(), which the public
 * operations call first. Operations take mutex_ and run in transactions. They announce changes
 * only after unlocking, through avisarCambios, which holds them while enTransaccion runs. Deleting
 * moves documents to the trash collection; restaurar brings them back.
 */
#include "store/almacen.h"

#include "base/json_externo.h"
#include "base/notificador.h"
#include "store/colecciones.h"
#include "store/conexion_sqlite.h"
#include "store/copia_json.h"
#include "store/escritor_respaldo.h"
#include "store/identificadores.h"
#include "store/lector_json.h"

#include <QDir>
#include <QFileInfo>

#include <array>
#include <map>
#include <set>

namespace vellisca {

using nlohmann::ordered_json;

namespace {

// Passed to esperarBloqueos: how many milliseconds the connection waits when the database is
// locked.
constexpr int esperaBloqueoMs = 5000;

// Each step is a list of statements; the schema version is the number of steps. Every statement can run
// again safely, so a step cut short by a crash is simply run again whole at the next start.
const std::array<std::vector<const char*>, Almacen::versionEsquema> pasosMigracion = {{
    {"CREATE TABLE IF NOT EXISTS documentos ("
     "coleccion TEXT NOT NULL, id TEXT NOT NULL, datos TEXT NOT NULL, creado TEXT NOT NULL, "
     "actualizado TEXT NOT NULL, PRIMARY KEY (coleccion, id))",
     "CREATE INDEX IF NOT EXISTS idx_documentos_actualizado ON documentos (coleccion, actualizado)"},
}};

// Shared by the checks in importar that reject input not shaped like a backup.
const QString mensajeNoEsRespaldo = QStringLiteral("El archivo no es un respaldo de Vellisca Studio.");
// Written as "formato" by both exports and required to match exactly by importar.
const std::string formatoRespaldo = "vellisca-respaldo";

// Blank as a trimmed JavaScript string would be: white space, line ends and the byte-order mark.
bool esClaveValida(const QString& clave)
{
    // An overlong key fails first; otherwise the key is valid as soon as one character is neither
    // white space nor the byte-order mark, so " " fails and " a " passes.
    if (clave.size() > Almacen::longitudMaximaClave)
        return false;
    for (const QChar c : clave)
        if (!c.isSpace() && c != QChar(0xFEFF))
            return true;
    return false;
}

QString deTexto(const ordered_json& valor)
{
    // get_ref throws when the value is not a string, so callers check is_string before calling it.
    return QString::fromStdString(valor.get_ref<const std::string&>());
}

ordered_json leerDatos(std::string_view texto, const QString& coleccion, const QString& id)
{
    try {
        // A parse failure becomes an Error naming the document, which listar and exportar catch to
        // skip that row and keep the rest.
        return leerJson(texto);
    } catch (const ordered_json::exception&) {
        throw Error(QStringLiteral("El documento «%1/%2» guardado en la base de datos está dañado.").arg(coleccion, id));
    }
}

std::string escribirDatos(const ordered_json& datos)
{
    // Compact text; strings that are not valid UTF-8 get the replacement character instead of failing the save.
    return datos.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// Leaves a kept statement ready for its next use whatever happens while reading its rows.
class UsoSentencia {
public:
    // Reset on entry and again on exit, so bindings and the cursor from an earlier use never carry
    // over, even when reading throws half-way.
    explicit UsoSentencia(SentenciaSqlite& sentencia) : sentencia_(sentencia) { sentencia_.reiniciar(); }
    ~UsoSentencia() { sentencia_.reiniciar(); }
    SentenciaSqlite* operator->() { return &sentencia_; }

private:
    SentenciaSqlite& sentencia_;
};

} // namespace

struct Almacen::Sentencias {
    // Prepared once against the connection and reused by the helpers. On a key conflict,
    // escribir's upsert replaces only datos and actualizado, so the stored creado survives every
    // later write.
    explicit Sentencias(sqlite3* base)
        : leer(base, "SELECT datos, creado, actualizado, rowid FROM documentos WHERE coleccion = ? AND id = ?"),
          escribir(base, "INSERT INTO documentos (coleccion, id, datos, creado, actualizado) VALUES (?, ?, ?, ?, ?) "
                         "ON CONFLICT (coleccion, id) DO UPDATE SET datos = excluded.datos, "
                         "actualizado = excluded.actualizado"),
          creado(base, "SELECT creado FROM documentos WHERE coleccion = ? AND id = ?"),
          borrar(base, "DELETE FROM documentos WHERE coleccion = ? AND id = ?"),
          // The index keeps equal times in rowid order, so the tie-break costs no sort.
          listar(base, "SELECT id, datos, creado, actualizado, rowid FROM documentos WHERE coleccion = ? "
                       "ORDER BY actualizado DESC, rowid DESC"),
          todos(base, "SELECT coleccion, id, datos, creado, actualizado FROM documentos"),
          borrarColeccion(base, "DELETE FROM documentos WHERE coleccion = ?")
    {
    }

    SentenciaSqlite leer;
    SentenciaSqlite escribir;
    SentenciaSqlite creado;
    SentenciaSqlite borrar;
    SentenciaSqlite listar;
    SentenciaSqlite todos;
    SentenciaSqlite borrarColeccion;
};

// The folder is made absolute and nombreBaseDatos is placed inside it; a null clock falls back to
// ahora.
Almacen::Almacen(const QString& carpetaDatos, Reloj reloj, QObject* padre)
    : QObject(padre), ruta_(QDir(QFileInfo(carpetaDatos).absoluteFilePath()).filePath(nombreBaseDatos)),
      reloj_(reloj ? std::move(reloj) : Reloj(ahora))
{
    try {
        auto conexion = std::make_unique<ConexionSqlite>(ruta_);
        conexion->esperarBloqueos(esperaBloqueoMs);

        // The version is read before anything else touches the file: a newer schema must stay exactly as it is,
        // and switching the journal mode would already rewrite its header.
        const std::int64_t version = conexion->consultarEntero("PRAGMA user_version");
        if (version > versionEsquema)
            throw Error(QStringLiteral("La base de datos es de una versión más nueva de Vellisca Studio (esquema %1). "
                                       "Actualiza la aplicación antes de abrirla.")
                            .arg(version));

        // WAL lets a reader and the writer work at once and, with NORMAL, costs no sync per saved document;
        // a power cut can lose at most the last moments, never corrupt the file.
        conexion->consultarTexto("PRAGMA journal_mode=WAL");
        conexion->ejecutar("PRAGMA synchronous=NORMAL");

        // Runs from the stored version up, treating a negative user_version as 0: with
        // versionEsquema 1, a new file at version 0 runs step 0 once and ends at 1, while a file
        // already at 1 runs nothing.
        for (std::int64_t paso = std::max<std::int64_t>(version, 0); paso < versionEsquema; ++paso) {
            TransaccionSqlite transaccion(*conexion);
            for (const char* sql : pasosMigracion[size_t(paso)])
                conexion->ejecutar(sql);
            // The version is set in the same transaction as the step's statements, so a step is
            // never recorded as done without them.
            const std::string fijarVersion = "PRAGMA user_version = " + std::to_string(paso + 1);
            conexion->ejecutar(fijarVersion.c_str());
            transaccion.confirmar();
        }
        // Statements are prepared only after the migrations, since they need the tables; conexion_
        // is set last, only after every step succeeded.
        sentencias_ = std::make_unique<Sentencias>(conexion->base());
        conexion_ = std::move(conexion);
    } catch (const Error& error) {
        // The object still exists after a failed open, with no connection and no statements; every
        // later call through conexion() rethrows this error.
        fallo_ = error;
    }
}

Almacen::~Almacen()
{
    // The statements belong to the connection and must go first.
    sentencias_.reset();
    conexion_.reset();
}

// Called first by the public operations, before they touch sentencias_, which are null after a
// failed open.
ConexionSqlite& Almacen::conexion()
{
    if (fallo_)
        throw *fallo_;
    return *conexion_;
}

// Expects mutex_ held and the store open; fila, when given, receives the row's SQLite rowid.
std::optional<RegistroAlmacenado> Almacen::leer(const QString& coleccion, const QString& id, std::int64_t* fila)
{
    UsoSentencia leer(sentencias_->leer);
    leer->vincular(1, coleccion).vincular(2, id);
    if (!leer->paso())
        return std::nullopt;
    if (fila)
        *fila = leer->entero(3);
    // Column order follows the SELECT: datos at 0, creado at 1, actualizado at 2, rowid at 3.
    return RegistroAlmacenado{coleccion, id, leerDatos(leer->bytes(0), coleccion, id), leer->texto(1), leer->texto(2)};
}

// Reads only creado, so guardar can keep the first creation time without parsing the stored
// document.
std::optional<QString> Almacen::creadoDe(const QString& coleccion, const QString& id)
{
    UsoSentencia creado(sentencias_->creado);
    creado->vincular(1, coleccion).vincular(2, id);
    if (!creado->paso())
        return std::nullopt;
    return creado->texto(0);
}

void Almacen::escribir(const RegistroAlmacenado& registro)
{
    UsoSentencia escribir(sentencias_->escribir);
    escribir->vincular(1, registro.coleccion)
        .vincular(2, registro.id)
        .vincular(3, escribirDatos(registro.datos))
        .vincular(4, registro.creado)
        .vincular(5, registro.actualizado);
    escribir->ejecutar();
}

void Almacen::borrar(const QString& coleccion, const QString& id)
{
    UsoSentencia borrar(sentencias_->borrar);
    borrar->vincular(1, coleccion).vincular(2, id);
    borrar->ejecutar();
}

void Almacen::avisarCambios(const Cambios& cambios)
{
    {
        // Another thread waits here until a running transaction is over, so it never tells of a change that
        // may still be undone.
        std::lock_guard bloqueo(mutex_);
        if (profundidadTransaccion_ > 0) {
            // Changes are merged per collection, and an empty id list means the whole collection:
            // held {a} plus {b} gives {a, b}; then {} gives {}; a later {c} leaves {}, since the
            // whole collection already covers it.
            for (const auto& [coleccion, ids] : cambios) {
                const auto [retenidos, nueva] = cambiosRetenidos_.try_emplace(coleccion, ids.begin(), ids.end());
                if (nueva)
                    continue;
                if (ids.isEmpty())
                    retenidos->second.clear();
                else if (!retenidos->second.empty())
                    retenidos->second.insert(ids.begin(), ids.end());
            }
            return;
        }
    }
    for (const auto& [coleccion, ids] : cambios) {
        // Emitted without mutex_ held, so listeners can call back into the store.
        emit documentosCambiados(coleccion, ids);
        emit coleccionCambiada(coleccion);
    }
}

void Almacen::enTransaccion(const std::function<void()>& trabajo)
{
    std::map<QString, std::set<QString>> cambios;
    {
        std::lock_guard bloqueo(mutex_);
        TransaccionSqlite transaccion(conexion());
        // Only the outermost call hands the held changes on; nested calls just raise and lower the
        // depth.
        const bool exterior = profundidadTransaccion_ == 0;
        ++profundidadTransaccion_;
        try {
            trabajo();
            transaccion.confirmar();
        } catch (...) {
            --profundidadTransaccion_;
            // A failure in the outermost call drops every held change, since the rollback undid
            // them; a nested failure rethrows and leaves that decision to the outer call.
            if (exterior)
                cambiosRetenidos_.clear();
            throw;
        }
        --profundidadTransaccion_;
        if (!exterior)
            return;
        // The swap also empties cambiosRetenidos_ for the next transaction.
        cambios.swap(cambiosRetenidos_);
    }
    Cambios lista;
    for (const auto& [coleccion, ids] : cambios)
        lista.emplace_back(coleccion, QStringList(ids.begin(), ids.end()));
    avisarCambios(lista);
}

// Returns a collection with the most recently updated first, rowid breaking ties; rows whose JSON
// cannot be parsed are left out and reported, and filas, when given, receives the rowids in the
// same order.
std::vector<RegistroAlmacenado> Almacen::listar(const QString& coleccion, std::vector<std::int64_t>* filas)
{
    std::vector<RegistroAlmacenado> registros;
    std::vector<QString> danados;
    {
        std::lock_guard bloqueo(mutex_);
        // Called only for its check: it throws the open failure before sentencias_ is used.
        conexion();
        UsoSentencia listar(sentencias_->listar);
        listar->vincular(1, coleccion);
        while (listar->paso()) {
            const QString id = listar->texto(0);
            try {
                registros.push_back({coleccion, id, leerDatos(listar->bytes(1), coleccion, id), listar->texto(2),
                                     listar->texto(3)});
                if (filas)
                    filas->push_back(listar->entero(4));
            } catch (const Error&) {
                danados.push_back(id);
            }
        }
    }
    // The notice goes out after the lock is released.
    if (!danados.empty())
        avisarDanados(coleccion, danados);
    return registros;
}

void Almacen::avisarDanados(const QString& coleccion, const std::vector<QString>& ids)
{
    // Each damaged key is noted once per store, and a listing with no newly damaged key stays
    // silent; the message counts the whole listing, so 3 damaged rows of which 1 is new report 3.
    int nuevos = 0;
    {
        std::lock_guard bloqueo(mutex_);
        for (const QString& id : ids)
            nuevos += danadosAvisados_.insert(coleccion + QLatin1Char('/') + id).second ? 1 : 0;
    }
    if (nuevos == 0)
        return;
    const int total = int(ids.size());
    Notificador::instancia().avisar(
        total == 1 ? QStringLiteral("Se omitió un documento dañado de «%1»; los demás se muestran.").arg(coleccion)
                   : QStringLiteral("Se omitieron %1 documentos dañados de «%2»; los demás se muestran.")
                         .arg(total)
                         .arg(coleccion),
        true);
}

std::optional<RegistroAlmacenado> Almacen::obtener(const QString& coleccion, const QString& id, std::int64_t* fila)
{
    std::lock_guard bloqueo(mutex_);
    conexion();
    return leer(coleccion, id, fila);
}

RegistroAlmacenado Almacen::guardar(const QString& coleccion, const QString& id, const ordered_json& datos)
{
    RegistroAlmacenado registro;
    {
        std::lock_guard bloqueo(mutex_);
        ConexionSqlite& base = conexion();
        // Every check runs before the transaction opens, so a refused document writes nothing.
        if (!esClaveValida(coleccion))
            throw Error(QStringLiteral("El colección del documento no es válido."));
        if (!esClaveValida(id))
            throw Error(QStringLiteral("El identificador del documento no es válido."));
        if (esAusente(datos))
            throw Error(QStringLiteral("No se puede guardar un documento vacío."));

        TransaccionSqlite transaccion(base);
        // One clock reading serves as actualizado and, for a new document, as creado too, so on
        // first save both are equal.
        const QString momento = reloj_();
        // Only the previous creado matters here; its document is not read.
        registro = {coleccion, id, copiarComoJson(datos), creadoDe(coleccion, id).value_or(momento), momento};
        escribir(registro);
        transaccion.confirmar();
    }
    // Sent after commit and unlock; inside enTransaccion it is held until the outermost commit
    // instead.
    avisarCambios({{coleccion, {id}}});
    return registro;
}

void Almacen::eliminar(const QString& coleccion, const QString& id)
{
    Cambios cambios;
    {
        std::lock_guard bloqueo(mutex_);
        TransaccionSqlite transaccion(conexion());
        const auto registro = leer(coleccion, id);
        // A missing document is ignored: nothing is written and nothing is announced.
        if (!registro)
            return;
        // Outside the trash, the document moves there with its data, creation time and deletion
        // time; deleting from the trash itself removes the entry for good.
        if (coleccion != colecciones::papelera) {
            const QString eliminado = reloj_();
            ordered_json entrada = ordered_json::object();
            entrada["coleccion"] = coleccion.toStdString();
            entrada["id"] = id.toStdString();
            entrada["datos"] = registro->datos;
            entrada["creado"] = registro->creado.toStdString();
            entrada["eliminado"] = eliminado.toStdString();
            // The trash id joins both keys, so ("notas", "n1") becomes "notas/n1"; restaurar
            // builds the same id to find it.
            const QString idPapelera = coleccion + QLatin1Char('/') + id;
            // The entry's creado and actualizado are the deletion moment, so a listing of the
            // trash shows the latest deletions first.
            escribir({colecciones::papelera, idPapelera, std::move(entrada), eliminado, eliminado});
            cambios.push_back({colecciones::papelera, {idPapelera}});
        }
        borrar(coleccion, id);
        transaccion.confirmar();
        cambios.push_back({coleccion, {id}});
    }
    avisarCambios(cambios);
}

void Almacen::eliminarDefinitivamente(const QString& coleccion, const QString& id)
{
    {
        std::lock_guard bloqueo(mutex_);
        conexion();
        borrar(coleccion, id);
        // cambios() counts rows touched by the last statement; when nothing was deleted there is
        // nothing to announce.
        if (conexion_->cambios() == 0)
            return;
    }
    avisarCambios({{coleccion, {id}}});
}

bool Almacen::restaurar(const QString& coleccion, const QString& id)
{
    QString restaurada;
    QString idRestaurado;
    const QString idPapelera = coleccion + QLatin1Char('/') + id;
    {
        std::lock_guard bloqueo(mutex_);
        TransaccionSqlite transaccion(conexion());
        const auto registro = leer(colecciones::papelera, idPapelera);
        if (!registro)
            return false;
        // A backup can bring any trash record; one that does not say what to restore is left where it is.
        const ordered_json& entrada = registro->datos;
        if (!entrada.is_object() || !entrada.contains("coleccion") || !entrada["coleccion"].is_string() ||
            !entrada.contains("id") || !entrada["id"].is_string() || !entrada.contains("datos") ||
            !esClaveValida(deTexto(entrada["coleccion"])) || !esClaveValida(deTexto(entrada["id"])))
            return false;
        const QString momento = reloj_();
        const auto creado = entrada.find("creado");
        restaurada = deTexto(entrada["coleccion"]);
        idRestaurado = deTexto(entrada["id"]);
        // escribir upserts, so a document created again under the same key since the deletion
        // takes the trash copy's data and keeps its own creado.
        escribir({restaurada, idRestaurado, entrada["datos"],
                  creado != entrada.end() && creado->is_string() ? deTexto(*creado) : momento, momento});
        borrar(colecciones::papelera, idPapelera);
        transaccion.confirmar();
    }
    avisarCambios({{restaurada, {idRestaurado}}, {colecciones::papelera, {idPapelera}}});
    return true;
}

int Almacen::vaciarPapelera()
{
    int borrados = 0;
    {
        std::lock_guard bloqueo(mutex_);
        TransaccionSqlite transaccion(conexion());
        UsoSentencia borrarColeccion(sentencias_->borrarColeccion);
        borrarColeccion->vincular(1, colecciones::papelera);
        borrarColeccion->ejecutar();
        // Read right after the DELETE and before commit, while cambios() still refers to that
        // statement.
        borrados = int(conexion_->cambios());
        transaccion.confirmar();
    }
    if (borrados > 0)
        avisarCambios({{colecciones::papelera, {}}});
    return borrados;
}

// Builds the whole backup as one JSON value; damaged rows are left out and their number goes to
// omitidos when given.
ordered_json Almacen::exportar(int* omitidos)
{
    std::lock_guard bloqueo(mutex_);
    conexion();
    ordered_json registros = ordered_json::array();
    int danados = 0;
    {
        UsoSentencia todos(sentencias_->todos);
        while (todos->paso()) {
            // Columns are coleccion, id, datos, creado and actualizado in order; datos stays empty
            // until parsed so a damaged row can be skipped alone.
            RegistroAlmacenado registro{todos->texto(0), todos->texto(1), {}, todos->texto(3), todos->texto(4)};
            try {
                registro.datos = leerDatos(todos->bytes(2), registro.coleccion, registro.id);
            } catch (const Error&) {
                ++danados; // the healthy rest must still be saveable
                continue;
            }
            registros.push_back(std::move(registro).aJson());
        }
    }
    if (omitidos)
        *omitidos = danados;
    ordered_json respaldo = ordered_json::object();
    respaldo["formato"] = formatoRespaldo;
    respaldo["version"] = 1;
    respaldo["fecha"] = reloj_().toStdString();
    respaldo["registros"] = std::move(registros);
    return respaldo;
}

// Hands each row's raw column bytes to EscritorRespaldo instead of parsing it here; a false return
// from agregar counts the row as omitted.
std::string Almacen::exportarTexto(int* registros, int* omitidos, int sangria)
{
    std::lock_guard bloqueo(mutex_);
    conexion();
    EscritorRespaldo escritor(formatoRespaldo, 1, reloj_().toStdString(), sangria);
    int danados = 0;
    {
        UsoSentencia todos(sentencias_->todos);
        while (todos->paso())
            if (!escritor.agregar(todos->bytes(0), todos->bytes(1), todos->bytes(2), todos->bytes(3), todos->bytes(4)))
                ++danados; // the healthy rest must still be saveable
    }
    if (registros)
        *registros = escritor.registros();
    if (omitidos)
        *omitidos = danados;
    return std::move(escritor).terminar();
}

ordered_json Almacen::leerRespaldo(const QByteArray& bytes)
{
    // Parses with profundidadMaximaRespaldo as the nesting limit and uses the given message for
    // invalid JSON.
    return leerJsonExterno(bytes, profundidadMaximaRespaldo, QStringLiteral("El archivo no es un JSON válido."));
}

// Checks the top level, then writes every well-formed element in one transaction and returns how
// many were written; malformed elements are skipped rather than failing the import.
int Almacen::importar(const ordered_json& respaldo)
{
    std::set<QString> cambiadas;
    int escritos = 0;
    {
        std::lock_guard bloqueo(mutex_);
        ConexionSqlite& base = conexion();
        if (!respaldo.is_object())
            throw Error(mensajeNoEsRespaldo);
        const auto formato = respaldo.find("formato");
        const auto registros = respaldo.find("registros");
        if (formato == respaldo.end() || !formato->is_string() || *formato != formatoRespaldo ||
            registros == respaldo.end() || !registros->is_array())
            throw Error(mensajeNoEsRespaldo);
        const auto version = respaldo.find("version");
        // Compared as a number, so both 1 and 1.0 are accepted, while a missing or non-numeric
        // version is refused.
        if (version == respaldo.end() || !version->is_number() || version->get<double>() != 1.0)
            throw Error(QStringLiteral("Versión de respaldo no compatible (%1). Actualiza la aplicación.")
                            .arg(citarValorJson(version == respaldo.end() ? nullptr : &*version)));

        // All of it or none: an import that fails half-way leaves the store as it was.
        TransaccionSqlite transaccion(base);
        // Elements without their own times get this one moment for both creado and actualizado.
        const QString momento = reloj_();
        for (const ordered_json& elemento : *registros) {
            if (!elemento.is_object())
                continue;
            const auto coleccion = elemento.find("coleccion");
            const auto id = elemento.find("id");
            const auto datos = elemento.find("datos");
            if (coleccion == elemento.end() || !coleccion->is_string() || id == elemento.end() || !id->is_string() ||
                datos == elemento.end())
                continue;
            RegistroAlmacenado registro{deTexto(*coleccion), deTexto(*id), {}, momento, momento};
            // A key that guardar would refuse could never be saved again; such an element is malformed.
            if (!esClaveValida(registro.coleccion) || !esClaveValida(registro.id))
                continue;
            // Data nested deeper than profundidadMaximaImportada is skipped.
            if (profundidadJson(*datos, profundidadMaximaImportada) > profundidadMaximaImportada)
                continue;
            registro.datos = copiarComoJson(*datos);
            const auto creado = elemento.find("creado");
            if (creado != elemento.end() && creado->is_string())
                registro.creado = deTexto(*creado);
            const auto actualizado = elemento.find("actualizado");
            if (actualizado != elemento.end() && actualizado->is_string())
                registro.actualizado = deTexto(*actualizado);
            // Upserts: an existing document with the same key keeps its stored creado and takes
            // the imported data and actualizado.
            escribir(registro);
            cambiadas.insert(registro.coleccion);
            ++escritos;
        }
        transaccion.confirmar();
    }
    // Many documents at once: listeners read such a collection again whole.
    Cambios cambios;
    for (const QString& coleccion : cambiadas)
        cambios.push_back({coleccion, {}});
    avisarCambios(cambios);
    return escritos;
}

// Returns one shared store per data folder for the whole process; the path is made absolute and
// cleaned, so "datos" and "./datos/" from the same working directory share one instance.
std::shared_ptr<Almacen> abrirAlmacen(const QString& carpetaDatos)
{
    static std::mutex mutex;
    static std::map<QString, std::shared_ptr<Almacen>> abiertos;
    const QString clave = QDir::cleanPath(QFileInfo(carpetaDatos).absoluteFilePath());
    std::lock_guard bloqueo(mutex);
    auto& almacen = abiertos[clave];
    // A store whose open failed is cached as well, so later calls for that folder get the same
    // store, which rethrows its kept error.
    if (!almacen)
        almacen = std::make_shared<Almacen>(clave);
    return almacen;
}

} // namespace vellisca
