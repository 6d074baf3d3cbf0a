// The batch import of 50 official-size PDFs (20 to 300 A4 pages, some with a photo): reading, hashing, page texts
// and storing, beside pdftotext and sha256sum over the same files in the same run, with the longest stall of the
// event loop while the import runs on its worker. Then a cold page turn at 150 ppp (bitmap and text boxes) beside
// pdftoppm rendering that one page.
#include "medicion.h"

#include "files/almacen_archivos.h"
#include "models/importacion_normativa.h"
#include "pdf/documento_pdf.h"
#include "store/almacen.h"

#include "base/error.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <hpdf.h>

#include <atomic>
#include <cstdio>
#include <random>
#include <stdexcept>

using namespace vellisca;
using namespace vellisca::bench;

namespace {

// Number of generated PDFs. Every fifth one (indices 0, 5, … 45) gets the photo, so 10 of the 50
// carry it.
constexpr int archivos = 50;

// Word pool for the generated lines. Every word is plain ASCII, so the WinAnsiEncoding Helvetica
// set up in crearNorma can draw each one as it is.
const char* const palabras[] = {
    "edificacion", "rampa", "escalera", "ancho", "minimo", "pasadizo", "evacuacion", "senalizacion", "area", "numero",
    "vehiculos", "estacionamiento", "accesibilidad", "ventilacion", "iluminacion", "altura", "modulo", "publico",
    "diseno", "construccion", "dimension", "segun", "debera", "tendra", "sera", "muro", "puerta", "ascensor",
    "pendiente", "descanso", "pasamanos", "calculo", "azotea", "sotano", "ocupacion", "aforo", "salida",
    "emergencia", "riesgo", "proteccion", "incendio", "transito", "peatonal", "lote", "retiro", "fachada"};
// Taken from the array itself, so adding a word needs no other change. With the 46 words listed,
// the word draw in crearNorma runs from 0 to 45.
constexpr int cantidadPalabras = int(sizeof(palabras) / sizeof(palabras[0]));

// Throws instead of returning, so a failing libharu call stops generation instead of yielding a
// broken PDF. The message carries both the status and the detail code.
void errorHaru(HPDF_STATUS codigo, HPDF_STATUS detalle, void*)
{
    throw std::runtime_error("libharu " + std::to_string(codigo) + "/" + std::to_string(detalle));
}

// One 1600×1200 JPEG at quality 85, built once and shared by every file that gets a photo. Corners
// are tono×6 (at most 1530) and tono×4 (at most 1020), so each 200×160 rectangle starts inside the
// picture.
QByteArray fotoJpeg(std::mt19937& azar)
{
    QImage imagen(1600, 1200, QImage::Format_RGB32);
    std::uniform_int_distribution<int> tono(0, 255);
    QPainter p(&imagen);
    for (int i = 0; i < 60; ++i)
        p.fillRect(QRect(tono(azar) * 6, tono(azar) * 4, 200, 160), QColor(tono(azar), tono(azar), tono(azar)));
    p.end();
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    imagen.save(&b, "JPEG", 85);
    return bytes;
}

// A typeset-looking norm: a heading per article, 48 lines of 11 pt text on A4, and on some files a photo on the
// first page.
QByteArray crearNorma(std::mt19937& azar, int paginas, const QByteArray* foto)
{
    // Installing the handler at creation routes every later libharu failure on this document
    // through errorHaru.
    HPDF_Doc pdf = HPDF_New(errorHaru, nullptr);
    // Compresses every stream, so file sizes come out closer to those of typeset documents than
    // raw content streams would.
    HPDF_SetCompressionMode(pdf, HPDF_COMP_ALL);
    HPDF_Font fuente = HPDF_GetFont(pdf, "Helvetica", "WinAnsiEncoding");
    std::uniform_int_distribution<int> palabra(0, cantidadPalabras - 1);
    std::uniform_int_distribution<int> cien(0, 99);
    int articulo = 1;
    for (int n = 0; n < paginas; ++n) {
        HPDF_Page hoja = HPDF_AddPage(pdf);
        HPDF_Page_SetSize(hoja, HPDF_PAGE_SIZE_A4, HPDF_PAGE_PORTRAIT);
        // y runs 790, 775, … 65, so a page of text holds 49 lines. Below the photo, text starts at
        // 400 and gives 23 lines.
        double y = 790;
        if (n == 0 && foto) {
            // The photo spans y 430 to 768, above the first text line at 400, so image and text
            // never overlap.
            HPDF_Image imagen = HPDF_LoadJpegImageFromMem(pdf, reinterpret_cast<const HPDF_BYTE*>(foto->constData()),
                                                         HPDF_UINT(foto->size()));
            HPDF_Page_DrawImage(hoja, imagen, 72, 430, 450, 338);
            y = 400;
        }
        HPDF_Page_BeginText(hoja);
        HPDF_Page_SetFontAndSize(hoja, fuente, 11);
        for (; y > 60; y -= 15) {
            std::string linea;
            // About 6 lines in 100 start a new article. The article number keeps counting across
            // pages of the same file.
            if (cien(azar) < 6)
                linea = "Articulo " + std::to_string(articulo++) + ".- ";
            // Words are appended until the line reaches at least 88 characters, so the last word
            // can push it past 88. About 6 in 100 words are followed by a comma.
            while (linea.size() < 88)
                linea += std::string(palabras[palabra(azar)]) + (cien(azar) < 6 ? ", " : " ");
            HPDF_Page_TextOut(hoja, 60, HPDF_REAL(y), linea.c_str());
        }
        HPDF_Page_EndText(hoja);
    }
    // The document is saved to libharu's memory stream and copied out. The buffer is truncated to
    // the count actually read, in case it is less than the reported size.
    HPDF_SaveToStream(pdf);
    HPDF_UINT32 tamano = HPDF_GetStreamSize(pdf);
    QByteArray bytes(qsizetype(tamano), Qt::Uninitialized);
    HPDF_ReadFromStream(pdf, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &tamano);
    bytes.truncate(qsizetype(tamano));
    HPDF_Free(pdf);
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    // The GUI application supplies both the event loop that is timed and the painting support
    // fotoJpeg needs.
    QGuiApplication aplicacion(argc, argv);
    QTemporaryDir carpeta;
    QDir(carpeta.path()).mkdir(QStringLiteral("origen"));
    QDir(carpeta.path()).mkdir(QStringLiteral("datos"));
    // The fixed seed makes every run build the same batch. The photo is drawn before any page
    // count, so reordering the draws changes the files.
    std::mt19937 azar(27);
    // Page counts run from 20 to 300. This lower bound is what guarantees the pages turned below
    // exist in every file.
    std::uniform_int_distribution<int> largo(20, 300);
    const QByteArray foto = fotoJpeg(azar);
    QStringList rutas;
    qint64 bytesTotales = 0;
    int paginasTotales = 0;
    for (int i = 0; i < archivos; ++i) {
        const int paginas = largo(azar);
        const QByteArray bytes = crearNorma(azar, paginas, i % 5 == 0 ? &foto : nullptr);
        // Two-digit zero padding, e.g. i = 7 gives norma-07.pdf.
        const QString ruta = carpeta.filePath(QStringLiteral("origen/norma-%1.pdf").arg(i, 2, 10, QLatin1Char('0')));
        QFile f(ruta);
        // A failed open or a short write ends the run with status 1 before anything is timed.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return 1;
        rutas.push_back(ruta);
        bytesTotales += bytes.size();
        paginasTotales += paginas;
    }
    std::printf("Lote: %d PDF, %d páginas, %.1f MB\n", archivos, paginasTotales, double(bytesTotales) / 1048576.0);

    // Ours: the batch as the import tab runs it, on a worker, while the event loop is timed.
    Almacen almacen(carpeta.filePath(QStringLiteral("datos")));
    const AlmacenArchivos blobs(carpeta.filePath(QStringLiteral("datos")));
    // Atomic because the worker sets it while the GUI thread's timer reads it.
    std::atomic<bool> listo = false;
    qint64 pausaMaxima = 0;
    QElapsedTimer latido;
    QTimer reloj;
    // A tick is due every 5 ms. latido.restart returns the milliseconds since the previous tick,
    // so any gap well above 5 is time the loop was blocked.
    reloj.setInterval(5);
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        pausaMaxima = std::max(pausaMaxima, latido.restart());
        // The loop quits only on a tick, so exec returns at most about one interval after the
        // worker finishes.
        if (listo)
            aplicacion.quit();
    });
    QElapsedTimer total;
    total.start();
    QString fallo;
    // The worker uses the locals by reference. They stay valid because waitForFinished below runs
    // before main leaves this scope.
    auto trabajo = QtConcurrent::run([&] {
        // Whatever happens, the loop below must hear that the batch ended.
        try {
            for (const QString& ruta : rutas) {
                const PdfLeido leido =
                    readPdfFile(ruta, QFileInfo(ruta).fileName(), QStringLiteral("2026-12-16T08:00:00.000Z"));
                storeImport(almacen, blobs, leido,
                            DestinoImportacion::nueva(QFileInfo(ruta).completeBaseName(), QString()),
                            QStringLiteral("2026-12-16T08:00:00.000Z"));
            }
        } catch (const Error& error) {
            fallo = error.mensaje();
        } catch (const std::exception& error) {
            fallo = QString::fromUtf8(error.what());
        }
        // Set after success and after either caught failure alike, so the timer can end the loop
        // in both cases.
        listo = true;
    });
    latido.start();
    reloj.start();
    aplicacion.exec();
    // Joining the worker before reading fallo ensures its last write to that string has completed.
    trabajo.waitForFinished();
    if (!fallo.isEmpty()) {
        std::printf("La importación falló: %s\n", qPrintable(fallo));
        return 1;
    }
    // The total started before the worker was launched. It covers the whole batch plus at most one
    // timer interval.
    const double nuestro = double(total.nsecsElapsed()) / 1e9;

    // The peer: text of every file and its digest, one process after another, as a script would.
    const double par = cronometrar([&] {
        for (const QString& ruta : rutas) {
            ejecutarPar(QStringLiteral("pdftotext"), {ruta, QStringLiteral("-")});
            ejecutarPar(QStringLiteral("sha256sum"), {ruta});
        }
    });
    std::printf("Importación por lotes (presupuesto ≤ 1.5×):\n");
    linea("leer, resumir, extraer texto y guardar", nuestro, par, "pdftotext + sha256sum", "s", 1);
    std::printf("  pausa más larga del bucle de eventos: %lld ms (presupuesto ≤ 50 ms)\n", static_cast<long long>(pausaMaxima));

    // A cold page turn: a document opened afresh, one page at 150 ppp with its boxes, beside pdftoppm.
    const QString grande = rutas[std::size_t(std::max_element(rutas.begin(), rutas.end(), [](const QString& a, const QString& b) {
                                                  return QFileInfo(a).size() < QFileInfo(b).size();
                                              }) - rutas.begin())];
    QFile f(grande);
    // The file is read into memory once, so the timed turn opens the document from bytes without
    // touching the disk.
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    std::vector<double> nuestros, pares;
    // All these pages are 20 or below, so they exist in every file. The order is not sequential.
    for (const int pagina : {7, 31, 15, 19, 3}) {
        nuestros.push_back(cronometrar([&] {
            // The document is opened inside the timed block, so each turn starts cold.
            auto pdf = openPdf(bytes);
            const PaginaRenderizada r = pdf->renderizar(pagina, 150);
            const auto cajas = pdf->cajasDeTexto(pagina);
            // An empty bitmap or a page without boxes only prints a warning; the sample is still
            // kept.
            if (r.imagen.isNull() || cajas.empty())
                std::printf("  ¡página %d vacía!\n", pagina);
        }));
        // -f and -l set to the same number make pdftoppm render only that page. Its output goes
        // into the temporary folder.
        pares.push_back(ejecutarPar(QStringLiteral("pdftoppm"),
                                    {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-f"), QString::number(pagina),
                                     QStringLiteral("-l"), QString::number(pagina), grande,
                                     carpeta.filePath(QStringLiteral("pagina"))}));
    }
    std::printf("Cambio de página en frío a 150 ppp (presupuesto ≤ 1×):\n");
    linea("mapa de bits y cajas de texto (mediana)", mediana(nuestros), mediana(pares), "pdftoppm -r 150 -f p -l p");
    return 0;
}
