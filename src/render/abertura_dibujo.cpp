/*
 * Draws one door or window in plan inside the wall frame that marcoAbertura finds among the
 * document's elements. Every point is built from the frame's ends and centre with N, which moves
 * across the wall along marco->n, and D, which moves along it on marco->dir. Pen widths are line
 * weights times m. The kind comes from the string in e.abertura, and any kind not listed gets the
 * plain window symbol.
 */
#include "render/abertura_dibujo.h"

#include "models/geometria_dibujo.h"
#include "render/hoja_dibujo.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace vellisca {

namespace {

double angulo(const QPointF& v)
{
    return std::atan2(v.y(), v.x());
}

} // namespace

void AberturaDibujo::dibujar(QPainter& pintor, const ElementoDibujo& e, const std::vector<ElementoDibujo>& muros,
                             double m)
{
    // When marcoAbertura finds no frame, nothing is drawn and the painter is left untouched.
    const auto marco = marcoAbertura(e, muros);
    if (!marco)
        return;
    const QColor tinta = colorDibujo(e.color);
    const double h = marco->espesor / 2;
    const double w = marco->ancho;
    // s = -1 puts the swing, the arrows and the folds on the other face of the wall.
    const double s = e.invertir ? -1 : 1;
    const auto N = [&](const QPointF& p, double t) { return p + marco->n * t; };
    const auto D = [&](const QPointF& p, double t) { return p + marco->dir * t; };
    const double t0 = 0.6 * e.grosor;
    const auto pluma = [&](double peso) {
        pintor.setPen(QPen(tinta, peso * m, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        pintor.setBrush(Qt::NoBrush);
    };
    const auto linea = [&](double peso, const QPointF& p, const QPointF& q) {
        pluma(peso);
        pintor.drawLine(p, q);
    };

    pintor.save();
    pintor.setOpacity(pintor.opacity() * e.opacidad);
    // Every kind but the high window first paints the wall away under the opening in the paper
    // colour, then draws a jamb across the full thickness at each end.
    if (e.abertura != QLatin1String("ventana-alta")) {
        QPolygonF vano;
        for (const QPointF& q : marco->vano)
            vano << q;
        pintor.setPen(Qt::NoPen);
        pintor.setBrush(colorPapel());
        pintor.drawPolygon(vano);
        linea(2 * e.grosor, N(marco->inicio, h), N(marco->inicio, -h));
        linea(2 * e.grosor, N(marco->fin, h), N(marco->fin, -h));
    }

    // A swinging leaf is a line from the wall face at the hinge out to distance h + largo on side
    // s, then an arc centred on the hinge from that tip to the closing point on the same face.
    const auto hoja = [&](const QPointF& bisagra, const QPointF& cierre, double largo) {
        const QPointF punta = N(bisagra, s * (h + largo));
        linea(1.4 * e.grosor, N(bisagra, s * h), punta);
        const QPointF final = N(cierre, s * h);
        const double radio = std::hypot(final.x() - bisagra.x(), final.y() - bisagra.y());
        const double desde = angulo(punta - bisagra);
        // The sweep is wrapped into (-π, π] so the arc takes the short way: a raw difference of
        // 3π/2 becomes -π/2.
        double barrido = angulo(final - bisagra) - desde;
        while (barrido > M_PI)
            barrido -= 2 * M_PI;
        while (barrido <= -M_PI)
            barrido += 2 * M_PI;
        pluma(t0);
        pintor.drawPath(caminoArco(bisagra, radio, desde, barrido));
    };

    const QString& clase = e.abertura;
    if (clase == QLatin1String("puerta-simple")) {
        const QPointF bisagra = e.espejo ? marco->fin : marco->inicio;
        const QPointF otra = e.espejo ? marco->inicio : marco->fin;
        hoja(bisagra, otra, w);
    } else if (clase == QLatin1String("puerta-doble")) {
        hoja(marco->inicio, marco->centro, w / 2);
        hoja(marco->fin, marco->centro, w / 2);
    } else if (clase == QLatin1String("puerta-corrediza")) {
        // Each panel is 18 % of the wall's thickness, at least 0.02, and overlaps 0.05 past the
        // centre; the two panels lie on opposite sides of the wall axis.
        const double t = std::max(0.02, 0.18 * marco->espesor);
        pluma(t0);
        const QPointF c1 = D(marco->centro, 0.05);
        const QPointF c2 = D(marco->centro, -0.05);
        pintor.drawPolygon(QPolygonF{N(marco->inicio, -t), N(c1, -t), N(c1, 0), N(marco->inicio, 0)});
        pintor.drawPolygon(QPolygonF{N(c2, 0), N(marco->fin, 0), N(marco->fin, t), N(c2, t)});
        // The double arrow lies 0.12 beyond the wall face over the middle 60 % of the width: for w
        // = 0.9 it runs 0.27 each side of the centre, with heads of 0.09.
        const double c = s * (h + 0.12);
        const QPointF p = N(D(marco->centro, -0.3 * w), c);
        const QPointF q = N(D(marco->centro, 0.3 * w), c);
        pintor.drawLine(p, q);
        pintor.setBrush(tinta);
        const double punta = std::min(0.12, 0.1 * w);
        puntaFlecha(pintor, q, p, punta);
        puntaFlecha(pintor, p, q, punta);
    } else if (clase == QLatin1String("puerta-plegable")) {
        QPolygonF zigzag;
        for (int k = 0; k <= 4; ++k) {
            // Five points sit a quarter width apart, and the odd ones stand out by 0.15 w: w = 1.2
            // gives folds 0.3 apart peaking 0.18 beyond the face.
            const double z = k % 2 == 1 ? 0.6 * w / 4 : 0;
            zigzag << N(D(marco->inicio, k * w / 4), s * (h + z));
        }
        pluma(1.2 * e.grosor);
        pintor.drawPolyline(zigzag);
    } else if (clase == QLatin1String("ventana-alta")) {
        QPen discontinua(tinta, t0 * m, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        // Qt counts dash lengths in pen widths, so dividing by the pen width gives dashes of 0.08
        // and gaps of 0.05 in drawing units.
        discontinua.setDashPattern({0.08 / (t0 * m), 0.05 / (t0 * m)});
        pintor.setPen(discontinua);
        pintor.drawLine(N(marco->inicio, 0.5 * h), N(marco->fin, 0.5 * h));
        pintor.drawLine(N(marco->inicio, -0.5 * h), N(marco->fin, -0.5 * h));
    } else {
        if (clase != QLatin1String("mampara")) {
            linea(t0, N(marco->inicio, h), N(marco->fin, h));
            linea(t0, N(marco->inicio, -h), N(marco->fin, -h));
        }
        if (clase == QLatin1String("ventana-corrediza")) {
            linea(e.grosor, N(marco->inicio, 0.25 * h), N(D(marco->centro, 0.05), 0.25 * h));
            linea(e.grosor, N(D(marco->centro, -0.05), -0.25 * h), N(marco->fin, -0.25 * h));
        } else {
            const double vidrio = clase == QLatin1String("mampara") ? 1.3 * e.grosor : e.grosor;
            linea(vidrio, N(marco->inicio, 0.12 * h), N(marco->fin, 0.12 * h));
            linea(vidrio, N(marco->inicio, -0.12 * h), N(marco->fin, -0.12 * h));
            if (clase == QLatin1String("ventana-doble"))
                linea(e.grosor, N(marco->centro, 0.6 * h), N(marco->centro, -0.6 * h));
            if (clase == QLatin1String("ventanal")) {
                // About one pane per metre, at least two: w = 3.4 gives k = 3 and mullions at the
                // thirds, while w = 0.8 gives k = 2 and one mullion at the centre.
                const int k = std::max(2, int(std::floor(w / 1.0 + 0.5)));
                for (int i = 1; i < k; ++i) {
                    const QPointF q = D(marco->inicio, w * i / k);
                    linea(e.grosor, N(q, 0.6 * h), N(q, -0.6 * h));
                }
            }
        }
    }
    pintor.restore();
}

} // namespace vellisca
