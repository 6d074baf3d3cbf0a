/*
 * Builds structural schemes with newScheme and newPrism, renders them through schemeSvg, schemePng
 * and schemeThumbnail, and reads the SVG back with QXmlStreamReader. One test feeds names with
 * XML's special characters into every view. It expects well-formed output whose decoded text gives
 * the names back unchanged. Another renders a default scheme and an office scheme in every view,
 * checks that the PNGs show drawing, and writes both files beside the test binary. The last checks
 * proporcionImagenEsquema's factors against side and area limits and a very tall section.
 */
#include "base/error.h"
#include "render/svg_esquema.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QXmlStreamReader>

#include <cmath>

using namespace vellisca;

namespace {

EsquemaEstructural oficinas()
{
    EsquemaEstructural e = newScheme(QStringLiteral("Oficinas"), {8, 8, 8, 8}, {7.5, 6, 7.5}, 5, 3.6,
                                     QStringLiteral("acero"));
    e.volados.s = 2;
    e.prismas.push_back(newPrism(e));
    e.prismas.push_back(newPrism(e));
    e.prismas.push_back(newPrism(e, QStringLiteral("sustraccion")));
    return e;
}

// The fifth entry reuses the volumen view with volumenEnPlanta set; that flag is the only
// difference the tests make between composicion and volumen.
struct Vista {
    const char* nombre;
    VistaEstructural vista;
    bool volumenEnPlanta;
};
const Vista vistas[] = {{"planta", VistaEstructural::planta, false},
                        {"corte", VistaEstructural::corte, false},
                        {"axo", VistaEstructural::axo, false},
                        {"volumen", VistaEstructural::volumen, false},
                        {"composicion", VistaEstructural::volumen, true}};

// Every element read back, the root's attributes kept, and all texts joined.
struct Leido {
    QXmlStreamAttributes raiz;
    QString textos;
    bool bien = false;
};

// Reads every token to the end and checks hasError only afterwards, so malformed markup anywhere
// makes bien false. Character data arrives with entities decoded, so an escaped name compares
// equal to its raw string.
Leido leer(const QString& svg)
{
    Leido l;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("svg"))
            l.raiz = xml.attributes();
        // Each text node is followed by a newline, so a searched string cannot match across the
        // end of one node and the start of the next.
        if (xml.isCharacters())
            l.textos += xml.text().toString() + u'\n';
    }
    l.bien = !xml.hasError();
    return l;
}

} // namespace

