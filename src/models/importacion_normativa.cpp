/*
 * Imports PDFs as documents of standards. readPdfFile checks the size, takes a content id from the
 * bytes and extracts the page text. proposeRow turns each read file into a row with a recognised
 * code and a target: a new standard, an existing one, or skip. rowNotes and canImport check the
 * rows once they are edited. importRows then stores them in order through storeImport, which
 * verifies the file again and, in one transaction, saves the text and either attaches the file to
 * an existing standard, moving its old file into the version history, or creates a new standard.
 */
#include "models/importacion_normativa.h"

#include "base/error.h"
#include "base/progreso.h"
#include "files/almacen_archivos.h"
#include "files/id_contenido.h"
#include "models/biblioteca_normativa.h"
#include "pdf/documento_pdf.h"
#include "pdf/texto_pagina.h"
#include "store/almacen.h"
#include "store/colecciones.h"
#include "store/identificadores.h"

#include <QFile>
#include <QFileInfo>

#include <map>

namespace vellisca {

namespace {

using json = nlohmann::ordered_json;

QString sinExtension(const QString& nombre)
{
    // The check ignores case, and chopped(4) removes exactly ".pdf".
    return nombre.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? nombre.chopped(4) : nombre;
}

const Norma* buscarNorma(const std::vector<Norma>& normas, const QString& id)
{
    for (const Norma& n : normas)
        if (n.id == id)
            return &n;
    return nullptr;
}

bool esNormaExistente(const QString& destino)
{
    // A target is one of two markers or a standard's id, so anything other than the markers names
    // an existing standard.
    return destino != importacion_normativa::omitir && destino != importacion_normativa::nueva;
}

// Closes the document however the reading ends, so a failed or cancelled read keeps no file handle or memory.
struct CierrePdf {
    DocumentoPdf* pdf;
    ~CierrePdf()
    {
        if (pdf)
            pdf->cerrar();
    }
};

} // namespace

PdfLeido readPdfFile(const QString& ruta, const QString& nombre, const QString& momento,
                     const std::function<void(int, int)>& progreso, std::stop_token parada)
{
    if (!nombre.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        throw Error(QStringLiteral("«%1» no es un PDF.").arg(nombre));
    QFile archivo(ruta);
    // The size is checked before opening so an oversized file is refused without reading it.
    if (archivo.exists() && archivo.size() > importacion_normativa::tamanoMaximo)
        throw Error(QStringLiteral("«%1» supera el máximo de 200 MB por archivo.").arg(nombre));
    if (!archivo.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("No se pudo leer el archivo: %1").arg(archivo.errorString()));
    // Read at most one byte past the limit: a file that grew after the check is still refused.
    const QByteArray bytes = archivo.read(importacion_normativa::tamanoMaximo + 1);
    archivo.close();
    if (bytes.size() > importacion_normativa::tamanoMaximo)
        throw Error(QStringLiteral("«%1» supera el máximo de 200 MB por archivo.").arg(nombre));

    PdfLeido leido;
    leido.ruta = ruta;
    // The content id identifies the file by its bytes; storeImport and proposeRow compare it
    // later.
    leido.archivo.id = idContenido(bytes);
    leido.archivo.nombre = nombre;
    leido.archivo.tamano = bytes.size();
    leido.archivo.importado = momento;
    std::unique_ptr<DocumentoPdf> pdf = openPdf(bytes);
    // Declared after pdf, so it is destroyed first and closes the document before the unique_ptr
    // deletes it.
    CierrePdf cierre{pdf.get()};
    leido.archivo.paginas = pdf->numPaginas();
    for (QString& texto : pdf->extraerTexto(progreso, parada))
        leido.paginas.push_back(std::move(texto));
    // A cancelled extraction throws even when some text came back, so no partial read is returned.
    if (parada.stop_requested())
        throw OperacionCancelada();
    leido.archivo.conTexto = hasSelectableText(leido.paginas);
    return leido;
}

Norma attachDocument(const Norma& norma, const DocumentoNorma& archivo, const QString& momento)
{
    // The same file already attached returns the standard as it is, with no version entry and its
    // review state kept.
    if (norma.archivo && norma.archivo->id == archivo.id)
        return norma;
    Norma n = norma;
    if (n.archivo) {
        json version = json::object();
        version["archivo"] = documentoNormaAJson(*n.archivo);
        if (!n.dispositivo.isEmpty())
            version["dispositivo"] = n.dispositivo.toStdString();
        version["estado"] = n.estado.toStdString();
        if (!n.fechaRevision.isEmpty())
            version["fechaRevision"] = n.fechaRevision.toStdString();
        version["sustituida"] = momento.toStdString();
        // The replaced file becomes the first entry and older versions follow: [v1] becomes
        // [previous current, v1].
        json versiones = json::array({version});
        if (n.versiones.is_array())
            for (const json& v : n.versiones)
                versiones.push_back(v);
        n.versiones = std::move(versiones);
    }
    n.archivo = archivo;
    // A new file resets the review, so it must be verified again.
    n.estado = norma::sinVerificar;
    n.fechaRevision.clear();
    n.revisadoPor.clear();
    n.notaRevision.clear();
    return n;
}

QString storeImport(Almacen& almacen, const AlmacenArchivos& archivos, const PdfLeido& leido,
                    const DestinoImportacion& destino, const QString& momento)
{
    // Refuses a PdfLeido whose id does not have the content-id form before anything is copied.
    if (!esIdContenido(leido.archivo.id))
        throw Error(QStringLiteral("Identificador de archivo no válido."));
    // The file is read again as it is copied: what is stored must be what was read and reviewed.
    const QString guardado = archivos.guardarArchivo(leido.ruta);
    if (guardado != leido.archivo.id)
        throw Error(QStringLiteral("«%1» cambió desde que se leyó. Vuelve a elegirlo.").arg(leido.archivo.nombre));

    QString id;
    almacen.enTransaccion([&] {
        json paginas = json::array();
        for (const QString& p : leido.paginas)
            paginas.push_back(p.toStdString());
        // The text is keyed by the file's content id, so importing the same bytes again writes the
        // same record.
        almacen.guardar(colecciones::normasTexto, leido.archivo.id,
                        json{{"archivoId", leido.archivo.id.toStdString()}, {"paginas", std::move(paginas)}});
        if (!destino.id.isEmpty()) {
            const std::optional<Norma> actual = readNorm(almacen, destino.id);
            if (!actual)
                throw Error(QStringLiteral("La norma ya no existe (¿se eliminó?)."));
            id = destino.id;
            saveNorm(almacen, id, attachDocument(*actual, leido.archivo, momento));
            return;
        }
        const QString codigo = normalizeCode(destino.codigo);
        id = normId(codigo);
        // If the code's id is taken, a fresh generated id is used, so a new standard never
        // overwrites an existing one.
        if (almacen.obtener(colecciones::normas, id))
            id = nuevoIdAlmacen(QStringLiteral("norma-"));
        Norma n;
        n.id = id;
        n.codigo = codigo;
        const QString titulo = destino.titulo.trimmed();
        // A blank title falls back to the file name without ".pdf".
        n.titulo = titulo.isEmpty() ? sinExtension(leido.archivo.nombre) : titulo;
        n.origen = QStringLiteral("usuario");
        n.estado = norma::sinVerificar;
        n.incorporada = momento;
        n.archivo = leido.archivo;
        n.fuente = FuenteNorma{QStringLiteral("Importado por el usuario"), {}, {}};
        saveNorm(almacen, id, n);
    });
    return id;
}

QString recognizeCode(const QString& nombre, const QStringList& paginas)
{
    const QStringList enNombre = findCodes(nombre);
    if (!enNombre.isEmpty())
        return enNombre.front();
    // When the name has no code, only the first 1500 characters of the first two pages are
    // searched; the result is empty when neither has one.
    const QString inicio = paginas.mid(0, 2).join(QLatin1Char(' ')).left(1500);
    const QStringList enTexto = findCodes(inicio);
    return enTexto.isEmpty() ? QString() : enTexto.front();
}

FilaImportacion proposeRow(PdfLeido doc, const std::vector<Norma>& normas)
{
    FilaImportacion fila;
    fila.codigo = recognizeCode(doc.archivo.nombre, doc.paginas);
    fila.titulo = sinExtension(doc.archivo.nombre);
    fila.destino = importacion_normativa::nueva;
    if (!fila.codigo.isEmpty()) {
        if (const Norma* n = buscarNorma(normas, normId(fila.codigo)))
            fila.destino = n->archivo && n->archivo->id == doc.archivo.id ? importacion_normativa::omitir : n->id;
    }
    fila.doc = std::move(doc);
    return fila;
}

std::vector<NotaFila> rowNotes(const std::vector<FilaImportacion>& filas, std::size_t i,
                               const std::vector<Norma>& normas)
{
    std::vector<NotaFila> notas;
    // An index past the end gives no notes.
    if (i >= filas.size())
        return notas;
    const FilaImportacion& fila = filas[i];
    if (esNormaExistente(fila.destino)) {
        if (const Norma* n = buscarNorma(normas, fila.destino); n && n->archivo) {
            if (n->archivo->id == fila.doc.archivo.id)
                notas.push_back({QStringLiteral("Este mismo archivo ya está importado en %1.").arg(n->codigo),
                                 QStringLiteral("info")});
            else
                notas.push_back({QStringLiteral("%1 ya tiene un PDF (%2): pasará al historial de versiones.")
                                     .arg(n->codigo, n->archivo->nombre),
                                 QStringLiteral("info")});
        }
        int mismas = 0;
        // The count includes this row, so more than one means another row targets the same
        // standard; importRows stores them in order, so each one replaces the file of the one
        // before.
        for (const FilaImportacion& otra : filas)
            mismas += otra.destino == fila.destino ? 1 : 0;
        if (mismas > 1)
            notas.push_back({QStringLiteral("Varios archivos van a la misma norma: solo el último quedará como "
                                            "documento principal."),
                             QStringLiteral("error")});
    } else if (fila.destino == importacion_normativa::nueva && !fila.codigo.trimmed().isEmpty()) {
        const QString codigo = normalizeCode(fila.codigo);
        if (buscarNorma(normas, normId(codigo)))
            notas.push_back({QStringLiteral("Ya existe una norma %1: quizá quieras asignarlo a ella.").arg(codigo),
                             QStringLiteral("advertencia")});
    }
    return notas;
}

int rowsToImport(const std::vector<FilaImportacion>& filas)
{
    int m = 0;
    for (const FilaImportacion& f : filas)
        m += f.destino == importacion_normativa::omitir ? 0 : 1;
    return m;
}

bool canImport(const std::vector<FilaImportacion>& filas)
{
    if (rowsToImport(filas) == 0)
        return false;
    for (const FilaImportacion& f : filas)
        if (f.destino == importacion_normativa::nueva && (f.codigo.trimmed().isEmpty() || f.titulo.trimmed().isEmpty()))
            return false;
    return true;
}

QString sizeLine(const DocumentoNorma& archivo)
{
    // Sizes are in units of 1048576 bytes with one decimal: 3145728 bytes shows as 3.0.
    return QStringLiteral("%1 pág. · %2 MB").arg(archivo.paginas).arg(double(archivo.tamano) / 1048576.0, 0, 'f', 1);
}

ResultadoLote importRows(Almacen& almacen, const AlmacenArchivos& archivos, const std::vector<FilaImportacion>& filas,
                         const QString& momento)
{
    ResultadoLote r;
    for (const FilaImportacion& f : filas) {
        // Skipped rows neither import nor count.
        if (f.destino == importacion_normativa::omitir)
            continue;
        const DestinoImportacion destino = f.destino == importacion_normativa::nueva
                                               ? DestinoImportacion::nueva(f.codigo, f.titulo)
                                               : DestinoImportacion::existente(f.destino);
        try {
            storeImport(almacen, archivos, f.doc, destino, momento);
        } catch (const Error& e) {
            r.error = e.mensaje();
            return r;
        } catch (const std::exception& e) {
            r.error = QString::fromUtf8(e.what());
            return r;
        }
        ++r.importados;
    }
    return r;
}

QString importSuccessMessage(int n)
{
    // A count of exactly 1 takes the singular wording.
    return QStringLiteral("%1 %2. Quedan pendientes de verificación hasta que los revises.")
        .arg(n)
        .arg(n == 1 ? QStringLiteral("documento importado") : QStringLiteral("documentos importados"));
}

QString importFailureMessage(const ResultadoLote& r)
{
    // An absent error message prints as empty.
    return QStringLiteral("Se importaron %1 documentos; luego hubo un error: %2").arg(r.importados).arg(r.error.value_or(QString()));
}

QString unreadFilesMessage(const std::vector<std::pair<QString, QString>>& fallos)
{
    QStringList partes;
    for (const auto& [nombre, mensaje] : fallos)
        partes.push_back(nombre + QStringLiteral(": ") + mensaje);
    // The failures are joined as "name: message", separated by " · ".
    return QStringLiteral("No se pudieron leer %1 archivos. %2").arg(fallos.size()).arg(partes.join(QStringLiteral(" · ")));
}

} // namespace vellisca
