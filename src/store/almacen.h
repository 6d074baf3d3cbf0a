#pragma once

#include "base/error.h"
#include "store/registro_almacenado.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vellisca {

class ConexionSqlite;
class SentenciaSqlite;

// The file the store keeps in the data folder.
inline const QString nombreBaseDatos = QStringLiteral("vellisca.db");

// The document store: every piece of user data is one JSON document under a collection and an identifier.
// Calls are synchronous and quick; operations made of several steps are all or nothing. The store does not
// interpret documents: each module normalises its own when it reads them.
//
// A store that could not be opened answers every call by throwing the opening failure.
// Calls may come from any thread; they are serialised.
class Almacen : public QObject {
    Q_OBJECT

public:
    using Reloj = std::function<QString()>;

    static constexpr int versionEsquema = 1;
    static constexpr int longitudMaximaClave = 200; // UTF-16 code units
    // Deeper documents in a backup are skipped: nothing the program writes nests nearly this deep, and
    // serialising a hostile one would exhaust the stack.
    static constexpr int profundidadMaximaImportada = 256;
    // A backup file nesting deeper is refused whole while it is read. The margin keeps the rule above for
    // documents only somewhat too deep: they are skipped and the rest is imported.
    static constexpr int profundidadMaximaRespaldo = 2 * profundidadMaximaImportada;

    // Opens (creating when missing) vellisca.db in the data folder. A fake clock may replace `ahora` in tests.
    explicit Almacen(const QString& carpetaDatos, Reloj reloj = {}, QObject* padre = nullptr);
    ~Almacen() override;

    QString tipo() const { return QStringLiteral("sqlite"); }
    QString rutaBaseDatos() const { return ruta_; }
    // The failure that kept the store from opening, if any.
    const std::optional<Error>& falloApertura() const { return fallo_; }

    // All records of one collection, newest `actualizado` first. A damaged record is left out, so that one bad row
    // does not hide the rest; the user hears once how many were left out.
    // Records with the same `actualizado` come newest written first; `filas` hears each record's place in that
    // order, which obtener gives for a single record, so a kept copy can fold in one change where a new listing
    // would put it.
    std::vector<RegistroAlmacenado> listar(const QString& coleccion, std::vector<std::int64_t>* filas = nullptr);
    std::optional<RegistroAlmacenado> obtener(const QString& coleccion, const QString& id, std::int64_t* fila = nullptr);
    // Insert or replace; keeps the first `creado`. `datos` equal to ausente() is refused.
    RegistroAlmacenado guardar(const QString& coleccion, const QString& id, const nlohmann::ordered_json& datos);
    // Moves the record to the trash (a trash record is removed for good). An absent key is not an error.
    void eliminar(const QString& coleccion, const QString& id);
    void eliminarDefinitivamente(const QString& coleccion, const QString& id);
    // Brings back the record deleted from that collection under that id; false when the trash has none.
    bool restaurar(const QString& coleccion, const QString& id);
    int vaciarPapelera();
    // The whole store, trash included, as a backup document. Damaged records are left out; `omitidos` hears
    // how many.
    nlohmann::ordered_json exportar(int* omitidos = nullptr);
    // How a backup file is indented.
    static constexpr int sangriaRespaldo = 1;
    // The same backup as the text of its file, byte for byte exportar().dump(sangria), written without building
    // the document first. `registros` and `omitidos` hear how many records went in and how many were left out.
    std::string exportarTexto(int* registros = nullptr, int* omitidos = nullptr, int sangria = sangriaRespaldo);
    // Merges a parsed backup; returns how many records were written.
    int importar(const nlohmann::ordered_json& respaldo);
    // The JSON of a backup file, read with the nesting limit above; fails with "El archivo no es un JSON válido.".
    static nlohmann::ordered_json leerRespaldo(const QByteArray& bytes);

    // Runs several calls of this store as one step: all of their writes land, or, when the work throws, none
    // does and the exception goes on up. Listeners hear of the changes only once they are on disk. Other
    // threads wait until the work is over. Calls may nest.
    void enTransaccion(const std::function<void()>& trabajo);

signals:
    // Just before coleccionCambiada: the documents of that collection that were written or removed; an empty
    // list when any of them may have changed (an import, emptying the trash).
    void documentosCambiados(const QString& coleccion, const QStringList& ids);
    // After a change to that collection is on disk. Listeners that keep a copy of a collection refresh on it.
    void coleccionCambiada(const QString& coleccion);

private:
    struct Sentencias;
    // Changed collections in the order they are told, each with its changed ids (none: the whole collection).
    using Cambios = std::vector<std::pair<QString, QStringList>>;

    ConexionSqlite& conexion();
    std::optional<RegistroAlmacenado> leer(const QString& coleccion, const QString& id, std::int64_t* fila = nullptr);
    std::optional<QString> creadoDe(const QString& coleccion, const QString& id);
    void escribir(const RegistroAlmacenado& registro);
    void borrar(const QString& coleccion, const QString& id);
    void avisarCambios(const Cambios& cambios);
    void avisarDanados(const QString& coleccion, const std::vector<QString>& ids);

    QString ruta_;
    Reloj reloj_;
    std::optional<Error> fallo_;
    std::unique_ptr<ConexionSqlite> conexion_;
    std::unique_ptr<Sentencias> sentencias_;
    std::recursive_mutex mutex_;
    // While a transaction runs, the collections it changed are told only at its end.
    int profundidadTransaccion_ = 0;
    // An empty set stands for the whole collection.
    std::map<QString, std::set<QString>> cambiosRetenidos_;
    // Damaged records the user has already been told about, as coleccion/id.
    std::set<QString> danadosAvisados_;
};

// The one store of a data folder for this run: the first call opens it, every later call for the same folder
// gets the same store, failed or not.
std::shared_ptr<Almacen> abrirAlmacen(const QString& carpetaDatos);

} // namespace vellisca
