/*
 * Tests the content-addressed file store, the content digest, the file-type lookup by extension,
 * and image decoding. Files are named by digest and never rewritten. Writers that fail leave
 * nothing behind. Ids that could leave the store folder are refused on write, read and existence
 * checks. Each test works in its own QTemporaryDir, so no state is shared.
 */
#include "base/error.h"
#include "files/almacen_archivos.h"
#include "files/decodificar_imagen.h"
#include "files/id_contenido.h"
#include "files/tipo_archivo.h"

#include "impresion_qt.h"
#include "mensaje_error.h"
#include "png_declarado.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QTemporaryDir>

using namespace vellisca;

namespace {

// A missing file returns a marker text instead of empty bytes. A comparison with expected content
// then fails visibly rather than matching by chance.
QByteArray leer(const QString& ruta)
{
    QFile archivo(ruta);
    return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray("<no existe>");
}

// ASSERT_TRUE needs a void function. A failure here only ends this helper, and the calling test
// goes on.
void escribir(const QString& ruta, const QByteArray& bytes)
{
    QFile archivo(ruta);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.write(bytes);
}

TEST(IdContenido, Sha256EnHexadecimalMinusculo)
{
    // These two fixed digests pin the output format: 64 lowercase hexadecimal characters.
    EXPECT_EQ(idContenido(QByteArray()), QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    EXPECT_EQ(idContenido(QByteArray("abc")), QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));

    // Read in pieces, across the piece boundary, it is the same digest.
    QByteArray grande((3 << 20) + 7, Qt::Uninitialized);
    // At 3 MiB + 7 bytes, the piece-wise read ends on a partial piece. The i >> 11 term shifts the
    // pattern every 2048 bytes, so it does not repeat every 256 bytes.
    for (qsizetype i = 0; i < grande.size(); ++i)
        grande[i] = char((i * 131 + (i >> 11)) & 0xff);
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("grande.bin"));
    escribir(ruta, grande);
    // The file, the QIODevice and the in-memory overloads must give the same digest.
    EXPECT_EQ(idContenidoDeArchivo(ruta), idContenido(grande));
    QBuffer buffer(&grande);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_EQ(idContenido(buffer), idContenido(grande));
    // mensajeDe returns the message of the error thrown by the lambda. A missing source raises an
    // Error rather than hashing nothing.
    EXPECT_TRUE(mensajeDe([&] { idContenidoDeArchivo(carpeta.filePath(QStringLiteral("no-existe"))); })
                    .startsWith(QStringLiteral("No se pudo leer el archivo")));
}

TEST(AlmacenArchivos, GuardaUnaVezYNuncaReescribe)
{
    QTemporaryDir carpeta;
    AlmacenArchivos archivos(carpeta.path());
    const QByteArray imagen("bytes de una imagen");
    const QString id = idContenido(imagen);

    // Imported into two projects: one file, the same identifier.
    archivos.guardarContenido(id, imagen);
    archivos.guardarContenido(idContenido(QByteArray("bytes de una imagen")), imagen);
    // QDir::Hidden is in the filter, so a leftover hidden temporary file would also make this
    // comparison fail.
    EXPECT_EQ(QDir(carpeta.filePath(QStringLiteral("archivos"))).entryList(QDir::Files | QDir::Hidden), QStringList{id});
    EXPECT_EQ(archivos.leerContenido(id), imagen);

    // What is there already stays, even when other bytes come under the same name.
    archivos.guardarContenido(id, "otra cosa");
    // An existing id is not checked against the new bytes. The store keeps the first file as
    // written.
    EXPECT_EQ(leer(archivos.rutaContenido(id)), imagen);

    // An absent id gives std::nullopt and false, not an error.
    EXPECT_EQ(archivos.leerContenido(idContenido(QByteArray("nunca guardado"))), std::nullopt);
    EXPECT_FALSE(archivos.existeContenido(idContenido(QByteArray("nunca guardado"))));
    EXPECT_TRUE(archivos.existeContenido(id));
}

