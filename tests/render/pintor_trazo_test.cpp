#include "render/pintor_trazo.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <set>

using namespace vellisca;

namespace {

QImage pintarTrazo(const std::vector<PuntoTrazo>& puntos, const QString& herramienta, double grosor,
                   bool suavizado = false)
{
    QImage imagen(200, 120, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    QPainter pintor(&imagen);
    pintor.setRenderHint(QPainter::Antialiasing, suavizado);
    dibujarTrazo(pintor, puntos, Qt::black, grosor, herramienta, 1); // 1 px per paper millimetre
    return imagen;
}

TEST(PintorTrazo, AnchoPorPresion)
{
    struct Caso {
        const char* pincel;
        double presion, factor;
    };
    const Caso casos[] = {
        {"pincel", 1, 2}, {"pincel", 0, 0.15}, {"pincel", 0.5, 1}, {"lapiz", 1, 1.6},
        {"lapiz", 0, 0.4}, {"pluma", 0.75, 1.075}, {"marcador", 1, 1},
    };
    for (const Caso& c : casos) {
        const Pincel& pincel = pincelDe(QString::fromLatin1(c.pincel));
        EXPECT_NEAR(anchoPorPresion(2, c.presion, pincel.presion), 2 * c.factor, 1e-12) << c.pincel << c.presion;
    }
    EXPECT_EQ(pincelDe(QStringLiteral("desconocido")).clave, QStringLiteral("lapiz"));
    EXPECT_EQ(pincelDe(QStringLiteral("marcador")).tapa, Qt::SquareCap);
}

TEST(PintorTrazo, CurvaPasaPorLasMuestrasConLaPresionInterpolada)
{
    const std::vector<PuntoTrazo> muestras = {{0, 0, 0}, {10, 0, 1}, {10, 10, 0.5}, {0, 10, 0.5}};
    const auto curva = curvaTrazo(muestras, 3);
    ASSERT_EQ(curva.size(), 1u + 3 * 3);
    for (size_t i = 0; i < muestras.size(); ++i) {
        EXPECT_NEAR(curva[3 * i].x, muestras[i].x, 1e-12);
        EXPECT_NEAR(curva[3 * i].y, muestras[i].y, 1e-12);
        EXPECT_NEAR(curva[3 * i].p, muestras[i].p, 1e-12);
    }
    EXPECT_NEAR(curva[1].p, 1.0 / 3, 1e-12);
    // The first segment bulges away from the next corner: P0 is P1 itself at the start.
    EXPECT_NEAR(curva[1].x, 0.5 * (2 * 0 + 10 * (1 / 3.0) + (2 * 0 - 0 + 40 - 10) * (1 / 9.0) + (0 - 0 - 30 + 10) / 27.0),
                1e-12);
    EXPECT_LT(curva[2].y, 0);

    const std::vector<PuntoTrazo> dos = {{0, 0, 0.2}, {5, 5, 0.9}};
    const auto igual = curvaTrazo(dos, 3);
    ASSERT_EQ(igual.size(), 2u);
    EXPECT_EQ(igual[1].x, 5);
}

TEST(PintorTrazo, UnTrazoTranslucidoNoSeOscureceDondeSeSuperponeNiTieneHuecos)
{
    // A tight zigzag with the brush: its discs and quadrilaterals overlap everywhere.
    std::vector<PuntoTrazo> zigzag;
    for (int i = 0; i < 12; ++i)
        zigzag.push_back({20.0 + i * 12, i % 2 ? 40.0 : 70.0, 0.3 + 0.05 * i});
    const QImage imagen = pintarTrazo(zigzag, QStringLiteral("pincel"), 14);
    std::set<int> alfas;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x)
            alfas.insert(qAlpha(imagen.pixel(x, y)));
    alfas.erase(0);
    ASSERT_EQ(alfas.size(), 1u); // one tone: no overlap darker than another
    EXPECT_NEAR(*alfas.begin(), 0.9 * 255, 1);
    // The middle of a segment is painted (pieces winding against each other would leave it empty).
    EXPECT_GT(qAlpha(imagen.pixel(26, 55)), 0);
}

TEST(PintorTrazo, AnchoSegunPresionPuntoSueltoYMarcadorConstante)
{
    auto anchoEn = [](const QImage& imagen, int x) {
        int alto = 0;
        for (int y = 0; y < imagen.height(); ++y)
            alto += qAlpha(imagen.pixel(x, y)) > 0;
        return alto;
    };
    // The brush at full pressure is twice its weight, at none 15 % of it.
    const QImage lleno = pintarTrazo({{20, 60, 1}, {180, 60, 1}}, QStringLiteral("pincel"), 20);
    EXPECT_NEAR(anchoEn(lleno, 100), 40, 1);
    // Where an end disc and the quadrilateral overlap the shape stays filled: both wind the same way.
    for (const int x : {12, 22, 50, 178, 188})
        EXPECT_GT(qAlpha(lleno.pixel(x, 70)), 0) << x;
    EXPECT_NEAR(anchoEn(pintarTrazo({{20, 60, 0}, {180, 60, 0}}, QStringLiteral("pincel"), 20), 100), 3, 1);

    // A click without movement is a dot of the brush's diameter.
    const QImage punto = pintarTrazo({{100, 60, 0.5}}, QStringLiteral("lapiz"), 20);
    EXPECT_NEAR(anchoEn(punto, 100), 20, 1);
    EXPECT_EQ(anchoEn(punto, 112), 0);
    EXPECT_NEAR(qAlpha(punto.pixel(100, 60)), 0.85 * 255, 1);

    // The marker ignores pressure, paints at 45 % and its square caps reach half its width past the ends.
    const QImage marcador = pintarTrazo({{40, 60, 0}, {100, 60, 1}, {160, 60, 0.2}}, QStringLiteral("marcador"), 10);
    EXPECT_NEAR(anchoEn(marcador, 60), 10, 1);
    EXPECT_NEAR(anchoEn(marcador, 140), 10, 1);
    EXPECT_GT(qAlpha(marcador.pixel(37, 60)), 0);
    EXPECT_EQ(qAlpha(marcador.pixel(33, 60)), 0);
    EXPECT_NEAR(qAlpha(marcador.pixel(100, 60)), 0.45 * 255, 1);
}

} // namespace
