#include "shell/icono_lineal.h"

#include "impresion_qt.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

using namespace vellisca;

namespace {

QByteArray envolver(const QByteArray& cuerpo)
{
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" )"
           R"(stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round">)"
           + cuerpo + "</svg>";
}

// Coverage of each pixel, from the alpha channel, drawn in black on transparent.
QImage dibujarLineal(const IconoLineal& icono, int lado, bool relleno = false)
{
    QImage imagen(lado, lado, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    QPainter pintor(&imagen);
    icono.pintar(pintor, QRectF(0, 0, lado, lado), Qt::black, 2, relleno);
    return imagen;
}

QImage dibujarGeneral(QByteArray svg, int lado, bool relleno = false)
{
    if (relleno)
        svg.replace("fill=\"none\"", "fill=\"currentColor\"");
    svg.replace("currentColor", "#000000");
    QImage imagen(lado, lado, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    QPainter pintor(&imagen);
    pintor.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer(svg).render(&pintor, QRectF(0, 0, lado, lado));
    return imagen;
}

struct Diferencia {
    double media = 0;   // mean coverage difference, 0..1
    double cobertura = 0; // ink of the reference, in pixels
};

Diferencia comparar(const QImage& a, const QImage& b)
{
    Diferencia d;
    double suma = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const double alfaA = qAlpha(a.pixel(x, y)) / 255.0;
            const double alfaB = qAlpha(b.pixel(x, y)) / 255.0;
            suma += std::abs(alfaA - alfaB);
            d.cobertura += alfaB;
        }
    d.media = suma / (a.width() * a.height());
    return d;
}

// Every icon the program ships is drawn by the fast reader, and looks like the general renderer's drawing of it.
TEST(IconoLineal, DibujaCadaIconoDelProgramaComoElRenderizadorGeneral)
{
    const QStringList nombres = QDir(QStringLiteral(":/iconos")).entryList(QDir::Files);
    ASSERT_GT(nombres.size(), 20);
    for (const QString& nombre : nombres) {
        QFile archivo(QStringLiteral(":/iconos/") + nombre);
        ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
        const QByteArray svg = archivo.readAll();
        const auto icono = IconoLineal::leer(svg);
        ASSERT_TRUE(icono.has_value()) << nombre.toStdString();
        for (const int lado : {19, 48}) {
            const Diferencia d = comparar(dibujarLineal(*icono, lado), dibujarGeneral(svg, lado));
            EXPECT_GT(d.cobertura, 1.0) << nombre.toStdString();
            // Anti-aliasing differs a little at the edges; a misread figure differs by whole strokes.
            EXPECT_LT(d.media, 0.02) << nombre.toStdString() << " a " << lado << " px";
        }
    }
}

TEST(IconoLineal, RellenoIgualQueElRenderizadorGeneral)
{
    QFile archivo(QStringLiteral(":/iconos/star.svg"));
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    const QByteArray svg = archivo.readAll();
    const auto icono = IconoLineal::leer(svg);
    ASSERT_TRUE(icono.has_value());
    const Diferencia d = comparar(dibujarLineal(*icono, 48, true), dibujarGeneral(svg, 48, true));
    EXPECT_LT(d.media, 0.02);
    EXPECT_GT(d.cobertura, 48 * 48 * 0.3); // filled, not just outlined
}

// The compact forms of path data, each against the general renderer's reading of the same figure.
TEST(IconoLineal, LeeLasFormasCompactasDeLosDatosDeTrazo)
{
    const QByteArray casos[] = {
        R"(<path d="M4 4h16v16H4z"/>)",
        R"(<path d="M4 4 20 4 20 20"/>)",                           // pairs after a move are lines
        R"(<path d="m4 4 16 0 0 16"/>)",                            // relative ones too
        R"(<path d="M12 2a10 10 0 1 0 0 20a10 10 0 1 0 0-20"/>)",   // two large arcs make a circle
        R"(<path d="M3 12a.5.5 0 01 .5-.5h17"/>)",                  // ".5.5" and flags without separators
        R"(<path d="M4 12a2 1 0 0 1 16 0"/>)",                      // radii too small are scaled up
        R"(<path d="M4 12a8 4 30 0 0 16 0"/>)",                     // a rotated ellipse
        R"(<path d="M2 12C2 4 10 4 12 12S22 20 22 12"/>)",          // smooth cubic
        R"(<path d="M2 12Q7 2 12 12T22 12"/>)",                     // smooth quadratic
        R"(<path d="M2 2L22 22M22 2L2 22"/>)",                      // two sub-paths
        R"(<polyline points="4 4 12 20 20 4"/><polygon points="6,6 18,6 12,14"/>)",
        R"(<rect x="3" y="3" width="18" height="18" rx="4"/><ellipse cx="12" cy="12" rx="6" ry="3"/>)",
        R"(<line x1="2" y1="12" x2="22" y2="12"/><circle cx="12" cy="12" r="2" fill="currentColor"/>)",
        R"(<path d="M3.5e0 3.5 20.5 3.5"/>)",                       // an exponent
    };
    for (const QByteArray& cuerpo : casos) {
        const QByteArray svg = envolver(cuerpo);
        const auto icono = IconoLineal::leer(svg);
        ASSERT_TRUE(icono.has_value()) << cuerpo.toStdString();
        const Diferencia d = comparar(dibujarLineal(*icono, 48), dibujarGeneral(svg, 48));
        EXPECT_LT(d.media, 0.02) << cuerpo.toStdString();
    }
}

TEST(IconoLineal, RehusaLoQueNoSabeDibujar)
{
    const QByteArray casos[] = {
        R"svg(<path d="M4 4h16" transform="rotate(45)"/>)svg",
        R"(<path d="M4 4h16" stroke-width="4"/>)",
        R"(<path d="M4 4h16" fill="#ff0000"/>)",
        R"(<text x="2" y="12">A</text>)",
        R"(<g><path d="M4 4h16"/></g>)",
        R"(<path d="L4 4"/>)",              // a path must start with a move
        R"(<path d="M4 4 L"/>)",            // a command without its numbers
        R"(<path d="M4 4 A2 2 0 2 1 8 8"/>)", // a flag that is neither 0 nor 1
        R"(<path d="M4 4 X8 8"/>)",
    };
    for (const QByteArray& cuerpo : casos)
        EXPECT_FALSE(IconoLineal::leer(envolver(cuerpo)).has_value()) << cuerpo.toStdString();
    EXPECT_FALSE(IconoLineal::leer("<svg").has_value());
    EXPECT_FALSE(IconoLineal::leer(R"(<svg viewBox="0 0 24 24" fill="#000" stroke="currentColor"/>)").has_value());
}

} // namespace
