/*
 * Checks the sheet export. It covers whether a sheet fits a raster at a given ppp and the size
 * line shown for it, and that a PNG painted band by band matches a single-pass render. It also
 * checks that each format yields its own file signature and last progress phase, and that a
 * progress callback returning false makes generarExportacion throw OperacionCancelada. A local
 * helper builds a drawing with six thin vertical strokes so there is content to compare across
 * bands.
 */
#include "impresion_qt.h"
#include "mensaje_error.h"

#include "base/progreso.h"
#include "models/dibujo.h"
#include "modules/paint/exportacion_dibujo.h"
#include "render/raster_hoja.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace vellisca;
using namespace Qt::StringLiterals;

namespace {

// Builds a 1:100 horizontal drawing of the given format with six 0.5-thick lines on its last
// layer. Line i runs from (1 + 3i, 1) to (2 + 3i, 25), so for i = 5 it ends at (17, 25), spreading
// strokes over many rows of the sheet.
Dibujo conTrazos(const QString& formato)
{
    Dibujo d = nuevoDibujo(u"Planta baja"_s, formato, u"horizontal"_s, 100);
    for (int i = 0; i < 6; ++i) {
        ElementoDibujo e;
        e.id = u"l%1"_s.arg(i);
        e.tipo = TipoElemento::linea;
        e.capa = d.capas.back().id;
        e.a = QPointF(1 + i * 3, 1);
        e.b = QPointF(2 + i * 3, 25);
        e.grosor = 0.5;
        d.elementos.push_back(e);
    }
    return d;
}

TEST(CabeRasterDibujo, ElA1A300PppCabeYUnaHojaEnormeNo)
{
    Dibujo enorme = nuevoDibujo(u"Mural"_s, u"personalizado"_s);
    enorme.hojaMm = QSizeF(2000, 1500);
    struct Caso {
        Dibujo dibujo;
        double ppp;
        bool cabe;
    };
    // A1 fits at 300 ppp in either orientation. The 2000 × 1500 mm sheet fits only at 72 ppp: at
    // 200 ppp it would be about 15748 × 11811 px.
    const Caso casos[] = {{nuevoDibujo(u"A1"_s, u"A1"_s), 300, true},
                          {nuevoDibujo(u"A1"_s, u"A1"_s, u"vertical"_s), 300, true},
                          {enorme, 300, false},
                          {enorme, 72, true},
                          {enorme, 200, false}};
    for (const Caso& caso : casos)
        EXPECT_EQ(cabeRaster(caso.dibujo, caso.ppp), caso.cabe) << caso.dibujo.formato.toStdString() << " " << caso.ppp;
    // Pixel sizes are mm / 25.4 × ppp, rounded: 841 mm at 300 ppp is 9933.07, giving 9933, and 594
    // mm is 7015.7, giving 7016.
    EXPECT_EQ(lineaTamanoExportacion(nuevoDibujo(u"A1"_s, u"A1"_s), 300),
              u"9933 × 7016 px · hoja A1 (841 × 594 mm) a escala 1:100"_s);
    // The same rule at 72 ppp turns 2000 mm into 5669.3 and 1500 mm into 4251.97.
    EXPECT_EQ(lineaTamanoExportacion(enorme, 72), u"5669 × 4252 px · hoja personalizada (2000 × 1500 mm) a escala 1:100"_s);
}

TEST(ExportacionDibujo, PintarPorBandasDaLaMismaLaminaQueDeUnaVez)
{
    const Dibujo d = conTrazos(u"A4"_s);
    PedidoExportacion pedido{d, FormatoExportacionDibujo::png, 72, true, true, std::nullopt, u"1 de enero de 2026"_s};
    qint64 bandas = 0;
    // The callback only counts reports in the band phase and returns true, so the export runs to
    // the end.
    const QByteArray bytes = generarExportacion(pedido, [&](FaseExportacion fase, qint64, qint64) {
        bandas += fase == FaseExportacion::bandas;
        return true;
    });
    QImage leida;
    ASSERT_TRUE(leida.loadFromData(bytes, "PNG"));
    OpcionesRaster opciones;
    opciones.ppp = 72;
    opciones.transparente = true;
    opciones.rotulo = true;
    opciones.fecha = pedido.fecha;
    // The reference is the same sheet painted in one pass with the same ppp, transparency, title
    // box and date as the request. Both images are converted to ARGB32 so pixels compare channel
    // by channel.
    const QImage entera = rasterHoja(d, opciones).convertToFormat(QImage::Format_ARGB32);
    // Each band is clipped to its own rows, so only edge antialiasing may differ by a rounding step.
    const QImage porBandas = leida.convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(porBandas.size(), entera.size());
    // Keeps the largest difference found in any of the four channels over every pixel.
    int diferencia = 0;
    for (int y = 0; y < entera.height(); ++y)
        for (int x = 0; x < entera.width(); ++x) {
            const QRgb a = porBandas.pixel(x, y);
            const QRgb b = entera.pixel(x, y);
            diferencia = std::max({diferencia, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                   std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
        }
    EXPECT_LE(diferencia, 2);
    // At least two band reports show the PNG was really painted in pieces.
    EXPECT_GE(bandas, 2);
    // Transparent sheet, opaque title box in the bottom-right corner.
    EXPECT_EQ(qAlpha(leida.pixel(5, 5)), 0);
    EXPECT_EQ(qAlpha(leida.pixel(leida.width() - 40, leida.height() - 30)), 255);
}

TEST(ExportacionDibujo, CadaFormatoDaSusBytesYUnaParadaNoDaNinguno)
{
    const Dibujo d = conTrazos(u"A3"_s);
    struct Caso {
        FormatoExportacionDibujo formato;
        QByteArray inicio;
        FaseExportacion ultima;
    };
    const Caso casos[] = {{FormatoExportacionDibujo::png, "\x89PNG", FaseExportacion::codificacion},
                          {FormatoExportacionDibujo::jpg, "\xff\xd8", FaseExportacion::codificacion},
                          {FormatoExportacionDibujo::pdf, "%PDF", FaseExportacion::escritura}};
    for (const Caso& caso : casos) {
        PedidoExportacion pedido{d, caso.formato, 72, false, false, std::nullopt, {}};
        // std::max follows the enum's declared order, so vista ends at the latest phase reported,
        // starting from bandas.
        FaseExportacion vista = FaseExportacion::bandas;
        const QByteArray bytes = generarExportacion(pedido, [&](FaseExportacion fase, qint64, qint64) {
            vista = std::max(vista, fase);
            return true;
        });
        EXPECT_TRUE(bytes.startsWith(caso.inicio)) << extensionExportacion(caso.formato).toStdString();
        EXPECT_EQ(vista, caso.ultima);
        // Stops once in the first phase and once in each format's last phase. The callback answers
        // false only for the chosen phase and only from the third call on, so the stop lands after
        // some progress rather than on the first report; no bytes come back and OperacionCancelada
        // is thrown.
        for (const FaseExportacion parar : {FaseExportacion::bandas, caso.ultima}) {
            int preguntas = 0;
            EXPECT_THROW(generarExportacion(pedido, [&](FaseExportacion fase, qint64, qint64) {
                             ++preguntas;
                             return fase != parar || preguntas < 3;
                         }),
                         OperacionCancelada);
        }
    }
    // Only the tail is checked, so the name keeps the .veplano extension whatever the title's
    // colon and slash turn into.
    EXPECT_EQ(nombreExportacion(u"Planta: baja/1"_s, FormatoExportacionDibujo::veplano).right(8), u".veplano"_s);
    // A3 horizontal at the 1:100 set by conTrazos reads as 420 × 297 mm in the message.
    EXPECT_EQ(textoExportada(d, FormatoExportacionDibujo::pdf), u"Lámina exportada en PDF (420 × 297 mm, escala 1:100)."_s);
}

} // namespace
