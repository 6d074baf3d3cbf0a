/*
 * Exercises Plataforma against ServiciosGuionizados, whose dialogs answer from queued scripts and
 * which records every filter, suggested name, path and URL it is asked about. Each test loads
 * answers, calls Plataforma, and checks both its result and what the services saw. Errors are read
 * with mensajeDe, which yields the thrown message, or "<sin error>" when nothing was thrown.
 * Plataforma is given its own data folder, while the user's files live in a separate temporary
 * folder.
 */
#include "base/error.h"
#include "files/plataforma.h"

#include "files/servicios_guionizados.h"
#include "impresion_qt.h"
#include "mensaje_error.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace vellisca;
using prueba::ServiciosGuionizados;

namespace {

// Returns a marker instead of bytes when the file cannot be opened, so a missing file fails the
// comparison with a readable value.
QByteArray leer(const QString& ruta)
{
    QFile archivo(ruta);
    return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray("<no existe>");
}

class PlataformaPrueba : public ::testing::Test {
protected:
    QTemporaryDir datos;
    QTemporaryDir usuario; // where the user's own files are
    ServiciosGuionizados servicios;
    // Members are built in declaration order, so datos and servicios already exist when plataforma
    // receives their path and reference.
    Plataforma plataforma{datos.path(), servicios};
    const std::vector<FiltroArchivo> imagenes{{QStringLiteral("Imágenes"), {"png", "jpg"}}};