TEST(SvgEsquema, CadaVistaEsUnSvgBienFormadoConSusNombresEscapados)
{
    // The scheme name carries all five characters XML must escape; the axis, level and prism names
    // repeat them so each view's labels are tested.
    EsquemaEstructural e = newScheme(QStringLiteral("Casa <&\"'>"));
    // renameAxis returns the changed scheme instead of editing it in place, hence the assignment
    // back to e.
    e = renameAxis(e, QStringLiteral("y"), e.ejesY[0].id, QStringLiteral("<&\"'"));
    e.niveles[0].nombre = QStringLiteral("Piso <1> & \"'");
    e.prismas.push_back(newPrism(e));
    e.prismas[0].nombre = QStringLiteral("Torre <&>");
    for (const Vista& v : vistas) {
        SCOPED_TRACE(v.nombre);
        EstadoVistaEsquema estado;
        estado.volumenEnPlanta = v.volumenEnPlanta;
        const SvgEsquema svg = schemeSvg(e, v.vista, estado);
        // The XML declaration and the opening svg tag must come first, exactly as written, with
        // nothing before them.
        EXPECT_TRUE(svg.texto.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ")));
        const Leido leido = leer(svg.texto);
        ASSERT_TRUE(leido.bien);
        EXPECT_EQ(leido.raiz.value(QStringLiteral("width")).toInt(), svg.ancho);
        EXPECT_EQ(leido.raiz.value(QStringLiteral("height")).toInt(), svg.alto);
        EXPECT_TRUE(svg.texto.contains(QStringLiteral("<pattern id=\"achurado\"")));
        // Axis names are checked only in plan and section, the level label only in section, and
        // the prism label only in the composition view.
        if (v.vista == VistaEstructural::planta || v.vista == VistaEstructural::corte)
            EXPECT_TRUE(leido.textos.contains(QStringLiteral("<&\"'"))) << leido.textos.toStdString();
        if (v.vista == VistaEstructural::corte)
            EXPECT_TRUE(leido.textos.contains(QStringLiteral("Piso <1> & \"' · NPT +3.00")));
        if (v.volumenEnPlanta)
            EXPECT_TRUE(leido.textos.contains(QStringLiteral("Torre <&> · h 9.00")));
    }
    // The plan's box, raised to whole units: (18 + 5.4) × 40 by (10 + 6.2) × 40.
    const SvgEsquema planta = schemeSvg(newScheme(QString()), VistaEstructural::planta, {});
    EXPECT_EQ(planta.ancho, 936);
    EXPECT_EQ(planta.alto, 648);
    // The thumbnail is built from the same scheme with the same escaped names, and it must parse
    // as well.
    EXPECT_TRUE(leer(schemeThumbnail(e)).bien);
}

TEST(SvgEsquema, LasCuatroVistasComoSvgYPng)
{
    // Output goes to esquemas_prueba beside the test binary; mkpath creates it on the first run
    // and also succeeds when it already exists.
    const QDir carpeta(QCoreApplication::applicationDirPath() + QStringLiteral("/esquemas_prueba"));
    ASSERT_TRUE(carpeta.mkpath(QStringLiteral(".")));
    EsquemaEstructural porDefecto = newScheme(QString());
    porDefecto.prismas.push_back(newPrism(porDefecto));
    porDefecto.prismas.push_back(newPrism(porDefecto, QStringLiteral("sustraccion")));
    for (const auto& [nombre, esquema] : {std::pair{"por_defecto", porDefecto}, std::pair{"oficinas", oficinas()}})
        for (const Vista& v : vistas) {
            SCOPED_TRACE(std::string(nombre) + " " + v.nombre);
            EstadoVistaEsquema estado;
            estado.volumenEnPlanta = v.volumenEnPlanta;
            // tributarias is switched on only in this test, so this pass also draws whatever that
            // option adds.
            estado.tributarias = true;
            const SvgEsquema svg = schemeSvg(esquema, v.vista, estado);
            const QByteArray png = schemePng(esquema, v.vista, estado);
            const QImage imagen = QImage::fromData(png);
            ASSERT_FALSE(imagen.isNull());
            // The PNG is the SVG scaled up to at least 2400 px wide and never down: 936 px becomes
            // 2400, while 3000 px stays 3000.
            EXPECT_EQ(imagen.width(), std::lround(svg.ancho * std::max(1.0, 2400.0 / svg.ancho)));
            // Something was drawn: not every pixel is white.
            const QImage pequena = imagen.scaled(64, 64, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            int oscuros = 0;
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x)
                    oscuros += qGray(pequena.pixel(x, y)) < 200;
            EXPECT_GT(oscuros, 20);
            // Files are named by scheme and view, such as oficinas_corte, so each run overwrites
            // the previous output.
            const QString base = carpeta.filePath(QStringLiteral("%1_%2").arg(nombre, v.nombre));
            QFile archivoSvg(base + QStringLiteral(".svg")), archivoPng(base + QStringLiteral(".png"));
            ASSERT_TRUE(archivoSvg.open(QIODevice::WriteOnly));
            archivoSvg.write(svg.texto.toUtf8());
            ASSERT_TRUE(archivoPng.open(QIODevice::WriteOnly));
            archivoPng.write(png);
        }
}

TEST(SvgEsquema, ImagenesDemasiadoGrandesSeAchican)
{
    struct Caso {
        double ancho, alto;
        double esperado; // 0: no picture
    };
    // In these cases 936 wide scales up by 2400 / 936 ≈ 2.56, and 3000 is already past 2400 so it
    // keeps 1. A height of 20000 is held to 16384 px. 40000 × 40000 is held by the 80e6-pixel
    // area, √80e6 ≈ 8944 px a side. NaN, infinite or zero width gives no factor.
    for (const Caso& c : {Caso{936, 632, 2400.0 / 936}, Caso{3000, 200, 1}, Caso{1200, 20000, 16384.0 / 20000},
                          Caso{8000, 80000, 16384.0 / 80000}, Caso{40000, 40000, std::sqrt(80e6) / 40000},
                          Caso{NAN, 10, 0}, Caso{INFINITY, 10, 0}, Caso{0, 10, 0}}) {
        SCOPED_TRACE(testing::Message() << c.ancho << " × " << c.alto);
        // The third argument is the target width; the result is an optional factor that is empty
        // when no image can be made.
        const auto f = proporcionImagenEsquema(c.ancho, c.alto, 2400);
        if (c.esperado == 0) {
            EXPECT_FALSE(f);
            continue;
        }
        ASSERT_TRUE(f);
        EXPECT_NEAR(*f, c.esperado, c.esperado * 0.01);
        // In every case each side rounds to at most 16384 px, and the product of the rounded sides
        // stays at most 80e6.
        EXPECT_LE(std::round(c.ancho * *f), 16384);
        EXPECT_LE(std::round(c.alto * *f), 16384);
        EXPECT_LE(std::round(c.ancho * *f) * std::round(c.alto * *f), 80e6);
    }
    // 40 storeys of 12 m: the section would need over 100 MP at 2400 px wide; it comes out within the limits.
    EsquemaEstructural alta = newScheme(QString(), {6}, {5}, 40, 12);
    EstadoVistaEsquema estado;
    const QImage corte = QImage::fromData(schemePng(alta, VistaEstructural::corte, estado));
    ASSERT_FALSE(corte.isNull());
    // The PNG is decoded and measured, so the limits hold for the file actually produced and not
    // just for the computed factor.
    EXPECT_LE(corte.height(), 16384);
    EXPECT_LE(qint64(corte.width()) * corte.height(), qint64(80e6));
}
