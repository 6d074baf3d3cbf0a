/*
 * Checks the annotation export helpers: the PDF page size paginaPdfAnotacion chooses for an
 * annotated plan, the file names offered for PNG, project and PDF, and how cargarFondo reports a
 * background whose stored copy cannot be found.
 */
#include "impresion_qt.h"
#include "mensaje_error.h"

#include "files/almacen_archivos.h"
#include "modules/paint/modelo/exportacion_anotacion.h"
#include "modules/paint/modelo/fondo_anotacion.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vellisca;
using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

TEST(PaginaPdfAnotacion, SigueElPapelConocidoOLos96Ppp)
{
    FondoPlano pdfA1;
    pdfA1.tipo = u"pdf"_s;
    pdfA1.archivoId = QString(64, u'a');
    pdfA1.papelMm = FondoPlano::Papel{841, 594};
    pdfA1.mmPapelPorPx = 0.1;
    FondoPlano soloEscala = pdfA1;
    soloEscala.papelMm.reset();
    FondoPlano imagen;
    imagen.archivoId = QString(64, u'b');
    PlanoAnotado hojaA3 = PlanoAnotado::nuevo(u"Lienzo A3"_s, 2480, 1754, std::nullopt);
    // Paper size can also come from the plan's extra JSON fields instead of a background.
    hojaA3.otros["papelMm"] = Json{{"ancho", 420}, {"alto", 297}};

    struct Caso {
        const char* nombre;
        PlanoAnotado plano;
        QSizeF puntos;
    };
    // Sizes are in points, 72 per inch. A known paper wins over the pixel size: 841 mm gives
    // 2383.94 pt. Otherwise mm per px gives 2000 × 0.1 = 200 mm, or 566.93 pt. An image, or a
    // sheet without paper, is taken at 96 ppp, so 1000 px gives 750 pt. Paper stored in the JSON
    // gives 420 mm, or 1190.55 pt.
    const Caso casos[] = {
        {"página A1", PlanoAnotado::nuevo({}, 4967, 3508, pdfA1), {2383.94, 1683.78}},
        {"solo mm por px", PlanoAnotado::nuevo({}, 2000, 1000, soloEscala), {566.93, 283.46}},
        {"imagen", PlanoAnotado::nuevo({}, 1000, 500, imagen), {750, 375}},
        {"hoja A3", hojaA3, {1190.55, 841.89}},
        {"hoja sin papel", PlanoAnotado::nuevo({}, 2480, 1754, std::nullopt), {1860, 1315.5}},
    };
    for (const Caso& caso : casos) {
        const QSizeF pagina = paginaPdfAnotacion(caso.plano);
        EXPECT_NEAR(pagina.width(), caso.puntos.width(), 0.01) << caso.nombre;
        EXPECT_NEAR(pagina.height(), caso.puntos.height(), 0.01) << caso.nombre;
    }
}

TEST(NombresExportacion, SonSegurosParaCualquierSistema)
{
    // The slash, the colon and each double quote become a hyphen, while spaces and the accented
    // letter are kept.
    EXPECT_EQ(nombrePngAnotacion(u"Planta 1/2: \"baño\""_s), u"Planta 1-2- -baño--anotado.png"_s);
    EXPECT_EQ(nombreProyectoAnotacion(u"Corte A"_s), u"Corte A.vepaint"_s);
    EXPECT_EQ(nombrePdfAnotacion(u"Corte A"_s), u"Corte A-anotado.pdf"_s);
}

TEST(CargarFondo, SinCopiaOConUnIdQueNoEsDeContenidoFalta)
{
    QTemporaryDir carpeta;
    const AlmacenArchivos almacen(carpeta.path());
    FondoPlano fondo;
    fondo.nombreOriginal = u"planta.png"_s;
    const QString falta =
        u"Falta la copia del archivo «planta.png». Las anotaciones se conservan; vuelve a importar el original."_s;
    // Three ids give the same missing-copy message naming the original file: a 64-character id
    // with no copy in the empty folder, a path-like id and a short id.
    for (const QString& id : {QString(64, u'c'), u"../../etc/passwd"_s, u"ABC"_s}) {
        fondo.archivoId = id;
        const PlanoAnotado plano = PlanoAnotado::nuevo({}, 100, 100, fondo);
        EXPECT_EQ(mensajeDe([&] { cargarFondo(plano, almacen); }), falta) << id.toStdString();
    }
    // A plan with no background gives an empty result instead of a message.
    EXPECT_FALSE(cargarFondo(PlanoAnotado::nuevo({}, 100, 100, std::nullopt), almacen));
}

} // namespace
