/*
 * Tests dibujarHoja, which draws a plan sheet of walls, openings, dimensions, symbols, hatched
 * rooms and grids. Each drawing is built from JSON through normalizarDibujo on a 100 mm custom
 * sheet. It is then either painted into an image at 100 pixels per metre and sampled in metres, or
 * drawn onto a DispositivoGrabador whose MotorGrabador records each call with its kind, pen,
 * brush, box and counts. Pixel tests check the colours that appear, and recorded calls check
 * geometry, repeatability and how many segments a hatch emits.
 */
#include "models/dibujo.h"
#include "render/hoja_dibujo.h"
#include "render/muro_unido.h"
#include "render/pintor_trama.h"

#include "dispositivo_grabador.h"
#include "impresion_qt.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

using namespace vellisca;
using Json = nlohmann::ordered_json;

namespace {

constexpr double pxPorM = 100;

// extra is spliced in before the elements key, so it must be complete JSON members ending in a
// comma.
Dibujo dibujo(const char* elementos, const char* extra = "")
{
    return normalizarDibujo(
        Json::parse(std::string(R"({"formato":"personalizado","hojaMm":{"ancho":100,"alto":100},)") + extra +
                    R"("elementos":)" + elementos + "}"));
}

// The sheet at 100 px per metre (10 m × 10 m at 1:100 is 1000 px a side).
QImage pintar(const Dibujo& d, OpcionesHoja opciones = {})
{
    // The transparent ground makes anything not drawn read alpha 0. Scaling the painter makes one
    // unit one metre, and pxPorM tells dibujarHoja the same scale.
    QImage imagen(1000, 1000, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    QPainter pintor(&imagen);
    pintor.scale(pxPorM, pxPorM);
    opciones.pxPorM = pxPorM;
    dibujarHoja(pintor, d, opciones);
    return imagen;
}

QColor en(const QImage& imagen, double x, double y)
{
    // Converts metres to a pixel index, truncating.
    return imagen.pixelColor(int(x * pxPorM), int(y * pxPorM));
}

std::vector<MotorGrabador::Trazo> grabar(const Dibujo& d, double escala = pxPorM, int lado = 1000)
{
    DispositivoGrabador dispositivo(lado, lado);
    {
        QPainter pintor(&dispositivo);
        pintor.scale(escala, escala);
        OpcionesHoja opciones;
        opciones.pxPorM = escala;
        dibujarHoja(pintor, d, opciones);
    }
    return dispositivo.motor().trazos;
}

TEST(MuroUnido, EsquinaEnLIngleteYTresMurosCuadrados)
{
    const Dibujo l = dibujo(R"([
        {"id":"a","tipo":"muro","a":{"x":1,"y":1},"b":{"x":5,"y":1},"espesor":0.2},
        {"id":"b","tipo":"muro","a":{"x":1,"y":1},"b":{"x":1,"y":5},"espesor":0.2}])");
    // Two 0.2-thick walls meeting at right angles at (1, 1) are mitred: the corners sit half the
    // thickness off the axes, at (1.1, 1.1) inside and (0.9, 0.9) outside.
    const Cuadrilatero c = contornoMuroUnido(l.elementos[0], l.elementos);
    EXPECT_NEAR(c[0].x(), 1.1, 1e-12);
    EXPECT_NEAR(c[0].y(), 1.1, 1e-12);
    EXPECT_NEAR(c[3].x(), 0.9, 1e-12);
    EXPECT_NEAR(c[3].y(), 0.9, 1e-12);
    const QImage imagen = pintar(l);
    EXPECT_GT(en(imagen, 0.95, 0.95).alpha(), 200) << "the outer corner is filled, not notched";

    Dibujo tres = l;
    // A copy of the first wall, renamed and turned to run to (−3, 1), makes three walls meet at
    // (1, 1); each then keeps its plain rectangular contour.
    tres.elementos.push_back(l.elementos[0]);
    tres.elementos.back().id = "c";
    tres.elementos.back().b = QPointF(-3, 1);
    for (const ElementoDibujo& muro : tres.elementos)
        EXPECT_EQ(contornoMuroUnido(muro, tres.elementos), contornoMuro(muro)) << muro.id.toStdString();

    const Dibujo recto = dibujo(R"([
        {"id":"a","tipo":"muro","a":{"x":1,"y":1},"b":{"x":3,"y":1}},
        {"id":"b","tipo":"muro","a":{"x":3,"y":1},"b":{"x":5,"y":1}}])");
    // Two collinear walls end to end are not mitred either; their fill, #a5a5a5, equals
    // aclararColor("#111111", 0.62).
    EXPECT_EQ(contornoMuroUnido(recto.elementos[0], recto.elementos), contornoMuro(recto.elementos[0]));
    EXPECT_EQ(en(pintar(recto), 3, 1), QColor(0xa5, 0xa5, 0xa5)) << "one solid fill, no seam between the walls";
}

