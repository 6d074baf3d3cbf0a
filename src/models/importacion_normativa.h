#pragma once

#include "models/norma.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

namespace vellisca {

class Almacen;
class AlmacenArchivos;

// A PDF read for import. Only the file's place is kept, never its bytes: a batch of large files would otherwise
// sit in memory until the review ends. The digest in `archivo.id` is checked again when the file is stored.
struct PdfLeido {
    DocumentoNorma archivo;
    QStringList paginas;
    QString ruta;
};

// Where an imported document goes: an existing norm by its id, or a new norm with a code and a title.
struct DestinoImportacion {
    QString id;
    QString codigo;
    QString titulo;
    static DestinoImportacion existente(const QString& id) { return {id, {}, {}}; }
    static DestinoImportacion nueva(const QString& codigo, const QString& titulo) { return {{}, codigo, titulo}; }
};

namespace importacion_normativa {
// Larger files are refused before a byte is read.
inline constexpr qint64 tamanoMaximo = 209715200;
inline const QString omitir = QStringLiteral("omitir");
inline const QString nueva = QStringLiteral("nueva");
} // namespace importacion_normativa

// Reads a PDF from disk: its digest, page count and page texts. `progreso(pagina, total)` hears each page; a
// stop request ends it with OperacionCancelada. Throws Error with the file's name for a name without ".pdf", a
// file over the maximum size, or one that cannot be opened. The document is closed in every case.
PdfLeido readPdfFile(const QString& ruta, const QString& nombre, const QString& ahora,
                     const std::function<void(int pagina, int total)>& progreso = {}, std::stop_token parada = {});

// The norm with `archivo` as its document and the previous one first in its versions. A new document always
// needs a new review; the same document again changes nothing.
Norma attachDocument(const Norma& norma, const DocumentoNorma& archivo, const QString& ahora);

// Copies the file into the blob store, checking it is still the file that was read, then writes its texts and the
// norm in one step. Returns the norm's id. A target norm that is gone fails with "La norma ya no existe
// (¿se eliminó?)." and writes no record.
QString storeImport(Almacen& almacen, const AlmacenArchivos& archivos, const PdfLeido& leido,
                    const DestinoImportacion& destino, const QString& ahora);

// The norm code a file most likely holds: from its name, else from the start of its first two pages.
QString recognizeCode(const QString& nombre, const QStringList& paginas);

// One row of the review of a batch.
struct FilaImportacion {
    PdfLeido doc;
    QString codigo;
    QString titulo;
    QString destino; // importacion_normativa::omitir, ::nueva or a norm's id
};

// A row as the batch first proposes it: the recognised code, the file name as title, and as destination the
// norm of that code (or nothing to do when it already holds this very file), else a new norm.
FilaImportacion proposeRow(PdfLeido doc, const std::vector<Norma>& normas);

struct NotaFila {
    QString texto;
    QString tipo; // info, advertencia, error
};

// The notes shown under a row of the review.
std::vector<NotaFila> rowNotes(const std::vector<FilaImportacion>& filas, std::size_t fila,
                               const std::vector<Norma>& normas);

// Rows that will be imported (not set to omitir).
int rowsToImport(const std::vector<FilaImportacion>& filas);
// Whether "Importar {m}" may run: something to import and every new norm with a code and a title.
bool canImport(const std::vector<FilaImportacion>& filas);

// "{p} pág. · {size} MB"
QString sizeLine(const DocumentoNorma& archivo);

struct ResultadoLote {
    int importados = 0;
    std::optional<QString> error; // the batch stopped at the row that failed
};

// Stores the rows in order, stopping at the first failure; the rows before it stay imported.
ResultadoLote importRows(Almacen& almacen, const AlmacenArchivos& archivos, const std::vector<FilaImportacion>& filas,
                         const QString& ahora);

QString importSuccessMessage(int importados);
QString importFailureMessage(const ResultadoLote& resultado);
// "No se pudieron leer {k} archivos. {nombre}: {mensaje} · …"
QString unreadFilesMessage(const std::vector<std::pair<QString, QString>>& fallos);

} // namespace vellisca
