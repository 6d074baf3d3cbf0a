#pragma once

#include "models/norma.h"
#include "models/texto_plegado.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class QThreadPool;

namespace vellisca {

// The threads that share out one search or one load; never the global pool those run on.
QThreadPool& trabajadoresNormativa();

struct Articulo {
    QString numero;
    int pagina = 0; // from 1
    qsizetype pos = 0; // in the folded page text
    bool operator==(const Articulo&) const = default;
};

// The texts of one PDF as search needs them. They depend only on the document's content, so one copy serves
// every reload of the library.
struct PaginasNorma {
    std::vector<TextoCompacto> originales;
    std::vector<TextoPlegado> paginas;
    // Per page, a bit for each three-byte sequence it holds: pages lacking a term's sequences are skipped
    // without reading them. Only a prefilter; every count and offset comes from the text itself.
    std::vector<QByteArray> trigramas;
    std::vector<Articulo> articulos;

    static std::shared_ptr<const PaginasNorma> de(const QStringList& paginas);
    qsizetype bytes() const;
};

struct DocumentoBusqueda {
    QString id;
    Norma norma;
    std::shared_ptr<const PaginasNorma> texto; // never null; no pages when the norm has no document
    QString metadatos; // folded code, title, instrument, group and categories
};

struct ConsultaNormativa {
    QString original;
    std::optional<QString> codigo;
    std::optional<QString> articulo;
    QStringList terminos;
    bool operator==(const ConsultaNormativa&) const = default;
};

struct Fragmento {
    QString fragmento;
    std::vector<std::pair<qsizetype, qsizetype>> resaltados; // [start, end) into the fragment
};

struct CoincidenciaNorma {
    int pagina = 0; // from 1
    std::optional<QString> articulo;
    Fragmento fragmento;
};

struct ResultadoNorma {
    QString id;
    Norma norma;
    QString motivo; // articulo, codigo, titulo or texto
    std::vector<CoincidenciaNorma> coincidencias;
    int totalCoincidencias = 0;
    int puntuacion = 0;
};

struct OpcionesBusqueda {
    int maxPorNorma = 30;
    int radio = 110;
};

struct FiltrosNorma {
    QString categoria;
    QString estado;
    bool favoritas = false;
    bool conDocumento = false;
    bool vacios() const { return categoria.isEmpty() && estado.isEmpty() && !favoritas && !conDocumento; }
    bool operator==(const FiltrosNorma&) const = default;
};

DocumentoBusqueda searchDocument(const QString& id, const Norma& norma, const QStringList& paginas);
DocumentoBusqueda searchDocument(const QString& id, const Norma& norma, std::shared_ptr<const PaginasNorma> texto);

std::vector<Articulo> articleHeadings(const QStringList& paginasPlegadas);
std::optional<QString> articleAt(const std::vector<Articulo>& articulos, int pagina, qsizetype pos);

ConsultaNormativa parseQuery(const QString& texto);
bool isEmptyQuery(const ConsultaNormativa& consulta);

Fragmento makeFragment(QStringView texto, QStringView plegado, qsizetype pos, const QStringList& terminos, int radio);

// `cancelada` is looked at between norms: a search that is no longer wanted stops early (its answer is thrown away).
std::vector<ResultadoNorma> searchLibrary(const std::vector<DocumentoBusqueda>& documentos,
                                          const ConsultaNormativa& consulta, const OpcionesBusqueda& opciones = {},
                                          const std::function<bool()>& cancelada = {});
// The same answer, the norms shared out among the cores.
std::vector<ResultadoNorma> searchLibraryParalela(const std::vector<DocumentoBusqueda>& documentos,
                                                  const ConsultaNormativa& consulta,
                                                  const OpcionesBusqueda& opciones = {},
                                                  const std::function<bool()>& cancelada = {});

bool normFilter(const Norma& norma, const FiltrosNorma& filtros);

} // namespace vellisca
