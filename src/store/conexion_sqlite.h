#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace vellisca {

// One prepared statement, kept for the life of its connection and reset after every use. Values are always
// bound as parameters; no outside text ever becomes part of the SQL.
class SentenciaSqlite {
public:
    SentenciaSqlite(sqlite3* base, std::string_view sql);
    ~SentenciaSqlite();
    SentenciaSqlite(const SentenciaSqlite&) = delete;
    SentenciaSqlite& operator=(const SentenciaSqlite&) = delete;

    // Parameters count from 1, as in the SQL text.
    SentenciaSqlite& vincular(int indice, const QString& texto);
    SentenciaSqlite& vincular(int indice, std::string_view texto);

    // True while there is a row to read; false when the statement is done. Throws Error with a Spanish sentence
    // for the cause.
    bool paso();
    void ejecutar(); // runs to completion and resets
    void reiniciar();

    QString texto(int columna) const;
    std::string_view bytes(int columna) const; // valid until the next step
    std::int64_t entero(int columna) const;

private:
    sqlite3* base_;
    sqlite3_stmt* sentencia_ = nullptr;
};

// The open database file. Failures throw Error with a Spanish sentence for the cause (a full disk, a read-only
// folder, a damaged file); SQLite's own text survives only as a detail of unexpected failures.
class ConexionSqlite {
public:
    explicit ConexionSqlite(const QString& ruta);
    ~ConexionSqlite();
    ConexionSqlite(const ConexionSqlite&) = delete;
    ConexionSqlite& operator=(const ConexionSqlite&) = delete;

    // Statements without parameters only (schema, pragmas, transaction control).
    void ejecutar(const char* sql);
    std::int64_t consultarEntero(const char* sql);
    QString consultarTexto(const char* sql);
    sqlite3* base() const { return base_; }
    bool enTransaccion() const;
    std::int64_t cambios() const; // rows changed by the last statement
    void esperarBloqueos(int milisegundos);

private:
    sqlite3* base_ = nullptr;
};

// Everything between construction and confirmar() happens or nothing does: leaving the scope any other way
// (an exception on the way) rolls back. Inside another transaction it is a savepoint of it, so a step that fails
// undoes only itself and the outer transaction still decides about everything.
class TransaccionSqlite {
public:
    explicit TransaccionSqlite(ConexionSqlite& conexion);
    ~TransaccionSqlite();
    TransaccionSqlite(const TransaccionSqlite&) = delete;
    TransaccionSqlite& operator=(const TransaccionSqlite&) = delete;
    void confirmar();

private:
    ConexionSqlite& conexion_;
    bool anidada_ = false;
    bool terminada_ = false;
};

} // namespace vellisca
