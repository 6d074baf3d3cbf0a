/*
 * Tests that the panel thumbnail takes its size from the panel's proportion and the requested
 * height, counts how often it has really drawn its picture, and redraws only after the panel or
 * the height changes. A second test adds an imported image to the panel and waits for the
 * imagenesListas signal before checking that the image shows in its half of the thumbnail.
 */
#include "almacen_temporal.h"
#include "esperar.h"
#include "files/almacen_archivos.h"
#include "models/panel.h"
#include "render/imagenes_panel.h"
#include "shell/miniatura_panel.h"

#include <gtest/gtest.h>

#include <QBuffer>

using namespace vellisca;
using Json = nlohmann::ordered_json;

namespace {

// Encodes a solid 800×400 image as PNG bytes in memory, so it can be imported like an image file.
QByteArray png(const QColor& color)
{
    QImage imagen(800, 400, QImage::Format_RGB32);
    imagen.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, "PNG");
    return bytes;
}

// Builds a 200×100 mm horizontal panel whose only element is a filled rect over its left half (x 0
// to 100). The thumbnail's point at 0.25 then shows the fill and its point at 0.75 stays white.
Json hoja(const QColor& color)
{
    Json panel = createPanel(QStringLiteral("Miniatura"), QStringLiteral("personalizado"),
                             QStringLiteral("horizontal"), TamanoMm{200, 100});
    panel["elementos"] =
        Json::array({newShapeElement(QStringLiteral("rect"), 0, 0, 100, 100, Json{{"relleno", color.name().toStdString()}})});
    return panel;
}

// Samples the last drawn picture at fractions of its width and height. For example, fx 0.25 on a
// 120-pixel-wide picture reads column 30.
QColor centroDe(const MiniaturaPanel& miniatura, double fx, double fy)
{
    const QImage& imagen = miniatura.imagen();
    return imagen.pixelColor(int(imagen.width() * fx), int(imagen.height() * fy));
}

} // namespace

TEST(MiniaturaPanel, TamanoPorLaProporcionYDibujaSoloCuandoAlgoCambia)
{
    AlmacenTemporal almacen;
    MiniaturaPanel miniatura(hoja(Qt::blue), 60, false, nullptr,
                             std::make_shared<ImagenesPanel>(AlmacenArchivos(almacen.carpeta())));
    // The width follows the panel's 2:1 proportion: a height of 60 gives 120, and a later height
    // of 100 gives 200.
    EXPECT_EQ(miniatura.sizeHint(), QSize(120, 60));
    miniatura.resize(miniatura.sizeHint());
    miniatura.grab();
    EXPECT_EQ(miniatura.dibujos(), 1);
    EXPECT_EQ(centroDe(miniatura, 0.25, 0.5), QColor(Qt::blue));
    EXPECT_EQ(centroDe(miniatura, 0.75, 0.5), QColor(Qt::white));
    miniatura.grab();
    EXPECT_EQ(miniatura.dibujos(), 1); // a repaint alone reuses the picture

    miniatura.setPanel(hoja(Qt::red));
    miniatura.grab();
    EXPECT_EQ(miniatura.dibujos(), 2);
    EXPECT_EQ(centroDe(miniatura, 0.25, 0.5), QColor(Qt::red));

    miniatura.setAlto(100);
    EXPECT_EQ(miniatura.sizeHint(), QSize(200, 100));
    miniatura.resize(miniatura.sizeHint());
    miniatura.grab();
    EXPECT_EQ(miniatura.dibujos(), 3);
    EXPECT_EQ(miniatura.imagen().size(), QSize(200, 100));
}

TEST(MiniaturaPanel, LasImagenesLleganDespuesYSeDibujan)
{
    AlmacenTemporal almacen;
    const auto imagenes = std::make_shared<ImagenesPanel>(AlmacenArchivos(almacen.carpeta()));
    const Json archivo = imagenes->importar(png(Qt::green), QStringLiteral("verde.png"));
    Json panel = hoja(Qt::blue);
    // The image element covers the right half (x 100 to 200), where the blue rect does not reach,
    // so the point at 0.75 can only be green once the image has loaded.
    panel["elementos"].push_back(newImageElement(100, 0, 100, 100, archivo));
    MiniaturaPanel miniatura(panel, 60, false, nullptr, imagenes);
    miniatura.resize(miniatura.sizeHint());
    bool listas = false;
    QObject::connect(&miniatura, &MiniaturaPanel::imagenesListas, [&] { listas = true; });
    // The image arrives after construction, so the test waits for the signal instead of grabbing
    // at once.
    ASSERT_TRUE(esperarHasta([&] { return listas; }));
    miniatura.grab();
    const QColor verde = centroDe(miniatura, 0.75, 0.5);
    EXPECT_EQ(verde, QColor(Qt::green));
}
