/*
 * Exercises the import of regulation PDFs, from file to store. readPdfFile turns a path into a
 * PdfLeido holding the page texts, the path and a DocumentoNorma with content id, size, page count
 * and text flag. recognizeCode and proposeRow guess the norm each file belongs to, and rowNotes,
 * rowsToImport and canImport judge a batch. storeImport and importRows write norms, page texts and
 * bytes, and attachDocument moves a norm's previous document into its versions. Each test writes
 * PDFs into temporary folders and stores them into an AlmacenTemporal with an AlmacenArchivos on
 * its folder, using one fixed timestamp.
 */
#include "impresion_qt.h"

#include "almacen_temporal.h"
#include "base/error.h"
#include "base/progreso.h"
#include "files/almacen_archivos.h"
#include "files/id_contenido.h"
#include "models/biblioteca_normativa.h"
#include "models/importacion_normativa.h"
#include "pdf/pdf_prueba.h"
#include "store/colecciones.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vellisca;
using json = nlohmann::ordered_json;

namespace {

// Every read and import gets this same timestamp, so importado, sustituida and whole records can
// be compared exactly.
const QString ahora = QStringLiteral("2026-12-01T10:00:00.000Z");

// Pages holding one line each; the text's visible characters are what the scanned test counts.
QByteArray pdfDePaginas(const QStringList& textos)
{
    std::vector<prueba::PaginaPdf> paginas;
    for (const QString& t : textos)
        paginas.push_back({595, 842, {{72, 770, 10, t}}});
    return prueba::crearPdf(paginas);
}

// Opening with WriteOnly truncates, so writing the same name again replaces the file. The
// changed-file test relies on this.
QString escribir(const QTemporaryDir& carpeta, const QString& nombre, const QByteArray& bytes)
{
    const QString ruta = carpeta.filePath(nombre);
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return ruta;
}

// Turns a read into a comparable string: the Error message on failure, or the "(leído)" marker
// when the file reads. Exceptions of other types pass through to the test.
QString falloAlLeer(const QString& ruta, const QString& nombre)
{
    try {
        readPdfFile(ruta, nombre, ahora);
    } catch (const Error& e) {
        return e.mensaje();
    }
    return QStringLiteral("(leído)");
}

// Builds a verified norm with review date and reviewer set, so tests can see which of these fields
// attachDocument clears. The id comes from normId(codigo).
Norma normaCon(const QString& codigo, std::optional<DocumentoNorma> archivo = std::nullopt)
{
    Norma n;
    n.codigo = codigo;
    n.id = normId(codigo);
    n.titulo = QStringLiteral("Título de ") + codigo;
    n.estado = norma::verificada;
    n.fechaRevision = QStringLiteral("2026-01-01");
    n.revisadoPor = QStringLiteral("Tú");
    n.archivo = std::move(archivo);
    return n;
}

} // namespace

// The extension check needs ".pdf" after a dot ("apdf" fails) but ignores case (MAYUS.PDF reads).
// Every content problem surfaces as an Error with a message meant for the user.
TEST(ImportacionNormativa, ArchivosQueNoSeLeen)
{
    QTemporaryDir carpeta;
    const QByteArray bueno = pdfDePaginas({QStringLiteral("Norma A.010")});
    std::vector<prueba::PaginaPdf> una{{595, 842, {{72, 770, 10, QStringLiteral("Secreto")}}}};
    const QString grande = carpeta.filePath(QStringLiteral("grande.pdf"));
    {
        // Sparse: the size is checked before a byte is read, so the test writes nothing of it.
        QFile f(grande);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte past importacion_normativa::tamanoMaximo is the smallest file that must be
        // refused.
        ASSERT_TRUE(f.resize(importacion_normativa::tamanoMaximo + 1));
    }
    const struct {
        QString ruta;
        QString nombre;
        QString mensaje;
    } casos[] = {
        {escribir(carpeta, QStringLiteral("a.txt"), bueno), QStringLiteral("a.txt"), QStringLiteral("«a.txt» no es un PDF.")},
        {escribir(carpeta, QStringLiteral("apdf"), bueno), QStringLiteral("apdf"), QStringLiteral("«apdf» no es un PDF.")},
        {escribir(carpeta, QStringLiteral("clave.pdf"), prueba::crearPdf(una, "usuario")), QStringLiteral("clave.pdf"),
         QStringLiteral("El PDF está protegido con contraseña y no se puede abrir.")},
        {escribir(carpeta, QStringLiteral("roto.pdf"), bueno.left(bueno.size() / 3)), QStringLiteral("roto.pdf"),
         QStringLiteral("No se pudo leer el PDF. Puede estar dañado o no ser un PDF válido.")},
        {grande, QStringLiteral("grande.pdf"), QStringLiteral("«grande.pdf» supera el máximo de 200 MB por archivo.")},
        {escribir(carpeta, QStringLiteral("MAYUS.PDF"), bueno), QStringLiteral("MAYUS.PDF"), QStringLiteral("(leído)")},
    };
    // The file name is streamed with any failure so the failing row can be told apart.
    for (const auto& c : casos)
        EXPECT_EQ(falloAlLeer(c.ruta, c.nombre), c.mensaje) << c.nombre.toStdString();
}

