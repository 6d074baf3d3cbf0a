#pragma once

#include "models/busqueda_normativa.h"
#include "models/norma.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vellisca {

// What the review dialog records.
struct RevisionNorma {
    QString estado;
    QString fechaRevision;
    QString notaRevision;
};

// "Indica una fecha válida (no futura)." for a date that is not YYYY-MM-DD or is after today; nothing when valid.
std::optional<QString> reviewDateError(const QString& fecha, const QString& hoy);
// The norm with the review: reviewed by "Tú", or for a pending state only the state (the date and the note
// stay). Throws Error for an unknown state or an invalid date.
Norma applyReview(const Norma& norma, const RevisionNorma& revision, const QString& hoy);

// What the data dialog edits.
struct DatosNorma {
    QString codigo;
    QString titulo;
    QString dispositivo;
    QString grupo;
    QString organismo;
    QString enlaceOficial;
    QStringList categorias;
};

// Blank, or http:// or https:// followed by characters other than white space.
bool validOfficialLink(const QString& enlace);
bool canSaveNormData(const DatosNorma& datos);
// The fields as saved: normalised code, trimmed texts. The record id is the caller's: it stays when the code changes.
Norma applyNormData(const Norma& norma, const DatosNorma& datos);
// "Ya existe una norma con el código {codigo}." when another norm (not `propia`) has that code.
std::optional<QString> duplicateCodeError(const std::vector<Norma>& normas, const QString& codigo,
                                          const QString& propia = {});
// A norm created from the library's "Nueva norma o documento".
Norma newUserNorm(const DatosNorma& datos, const QString& id, const QString& ahora);

// A personal note, newest first, linked to a page when there is one. Blank text adds nothing.
Norma addNote(const Norma& norma, const QString& texto, std::optional<int> pagina, const QString& ahora);
Norma removeNote(const Norma& norma, const QString& notaId);

// The name suggested when the stored PDF is saved elsewhere: the stored file name made safe, ending in ".pdf".
QString pdfCopyName(const QString& nombre);

// "Buscar en este documento": the query without its code part over one document's pages, at most 200 matches.
std::vector<CoincidenciaNorma> searchInDocument(const Norma& norma, const QStringList& paginas, const QString& texto);
// The terms a chosen match highlights: the article's heading first when the query named one.
QStringList matchHighlightTerms(const QString& texto);

} // namespace vellisca
