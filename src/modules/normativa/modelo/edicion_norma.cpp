/*
 * Pure functions that turn what the norm dialogs and the norm page collect into updated Norma
 * values: a review, edited data, personal notes, the name for a PDF copy, and search inside one
 * document. Each takes a norm and returns a changed copy, leaving the writing to the caller. Bad
 * input either yields an error text (reviewDateError, duplicateCodeError) or throws Error
 * (applyReview). Notes live as a JSON array inside the norm, so adding and removing a note rebuild
 * that array.
 */
#include "modules/normativa/modelo/edicion_norma.h"

#include "base/error.h"
#include "base/nombre_archivo.h"
#include "store/identificadores.h"

#include <QDate>
#include <QRegularExpression>

namespace vellisca {

namespace {

using json = nlohmann::ordered_json;

} // namespace

std::optional<QString> reviewDateError(const QString& fecha, const QString& hoy)
{
    // The pattern fixes the exact YYYY-MM-DD shape, and isValid then rejects impossible days such
    // as 2024-02-30.
    static const QRegularExpression forma(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    // The last test compares text: with both in this form, '2025-01-02' > '2025-01-01' marks a
    // future day just as the dates would.
    const QDate dia = QDate::fromString(fecha, Qt::ISODate);
    // Same form, so the texts compare as the dates do.
    if (!forma.match(fecha).hasMatch() || !dia.isValid() || fecha > hoy)
        return QStringLiteral("Indica una fecha válida (no futura).");
    return std::nullopt;
}

Norma applyReview(const Norma& norma, const RevisionNorma& revision, const QString& hoy)
{
    // An unknown state throws before anything is copied, so no half-changed norm is ever returned.
    if (!norma::estado(revision.estado))
        throw Error(QStringLiteral("Estado desconocido: %1.").arg(revision.estado));
    Norma n = norma;
    n.estado = revision.estado;
    // For the pending state the date is not validated: the stored date and note stay, and only who
    // reviewed is cleared.
    if (revision.estado == norma::sinVerificar) {
        n.revisadoPor.clear();
        return n;
    }
    if (const auto error = reviewDateError(revision.fechaRevision, hoy))
        throw Error(*error);
    n.fechaRevision = revision.fechaRevision;
    n.notaRevision = revision.notaRevision.trimmed();
    // Any other state needs a valid, non-future date and records the trimmed note with the user as
    // reviewer.
    n.revisadoPor = QStringLiteral("Tú");
    return n;
}

bool validOfficialLink(const QString& enlace)
{
    static const QRegularExpression re(QStringLiteral("^https?://\\S+$"));
    const QString limpio = enlace.trimmed();
    return limpio.isEmpty() || re.match(limpio).hasMatch();
}

bool canSaveNormData(const DatosNorma& datos)
{
    // Saving needs a code and a title that are not blank after trimming, plus a link that
    // validOfficialLink accepts.
    return !datos.codigo.trimmed().isEmpty() && !datos.titulo.trimmed().isEmpty() && validOfficialLink(datos.enlaceOficial);
}

Norma applyNormData(const Norma& norma, const DatosNorma& datos)
{
    Norma n = norma;
    n.codigo = normalizeCode(datos.codigo);
    n.titulo = datos.titulo.trimmed();
    n.dispositivo = datos.dispositivo.trimmed();
    n.grupo = datos.grupo.trimmed();
    n.organismo = datos.organismo.trimmed();
    n.enlaceOficial = datos.enlaceOficial.trimmed();
    // Categories are rebuilt in the given order with exact duplicates dropped: ['A','B','A']
    // becomes ['A','B'].
    n.categorias.clear();
    for (const QString& c : datos.categorias)
        if (!n.categorias.contains(c))
            n.categorias.push_back(c);
    return n;
}

std::optional<QString> duplicateCodeError(const std::vector<Norma>& normas, const QString& codigo, const QString& propia)
{
    // Both the searched code and each stored code go through normalizeCode before comparing.
    // Skipping the norm whose id is `propia` lets an edit keep its own code without clashing with
    // itself.
    const QString buscado = normalizeCode(codigo);
    for (const Norma& n : normas)
        if (n.id != propia && normalizeCode(n.codigo) == buscado)
            return QStringLiteral("Ya existe una norma con el código %1.").arg(buscado);
    return std::nullopt;
}

Norma newUserNorm(const DatosNorma& datos, const QString& id, const QString& ahora)
{
    Norma n;
    n.id = id;
    n.origen = QStringLiteral("usuario");
    n.estado = norma::sinVerificar;
    n.incorporada = ahora;
    n.fuente = FuenteNorma{QStringLiteral("Registrado por el usuario"), {}, {}};
    // The fixed fields are set first, and applyNormData then fills the edited ones, so a new norm
    // gets the same trimming and code normalisation as an edit.
    return applyNormData(n, datos);
}

Norma addNote(const Norma& norma, const QString& texto, std::optional<int> pagina, const QString& ahora)
{
    const QString limpio = texto.trimmed();
    if (limpio.isEmpty())
        return norma;
    Norma n = norma;
    // The new note is placed first and the old ones follow, which keeps the list newest first; a
    // page below 1 is not stored at all.
    json nota = json::object();
    nota["id"] = nuevoIdAlmacen(QStringLiteral("nota-")).toStdString();
    nota["texto"] = limpio.toStdString();
    if (pagina && *pagina >= 1)
        nota["pagina"] = *pagina;
    nota["fecha"] = ahora.toStdString();
    json notas = json::array({nota});
    // A notes value that is not an array is replaced by the one-note array, dropping whatever it
    // held.
    if (norma.notas.is_array())
        for (const json& v : norma.notas)
            notas.push_back(v);
    n.notas = std::move(notas);
    return n;
}

Norma removeNote(const Norma& norma, const QString& notaId)
{
    Norma n = norma;
    json notas = json::array();
    // Every entry is kept except objects whose "id" equals notaId; entries that are not objects or
    // have no id always stay. A notes value that is not an array becomes an empty array.
    if (norma.notas.is_array())
        for (const json& v : norma.notas)
            if (!(v.is_object() && v.value("id", std::string()) == notaId.toStdString()))
                notas.push_back(v);
    n.notas = std::move(notas);
    return n;
}

QString pdfCopyName(const QString& nombre)
{
    QString seguro = safeFileName(nombre);
    // The extension check ignores case, so a safe name ending in '.PDF' is kept as it is, while
    // 'ley' becomes 'ley.pdf'.
    if (!seguro.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        seguro += QStringLiteral(".pdf");
    return seguro;
}

std::vector<CoincidenciaNorma> searchInDocument(const Norma& norma, const QStringList& paginas, const QString& texto)
{
    ConsultaNormativa consulta = parseQuery(texto);
    // The code part is dropped because the search already runs over this one norm; a query that
    // named only a code is then empty and returns no matches.
    consulta.codigo.reset();
    if (isEmptyQuery(consulta))
        return {};
    OpcionesBusqueda opciones;
    opciones.maxPorNorma = 200;
    opciones.radio = 70;
    // The library search runs over a library made of this single document, and the matches are
    // taken from its first result group.
    const auto resultados = searchLibrary({searchDocument(norma.id, norma, paginas)}, consulta, opciones);
    return resultados.empty() ? std::vector<CoincidenciaNorma>{} : resultados.front().coincidencias;
}

QStringList matchHighlightTerms(const QString& texto)
{
    const ConsultaNormativa consulta = parseQuery(texto);
    QStringList terminos;
    // When the query names an article, 'articulo ' plus its number (written without the accent)
    // comes first, followed by the plain terms in query order.
    if (consulta.articulo)
        terminos.push_back(QStringLiteral("articulo ") + *consulta.articulo);
    terminos += consulta.terminos;
    return terminos;
}

} // namespace vellisca