TEST(AlmacenArchivos, CopiarUnArchivoYEscribirPorPartes)
{
    QTemporaryDir carpeta;
    AlmacenArchivos archivos(carpeta.path());
    // Larger than one read block, so the copy goes in pieces.
    QByteArray grande(3 * (1 << 20) + 7, Qt::Uninitialized);
    for (qsizetype i = 0; i < grande.size(); ++i)
        grande[i] = char(i * 31 % 251);
    const QString original = carpeta.filePath(QStringLiteral("foto.jpg"));
    escribir(original, grande);

    // guardarArchivo hashes the source while copying it and returns that digest as the id.
    const QString id = archivos.guardarArchivo(original);
    EXPECT_EQ(id, idContenido(grande));
    EXPECT_EQ(archivos.leerContenido(id), grande);
    // A second import returns the same id and adds no file.
    EXPECT_EQ(archivos.guardarArchivo(original), id); // again: nothing new
    EXPECT_EQ(QDir(archivos.carpeta()).entryList(QDir::Files | QDir::Hidden), QStringList{id});
    EXPECT_TRUE(mensajeDe([&] { archivos.guardarArchivo(carpeta.filePath(QStringLiteral("no-existe"))); })
                    .startsWith(QStringLiteral("No se pudo leer el archivo")));

    // A writer that fails leaves no file; existing content is never handed to a writer again.
    const QString otro = idContenido(QByteArray("otro"));
    // The writer's own Error reaches the caller unchanged, and the two bytes it wrote are not kept
    // under the id.
    EXPECT_EQ(mensajeDe([&] {
                  archivos.guardarContenidoDesde(otro, [](QIODevice& destino) {
                      destino.write("ot");
                      throw Error(QStringLiteral("cortado"));
                  });
              }),
              QStringLiteral("cortado"));
    EXPECT_FALSE(archivos.existeContenido(otro));
    // guardarContenidoDesde returns true when it wrote. It returns false without calling the
    // writer when the id is already stored, and ADD_FAILURE would report such a call.
    EXPECT_TRUE(archivos.guardarContenidoDesde(otro, [](QIODevice& destino) { destino.write("otro"); }));
    EXPECT_FALSE(archivos.guardarContenidoDesde(otro, [](QIODevice&) { ADD_FAILURE() << "ya estaba"; }));
    EXPECT_EQ(archivos.leerContenido(otro), QByteArray("otro"));
    archivos.descartarContenido(otro);
    EXPECT_FALSE(archivos.existeContenido(otro));
    // After descartarContenido the folder holds only the first id again.
    EXPECT_EQ(QDir(archivos.carpeta()).entryList(QDir::Files | QDir::Hidden), QStringList{id});

    EXPECT_TRUE(esIdContenido(id));
    // esIdContenido accepts only exactly 64 lowercase hex digits. Uppercase, 63 or 65 characters,
    // a path, and the non-hex letter g are all refused.
    for (const QString& malo : {id.toUpper(), id.left(63), id + QLatin1Char('0'), QStringLiteral("../../x"),
                                QString(64, QLatin1Char('g'))})
        EXPECT_FALSE(esIdContenido(malo)) << malo.toStdString();
}