    // Writes bytes into the user's folder and returns the full path, ready to feed the scripted
    // open dialog.
    QString archivoDelUsuario(const QString& nombre, const QByteArray& bytes)
    {
        const QString ruta = usuario.filePath(nombre);
        QFile archivo(ruta);
        archivo.open(QIODevice::WriteOnly);
        archivo.write(bytes);
        return ruta;
    }
};

TEST_F(PlataformaPrueba, ElegirArchivos)
{
    const QString a = archivoDelUsuario(QStringLiteral("plano.png"), "A");
    const QString b = archivoDelUsuario(QStringLiteral("foto.jpg"), "BB");
    // There is one answer per call below: a single file, a cancel, two files for a single pick,
    // two files for a multiple pick, and a cancel.
    servicios.respuestasAbrir = {{a}, {}, {a, b}, {b, a}, {}};

    const auto uno = plataforma.elegirArchivo(imagenes);
    ASSERT_TRUE(uno);
    EXPECT_EQ(uno->nombre, QStringLiteral("plano.png"));
    EXPECT_EQ(uno->bytes, QByteArray("A"));
    EXPECT_EQ(uno->ruta, a);
    // The filters reach the dialog with their name and extensions unchanged.
    EXPECT_EQ(servicios.filtrosVistos[0][0].nombre, QStringLiteral("Imágenes"));
    EXPECT_EQ(servicios.filtrosVistos[0][0].extensiones, (QStringList{"png", "jpg"}));
    // elegirArchivo asks for a single file only.
    EXPECT_EQ(servicios.variosVistos, std::vector<bool>{false});

    EXPECT_FALSE(plataforma.elegirArchivo(imagenes));  // cancelled
    EXPECT_FALSE(plataforma.elegirArchivo(imagenes));  // a list where one was asked

    // The answer {b, a} must give foto.jpg first, so the dialog's order is kept rather than
    // sorted.
    const auto varios = plataforma.elegirArchivos(imagenes); // chosen order kept
    ASSERT_EQ(varios.size(), 2u);
    EXPECT_EQ(varios[0].nombre, QStringLiteral("foto.jpg"));
    EXPECT_EQ(varios[1].bytes, QByteArray("A"));
    EXPECT_EQ(servicios.variosVistos.back(), true);
    EXPECT_TRUE(plataforma.elegirArchivos(imagenes).empty()); // cancelled: empty, no error

    // The path names a file that was never written, so reading it fails and the message names the
    // file.
    servicios.respuestasAbrir = {{usuario.filePath(QStringLiteral("borrado.png"))}};
    EXPECT_TRUE(mensajeDe([&] { plataforma.elegirArchivo(imagenes); })
                    .startsWith(QStringLiteral("No se pudo leer el archivo «borrado.png»: ")));
}

TEST_F(PlataformaPrueba, GuardarArchivo)
{
    const QString destino = usuario.filePath(QStringLiteral("salida.csv"));
    // With no scripted answer the save dialog cancels: the result is empty and nothing is written,
    // yet the suggested name still reaches the dialog.
    EXPECT_FALSE(plataforma.guardarArchivo(QStringLiteral("programa.csv"), QStringLiteral("x"), {}));
    EXPECT_FALSE(QFile::exists(destino));
    EXPECT_EQ(servicios.sugeridos, QStringList{QStringLiteral("programa.csv")});

    servicios.respuestasGuardar = {destino, destino};
    // Text is written as UTF-8, so ñ becomes the two bytes C3 B1.
    EXPECT_EQ(plataforma.guardarArchivo(QStringLiteral("programa.csv"), QStringLiteral("año;ñ"), {}), destino);
    EXPECT_EQ(leer(destino), QByteArray("a\xc3\xb1o;\xc3\xb1"));
    // The byte overload writes raw data, including a NUL, and replaces the earlier file at the
    // same path.
    EXPECT_EQ(plataforma.guardarArchivo(QStringLiteral("programa.csv"), QByteArray("\x00\x01", 2), {}), destino);
    EXPECT_EQ(leer(destino), QByteArray("\x00\x01", 2));

    // The folders on this path do not exist, so the write fails.
    servicios.respuestasGuardar = {usuario.filePath(QStringLiteral("no/existe/a.csv"))};
    EXPECT_TRUE(mensajeDe([&] { plataforma.guardarArchivo(QStringLiteral("a.csv"), QByteArray("x"), {}); })
                    .startsWith(QStringLiteral("No se pudo escribir el archivo")));
}

TEST_F(PlataformaPrueba, AbrirConSistemaQuedaEnAbiertos)
{
    // Files opened with the system are first copied into an "abiertos" folder inside the data
    // folder.
    const QString abiertos = QDir(datos.path()).filePath(QStringLiteral("abiertos"));
    struct Caso {
        QString nombre;
        QString guardado; // empty: refused
    };
    // Only the last component of a name is kept, whether it is split by slashes or backslashes;
    // names that end as "..", end as a folder, or are empty are refused.
    const Caso casos[] = {
        {QStringLiteral("memoria.pdf"), QStringLiteral("memoria.pdf")},
        {QStringLiteral("../../fuera.pdf"), QStringLiteral("fuera.pdf")},
        {QStringLiteral("/etc/passwd"), QStringLiteral("passwd")},
        {QStringLiteral("C:\\Users\\x\\plano.dwg"), QStringLiteral("plano.dwg")},
        {QStringLiteral("nombre con espacios.txt"), QStringLiteral("nombre con espacios.txt")},
        {QStringLiteral(".."), QString()},
        {QStringLiteral("a/.."), QString()},
        {QStringLiteral("carpeta/"), QString()},
        {QString(), QString()},
    };
    for (const Caso& caso : casos) {
        // Counting the opens beforehand lets a refused name prove that nothing was handed to the
        // system.
        const qsizetype abiertasAntes = servicios.rutasAbiertas.size();
        const QString mensaje = mensajeDe([&] {
            // This expectation runs only when the call does not throw; refused names throw before
            // reaching it.
            EXPECT_EQ(plataforma.abrirConSistema("contenido", caso.nombre), abiertos + QLatin1Char('/') + caso.guardado);
        });
        if (caso.guardado.isEmpty()) {
            EXPECT_EQ(mensaje, QStringLiteral("Nombre de archivo no válido.")) << caso.nombre.toStdString();
            EXPECT_EQ(servicios.rutasAbiertas.size(), abiertasAntes);
        } else {
            EXPECT_EQ(leer(abiertos + QLatin1Char('/') + caso.guardado), QByteArray("contenido"));
            EXPECT_EQ(servicios.rutasAbiertas.back(), abiertos + QLatin1Char('/') + caso.guardado);
        }
    }
    // Whatever the input, nothing lands in the data folder outside "abiertos".
    EXPECT_EQ(QDir(datos.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("abiertos")});

    // Opened twice: the second copy replaces the first and the system opens it again.
    servicios.rutasAbiertas.clear();
    plataforma.abrirConSistema("v1", QStringLiteral("recurso.png"));
    plataforma.abrirConSistema("v2", QStringLiteral("recurso.png"));
    EXPECT_EQ(servicios.rutasAbiertas.size(), 2);
    EXPECT_EQ(leer(abiertos + QStringLiteral("/recurso.png")), QByteArray("v2"));

    // With the system refusing, the scripted abrirRuta returns false and the message names the
    // file.
    servicios.sistemaAbre = false;
    EXPECT_EQ(mensajeDe([&] { plataforma.abrirConSistema("x", QStringLiteral("raro.xyz")); }),
              QStringLiteral("El sistema no pudo abrir «raro.xyz»."));
}

TEST_F(PlataformaPrueba, SoloEnlacesWebYDeCorreo)
{
    // The case of the scheme is ignored, surrounding spaces are trimmed, and mailto needs an
    // address.
    const char* permitidos[] = {"https://www.gob.pe/vivienda", "http://example.org/a?b=c#d", "HTTPS://EXAMPLE.ORG",
                                "  https://example.org  ", "mailto:ayuda@example.org"};
    for (const char* direccion : permitidos) {
        servicios.urlsAbiertas.clear();
        EXPECT_EQ(mensajeDe([&] { plataforma.abrirEnlace(QString::fromLatin1(direccion)); }), QStringLiteral("<sin error>"))
            << direccion;
        ASSERT_EQ(servicios.urlsAbiertas.size(), 1u) << direccion;
        // The URL handed to the system is built from the trimmed text.
        EXPECT_EQ(servicios.urlsAbiertas[0], QUrl(QString::fromLatin1(direccion).trimmed()));
    }
    // Any other scheme, a bare path or host, an empty host and an empty mailto are all refused
    // with one message.
    const char* rechazados[] = {"javascript:alert(1)", "file:///etc/passwd", "/home/usuario/plano.pdf", "ftp://example.org",
                                "", "example.org", "http://", "https:///ruta", "mailto:", "smb://servidor/x",
                                "data:text/html,<b>x</b>", "vellisca-studio://x"};
    servicios.urlsAbiertas.clear();
    for (const char* direccion : rechazados)
        EXPECT_EQ(mensajeDe([&] { plataforma.abrirEnlace(QString::fromLatin1(direccion)); }),
                  QStringLiteral("solo se abren direcciones web (http, https) o de correo (mailto)."))
            << direccion;
    // No rejected address reaches the system.
    EXPECT_TRUE(servicios.urlsAbiertas.empty());

    servicios.sistemaAbre = false;
    EXPECT_EQ(mensajeDe([&] { plataforma.abrirEnlace(QStringLiteral("https://example.org")); }),
              QStringLiteral("el sistema no tiene un programa para abrirlo."));
}

TEST_F(PlataformaPrueba, CarpetaDeDatosPantallaCompletaYVersion)
{
    // The data folder is reported in clean form.
    EXPECT_EQ(plataforma.carpetaDatos(), QDir::cleanPath(datos.path()));
    plataforma.abrirCarpetaDatos();
    EXPECT_EQ(servicios.rutasAbiertas, QStringList{QDir::cleanPath(datos.path())});
    servicios.sistemaAbre = false;
    EXPECT_TRUE(mensajeDe([&] { plataforma.abrirCarpetaDatos(); }).startsWith(QStringLiteral("El sistema no pudo abrir la carpeta")));

    // alternarPantallaCompleta returns the new state after passing it to the services.
    EXPECT_TRUE(plataforma.alternarPantallaCompleta());
    EXPECT_TRUE(servicios.completa);
    EXPECT_FALSE(plataforma.alternarPantallaCompleta());
    EXPECT_FALSE(servicios.completa);

    EXPECT_EQ(plataforma.versionAplicacion(), QStringLiteral("0.4.1"));
}

} // namespace