// Besides the scan flag, readPdfFile makes one progress call per page with (page, total) and
// counts the pages. It identifies the document by idContenido of the exact bytes and records size,
// path and timestamp.
TEST(ImportacionNormativa, EscaneadoSegunCaracteresVisibles)
{
    QTemporaryDir carpeta;
    // 30 and 40 visible characters on each of ten pages: 300 in all is a scan, 400 has text.
    for (const auto& [porPagina, conTexto] : {std::pair{30, false}, std::pair{40, true}}) {
        const QByteArray bytes = pdfDePaginas(QStringList(10, QString(porPagina, QLatin1Char('x'))));
        const QString ruta = escribir(carpeta, QStringLiteral("doc.pdf"), bytes);
        std::vector<std::pair<int, int>> avance;
        const PdfLeido l = readPdfFile(ruta, QStringLiteral("doc.pdf"), ahora,
                                       [&](int p, int total) { avance.emplace_back(p, total); });
        EXPECT_EQ(l.archivo.conTexto, conTexto) << porPagina;
        EXPECT_EQ(l.archivo.paginas, 10);
        EXPECT_EQ(l.paginas.size(), 10);
        // Extracted page text may carry surrounding whitespace, so only the trimmed text is
        // compared.
        EXPECT_EQ(l.paginas[3].trimmed(), QString(porPagina, QLatin1Char('x')));
        EXPECT_EQ(l.archivo.id, idContenido(bytes));
        EXPECT_EQ(l.archivo.tamano, bytes.size());
        EXPECT_EQ(l.archivo.importado, ahora);
        EXPECT_EQ(l.ruta, ruta);
        ASSERT_EQ(avance.size(), 10u);
        EXPECT_EQ(avance.back(), std::make_pair(10, 10));
    }
}

// The stop is requested inside the callback for page 3. The read throws OperacionCancelada without
// reporting page 4, so the token is honoured after the progress call and before the next page.
TEST(ImportacionNormativa, CancelarDetieneLaLectura)
{
    QTemporaryDir carpeta;
    const QString ruta = escribir(carpeta, QStringLiteral("largo.pdf"), pdfDePaginas(QStringList(20, QStringLiteral("texto"))));
    std::stop_source parar;
    int ultima = 0;
    EXPECT_THROW(readPdfFile(ruta, QStringLiteral("largo.pdf"), ahora,
                             [&](int p, int) {
                                 ultima = p;
                                 if (p == 3)
                                     parar.request_stop();
                             },
                             parar.get_token()),
                 OperacionCancelada);
    EXPECT_EQ(ultima, 3);
}