TEST(HojaDibujo, PuertaEnMuroOcultoSigueCortandoEnBlanco)
{
    // The wall sits on the hidden layer c-ano and holds two openings.
    const Dibujo d = dibujo(R"([
        {"id":"m","tipo":"muro","capa":"c-ano","a":{"x":1,"y":5},"b":{"x":9,"y":5},"espesor":0.3,"exterior":true},
        {"id":"p","tipo":"abertura","muro":"m","distancia":4,"abertura":"ventana-corrediza"},
        {"id":"q","tipo":"abertura","muro":"m","distancia":7,"abertura":"ventana-alta"}])",
                            R"("capas":[{"id":"c-ano","visible":false},{"id":"c-mur"}],)");
    OpcionesHoja opciones;
    opciones.transparente = true;
    const QImage imagen = pintar(d, opciones);
    EXPECT_EQ(en(imagen, 4.5, 5.1), QColor(Qt::white)) << "the cut-out is paper white over a transparent sheet";
    EXPECT_EQ(en(imagen, 2, 5).alpha(), 0) << "the hidden wall itself is not drawn";

    Dibujo visible = d;
    visible.capas[0].visible = true;
    const QImage conMuro = pintar(visible);
    // #4d4d4d equals aclararColor("#111111", 0.25).
    EXPECT_EQ(en(conMuro, 2, 5), QColor(0x4d, 0x4d, 0x4d)) << "an exterior wall's fill";
    EXPECT_EQ(en(conMuro, 7.2, 5.02), QColor(0x4d, 0x4d, 0x4d)) << "a high window leaves the wall's fill";
}

TEST(HojaDibujo, CotaDeDerechaAIzquierdaSeLeeDerechaYEncima)
{
    // The same dimension given right to left with offset 1, and left to right with offset −1, must
    // draw alike at y = 4.
    for (const char* cota : {R"([{"id":"c","tipo":"cota","a":{"x":8,"y":5},"b":{"x":2,"y":5},"desplazamiento":1}])",
                             R"([{"id":"c","tipo":"cota","a":{"x":2,"y":5},"b":{"x":8,"y":5},"desplazamiento":-1}])"}) {
        const auto trazos = grabar(dibujo(cota));
        // The dimension line lies at y = 4 (the left normal of a right-to-left line points up the sheet).
        std::vector<MotorGrabador::Trazo> textos;
        // Only filled path calls are kept as text, and exactly one is expected.
        for (const auto& t : trazos)
            if (t.tipo == MotorGrabador::Trazo::camino && t.brocha.style() != Qt::NoBrush)
                textos.push_back(t);
        ASSERT_EQ(textos.size(), 1u) << cota;
        // A positive m11 means the text is neither mirrored nor turned half round. Its box must
        // end within 0.2 m above the line and be centred on x = 5 within two pixels.
        EXPECT_GT(textos[0].transformacion.m11(), 0) << "not turned upside down";
        EXPECT_LT(textos[0].caja.bottom(), 4 * pxPorM) << "above the line as read";
        EXPECT_GT(textos[0].caja.bottom(), 3.8 * pxPorM);
        EXPECT_NEAR(textos[0].caja.center().x(), 5 * pxPorM, 2);
    }
}

