/*
 * Checks that a scene of drawing primitives turns into outputs that agree: the exported SVG from
 * serializeSvg, the screen SVG from Escena::svg and a PNG from svgToPng. It also checks that
 * Escena::tocado finds what lies under a point. escenaDePrueba builds the shared scene fresh for
 * each test, so nothing carries over between them. The export must drop primitives flagged
 * noExportar while the screen output keeps them. One test renders the exported SVG with the
 * external rsvg-convert tool and counts pixels that differ from svgToPng, and out-of-range sizes
 * must raise the library's Error.
 */
#include "base/error.h"
#include "render/escena.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>

using namespace vellisca;

namespace {

// Builds a rectangle primitive; passing std::nullopt for relleno leaves it unfilled so another
// style field can paint it, and noExportar marks it as screen-only.
PrimitivaEscena rectangulo(const QRectF& r, std::optional<QColor> relleno, bool noExportar = false)
{
    PrimitivaEscena p;
    p.ruta.addRect(r);
    p.estilo.relleno = relleno;
    p.noExportar = noExportar;
    return p;
}

// 100 × 50: a red box, a box filled with 10-unit black and clear stripes, a dashed line, a word, and a blue mark
// over everything that only the screen shows.
Escena escenaDePrueba()
{
    Escena escena(100, 50);
    // The tile is 10 by 10 but its only content is a black rectangle 5 wide, so the pattern
    // repeats 5 black, 5 clear. The PNG samples show the tiles start at the scene origin: the box
    // at x = 50 is black over 50–55, clear over 55–60 and black again from 60.
    PatronEscena rayas{QStringLiteral("rayas"), QSizeF(10, 10), {}};
    rayas.contenido.push_back(rectangulo(QRectF(0, 0, 5, 10), QColor(Qt::black)));
    escena.agregarPatron(rayas);
    escena.agregar(rectangulo(QRectF(10, 10, 30, 20), QColor(Qt::red)));
    // No fill of its own: the box is painted only through estilo.patron, which names the pattern
    // registered above.
    PrimitivaEscena rayado = rectangulo(QRectF(50, 10, 40, 20), std::nullopt);
    rayado.estilo.patron = QStringLiteral("rayas");
    escena.agregar(rayado);
    PrimitivaEscena linea;
    linea.ruta.moveTo(10, 40);
    linea.ruta.lineTo(90, 40);
    linea.estilo.trazo = QColor(0, 128, 0);
    linea.estilo.grosor = 2;
    // Dashes of 6 on and 4 off from x = 10, so 10–16 is drawn and 16–20 is a gap; the PNG test
    // samples one of each, and the export must carry the pair as stroke-dasharray "6 4".
    linea.estilo.guiones = {6, 4};
    escena.agregar(linea);
    PrimitivaEscena texto;
    texto.tipo = PrimitivaEscena::Tipo::texto;
    // The ampersand and angle brackets must come out escaped in the SVG text.
    texto.texto = QStringLiteral("Planta & <corte>");
    texto.origen = QPointF(50, 48);
    texto.tamano = 4;
    texto.ancla = AnclaTexto::medio;
    texto.estilo.relleno = QColor(Qt::black);
    escena.agregar(texto);
    // Added last, so it lies over everything; its half-transparent blue is what the export must
    // not contain.
    escena.agregar(rectangulo(QRectF(0, 0, 100, 50), QColor(0, 0, 255, 128), true));
    return escena;
}

} // namespace

TEST(Escena, SerializeSvgEsUnArchivoSinLoQueNoSeExporta)
{
    const Escena escena = escenaDePrueba();
    // Fractional sizes are written as whole numbers rounded to nearest: 300.4 gives 300 and 200.6
    // gives 201.
    const QString svg = serializeSvg(escena, 300.4, 200.6);
    EXPECT_TRUE(svg.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"")));
    EXPECT_TRUE(svg.contains(QStringLiteral("width=\"300\" height=\"201\"")));
    EXPECT_FALSE(svg.contains(QStringLiteral("data-no-exportar")));
    EXPECT_FALSE(svg.contains(QStringLiteral("#0000ff")));
    // Styling must be plain presentation attributes, since the check rejects both style and class
    // attributes.
    EXPECT_FALSE(svg.contains(QStringLiteral(" style=")) || svg.contains(QStringLiteral(" class=")));
    EXPECT_TRUE(svg.contains(QStringLiteral("Planta &amp; &lt;corte&gt;")));
    EXPECT_TRUE(svg.contains(QStringLiteral("<pattern id=\"rayas\"")));
    EXPECT_TRUE(svg.contains(QStringLiteral("stroke-dasharray=\"6 4\"")));
    // The screen's SVG keeps the mark, tagged.
    EXPECT_TRUE(escena.svg().contains(QStringLiteral("data-no-exportar=\"1\"")));
}