// Codes are looked for in the file name first and normalized to upper case with a dot ("a-120" →
// A.120, "IS 010" → IS.010). Otherwise they are looked for in the text of the first two pages
// only. Unknown prefixes such as X are not codes, and a code in the name wins over one in the
// text. With 1495 x's the page-two code falls past the cutoff; with 1490 it is inside.
TEST(ImportacionNormativa, ReconocerCodigo)
{
    const struct {
        QString nombre;
        QStringList paginas;
        QString codigo;
    } casos[] = {
        {QStringLiteral("A.120 ACCESIBILIDAD (RM 075-2023).pdf"), {}, QStringLiteral("A.120")},
        {QStringLiteral("Norma_a-120.pdf"), {}, QStringLiteral("A.120")},
        {QStringLiteral("IS 010.pdf"), {}, QStringLiteral("IS.010")},
        {QStringLiteral("manual 2023.pdf"), {QStringLiteral("Manual de uso")}, QString()},
        {QStringLiteral("manual 2023.pdf"), {QStringLiteral("Portada"), QStringLiteral("Según la norma EM.110")},
         QStringLiteral("EM.110")},
        {QStringLiteral("manual 2023.pdf"), {QStringLiteral("Portada"), QStringLiteral("Índice"), QStringLiteral("A.010")},
         QString()},
        // Only the first 1500 characters of the two pages are looked at.
        {QStringLiteral("manual.pdf"), {QString(1495, QLatin1Char('x')), QStringLiteral("A.010")}, QString()},
        {QStringLiteral("manual.pdf"), {QString(1490, QLatin1Char('x')), QStringLiteral("A.010")}, QStringLiteral("A.010")},
        {QStringLiteral("X.123.pdf"), {QStringLiteral("X.123")}, QString()},
        {QStringLiteral("G.010 y A.010.pdf"), {QStringLiteral("A.130")}, QStringLiteral("G.010")},
    };
    for (const auto& c : casos)
        EXPECT_EQ(recognizeCode(c.nombre, c.paginas), c.codigo) << c.nombre.toStdString();
}

// attachDocument makes the new document current, resets the norm to unverified and empties the
// review fields. It puts the replaced document at the front of versiones, together with the norm's
// dispositivo, estado and fechaRevision and the replacement time.
TEST(ImportacionNormativa, AdjuntarDocumentoPasaElAnteriorAVersiones)
{
    const DocumentoNorma viejo{QString(64, QLatin1Char('a')), QStringLiteral("viejo.pdf"), 10, 2, true, ahora};
    const DocumentoNorma nuevo{QString(64, QLatin1Char('b')), QStringLiteral("nuevo.pdf"), 20, 3, true, ahora};
    Norma n = normaCon(QStringLiteral("A.120"), viejo);
    n.dispositivo = QStringLiteral("R.M. 1");
    n.notaRevision = QStringLiteral("bien");
    // An older entry is added so the test can see the new one go before it rather than after.
    n.versiones = json::array({json{{"archivo", {{"id", "antiguo"}}}}});

    const Norma r = attachDocument(n, nuevo, QStringLiteral("2026-12-02T00:00:00.000Z"));
    EXPECT_EQ(r.archivo, nuevo);
    EXPECT_EQ(r.estado, norma::sinVerificar);
    EXPECT_TRUE(r.fechaRevision.isEmpty() && r.revisadoPor.isEmpty() && r.notaRevision.isEmpty());
    ASSERT_EQ(r.versiones.size(), 2u);
    // The entry has exactly these five keys; revisadoPor and notaRevision are not kept.
    EXPECT_EQ(r.versiones[0], (json{{"archivo", documentoNormaAJson(viejo)}, {"dispositivo", "R.M. 1"},
                                    {"estado", "verificada"}, {"fechaRevision", "2026-01-01"},
                                    {"sustituida", "2026-12-02T00:00:00.000Z"}}));
    EXPECT_EQ(r.versiones[1]["archivo"]["id"], "antiguo");

    // Attaching the document that is already current returns the norm unchanged, including its
    // verified state.
    const Norma igual = attachDocument(n, viejo, ahora);
    EXPECT_EQ(igual.aJson(), n.aJson());
}

