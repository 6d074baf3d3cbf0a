#include "store/conexion_sqlite.h"

#include "base/error.h"
#include "base/fallo_sistema.h"

#include <sqlite3.h>

namespace vellisca {

namespace {

QString rutaDe(sqlite3* base)
{
    const char* ruta = base ? sqlite3_db_filename(base, "main") : nullptr;
    return ruta ? QString::fromUtf8(ruta) : QString();
}

// SQLite's message is English and names the symptom ("database or disk is full"); the student gets the cause and
// what to do. Read right after the failure: the next call on the connection replaces it.
QString mensajeDe(sqlite3* base, int codigo, const char* detalle = nullptr)
{
    if (!base)
        return fallo_sistema::desdeSqlite(SQLITE_NOMEM, 0, QString(), QString());
    return fallo_sistema::desdeSqlite(codigo, sqlite3_system_errno(base), rutaDe(base),
                                      QString::fromUtf8(detalle ? detalle : sqlite3_errmsg(base)));
}

[[noreturn]] void fallar(sqlite3* base)
{
    throw Error(mensajeDe(base, base ? sqlite3_extended_errcode(base) : SQLITE_NOMEM));
}

} // namespace

SentenciaSqlite::SentenciaSqlite(sqlite3* base, std::string_view sql) : base_(base)
{
    if (sqlite3_prepare_v3(base_, sql.data(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &sentencia_, nullptr) !=
        SQLITE_OK)
        fallar(base_);
}

SentenciaSqlite::~SentenciaSqlite()
{
    sqlite3_finalize(sentencia_);
}

SentenciaSqlite& SentenciaSqlite::vincular(int indice, const QString& texto)
{
    return vincular(indice, std::string_view(texto.toStdString()));
}

SentenciaSqlite& SentenciaSqlite::vincular(int indice, std::string_view texto)
{
    // SQLITE_TRANSIENT: SQLite copies the text, so temporaries are fine.
    if (sqlite3_bind_text64(sentencia_, indice, texto.data(), texto.size(), SQLITE_TRANSIENT, SQLITE_UTF8) !=
        SQLITE_OK)
        fallar(base_);
    return *this;
}

bool SentenciaSqlite::paso()
{
    const int resultado = sqlite3_step(sentencia_);
    if (resultado == SQLITE_ROW)
        return true;
    if (resultado == SQLITE_DONE)
        return false;
    // The message belongs to the failed step; read it before resetting clears it.
    const QString mensaje = mensajeDe(base_, resultado);
    reiniciar();
    throw Error(mensaje);
}

void SentenciaSqlite::ejecutar()
{
    while (paso()) {
    }
    reiniciar();
}

void SentenciaSqlite::reiniciar()
{
    sqlite3_reset(sentencia_);
    sqlite3_clear_bindings(sentencia_);
}

QString SentenciaSqlite::texto(int columna) const
{
    const auto vista = bytes(columna);
    return QString::fromUtf8(vista.data(), qsizetype(vista.size()));
}

std::string_view SentenciaSqlite::bytes(int columna) const
{
    const auto* datos = reinterpret_cast<const char*>(sqlite3_column_text(sentencia_, columna));
    return datos ? std::string_view(datos, size_t(sqlite3_column_bytes(sentencia_, columna))) : std::string_view();
}

std::int64_t SentenciaSqlite::entero(int columna) const
{
    return sqlite3_column_int64(sentencia_, columna);
}

ConexionSqlite::ConexionSqlite(const QString& ruta)
{
    // The store serialises its own calls, so SQLite's per-connection mutex is not needed.
    const int resultado = sqlite3_open_v2(ruta.toUtf8().constData(), &base_,
                                          SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (resultado != SQLITE_OK) {
        const QString mensaje =
            base_ ? fallo_sistema::desdeSqlite(sqlite3_extended_errcode(base_), sqlite3_system_errno(base_), ruta,
                                               QString::fromUtf8(sqlite3_errmsg(base_)))
                  : fallo_sistema::desdeSqlite(resultado, 0, ruta, QString::fromUtf8(sqlite3_errstr(resultado)));
        sqlite3_close(base_);
        base_ = nullptr;
        throw Error(mensaje);
    }
    sqlite3_extended_result_codes(base_, 1);
}

ConexionSqlite::~ConexionSqlite()
{
    sqlite3_close_v2(base_);
}

void ConexionSqlite::ejecutar(const char* sql)
{
    char* mensaje = nullptr;
    if (sqlite3_exec(base_, sql, nullptr, nullptr, &mensaje) != SQLITE_OK) {
        const QString texto = mensajeDe(base_, sqlite3_extended_errcode(base_), mensaje);
        sqlite3_free(mensaje);
        throw Error(texto);
    }
}

std::int64_t ConexionSqlite::consultarEntero(const char* sql)
{
    SentenciaSqlite sentencia(base_, sql);
    return sentencia.paso() ? sentencia.entero(0) : 0;
}

QString ConexionSqlite::consultarTexto(const char* sql)
{
    SentenciaSqlite sentencia(base_, sql);
    return sentencia.paso() ? sentencia.texto(0) : QString();
}

std::int64_t ConexionSqlite::cambios() const
{
    return sqlite3_changes64(base_);
}

void ConexionSqlite::esperarBloqueos(int milisegundos)
{
    sqlite3_busy_timeout(base_, milisegundos);
}

bool ConexionSqlite::enTransaccion() const
{
    return sqlite3_get_autocommit(base_) == 0;
}

TransaccionSqlite::TransaccionSqlite(ConexionSqlite& conexion) : conexion_(conexion)
{
    if (conexion_.enTransaccion()) {
        anidada_ = true;
        conexion_.ejecutar("SAVEPOINT paso");
        return;
    }
    // IMMEDIATE takes the write lock at once, so a second program on the same file waits (busy timeout)
    // instead of failing half-way through.
    conexion_.ejecutar("BEGIN IMMEDIATE");
}

TransaccionSqlite::~TransaccionSqlite()
{
    if (terminada_ || !conexion_.enTransaccion())
        return;
    try {
        conexion_.ejecutar(anidada_ ? "ROLLBACK TO paso; RELEASE paso" : "ROLLBACK");
    } catch (const Error&) {
        // SQLite may already have rolled back on its own (for example after a full disk).
    }
}

void TransaccionSqlite::confirmar()
{
    conexion_.ejecutar(anidada_ ? "RELEASE paso" : "COMMIT");
    terminada_ = true;
}

} // namespace vellisca
