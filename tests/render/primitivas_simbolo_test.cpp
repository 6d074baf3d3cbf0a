#include "render/primitivas_simbolo.h"
#include "render/vista_previa_simbolo.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <numbers>

using namespace vellisca;

namespace {

// 1 m = 100 px, origin at the image's centre.
QImage pintar(const std::function<void(QPainter&)>& dibujar, int lado = 200)
{
    QImage imagen(lado, lado, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    QPainter pintor(&imagen);
    pintor.translate(lado / 2.0, lado / 2.0);
    pintor.scale(100, 100);
    dibujar(pintor);
    return imagen;
}

EstiloPrimitivas estiloPrueba()
{
    EstiloPrimitivas estilo;
    estilo.tinta = QColor(Qt::black);
    estilo.relleno = QColor(Qt::red);
    estilo.papel = QColor(Qt::green);
    estilo.grosorBase = 0.03;
    return estilo;
}

TEST(PrimitivasSimbolo, RellenaYLuegoTrazaConLosColoresDelElemento)
{
    // ducha: the body in the fill colour, thin diagonals in ink, the drain in the paper colour.
    const QImage imagen = pintar([](QPainter& p) {
        EXPECT_TRUE(dibujarPrimitivas(p, QStringLiteral("ducha"), 1.6, 1.6, estiloPrueba()));
    });
    EXPECT_EQ(imagen.pixelColor(100, 100), QColor(Qt::green)); // drain, over the diagonals' crossing
    EXPECT_EQ(imagen.pixelColor(100, 40), QColor(Qt::red));    // body
    EXPECT_EQ(imagen.pixelColor(130, 130), QColor(Qt::black)); // a diagonal
    EXPECT_EQ(imagen.pixelColor(100, 20), QColor(Qt::black));  // the body's outline
    EXPECT_EQ(qAlpha(imagen.pixel(100, 5)), 0);                // nothing outside

    bool algo = false;
    const QImage nada = pintar([&](QPainter& p) {
        algo = dibujarPrimitivas(p, QStringLiteral("no-existe"), 1, 1, estiloPrueba());
    });
    EXPECT_FALSE(algo);
    EXPECT_EQ(nada, pintar([](QPainter&) {})); // nothing painted
}

TEST(PrimitivasSimbolo, ArcoEnAnguloCrecienteYTrazoDiscontinuo)
{
    Primitiva arco;
    arco.t = TipoPrimitiva::arco;
    arco.r = 0.6;
    arco.a0 = 0.6 * std::numbers::pi; // from lower left, through the top, round to lower right (y points down)
    arco.a1 = 2.3 * std::numbers::pi;
    const QImage imagen = pintar([&](QPainter& p) { dibujarPrimitivas(p, {arco}, estiloPrueba()); });
    auto tinta = [&](double angulo) {
        return qAlpha(imagen.pixel(int(100 + 60 * std::cos(angulo)), int(100 + 60 * std::sin(angulo)))) > 0;
    };
    EXPECT_TRUE(tinta(1.5 * std::numbers::pi)); // straight up
    EXPECT_TRUE(tinta(std::numbers::pi));       // left
    EXPECT_TRUE(tinta(0));                      // right
    EXPECT_FALSE(tinta(0.45 * std::numbers::pi)); // the gap below, between 0.3π and 0.6π

    Primitiva linea;
    linea.pts = {{-0.9, 0}, {0.9, 0}};
    linea.trazo = TrazoPrimitiva::discontinuo;
    const QImage rayas = pintar([&](QPainter& p) { dibujarPrimitivas(p, {linea}, estiloPrueba()); });
    int cambios = 0;
    for (int x = 11; x < 190; ++x)
        cambios += (qAlpha(rayas.pixel(x, 100)) > 0) != (qAlpha(rayas.pixel(x - 1, 100)) > 0);
    // dash 18 px and gap 12 px over 180 px: about twelve changes.
    EXPECT_GE(cambios, 10);
    EXPECT_LE(cambios, 14);
}

TEST(PrimitivasSimbolo, VistaPreviaDe54PixelesCentrada)
{
    for (const qreal proporcion : {1.0, 2.0}) {
        const QImage vista = vistaPreviaSimbolo(*buscarSimbolo(QStringLiteral("tina")), proporcion);
        ASSERT_EQ(vista.size(), QSize(64, 64) * proporcion);
        int arriba = 1000, abajo = -1, izquierda = 1000, derecha = -1;
        for (int y = 0; y < vista.height(); ++y)
            for (int x = 0; x < vista.width(); ++x)
                if (qAlpha(vista.pixel(x, y)) > 128) {
                    arriba = std::min(arriba, y);
                    abajo = std::max(abajo, y);
                    izquierda = std::min(izquierda, x);
                    derecha = std::max(derecha, x);
                }
        // The tub's 1.6 m depth spans 54 px plus the outline's width; 0.75 m across, centred.
        EXPECT_NEAR((abajo - arriba + 1) / proporcion, 55, 1.5) << proporcion;
        EXPECT_NEAR((derecha - izquierda + 1) / proporcion, 0.75 / 1.6 * 54 + 1, 1.5) << proporcion;
        EXPECT_NEAR((arriba + abajo + 1) / 2.0 / proporcion, 32, 0.75) << proporcion;
        EXPECT_NEAR((izquierda + derecha + 1) / 2.0 / proporcion, 32, 0.75) << proporcion;
        EXPECT_EQ(vista.pixelColor(int(32 * proporcion), int(20 * proporcion)), QColor(Qt::white)); // white fill
    }
}

} // namespace