// storeImport normalizes the typed code ("a 120" → A.120, id norma-a-120) and falls back to the
// file name without extension when the title is blank. It marks the norm as imported by the user
// and unverified, and stores page texts and bytes under the document's content id.
TEST(ImportacionNormativa, GuardarEnNormaNuevaYExistente)
{
    AlmacenTemporal almacen;
    QTemporaryDir carpeta;
    const AlmacenArchivos archivos(almacen.carpeta());
    const QString ruta1 = escribir(carpeta, QStringLiteral("uno.pdf"), pdfDePaginas({QStringLiteral("Primera versión")}));
    const QString ruta2 = escribir(carpeta, QStringLiteral("dos.pdf"), pdfDePaginas({QStringLiteral("Segunda versión")}));
    const PdfLeido uno = readPdfFile(ruta1, QStringLiteral("uno.pdf"), ahora);
    const PdfLeido dos = readPdfFile(ruta2, QStringLiteral("dos.pdf"), ahora);

    const QString id = storeImport(*almacen, archivos, uno, DestinoImportacion::nueva(QStringLiteral("a 120"), QStringLiteral("  ")), ahora);
    EXPECT_EQ(id, QStringLiteral("norma-a-120"));
    std::optional<Norma> n = readNorm(*almacen, id);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->codigo, QStringLiteral("A.120"));
    EXPECT_EQ(n->titulo, QStringLiteral("uno")); // blank title: the file name
    EXPECT_EQ(n->origen, QStringLiteral("usuario"));
    EXPECT_EQ(n->estado, norma::sinVerificar);
    ASSERT_TRUE(n->fuente);
    EXPECT_EQ(n->fuente->nombre, QStringLiteral("Importado por el usuario"));
    EXPECT_EQ(n->archivo, uno.archivo);
    EXPECT_EQ(readPageTexts(*almacen, uno.archivo.id), QStringList{QStringLiteral("Primera versión")});
    // The stored bytes must equal the file on disk, which is read afresh here.
    EXPECT_EQ(readDocumentBytes(archivos, uno.archivo.id), [&] {
        QFile f(ruta1);
        f.open(QIODevice::ReadOnly);
        return std::optional<QByteArray>(f.readAll());
    }());

    // The same code again as a new norm takes a fresh id instead of overwriting.
    const QString otro = storeImport(*almacen, archivos, dos, DestinoImportacion::nueva(QStringLiteral("A.120"), QStringLiteral("Copia")), ahora);
    EXPECT_TRUE(otro.startsWith(QStringLiteral("norma-")));
    EXPECT_NE(otro, id);
    EXPECT_EQ(readNorm(*almacen, id)->archivo, uno.archivo);

    // Two documents into one norm: the second is current, the first waits in the versions.
    EXPECT_EQ(storeImport(*almacen, archivos, dos, DestinoImportacion::existente(id), ahora), id);
    n = readNorm(*almacen, id);
    EXPECT_EQ(n->archivo, dos.archivo);
    ASSERT_EQ(n->versiones.size(), 1u);
    EXPECT_EQ(n->versiones[0]["archivo"]["id"], uno.archivo.id.toStdString());
    // The first import was never verified, so its version entry records sin-verificar.
    EXPECT_EQ(n->versiones[0]["estado"], "sin-verificar");
}

// Both failures are raised without leaving records: a missing target norm, and a file whose bytes
// no longer match what was read.
TEST(ImportacionNormativa, FallosNoDejanRegistros)
{
    AlmacenTemporal almacen;
    QTemporaryDir carpeta;
    const AlmacenArchivos archivos(almacen.carpeta());
    const QString ruta = escribir(carpeta, QStringLiteral("a.pdf"), pdfDePaginas({QStringLiteral("Texto")}));
    const PdfLeido leido = readPdfFile(ruta, QStringLiteral("a.pdf"), ahora);

    try {
        storeImport(*almacen, archivos, leido, DestinoImportacion::existente(QStringLiteral("norma-borrada")), ahora);
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.mensaje(), QStringLiteral("La norma ya no existe (¿se eliminó?)."));
    }
    // Page texts are keyed by content id, so this shows the failed import left no texts behind.
    EXPECT_FALSE(almacen->obtener(colecciones::normasTexto, leido.archivo.id));

    // The file changed between the review and the import: what was read is not what would be stored.
    escribir(carpeta, QStringLiteral("a.pdf"), pdfDePaginas({QStringLiteral("Otro texto")}));
    EXPECT_THROW(storeImport(*almacen, archivos, leido, DestinoImportacion::nueva(QStringLiteral("A.010"), {}), ahora),
                 Error);
    EXPECT_TRUE(almacen->listar(colecciones::normas).empty());
    EXPECT_FALSE(almacen->obtener(colecciones::normasTexto, leido.archivo.id));
}

