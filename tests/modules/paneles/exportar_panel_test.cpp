/*
 * Tests exportarPanel and the helpers around it. A 200 × 100 mm panel with a blue square and a
 * photo frame is exported to PNG, JPEG and PDF, and the tests check the file signatures, pixel
 * colours and the size at which the picture is requested. Other tests cancel at each progress step
 * and check that no file is left, time the progress callback in thread CPU time, and check the
 * error raised for a canvas too large to allocate. The last tests check the export file name and
 * copiarAlProyecto against a temporary data store.
 */
#include "almacen_temporal.h"
#include "base/error.h"
#include "files/plataforma.h"
#include "files/plataforma_actual.h"
#include "files/servicios_guionizados.h"
#include "models/panel.h"
#include "models/proyecto.h"
#include "models/repositorio_proyectos.h"
#include "modules/paneles/exportar_panel.h"
#include "render/lienzo_panel.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <ctime>

using namespace vellisca;
using Json = nlohmann::ordered_json;

namespace {

// The one picture id the test source answers to. Any other id gets no image.
const QString idFoto = QString(64, u'a');

// A 200 × 100 mm sheet: a blue square on the left, a photo frame on the right for a 4000 × 2000 picture.
Json panelDePrueba()
{
    // Landscape 200 × 100 mm. The square fills x 0–100 and the frame x 100–200, both full height.
    Json panel = createPanel(QStringLiteral("Lámina: fachada/norte"), QStringLiteral("personalizado"),
                             QStringLiteral("horizontal"), TamanoMm{200, 100});
    panel["elementos"] = Json::array(
        {newShapeElement(QStringLiteral("rect"), 0, 0, 100, 100, Json{{"relleno", "#0000ff"}}),
         newImageElement(100, 0, 100, 100, Json{{"id", idFoto.toStdString()}, {"nombre", "foto.jpg"},
                                                {"ancho", 4000}, {"alto", 2000}})});
    return panel;
}

// Green pictures of the size asked for, noting each request.
struct FotosVerdes {
    std::vector<int> lados;
    FuentesExportacion fuentes()
    {
        FuentesExportacion f;
        // Every request is recorded, misses included. A positive lado gives a lado × lado/2
        // picture; zero or less gives the full 4000 × 2000.
        f.imagen = [this](const QString& id, int lado) -> std::optional<QImage> {
            lados.push_back(lado);
            if (id != idFoto)
                return std::nullopt;
            QImage imagen(lado > 0 ? lado : 4000, lado > 0 ? lado / 2 : 2000, QImage::Format_RGB32);
            imagen.fill(Qt::green);
            return imagen;
        };
        return f;
    }
};

} // namespace

