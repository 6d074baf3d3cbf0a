#pragma once

#include "models/busqueda_normativa.h"
#include "models/norma.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace vellisca {

class Almacen;
class AlmacenArchivos;

// Page texts already folded, by document id. A document's texts never change under the same id (it is the
// hash of the PDF), so a reload after a star or an edit of the metadata reads only the norms.
class CacheTextosNorma {
public:
    std::shared_ptr<const PaginasNorma> buscar(const QString& documentoId) const;
    void guardar(const QString& documentoId, std::shared_ptr<const PaginasNorma> texto);
    // Drops the texts of documents no norm uses any more.
    void conservarSolo(const QStringList& documentoIds);
    std::size_t tamano() const;

private:
    mutable std::mutex mutex_;
    std::map<QString, std::shared_ptr<const PaginasNorma>> textos_;
};

struct BibliotecaNormativa {
    std::vector<Norma> normas; // in code order
    std::vector<DocumentoBusqueda> indice; // one per norm, same order
    QStringList categorias;

    const Norma* norma(const QString& id) const;
    // The stored list plus every category some norm uses.
    QStringList categoriasOfrecidas() const;
};

struct ResultadoMezcla {
    std::vector<Norma> normas; // the whole library after the merge, in code order
    std::vector<Norma> cambiadas; // new or replaced: only these are written
    int nuevas = 0;
    int actualizadas = 0;
    int sinCambios = 0;
    QStringList posiblesCambios;
};

namespace normativa {
const QStringList& categoriasPorDefecto();
inline const QString idCategorias = QStringLiteral("normativa-categorias");
} // namespace normativa

BibliotecaNormativa loadLibrary(Almacen& almacen, CacheTextosNorma* cache = nullptr);
std::optional<Norma> readNorm(Almacen& almacen, const QString& id);
void saveNorm(Almacen& almacen, const QString& id, const Norma& norma);
// To the trash.
void deleteNorm(Almacen& almacen, const QString& id);
// Both read nothing unless the id is a content id (64 lower-case hex digits).
std::optional<QStringList> readPageTexts(Almacen& almacen, const QString& documentoId);
std::optional<QByteArray> readDocumentBytes(const AlmacenArchivos& archivos, const QString& documentoId);
QStringList readCategories(Almacen& almacen);
void saveCategories(Almacen& almacen, const QStringList& lista);

// The terms a search hands to the norm page it opens; taking them empties the hand-off.
void setPendingHighlights(const QStringList& terminos);
QStringList takePendingHighlights();

// The built-in index of the regulations, as a package.
const nlohmann::ordered_json& rneIndex();

// `origen` is catalogo for the built-in index, paquete for any other package.
ResultadoMezcla mergePackage(const std::vector<Norma>& normas, const nlohmann::ordered_json& paquete,
                             const QString& ahora, const QString& origen = QStringLiteral("paquete"));
// Writes the new and changed norms in one step; unchanged ones are not touched.
void applyMerge(Almacen& almacen, const ResultadoMezcla& mezcla);
QString mergeSummary(const ResultadoMezcla& mezcla);

} // namespace vellisca