TEST(HojaDibujo, SimboloDesconocidoEsUnRectanguloDiscontinuo)
{
    const auto trazos =
        grabar(dibujo(R"([{"id":"s","tipo":"simbolo","simbolo":"no-existe","p":{"x":5,"y":5},"ancho":2,"largo":1}])"));
    ASSERT_EQ(trazos.size(), 2u); // the sheet, the symbol
    const auto& simbolo = trazos[1];
    EXPECT_EQ(simbolo.pluma.style(), Qt::CustomDashLine);
    EXPECT_NEAR(simbolo.caja.width(), 2 * pxPorM, 1e-6);
    EXPECT_NEAR(simbolo.caja.height(), 1 * pxPorM, 1e-6);

    const auto conocido =
        grabar(dibujo(R"([{"id":"s","tipo":"simbolo","simbolo":"mesa-4","p":{"x":5,"y":5},"ancho":2,"largo":1}])"));
    // The catalogue symbol mesa-4 takes more calls than the sheet plus one rectangle, and none of
    // them uses the dashed pen.
    EXPECT_GT(conocido.size(), 2u);
    for (const auto& t : conocido)
        EXPECT_NE(t.pluma.style(), Qt::CustomDashLine) << "a catalogue symbol is drawn from its primitives";
}

TEST(PintorTrama, ConcretoSonSeisMilPuntosIgualesEnCadaRedibujo)
{
    const Dibujo d = dibujo(R"([{"id":"a","tipo":"ambiente","trama":"concreto","mostrarArea":false,
        "puntos":[{"x":0,"y":0},{"x":10,"y":0},{"x":10,"y":12},{"x":0,"y":12}]}])");
    const auto puntos = [&] {
        // Takes the first recorded batch of more than one rectangle, which holds the concrete
        // dots.
        for (const auto& t : grabar(d))
            if (t.tipo == MotorGrabador::Trazo::rectangulos && t.cuantos > 1)
                return t.rectangulosDibujados;
        return std::vector<QRectF>{};
    };
    const auto primera = puntos();
    ASSERT_EQ(primera.size(), 6000u);
    // A second recording must yield the very same rectangles, so the dots do not move between
    // redraws.
    EXPECT_EQ(primera, puntos());
    EXPECT_DOUBLE_EQ(primera[0].width(), 0.025) << "0.25 paper mm at 1:100";
}

TEST(PintorTrama, CadaTramaSobreUnKilometroTieneTope)
{
    for (const TramaPiso& trama : tramasPiso()) {
        const std::string elementos = R"([{"id":"a","tipo":"ambiente","mostrarArea":false,"trama":")" +
                                      trama.clave.toStdString() +
                                      R"(","puntos":[{"x":0,"y":0},{"x":1000,"y":0},{"x":1000,"y":1000},{"x":0,"y":1000}]}])";
        Dibujo d = dibujo(elementos.c_str());
        // A 1000 m room on a 5000 mm sheet at 1:200 just fits; it is recorded at 1 and then at 200
        // pixels per metre.
        d.hojaMm = QSizeF(5000, 5000);
        d.escala = 200;
        // The whole room on screen, then zoomed in on a corner of it.
        for (const double escala : {1.0, 200.0}) {
            const auto inicio = std::chrono::steady_clock::now();
            int segmentos = 0;
            // Line and rectangle batches count by their number of items; other calls count
            // nothing.
            for (const auto& t : grabar(d, escala))
                segmentos += t.tipo == MotorGrabador::Trazo::lineas || t.tipo == MotorGrabador::Trazo::rectangulos
                                 ? t.cuantos
                                 : 0;
            EXPECT_LE(segmentos, PintorTrama::segmentosMaximos) << trama.clave.toStdString() << " " << escala;
            // Each recording must also finish within five seconds.
            EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(5));
            if (escala > 1 && trama.clave != QLatin1String("ninguna"))
                EXPECT_GT(segmentos, 1) << "drawn as lines where they are far enough apart: "
                                        << trama.clave.toStdString();
        }
    }
}