TEST(ExportarPanel, CadaFormatoEscribeElPanelYCargaLaFotoAlTamanoDibujado)
{
    struct Caso {
        const char* formato;
        QByteArray firma;
    };
    for (const Caso& caso : {Caso{"png", QByteArray("\x89PNG", 4)}, Caso{"jpg", QByteArray("\xFF\xD8\xFF", 3)},
                             Caso{"pdf", QByteArray("%PDF-")}}) {
        SCOPED_TRACE(caso.formato);
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("panel"));
        FotosVerdes fotos;
        QStringList lineas;
        // At 72 ppp, 200 mm is 200 / 25.4 × 72 ≈ 566.9 px, rounded to 567, and 100 mm is ≈ 283.5
        // px, truncated to 283. The "Componiendo" line below expects exactly these figures.
        exportarPanel(panelDePrueba(), 72, QString::fromLatin1(caso.formato), ruta, fotos.fuentes(),
                      [&](const QString& linea, qint64, qint64) {
                          if (lineas.isEmpty() || lineas.back() != linea)
                              lineas << linea;
                          return true;
                      });
        EXPECT_EQ(lineas, (QStringList{QStringLiteral("Cargando imágenes a resolución completa…"),
                                       QStringLiteral("Componiendo 567 × 283 px…"),
                                       QStringLiteral("Codificando el archivo…")}));
        // The frame shows 2000 of the picture's 4000 px across 283 px: it is decoded near 567 px, not whole.
        ASSERT_EQ(fotos.lados.size(), 1u);
        EXPECT_GT(fotos.lados[0], 560);
        EXPECT_LT(fotos.lados[0], 580);
        QFile archivo(ruta);
        ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
        const QByteArray bytes = archivo.readAll();
        EXPECT_TRUE(bytes.startsWith(caso.firma));
        // PDF content is not decoded. The check only finds JPEG bytes inside it, and continue
        // skips the pixel checks.
        if (QLatin1String(caso.formato) == QLatin1String("pdf")) {
            EXPECT_TRUE(bytes.contains(QByteArray("\xFF\xD8\xFF", 3))); // the JPEG, embedded as it is
            continue;
        }
        const QImage imagen = QImage::fromData(bytes);
        ASSERT_EQ(imagen.size(), QSize(567, 283));
        // (140, 140) lies in the left half of the 567 px width (the square) and (420, 140) in the
        // right half (the frame). The tolerances of 12 and 245 absorb JPEG loss.
        const QColor azul = imagen.pixelColor(140, 140), verde = imagen.pixelColor(420, 140);
        EXPECT_LE(azul.red() + azul.green(), 12);
        EXPECT_GE(azul.blue(), 245);
        EXPECT_GE(verde.green(), 245);
        EXPECT_LE(verde.red() + verde.blue(), 12);
    }
}

// For every step and format, the callback answers false once a line starts with that step. The
// export must throw OperacionCancelada and leave no file, hidden temporary files included.
TEST(ExportarPanel, ParadoEnCualquierPasoNoDejaArchivo)
{
    for (const QString& paso : {QStringLiteral("Cargando"), QStringLiteral("Componiendo"), QStringLiteral("Codificando")}) {
        for (const char* formato : {"png", "jpg", "pdf"}) {
            SCOPED_TRACE((paso + u' ' + QLatin1String(formato)).toStdString());
            QTemporaryDir carpeta;
            const QString ruta = carpeta.filePath(QStringLiteral("panel"));
            FotosVerdes fotos;
            EXPECT_THROW(exportarPanel(panelDePrueba(), 72, QString::fromLatin1(formato), ruta, fotos.fuentes(),
                                       [&](const QString& linea, qint64, qint64) { return !linea.startsWith(paso); }),
                         OperacionCancelada);
            EXPECT_FALSE(QFile::exists(ruta));
            EXPECT_TRUE(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        }
    }
}

TEST(ExportarPanel, LaExportacionPreguntaSiSeguirAlMenosCada200msAlComponerYAlCodificar)
{
    // An A3 sheet at 300 ppp (17.4 MP) full of shapes, to PNG. How often the export asks whether to go on is what
    // bounds how long a "Cancelar" waits; it is measured in the worker's own processor time, so a busy machine
    // does not change the figure.
    Json panel = createPanel(QStringLiteral("Grande"), QStringLiteral("A3"));
    Json elementos = Json::array();
    // 400 ellipses of 14 × 20 mm in 20 columns by 20 rows cover 280 × 400 mm.
    for (int i = 0; i < 400; ++i)
        elementos.push_back(newShapeElement(QStringLiteral("elipse"), (i % 20) * 14.0, (i / 20) * 20.0, 14, 20,
                                            Json{{"relleno", "#336699"}}));
    panel["elementos"] = elementos;
    // Returns this thread's CPU time in milliseconds, using the POSIX thread clock.
    const auto tiempoHilo = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1000 + double(t.tv_nsec) / 1e6;
    };
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("panel.png"));
    QStringList pasos;
    // anterior starts before the call, so the largest gap also counts the work done before the
    // first progress call.
    double anterior = tiempoHilo(), mayor = 0;
    exportarPanel(panel, 300, QStringLiteral("png"), ruta, FuentesExportacion{}, [&](const QString& linea, qint64, qint64) {
        const double ahora = tiempoHilo();
        mayor = std::max(mayor, ahora - anterior);
        anterior = ahora;
        if (pasos.isEmpty() || pasos.back() != linea)
            pasos << linea;
        return true;
    });
    // Three distinct lines are the three steps. The largest gap between calls must stay under 200
    // ms.
    EXPECT_EQ(pasos.size(), 3);
    EXPECT_LT(mayor, 200);
    EXPECT_TRUE(QFile::exists(ruta));
}