// Path-like ids and a 64-character upper-case name return nothing from readPageTexts and
// readDocumentBytes, even though data sits under those keys and paths.
TEST(ImportacionNormativa, IdDeDocumentoAjenoNoLeeNada)
{
    AlmacenTemporal almacen;
    const AlmacenArchivos archivos(almacen.carpeta());
    // Something readable just outside the blob folder, and texts stored under a crafted key.
    QDir(almacen.carpeta()).mkpath(QStringLiteral("archivos"));
    QFile fuera(almacen.carpeta() + QStringLiteral("/x"));
    ASSERT_TRUE(fuera.open(QIODevice::WriteOnly));
    fuera.write("privado");
    fuera.close();
    const QString mayusculas(64, QLatin1Char('A')); // a valid blob name, but no content id
    archivos.guardarContenido(mayusculas, "privado");
    for (const QString& clave : {QStringLiteral("../../x"), mayusculas})
        almacen->guardar(colecciones::normasTexto, clave, json{{"paginas", {"robado"}}});
    for (const QString& id : {QStringLiteral("../../x"), QStringLiteral("../x"), mayusculas}) {
        EXPECT_FALSE(readPageTexts(*almacen, id)) << id.toStdString();
        EXPECT_FALSE(readDocumentBytes(archivos, id)) << id.toStdString();
    }
}

