/*
 * Paints a drawing sheet with a QPainter in sheet coordinates: the paper, an optional grid and
 * reference image, then each visible layer in the order of d.capas, then room labels and the sheet
 * border. Within a layer, room floors come first, then walls (every outline stroked before any
 * fill), then openings, then every element through dibujarElemento, whose switch draws the
 * line-like kinds and leaves walls, openings and rooms alone. Room labels are collected over all
 * layers and drawn last, so no later layer covers them. Pen widths, gaps and text heights are
 * multiples of m, computed by papelAMetros(1, d.escala).
 */
#include "render/hoja_dibujo.h"

#include "base/color.h"
#include "base/numeros.h"
#include "models/geometria_dibujo.h"
#include "render/abertura_dibujo.h"
#include "render/muro_unido.h"
#include "render/pintor_trazo.h"
#include "render/primitivas_simbolo.h"
#include "render/texto_dibujo.h"
#include "render/pintor_trama.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vellisca {

namespace {

// Doublings of the grid step are bounded: a step of 0.01 m doubled 64 times spans any sheet.
constexpr int duplicacionesMaximas = 64;

QPen plumaRedonda(const QColor& color, double ancho)
{
    return QPen(color, ancho, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// No points gives an empty path.
QPainterPath caminoPuntos(const std::vector<QPointF>& puntos, bool cerrado)
{
    QPainterPath camino;
    if (puntos.empty())
        return camino;
    camino.moveTo(puntos.front());
    for (size_t i = 1; i < puntos.size(); ++i)
        camino.lineTo(puntos[i]);
    if (cerrado)
        camino.closeSubpath();
    return camino;
}

// The fallback is the square root of the absolute determinant, the geometric mean of the x and y
// scale factors: a transform scaling 4 by 9 gives 6. The absolute value keeps a mirrored transform
// usable.
double pixelesPorMetro(const QPainter& pintor, const OpcionesHoja& opciones)
{
    if (opciones.pxPorM)
        return *opciones.pxPorM;
    return std::sqrt(std::fabs(pintor.combinedTransform().determinant()));
}

void dibujarCuadricula(QPainter& pintor, const Dibujo& d, const OpcionesHoja& opciones, double m)
{
    // A zero, negative, NaN or infinite scale leaves the grid undrawn.
    const double px = pixelesPorMetro(pintor, opciones);
    if (!(px > 0) || !std::isfinite(px))
        return;
    double paso = d.cuadricula;
    // Doubles the step until lines are at least 6 pixels apart: a step of 0.1 at 20 px per metre
    // is 2 px, then 0.2 gives 4 px, then 0.4 gives 8 px and stops.
    for (int i = 0; paso * px < 6 && i < duplicacionesMaximas; ++i)
        paso *= 2;
    const QSizeF hoja = tamanoReal(d);
    // Only the lines the output can show.
    QRectF zona(QPointF(0, 0), hoja);
    bool invertible = false;
    // The device rectangle is mapped back into sheet coordinates; without a device or with a
    // singular transform the whole sheet is kept.
    const QTransform inversa = pintor.combinedTransform().inverted(&invertible);
    if (pintor.device() && invertible)
        zona = zona.intersected(inversa.mapRect(QRectF(0, 0, pintor.device()->width(), pintor.device()->height())));
    if (zona.isEmpty())
        return;
    const auto lineas = [&](double paso, const QColor& color) {
        std::vector<QLineF> lista;
        // Whole multiples of the step, counted rather than accumulated, so no line is lost to rounding.
        const auto desde = [&](double v) { return (long long)std::ceil(v / paso - 1e-9); };
        const auto hasta = [&](double v) { return (long long)std::floor(v / paso + 1e-9); };
        for (long long i = desde(zona.left()); i <= hasta(zona.right()); ++i)
            lista.emplace_back(double(i) * paso, 0, double(i) * paso, hoja.height());
        for (long long j = desde(zona.top()); j <= hasta(zona.bottom()); ++j)
            lista.emplace_back(0, double(j) * paso, hoja.width(), double(j) * paso);
        // The width 0.1·m is a fixed multiple of m rather than of the pixel scale.
        pintor.setPen(QPen(color, 0.1 * m, Qt::SolidLine, Qt::FlatCap));
        pintor.drawLines(lista.data(), int(lista.size()));
    };
    pintor.save();
    // Minor lines at 7 % black, then every fifth step at 16 %; the major lines land on minor
    // positions and are drawn over them.
    lineas(paso, QColor(0, 0, 0, qRound(0.07 * 255)));
    lineas(paso * 5, QColor(0, 0, 0, qRound(0.16 * 255)));
    pintor.restore();
}

void dibujarReferencia(QPainter& pintor, const Dibujo& d, const OpcionesHoja& opciones)
{
    // Needs a reference in the drawing, a non-null image from the caller and both visible; a
    // hidden layer "c-ref" hides it too, while a missing one does not.
    if (!d.referencia || !opciones.referencia || opciones.referencia->isNull() || !d.referencia->visible)
        return;
    if (const CapaDibujo* capa = d.capa(QStringLiteral("c-ref")); capa && !capa->visible)
        return;
    const QImage& imagen = *opciones.referencia;
    const ReferenciaDibujo& r = *d.referencia;
    // The height follows the image's aspect ratio: a 400×300 image at width 8 gets height 6.
    const QRectF destino(r.x, r.y, r.ancho, r.ancho * imagen.height() / imagen.width());
    pintor.save();
    pintor.setOpacity(r.opacidad);
    pintor.setRenderHint(QPainter::SmoothPixmapTransform);
    pintor.drawImage(destino, imagen);
    pintor.restore();
}

void dibujarPiso(QPainter& pintor, const ElementoDibujo& e, double m)
{
    const QPainterPath contorno = caminoPuntos(e.puntosPlanos(), true);
    pintor.save();
    pintor.setOpacity(e.opacidad);
    if (e.relleno)
        pintor.fillPath(contorno, colorDibujo(*e.relleno));
    pintor.restore();
    // The default ink #111111 becomes #555555 for the hatch; any other colour is used as given.
    const QColor tinta = e.color.compare(QLatin1String("#111111"), Qt::CaseInsensitive) == 0
                             ? QColor(0x55, 0x55, 0x55)
                             : colorDibujo(e.color);
    PintorTrama::dibujar(pintor, contorno, e.trama, tinta, m);
}

void dibujarMuros(QPainter& pintor, const std::vector<const ElementoDibujo*>& muros,
                  const std::vector<const ElementoDibujo*>& uniones, double m)
{
    // Each outline is joined against every visible wall of every layer, so corners meet across
    // layers.
    std::vector<QPolygonF> contornos;
    contornos.reserve(muros.size());
    for (const ElementoDibujo* muro : muros) {
        const Cuadrilatero c = contornoMuroUnido(*muro, uniones);
        contornos.push_back(QPolygonF{c[0], c[1], c[2], c[3]});
    }
    pintor.save();
    for (size_t i = 0; i < muros.size(); ++i) {
        pintor.setOpacity(muros[i]->opacidad);
        // The pen is twice the wall thickness and centred on the outline, so grosor·m shows
        // outside it while the later fill covers the inner half.
        pintor.setPen(QPen(colorDibujo(muros[i]->color), 2 * muros[i]->grosor * m, Qt::SolidLine, Qt::FlatCap,
                           Qt::MiterJoin));
        pintor.setBrush(Qt::NoBrush);
        pintor.drawPolygon(contornos[i]);
    }
    // Filling after every stroke hides the inner edges where walls meet or overlap: one solid per layer.
    pintor.setPen(Qt::NoPen);
    for (size_t i = 0; i < muros.size(); ++i) {
        pintor.setOpacity(muros[i]->opacidad);
        // The fill is the wall colour moved 25 % toward white for exterior walls and 62 % for the
        // others.
        pintor.setBrush(colorDibujo(aclararColor(muros[i]->color, muros[i]->exterior ? 0.25 : 0.62)));
        pintor.drawPolygon(contornos[i]);
    }
    pintor.restore();
}

void dibujarCota(QPainter& pintor, const ElementoDibujo& e, const Dibujo& d, double m)
{
    const QPointF ab = e.b - e.a;
    const double largo = std::hypot(ab.x(), ab.y());
    const QPointF u = largo > 0 ? ab / largo : QPointF(1, 0);
    const QPointF n(-u.y(), u.x());
    // sigma puts the extension lines on the side of the offset: each starts 1·m from its measured
    // point and runs 1.5·m past the dimension line.
    const double sigma = e.desplazamiento < 0 ? -1 : 1;
    const QPointF A = e.a + n * e.desplazamiento;
    const QPointF B = e.b + n * e.desplazamiento;
    const QColor tinta = colorDibujo(e.color);

    pintor.setPen(plumaRedonda(tinta, 0.6 * e.grosor * m));
    pintor.drawLine(e.a + n * (sigma * m), A + n * (sigma * 1.5 * m));
    pintor.drawLine(e.b + n * (sigma * m), B + n * (sigma * 1.5 * m));
    // The dimension line runs 1.5·m beyond each end.
    pintor.drawLine(A - u * (1.5 * m), B + u * (1.5 * m));
    pintor.setPen(plumaRedonda(tinta, 1.4 * e.grosor * m));
    // Each tick is a 45° slash along u + n, centred on an end of the dimension line.
    const QPointF f = (u + n) * (1.2 * m);
    pintor.drawLine(A - f, A + f);
    pintor.drawLine(B - f, B + f);

    double phi = std::atan2(u.y(), u.x());
    // Folds the text angle into about -90°..90° so labels never read upside down: a line pointing
    // at 180° gets 2π, read as 0°.
    if (phi < -M_PI / 2 - 1e-6 || phi > M_PI / 2 + 1e-6)
        phi += M_PI;
    EstiloTexto estilo;
    estilo.color = tinta;
    estilo.alinear = EstiloTexto::Alinear::centro;
    estilo.rot = phi;
    // The label sits 0.8·m from the midpoint, on the side facing -y for the folded angle; the
    // number is the length from a to b in the drawing's unit.
    const QPointF medio = (A + B) / 2 + QPointF(std::sin(phi), -std::cos(phi)) * (0.8 * m);
    dibujarTexto(pintor, formatoLongitud(largo, d.unidad), medio, 2.5 * m, estilo);
}

void dibujarSimbolo(QPainter& pintor, const ElementoDibujo& e, double m)
{
    // These transforms are undone by the save and restore in dibujarElemento, this function's
    // caller.
    pintor.translate(e.p);
    pintor.rotate(e.rot * 180 / M_PI);
    if (e.espejo)
        pintor.scale(-1, 1);
    EstiloPrimitivas estilo;
    estilo.tinta = colorDibujo(e.color);
    estilo.relleno = e.relleno ? colorDibujo(*e.relleno) : colorPapel();
    estilo.papel = colorPapel();
    estilo.grosorBase = e.grosor * m;
    if (dibujarPrimitivas(pintor, e.simbolo, e.ancho, e.largo, estilo))
        return;
    // An id this catalogue does not know (a newer version's symbol) still shows where and how big it is.
    const double ancho = e.grosor * m;
    QPen pluma(colorDibujo(e.color), ancho, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
    // Qt dash lengths count pen widths, so dividing by the width gives dashes of 0.1 and gaps of
    // 0.05 in sheet units at any weight.
    pluma.setDashPattern({0.1 / ancho, 0.05 / ancho});
    pintor.setPen(pluma);
    pintor.setBrush(Qt::NoBrush);
    pintor.drawRect(QRectF(-e.ancho / 2, -e.largo / 2, e.ancho, e.largo));
}

void dibujarEtiqueta(QPainter& pintor, const ElementoDibujo& e, const Dibujo& d, double m)
{
    const auto puntos = e.puntosPlanos();
    const QPointF centro = centroide(puntos);
    EstiloTexto estilo;
    estilo.color = colorDibujo(e.color);
    estilo.peso = 700;
    estilo.alinear = EstiloTexto::Alinear::centro;
    estilo.fondo = QColor(255, 255, 255, qRound(0.75 * 255));
    // The name is 3·m high; the area line is 0.8 of that, set 1.25 heights lower.
    const double alto = 3 * m;
    pintor.save();
    pintor.setOpacity(e.opacidad);
    dibujarTexto(pintor, e.nombre.toUpper(), centro, alto, estilo);
    if (e.mostrarArea) {
        const double area = areaAmbiente(puntos);
        QString texto;
        // The area is scaled to the unit and shown without decimals for cm and mm: 12.5 in cm
        // becomes 125000 cm².
        if (d.unidad == QLatin1String("cm"))
            texto = formatearNumeroFijo(area * 1e4, 0) + QStringLiteral(" cm²");
        else if (d.unidad == QLatin1String("mm"))
            texto = formatearNumeroFijo(area * 1e6, 0) + QStringLiteral(" mm²");
        else
            texto = formatearNumeroFijo(area, 2) + QStringLiteral(" m²");
        estilo.peso = 500;
        dibujarTexto(pintor, texto, centro + QPointF(0, 1.25 * alto), 0.8 * alto, estilo);
    }
    pintor.restore();
}

} // namespace

QColor colorDibujo(const QString& texto)
{
    // Any text esColorDibujo rejects, or leerColor cannot read, becomes #111111.
    const auto color = esColorDibujo(texto) ? leerColor(texto) : std::nullopt;
    return color.value_or(QColor(0x11, 0x11, 0x11));
}

QString aclararColor(const QString& color, double t)
{
    const QColor c = colorDibujo(color);
    // Each channel moves the fraction t toward 255, rounded half up: with t = 0.62 a channel of 17
    // becomes 17 + 238·0.62 = 164.56, so 165. The result is always opaque.
    const auto canal = [&](int v) { return int(std::floor(v + (255 - v) * t + 0.5)); };
    return escribirColor(QColor(canal(c.red()), canal(c.green()), canal(c.blue())));
}

QPainterPath caminoArco(const QPointF& centro, double radio, double desde, double barrido)
{
    QPainterPath camino;
    camino.moveTo(centro + QPointF(std::cos(desde), std::sin(desde)) * radio);
    // Qt measures arc angles counter-clockwise with y up; ours grow toward +y, so both angles change sign.
    camino.arcTo(QRectF(centro.x() - radio, centro.y() - radio, 2 * radio, 2 * radio), -desde * 180 / M_PI,
                 -barrido * 180 / M_PI);
    return camino;
}

void puntaFlecha(QPainter& pintor, const QPointF& desde, const QPointF& hacia, double tamano)
{
    // The two back corners lie tamano from the tip, 0.42 rad to either side of the line, and the
    // triangle is filled in the current pen colour.
    const double theta = std::atan2(hacia.y() - desde.y(), hacia.x() - desde.x());
    const QPolygonF triangulo{
        hacia,
        hacia - QPointF(std::cos(theta - 0.42), std::sin(theta - 0.42)) * tamano,
        hacia - QPointF(std::cos(theta + 0.42), std::sin(theta + 0.42)) * tamano,
    };
    pintor.save();
    pintor.setBrush(pintor.pen().color());
    pintor.setPen(Qt::NoPen);
    pintor.drawPolygon(triangulo);
    pintor.restore();
}

void HojaDibujo::dibujarElemento(QPainter& pintor, const ElementoDibujo& e, const Dibujo& d)
{
    const double m = papelAMetros(1, d.escala);
    const QColor tinta = colorDibujo(e.color);
    const double ancho = e.grosor * m;
    pintor.save();
    pintor.setOpacity(e.opacidad);
    pintor.setPen(plumaRedonda(tinta, ancho));
    pintor.setBrush(Qt::NoBrush);
    switch (e.tipo) {
    case TipoElemento::trazo: {
        std::vector<PuntoTrazo> muestras;
        muestras.reserve(e.puntos.size());
        for (const PuntoElemento& q : e.puntos)
            muestras.push_back({q.x, q.y, q.p});
        dibujarTrazo(pintor, muestras, tinta, e.grosor, e.herramienta, m);
        break;
    }
    case TipoElemento::linea:
        if (e.discontinua) {
            QPen pluma = plumaRedonda(tinta, ancho);
            // Dash lengths count pen widths: 8 on, 5 off.
            pluma.setDashPattern({8, 5});
            pintor.setPen(pluma);
        }
        pintor.drawLine(e.a, e.b);
        break;
    case TipoElemento::flecha:
        pintor.drawLine(e.a, e.b);
        // The head is at least 2.5·m and grows with the thickness past that: grosor 0.5 gives 3·m.
        puntaFlecha(pintor, e.a, e.b, std::max(2.5 * m, 6 * e.grosor * m));
        break;
    case TipoElemento::polilinea: {
        const QPainterPath camino = caminoPuntos(e.puntosPlanos(), e.cerrada);
        if (e.cerrada && e.relleno)
            pintor.fillPath(camino, colorDibujo(*e.relleno));
        pintor.drawPath(camino);
        break;
    }
    case TipoElemento::rect: {
        const QRectF caja = QRectF(e.a, e.b).normalized();
        // Square caps and miter joins keep the corners sharp.
        pintor.setPen(QPen(tinta, ancho, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        if (e.relleno)
            pintor.fillRect(caja, colorDibujo(*e.relleno));
        pintor.drawRect(caja);
        break;
    }
    case TipoElemento::circulo:
        if (e.relleno)
            pintor.setBrush(colorDibujo(*e.relleno));
        pintor.drawEllipse(e.c, e.r, e.r);
        break;
    case TipoElemento::arco: {
        double barrido = e.hasta - e.desde;
        // A sweep under a full turn is wrapped into [0, 2π), so -π/2 becomes 3π/2 and the arc
        // always runs toward growing angles; 2π or more draws the whole circle.
        if (barrido < 2 * M_PI) {
            barrido = std::fmod(barrido, 2 * M_PI);
            if (barrido < 0)
                barrido += 2 * M_PI;
        } else {
            barrido = 2 * M_PI;
        }
        pintor.drawPath(caminoArco(e.c, e.r, e.desde, barrido));
        break;
    }
    case TipoElemento::texto: {
        EstiloTexto estilo;
        estilo.color = tinta;
        estilo.rot = e.rot;
        const QStringList lineas = e.texto.split(QLatin1Char('\n'));
        // Each line of the text moves down by 1.3 text heights along the rotated direction, which
        // is +y at rotation 0.
        const QPointF abajo(-std::sin(e.rot), std::cos(e.rot));
        for (qsizetype k = 0; k < lineas.size(); ++k)
            dibujarTexto(pintor, lineas[k], e.p + abajo * (double(k) * 1.3 * e.tamano * m), e.tamano * m, estilo);
        break;
    }
    case TipoElemento::cota:
        dibujarCota(pintor, e, d, m);
        break;
    case TipoElemento::simbolo:
        dibujarSimbolo(pintor, e, m);
        break;
    case TipoElemento::muro:
    // Already drawn by the per-layer passes in dibujar.
    case TipoElemento::abertura:
    case TipoElemento::ambiente:
        break;
    }
    pintor.restore();
}

void HojaDibujo::dibujar(QPainter& pintor, const Dibujo& d, const OpcionesHoja& opciones)
{
    const QSizeF hoja = tamanoReal(d);
    const double m = papelAMetros(1, d.escala);
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);
    // The paper is skipped when the caller asks for transparency or the drawing's background is
    // "transparente".
    if (!opciones.transparente && d.fondo != QLatin1String("transparente"))
        pintor.fillRect(QRectF(QPointF(0, 0), hoja), colorPapel());
    if (d.fondo == QLatin1String("cuadriculado") || opciones.cuadricula)
        dibujarCuadricula(pintor, d, opciones, m);
    dibujarReferencia(pintor, d, opciones);

    const auto visible = [&](const ElementoDibujo& e) {
        // The index comes from pointer arithmetic, so e must belong to d.elementos; alcance, when
        // given, hides entries that are false, and indexes past its end stay visible.
        const size_t i = static_cast<size_t>(&e - d.elementos.data());
        if (opciones.alcance && i < opciones.alcance->size() && !(*opciones.alcance)[i])
            return false;
        return opciones.ocultos.isEmpty() || !opciones.ocultos.contains(e.id);
    };
    std::vector<const ElementoDibujo*> uniones;
    // Walls for joining come from every layer, even hidden ones, as long as the element itself is
    // visible.
    for (const ElementoDibujo& e : d.elementos)
        if (e.tipo == TipoElemento::muro && visible(e))
            uniones.push_back(&e);

    std::vector<const ElementoDibujo*> ambientes;
    for (const CapaDibujo& capa : d.capas) {
        if (!capa.visible)
            continue;
        std::vector<const ElementoDibujo*> propios;
        // An element whose layer id matches no entry of d.capas is never drawn.
        for (const ElementoDibujo& e : d.elementos)
            if (e.capa == capa.id && visible(e))
                propios.push_back(&e);
        std::vector<const ElementoDibujo*> muros;
        for (const ElementoDibujo* e : propios) {
            if (e->tipo == TipoElemento::ambiente) {
                dibujarPiso(pintor, *e, m);
                ambientes.push_back(e);
            } else if (e->tipo == TipoElemento::muro) {
                muros.push_back(e);
            }
        }
        dibujarMuros(pintor, muros, uniones, m);
        for (const ElementoDibujo* e : propios)
            if (e->tipo == TipoElemento::abertura)
                dibujarAbertura(pintor, *e, d.elementos, m);
        // Every element of the layer passes through here; walls, openings and rooms fall through
        // the switch without drawing.
        for (const ElementoDibujo* e : propios)
            dibujarElemento(pintor, *e, d);
    }
    for (const ElementoDibujo* e : ambientes)
        dibujarEtiqueta(pintor, *e, d, m);
    if (opciones.bordeHoja) {
        // The border is 35 % black and 0.3·m wide.
        pintor.setPen(QPen(QColor(0, 0, 0, qRound(0.35 * 255)), 0.3 * m));
        pintor.setBrush(Qt::NoBrush);
        pintor.drawRect(QRectF(QPointF(0, 0), hoja));
    }
    pintor.restore();
}

} // namespace vellisca