TEST(Escena, SvgToPngPintaSobreBlancoAlDobleSinLasMarcas)
{
    // svgToPng paints at twice the requested size, so each sample point is scene coordinates
    // doubled. (50, 40) is (25, 20), inside the red box. (5, 5) lies outside every shape and must
    // be the white ground with no blue mark. (26, 80) and (38, 80) are x 13 and 19 on the dashed
    // line.
    const QImage png = QImage::fromData(svgToPng(escenaDePrueba(), 100, 50));
    ASSERT_EQ(png.size(), QSize(200, 100));
    struct Muestra {
        QPoint punto;
        QColor color;
    };
    for (const Muestra& m : {Muestra{{50, 40}, Qt::red}, Muestra{{5, 5}, Qt::white}, Muestra{{104, 40}, Qt::black},
                             Muestra{{114, 40}, Qt::white}, Muestra{{124, 40}, Qt::black},
                             Muestra{{26, 80}, QColor(0, 128, 0)}, Muestra{{38, 80}, Qt::white}}) {
        SCOPED_TRACE(testing::Message() << m.punto.x() << "," << m.punto.y());
        const QColor c = png.pixelColor(m.punto);
        EXPECT_NEAR(c.red(), m.color.red(), 2);
        EXPECT_NEAR(c.green(), m.color.green(), 2);
        EXPECT_NEAR(c.blue(), m.color.blue(), 2);
    }
}

TEST(Escena, ElSvgYLaImagenCoinciden)
{
    const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    if (rsvg.isEmpty())
        GTEST_SKIP() << "rsvg-convert is not installed";
    QTemporaryDir carpeta;
    QFile archivo(carpeta.filePath(QStringLiteral("escena.svg")));
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    // Serialized at 200 × 100 so that rsvg-convert's output has the same pixel size as svgToPng's
    // doubled render of 100 × 50.
    archivo.write(serializeSvg(escenaDePrueba(), 200, 100).toUtf8());
    archivo.close();
    QProcess proceso;
    // The -b white option gives the external render the same white ground that svgToPng paints
    // under the scene.
    proceso.start(rsvg, {QStringLiteral("-b"), QStringLiteral("white"), QStringLiteral("-o"),
                         carpeta.filePath(QStringLiteral("escena.png")), archivo.fileName()});
    ASSERT_TRUE(proceso.waitForFinished(20000));
    ASSERT_EQ(proceso.exitCode(), 0) << proceso.readAllStandardError().toStdString();
    const QImage svg = QImage(carpeta.filePath(QStringLiteral("escena.png"))).convertToFormat(QImage::Format_RGB32);
    const QImage nuestra = QImage::fromData(svgToPng(escenaDePrueba(), 100, 50)).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(svg.size(), nuestra.size());
    // Edges may be antialiased differently; the shapes, stripes and dashes must agree everywhere else.
    int distintos = 0;
    for (int y = 0; y < svg.height(); ++y)
        for (int x = 0; x < svg.width(); ++x) {
            const QColor a = svg.pixelColor(x, y), b = nuestra.pixelColor(x, y);
            // A pixel counts as different only when its three channel differences sum past 96,
            // which lets antialiased edges pass.
            if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 96)
                ++distintos;
        }
    // Fewer than 2 % of pixels: 200 × 100 / 50 = 400, so at most 399 may differ.
    EXPECT_LT(distintos, svg.width() * svg.height() / 50);
}

TEST(Escena, SvgToPngDemasiadoGrandeDaElMensaje)
{
    // A huge side, NaN and zero take the same path. Each must throw an Error carrying
    // mensajeSvgDemasiadoGrande, and FAIL is reached only if no exception comes.
    for (const double lado : {20000.0, std::nan(""), 0.0}) {
        SCOPED_TRACE(lado);
        try {
            svgToPng(escenaDePrueba(), lado, lado);
            FAIL();
        } catch (const Error& error) {
            EXPECT_EQ(error.mensaje(), mensajeSvgDemasiadoGrande);
        }
    }
}