TEST(ExportarPanel, DemasiadoGrandeDaElMensajeSinReservar)
{
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("panel.png"));
    try {
        // The overload with no progress callback is used. The failure has to come as an Error
        // carrying mensajeMemoriaLienzo, and no file may be written.
        exportarPanel(createPanel(QStringLiteral("A0"), QStringLiteral("A0")), 300, QStringLiteral("png"), ruta, {});
        FAIL() << "an A0 at 300 ppp does not fit";
    } catch (const Error& error) {
        EXPECT_EQ(error.mensaje(), mensajeMemoriaLienzo);
    }
    EXPECT_FALSE(QFile::exists(ruta));
}

TEST(ExportarPanel, NombreSeguroConLaExtensionDelFormato)
{
    // The name is derived from the panel titled "Lámina: fachada/norte". It must end in the
    // format's extension and carry neither '/' nor ':'.
    EXPECT_EQ(nombreExportacion(panelDePrueba(), QStringLiteral("jpg")).section(u'.', -1), QStringLiteral("jpg"));
    EXPECT_FALSE(nombreExportacion(panelDePrueba(), QStringLiteral("pdf")).contains(u'/'));
    EXPECT_FALSE(nombreExportacion(panelDePrueba(), QStringLiteral("pdf")).contains(u':'));
}

TEST(CopiarAlProyecto, ProyectoAusenteNuevoYYaPresente)
{
    AlmacenTemporal almacen;
    prueba::ServiciosGuionizados servicios;
    // The services object lives on the stack, so the shared_ptr gets a deleter that does nothing.
    // The platform is cleared at the end, before that object goes out of scope.
    establecerPlataforma(std::shared_ptr<ServiciosNativos>(&servicios, [](ServiciosNativos*) {}),
                         std::make_shared<Plataforma>(almacen.carpeta(), servicios));
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("panel.png"));
    {
        QFile archivo(ruta);
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        archivo.write("contenido del panel");
    }
    // An unknown project gives nullopt. The first copy reports it was saved, and a second copy of
    // the same name reports it was already there, leaving one entry whose bytes match the file.
    EXPECT_EQ(copiarAlProyecto(QStringLiteral("proyecto-que-no-existe"), ruta, QStringLiteral("panel.png")),
              std::nullopt);

    const QString id = crearProyecto(Proyecto::desdeJson(Json{{"nombre", "Museo"}}));
    EXPECT_EQ(copiarAlProyecto(id, ruta, QStringLiteral("panel.png")),
              QStringLiteral(" Copia guardada en el proyecto «Museo»."));
    EXPECT_EQ(copiarAlProyecto(id, ruta, QStringLiteral("panel.png")),
              QStringLiteral(" La copia ya estaba en el proyecto «Museo»."));
    const auto proyecto = leerProyecto(id);
    ASSERT_TRUE(proyecto);
    ASSERT_EQ(proyecto->datos["archivos"].size(), 1u);
    EXPECT_EQ(proyecto->datos["archivos"][0]["nombre"], "panel.png");
    EXPECT_EQ(leerArchivoProyecto(QString::fromStdString(proyecto->datos["archivos"][0]["id"].get<std::string>())),
              QByteArray("contenido del panel"));
    establecerPlataforma(nullptr, nullptr);
}
