/*
 * Checks how a diagram becomes a scene, an SVG and a PNG. Arrowheads must end on the outlines of
 * the shapes they join, and dashed connections keep their dash pattern and width. Hostile text and
 * colours in a saved diagram must come out as plain text inside well-formed SVG, with no script
 * element and no event attributes. The PNG export is clamped to the raster limits, and a drawing
 * of no finite size raises an Error instead of producing an image.
 */
#include "base/error.h"
#include "files/cabe_raster.h"
#include "render/vista_diagrama.h"

#include <QBuffer>
#include <QImageReader>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace vellisca;
using Json = nlohmann::ordered_json;

namespace {

// Reads only the image size from the PNG header through QImageReader, without decoding the pixels.
QSize tamanoPng(const QByteArray& png)
{
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer, "png").size();
}

// A rectangle at the origin and an ellipse 300 units to its right, joined by one connection of
// width 4 with the given line style and arrow ends.
Diagrama dosCajas(const char* flecha, const char* estilo)
{
    Diagrama d = nuevoDiagrama(QStringLiteral("D"), QStringLiteral("relaciones"));
    d.nodos = {nuevoNodo(0, 0, QStringLiteral("A"), QStringLiteral("rect")),
               nuevoNodo(300, 0, QStringLiteral("B"), QStringLiteral("elipse"))};
    d.conexiones = {nuevaConexion(d.nodos[0].id, d.nodos[1].id, QString::fromLatin1(estilo), QString::fromLatin1(flecha), 4)};
    return d;
}

// The filled triangles of the scene, by the tip each starts at.
std::vector<QPointF> puntasDeFlecha(const Escena& escena)
{
    // Arrowheads are told apart by shape: filled, with no stroke, and exactly four path elements.
    // Their first element is the tip.
    std::vector<QPointF> puntas;
    for (const PrimitivaEscena& p : escena.primitivas())
        if (p.tipo == PrimitivaEscena::Tipo::ruta && p.estilo.relleno && !p.estilo.trazo && p.ruta.elementCount() == 4)
            puntas.push_back(QPointF(p.ruta.elementAt(0).x, p.ruta.elementAt(0).y));
    return puntas;
}

} // namespace

TEST(VistaDiagrama, FlechasTerminanEnLosContornos)
{
    // Bounds start at (-115, -72): the box's right edge is x = 75, the 150-wide ellipse's left edge x = 225.
    struct Caso {
        const char* flecha;
        std::vector<QPointF> puntas;
    };
    // Scene points are shifted by 115 in x and 72 in y. The tip on the ellipse's left edge is
    // therefore 225 + 115 = 340, and the tip on the box's right edge is 75 + 115 = 190.
    const Caso casos[] = {{"ninguna", {}}, {"fin", {{340, 72}}}, {"ambas", {{340, 72}, {190, 72}}}};
    for (const Caso& c : casos)
        EXPECT_EQ(puntasDeFlecha(vistaDiagrama(dosCajas(c.flecha, "continua"))), c.puntas) << c.flecha;

    const Escena discontinua = vistaDiagrama(dosCajas("ninguna", "discontinua"));
    // The dashed style must produce a dash pattern of 12 on, 8 off, and keep the connection's
    // width of 4.
    const auto guiones = std::find_if(discontinua.primitivas().begin(), discontinua.primitivas().end(),
                                      [](const PrimitivaEscena& p) { return !p.estilo.guiones.empty(); });
    ASSERT_NE(guiones, discontinua.primitivas().end());
    EXPECT_EQ(guiones->estilo.guiones, (std::vector<double>{12, 8}));
    EXPECT_EQ(guiones->estilo.grosor, 4);
}

TEST(VistaDiagrama, SvgBienFormadoConTextosYColoresHostiles)
{
    // Markup, a CDATA terminator, an ampersand and attribute-breaking quotes are placed in names,
    // texts, fills, labels and legend colours.
    const Json guardado = Json::parse(R"({
        "nombre": "<svg onload=x>",
        "nodos": [{"id": "n1", "texto": "<svg onload=x>", "relleno": "\"/><script>alert(1)</script>", "detalle": "a & b"},
                  {"id": "n2", "x": 300, "texto": "]]>"}],
        "conexiones": [{"id": "c1", "de": "n1", "a": "n2", "etiqueta": "</text><script>", "color": "\"/><script>"}],
        "leyenda": [{"id": "l1", "color": "\" onmouseover=\"x", "texto": "<b>Zona</b>"}]
    })");
    const QString svg = svgDeDiagrama(normalizarDiagrama(guardado));
    // Walks the SVG with an XML reader. Any escaping failure would show up as a parse error, a
    // second root, a script element or an on* attribute. The hostile strings must come back intact
    // as character data.
    QXmlStreamReader lector(svg);
    int raices = 0;
    QStringList textos;
    while (!lector.atEnd()) {
        lector.readNext();
        if (lector.isStartElement()) {
            EXPECT_NE(lector.name(), QStringLiteral("script"));
            raices += lector.name() == QStringLiteral("svg") ? 1 : 0;
            for (const QXmlStreamAttribute& atributo : lector.attributes())
                EXPECT_FALSE(atributo.name().startsWith(QStringLiteral("on"))) << atributo.name().toString().toStdString();
        }
        if (lector.isCharacters() && !lector.isWhitespace())
            textos << lector.text().toString();
    }
    EXPECT_FALSE(lector.hasError()) << lector.errorString().toStdString();
    EXPECT_EQ(raices, 1);
    EXPECT_TRUE(textos.contains(QStringLiteral("<svg onload=x>")));
    EXPECT_TRUE(textos.contains(QStringLiteral("</text><script>")));
    EXPECT_TRUE(textos.contains(QStringLiteral("<b>Zona</b>")));
}

TEST(PngDeDiagrama, TamanoDentroDeLosLimites)
{
    Diagrama d = nuevoDiagrama(QStringLiteral("D"), QStringLiteral("burbujas"));
    d.nodos = {nuevoNodo(0, 0)};
    EXPECT_EQ(tamanoPng(pngDeDiagrama(d)), QSize(460, 288)); // (150 + 80) × (64 + 80) at twice the size

    // A node a billion units away makes the drawing far wider than any raster. The export must
    // shrink so that its width equals the maximum side and the size still passes cabeRaster, while
    // the height stays at least one pixel.
    d.nodos.push_back(nuevoNodo(1e9, 0));
    d.nodos.push_back(nuevoNodo(0, 20000));
    const QSize lejos = tamanoPng(pngDeDiagrama(d));
    EXPECT_TRUE(cabeRaster(lejos.width(), lejos.height()));
    EXPECT_EQ(lejos.width(), ladoMaximoRaster);
    EXPECT_GE(lejos.height(), 1);

    // Nodes at ±1.7e308 make the width about 3.4e308, beyond the largest double, so the size is
    // not finite and the export must throw the Error with its message.
    d.nodos.push_back(nuevoNodo(-1.7e308, 0));
    d.nodos.push_back(nuevoNodo(1.7e308, 0));
    try {
        pngDeDiagrama(d);
        ADD_FAILURE() << "a drawing of no finite size was exported";
    } catch (const Error& e) {
        EXPECT_EQ(e.mensaje(), QStringLiteral("No se pudo generar la imagen (puede ser demasiado grande)."));
    }
}