// A column (filled square), a beam drawn as a thin line with a wide hit band, an untagged sheet over both and a
// bubble label: the pointer finds the topmost tagged thing, and only tagged things.
TEST(Escena, TocadoDevuelveLoMasAltoConEtiqueta)
{
    Escena escena(100, 100);
    PrimitivaEscena columna = rectangulo(QRectF(10, 10, 10, 10), QColor(Qt::black));
    columna.etiqueta = QStringLiteral("columna");
    columna.cursor = Qt::PointingHandCursor;
    columna.ayuda = QStringLiteral("Columna A-1");
    escena.agregar(columna);
    PrimitivaEscena viga;
    viga.ruta.moveTo(15, 15);
    viga.ruta.lineTo(90, 15);
    viga.estilo.trazo = QColor(Qt::gray);
    viga.estilo.grosor = 1;
    // The hit band is 6 wide, 3 on each side of y = 15, so points from y 12 to 18 along the beam
    // hit it although the drawn stroke is only 1 wide.
    viga.anchoToque = 6;
    viga.etiqueta = QStringLiteral("viga");
    escena.agregar(viga);
    PrimitivaEscena contorno;
    // Stroked but not filled: only the 2-wide border answers, x 39 to 41 on the left side.
    contorno.ruta.addRect(QRectF(40, 40, 40, 40));
    contorno.estilo.trazo = QColor(Qt::black);
    contorno.estilo.grosor = 2;
    contorno.etiqueta = QStringLiteral("contorno");
    escena.agregar(contorno);
    escena.agregar(rectangulo(QRectF(0, 50, 30, 30), QColor(Qt::white))); // no tag: never answers
    PrimitivaEscena texto;
    texto.tipo = PrimitivaEscena::Tipo::texto;
    texto.texto = QStringLiteral("AB");
    texto.origen = QPointF(60, 95);
    texto.tamano = 8;
    texto.ancla = AnclaTexto::medio;
    texto.estilo.relleno = QColor(Qt::black);
    texto.etiqueta = QStringLiteral("burbuja");
    texto.noExportar = true; // the screen still points at it
    escena.agregar(texto);

    struct Caso {
        QPointF punto;
        QString esperado; // empty: nothing
    };
    // (40.5, 60) lies on the outline's left stroke. (10, 60) is covered only by the untagged white
    // sheet. (60, 93) is inside the centred label "AB" whose baseline is at 95, and (45, 93) is
    // level with it but outside.
    for (const Caso& c : {Caso{{12, 11}, QStringLiteral("columna")}, // inside the square, beyond the beam's band
                          Caso{{16, 15}, QStringLiteral("viga")},    // the beam is drawn over the column
                          Caso{{50, 17.9}, QStringLiteral("viga")},  // within half the hit band
                          Caso{{50, 18.5}, QString()},               // just beyond it
                          Caso{{60, 60}, QString()},                 // inside an outline that is not filled
                          Caso{{40.5, 60}, QStringLiteral("contorno")}, Caso{{10, 60}, QString()},
                          Caso{{60, 93}, QStringLiteral("burbuja")}, Caso{{45, 93}, QString()}}) {
        SCOPED_TRACE(testing::Message() << c.punto.x() << "," << c.punto.y());
        // tocado returns null where nothing tagged is hit; the empty string stands for that case.
        const PrimitivaEscena* tocado = escena.tocado(c.punto);
        EXPECT_EQ(tocado ? tocado->etiqueta : QString(), c.esperado);
    }
    // The hit primitive comes back as a pointer, so its cursor and ayuda fields are read straight
    // off it.
    const PrimitivaEscena* tocado = escena.tocado(QPointF(12, 11));
    ASSERT_NE(tocado, nullptr);
    EXPECT_EQ(tocado->cursor, Qt::PointingHandCursor);
    EXPECT_EQ(tocado->ayuda, QStringLiteral("Columna A-1"));
    // A tagged primitive keeps the picture and the SVG as they were.
    EXPECT_FALSE(serializeSvg(escena, 100, 100).contains(QStringLiteral("columna")));
}