// proposeRow points a file at an existing norm when its recognized code matches one, and takes the
// file name without extension as the title. Otherwise it proposes a new norm with an empty code.
// rowsToImport counts the rows not set to omitir, and canImport needs every new row to have a code
// and a non-blank title.
TEST(ImportacionNormativa, LoteFilasNotasYResultado)
{
    AlmacenTemporal almacen;
    QTemporaryDir carpeta;
    const AlmacenArchivos archivos(almacen.carpeta());
    const QString r1 = escribir(carpeta, QStringLiteral("A.120 v1.pdf"), pdfDePaginas({QStringLiteral("Uno")}));
    const QString r2 = escribir(carpeta, QStringLiteral("A.120 v2.pdf"), pdfDePaginas({QStringLiteral("Dos")}));
    const QString r3 = escribir(carpeta, QStringLiteral("manual.pdf"), pdfDePaginas({QStringLiteral("Sin código")}));
    const PdfLeido l1 = readPdfFile(r1, QStringLiteral("A.120 v1.pdf"), ahora);
    const PdfLeido l2 = readPdfFile(r2, QStringLiteral("A.120 v2.pdf"), ahora);
    const PdfLeido l3 = readPdfFile(r3, QStringLiteral("manual.pdf"), ahora);

    const DocumentoNorma otro{QString(64, QLatin1Char('e')), QStringLiteral("antiguo.pdf"), 1, 1, true, ahora};
    Norma a120 = normaCon(QStringLiteral("A.120"), otro);
    saveNorm(*almacen, a120.id, a120);
    std::vector<Norma> normas{a120};

    std::vector<FilaImportacion> filas{proposeRow(l1, normas), proposeRow(l2, normas), proposeRow(l3, normas)};
    EXPECT_EQ(filas[0].destino, a120.id);
    EXPECT_EQ(filas[0].titulo, QStringLiteral("A.120 v1"));
    EXPECT_EQ(filas[2].destino, importacion_normativa::nueva);
    EXPECT_TRUE(filas[2].codigo.isEmpty());
    EXPECT_EQ(rowsToImport(filas), 3);
    EXPECT_FALSE(canImport(filas)); // the new norm lacks a code

    // Flattens a row's notes to "tipo:texto" so the kind and the text are checked together.
    const auto textos = [&](std::size_t i) {
        QStringList t;
        for (const NotaFila& n : rowNotes(filas, i, normas))
            t << n.tipo + QLatin1Char(':') + n.texto;
        return t;
    };
    const QString varios = QStringLiteral("error:Varios archivos van a la misma norma: solo el último quedará como "
                                          "documento principal.");
    // Row 0 targets A.120, which already has a PDF, and shares that target with row 1; hence it
    // gets both an info note and an error note.
    EXPECT_EQ(textos(0), (QStringList{QStringLiteral("info:A.120 ya tiene un PDF (antiguo.pdf): pasará al historial "
                                                     "de versiones."),
                                      varios}));
    // The typed code is normalized before comparing, so "a120" matches the existing A.120 and a
    // warning suggests assigning the file to it.
    filas[2].codigo = QStringLiteral("a120");
    EXPECT_EQ(textos(2), QStringList{QStringLiteral("advertencia:Ya existe una norma A.120: quizá quieras asignarlo a ella.")});
    filas[2].codigo = QStringLiteral("A.010");
    EXPECT_TRUE(textos(2).isEmpty());
    EXPECT_TRUE(canImport(filas));
    filas[2].titulo = QStringLiteral(" ");
    EXPECT_FALSE(canImport(filas));
    // An omitted row is neither counted nor validated, so its blank title no longer blocks the
    // batch.
    filas[2].destino = importacion_normativa::omitir;
    EXPECT_EQ(rowsToImport(filas), 2);
    EXPECT_TRUE(canImport(filas));

    // Rows are imported in order: v1 and then v2 go to A.120. So v2 ends as current, and versiones
    // lists v1 (unverified) before the older verified document.
    const ResultadoLote r = importRows(*almacen, archivos, filas, ahora);
    EXPECT_EQ(r.importados, 2);
    EXPECT_FALSE(r.error);
    EXPECT_EQ(importSuccessMessage(r.importados),
              QStringLiteral("2 documentos importados. Quedan pendientes de verificación hasta que los revises."));
    // The singular form is used for exactly one document.
    EXPECT_EQ(importSuccessMessage(1),
              QStringLiteral("1 documento importado. Quedan pendientes de verificación hasta que los revises."));
    const Norma tras = *readNorm(*almacen, a120.id);
    EXPECT_EQ(tras.archivo, l2.archivo);
    ASSERT_EQ(tras.versiones.size(), 2u);
    EXPECT_EQ(tras.versiones[0]["archivo"]["id"], l1.archivo.id.toStdString());
    EXPECT_EQ(tras.versiones[0]["estado"], "sin-verificar");
    EXPECT_EQ(tras.versiones[1]["archivo"]["id"], otro.id.toStdString());
    EXPECT_EQ(tras.versiones[1]["estado"], "verificada");
    EXPECT_EQ(tras.estado, norma::sinVerificar);

    // Read again, the current file defaults to nothing to do; choosing that norm anyway changes nothing.
    normas = {tras};
    FilaImportacion otraVez = proposeRow(l2, normas);
    EXPECT_EQ(otraVez.destino, importacion_normativa::omitir);
    otraVez.destino = tras.id;
    EXPECT_EQ(rowNotes({otraVez}, 0, normas).front().texto, QStringLiteral("Este mismo archivo ya está importado en A.120."));
    // Importing the current document again counts as imported but leaves the stored norm exactly
    // as it was.
    EXPECT_EQ(importRows(*almacen, archivos, {otraVez}, ahora).importados, 1);
    EXPECT_EQ(readNorm(*almacen, tras.id)->aJson(), tras.aJson());

    // The batch stops at the first failing row; the rows before it stay.
    FilaImportacion nueva = proposeRow(l3, normas);
    nueva.codigo = QStringLiteral("E.020");
    FilaImportacion borrada = proposeRow(l1, normas);
    borrada.destino = QStringLiteral("norma-borrada");
    FilaImportacion despues = proposeRow(l3, normas);
    despues.codigo = QStringLiteral("E.030");
    // nueva is stored, borrada fails on the missing norm, and despues is never tried. The failure
    // message combines the count with the error text.
    const ResultadoLote corte = importRows(*almacen, archivos, {nueva, borrada, despues}, ahora);
    EXPECT_EQ(corte.importados, 1);
    EXPECT_EQ(importFailureMessage(corte),
              QStringLiteral("Se importaron 1 documentos; luego hubo un error: La norma ya no existe (¿se eliminó?)."));
    EXPECT_TRUE(readNorm(*almacen, QStringLiteral("norma-e-020")));
    EXPECT_FALSE(readNorm(*almacen, QStringLiteral("norma-e-030")));
}

TEST(ImportacionNormativa, TextosDelLote)
{
    // 1572864 bytes is 1.5 × 1024 × 1024, shown as "1.5 MB" after the page count.
    const DocumentoNorma d{QString(64, QLatin1Char('a')), QStringLiteral("x.pdf"), 1572864, 12, true, ahora};
    EXPECT_EQ(sizeLine(d), QStringLiteral("12 pág. · 1.5 MB"));
    // Each unread file appears as "name: message", joined with " · " after the count of files.
    EXPECT_EQ(unreadFilesMessage({{QStringLiteral("a.txt"), QStringLiteral("«a.txt» no es un PDF.")},
                                  {QStringLiteral("b.pdf"), QStringLiteral("No se pudo leer el PDF.")}}),
              QStringLiteral("No se pudieron leer 2 archivos. a.txt: «a.txt» no es un PDF. · b.pdf: No se pudo leer el PDF."));
}