TEST(AlmacenArchivos, IdentificadoresRechazadosAlGuardarYAlLeer)
{
    QTemporaryDir carpeta;
    AlmacenArchivos archivos(carpeta.path());
    // Files an identifier must never reach: one beside the store, one at the data folder's top.
    escribir(carpeta.filePath(QStringLiteral("x")), "secreto");
    QDir().mkpath(carpeta.filePath(QStringLiteral("archivos/a")));
    escribir(carpeta.filePath(QStringLiteral("archivos/a/b")), "dentro de una subcarpeta");

    // The store itself takes more than digests. ASCII letters, digits, "-", "_" and ".", including
    // "...", are accepted, with only "." and ".." refused below.
    for (const char* aceptado : {"abc", "A-b_c.d", "v1.2.3", "...", "_", "-"}) {
        const QString id = QString::fromLatin1(aceptado);
        EXPECT_EQ(mensajeDe([&] { archivos.guardarContenido(id, "ok"); }), QStringLiteral("<sin error>")) << aceptado;
        EXPECT_EQ(archivos.leerContenido(id), QByteArray("ok")) << aceptado;
    }
    const QStringList antes = QDir(archivos.carpeta()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    // The refused ids cover empty, both slash kinds, dot names, a space, a non-ASCII letter, a
    // control character and a leading NUL.
    const QString rechazados[] = {QString(),           QStringLiteral("../x"), QStringLiteral("a/b"),
                                  QStringLiteral(".."), QStringLiteral("."),    QStringLiteral("a\\b"),
                                  QStringLiteral("a b"), QStringLiteral("ñ"),   QStringLiteral("/x"),
                                  QStringLiteral("x\n"), QString(QChar(0)) + QStringLiteral("x")};
    for (const QString& id : rechazados) {
        EXPECT_EQ(mensajeDe([&] { archivos.guardarContenido(id, "malo"); }), QStringLiteral("Identificador de archivo no válido."))
            << id.toStdString();
        EXPECT_EQ(archivos.leerContenido(id), std::nullopt) << id.toStdString();
        EXPECT_FALSE(archivos.existeContenido(id)) << id.toStdString();
    }
    // A refused id must create, change and remove nothing, and the planted files keep their bytes.
    EXPECT_EQ(QDir(archivos.carpeta()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), antes);
    EXPECT_EQ(leer(carpeta.filePath(QStringLiteral("x"))), QByteArray("secreto"));
    EXPECT_EQ(leer(carpeta.filePath(QStringLiteral("archivos/a/b"))), QByteArray("dentro de una subcarpeta"));
}

TEST(TipoArchivo, PorExtension)
{
    // Matching ignores case and uses only the last suffix, so "x.tar.pdf" is pdf. "png" with no
    // dot and "archivo." with an empty suffix match nothing, while ".pdf" counts as pdf.
    const std::pair<const char*, const char*> casos[] = {
        {"plano.JPG", "imagen"},       {"foto.jpeg", "imagen"},   {"a.Png", "imagen"},   {"b.webp", "imagen"},
        {"c.gif", "imagen"},           {"d.BMP", "imagen"},       {"norma.PDF", "pdf"},  {"x.tar.pdf", "pdf"},
        {"plano.dwg", "no-compatible"}, {"png", "no-compatible"}, {"", "no-compatible"}, {"archivo.", "no-compatible"},
        {"pdf.txt", "no-compatible"},  {".pdf", "pdf"},
    };
    for (const auto& [nombre, tipo] : casos)
        EXPECT_EQ(tipoArchivo(QString::fromLatin1(nombre)), QString::fromLatin1(tipo)) << nombre;
    // Both the list and its order are checked.
    EXPECT_EQ(extensionesImagen, (QStringList{"png", "jpg", "jpeg", "webp", "gif", "bmp"}));
}

// The return value is needed, so EXPECT_TRUE is used instead of ASSERT_TRUE. A failed write
// returns whatever bytes were produced and is reported as a failure.
QByteArray codificar(const QImage& imagen, const char* formato,
                     QImageIOHandler::Transformations giro = QImageIOHandler::TransformationNone)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter escritor(&buffer, formato);
    escritor.setTransformation(giro);
    EXPECT_TRUE(escritor.write(imagen)) << formato;
    return bytes;
}

TEST(DecodificarImagen, FormatosTamanoYFallos)
{
    // The 40 × 20 size is not square, so a swapped width and height would show. A single fill
    // colour makes any pixel representative.
    QImage original(40, 20, QImage::Format_RGB32);
    original.fill(QColor(200, 30, 40));
    for (const char* formato : {"png", "bmp", "jpeg", "webp"}) {
        const QImage imagen = decodificarImagen(codificar(original, formato));
        EXPECT_EQ(imagen.size(), QSize(40, 20)) << formato;
        // A tolerance of 12 allows for lossy JPEG and WEBP coding.
        EXPECT_NEAR(QColor(imagen.pixel(5, 5)).red(), 200, 12) << formato;
    }
    // Qt writes no GIF: one red pixel, by hand.
    const QByteArray gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
                         ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                         35);
    const QImage pixel = decodificarImagen(gif);
    EXPECT_EQ(pixel.size(), QSize(1, 1));
    EXPECT_EQ(QColor(pixel.pixel(0, 0)), QColor(255, 0, 0));
    // A photo taken with the camera turned comes upright.
    EXPECT_EQ(decodificarImagen(codificar(original, "jpeg", QImageIOHandler::TransformationRotate90)).size(), QSize(20, 40));

    const QString ilegible = QStringLiteral(
        "No se pudo leer la imagen. Puede estar dañada o en un formato no compatible (usa PNG, JPG o WEBP).");
    const QByteArray png = codificar(original, "png");
    // An empty input, plain text, a PNG cut after 30 bytes and zeros all give the same message, so
    // the student sees one explanation for any unreadable file.
    for (const QByteArray& malo : {QByteArray(), QByteArray("no es una imagen"), png.left(30), QByteArray(500, '\0')})
        EXPECT_EQ(mensajeDe([&] { decodificarImagen(malo); }), ilegible) << malo.size();

    // A few bytes can claim a huge picture: the claim is refused before any pixel is decoded.
    for (const QSize declarado : {QSize(20000, 20000), QSize(150001, 1000), QSize(65535, 65535)}) {
        const QByteArray inflado = conTamanoDeclarado(png, declarado);
        EXPECT_EQ(mensajeDe([&] { decodificarImagen(inflado); }),
                  QStringLiteral("La imagen es demasiado grande (%1 × %2 píxeles); el máximo es de 150 millones de píxeles.")
                      .arg(declarado.width())
                      .arg(declarado.height()));
    }
}

} // namespace