TEST(PintorTrama, TramaMuyFinaEsUnTonoDeIgualCobertura)
{
    const Dibujo d = dibujo(R"([{"id":"a","tipo":"ambiente","trama":"ceramico","mostrarArea":false,
        "puntos":[{"x":0,"y":0},{"x":10,"y":0},{"x":10,"y":10},{"x":0,"y":10}]}])");
    // Counts line batches against all other calls at a given scale.
    const auto lineasA = [&](double escala) {
        int lineas = 0;
        int rellenos = 0;
        for (const auto& t : grabar(d, escala, 1000))
            (t.tipo == MotorGrabador::Trazo::lineas ? lineas : rellenos) += 1;
        return std::pair(lineas, rellenos);
    };
    EXPECT_EQ(lineasA(100).first, 1) << "60 px between tiles: lines";
    // At 2 px/m the 0.6 m tile spacing is only 1.2 px, so the hatch becomes an even tone with no
    // line batch.
    EXPECT_EQ(lineasA(2).first, 0) << "1.2 px between tiles: a tone";
}

TEST(HojaDibujo, CuadriculaSinEscalaValidaNoSeDibujaNiCuelga)
{
    // A 0.01 m grid on a squared background.
    Dibujo d = dibujo("[]", R"("fondo":"cuadriculado","cuadricula":0.01,)");
    // Zero, negative, NaN and vanishingly small scales must each finish with at most 200 grid
    // segments.
    for (const double px : {0.0, -1.0, std::nan(""), 1e-300}) {
        DispositivoGrabador dispositivo(100, 100);
        QPainter pintor(&dispositivo);
        OpcionesHoja opciones;
        opciones.pxPorM = px;
        dibujarHoja(pintor, d, opciones);
        pintor.end();
        int lineas = 0;
        for (const auto& t : dispositivo.motor().trazos)
            lineas += t.tipo == MotorGrabador::Trazo::lineas ? t.cuantos : 0;
        EXPECT_LE(lineas, 200) << px;
    }
    // Without the option the painter's own scale counts: 100 px per metre gives lines 6 px apart or more.
    DispositivoGrabador dispositivo(1000, 1000);
    QPainter pintor(&dispositivo);
    pintor.scale(pxPorM, pxPorM);
    // The spacing is doubled until lines are at least 6 px apart: 0.01, 0.02 and 0.04 m give 1, 2
    // and 4 px, and 0.08 m gives 8 px. The 10 m sheet then takes 10 / 0.08 + 1 = 126 lines each
    // way, 252 in the first batch.
    dibujarHoja(pintor, d);
    pintor.end();
    int menores = 0;
    for (const auto& t : dispositivo.motor().trazos)
        if (t.tipo == MotorGrabador::Trazo::lineas && menores == 0)
            menores = t.cuantos;
    EXPECT_EQ(menores, 2 * (10 / 0.08 + 1)) << "0.01 m doubled to 0.08 m";
}

TEST(HojaDibujo, ColoresAclarados)
{
    // Each channel moves toward 255 by the factor. 0x11 = 17 gives 17 + 238 × 0.25 = 76.5, rounded
    // to 77 = 0x4d. A zero channel at 0.5 gives 127.5, rounded to 0x80. The output is lower-case.
    EXPECT_EQ(aclararColor(QStringLiteral("#111111"), 0.25), "#4d4d4d");
    EXPECT_EQ(aclararColor(QStringLiteral("#111111"), 0.62), "#a5a5a5");
    EXPECT_EQ(aclararColor(QStringLiteral("#FF0000"), 0.5), "#ff8080");
}

} // namespace
