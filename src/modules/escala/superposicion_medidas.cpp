/*
 * Paints the measuring overlay in image coordinates on a painter that already maps the image to
 * the screen. pintarSuperposicion draws, in this order, the calibration reference and its optional
 * check line, each saved measurement with its label, and finally the path in progress extended to
 * the pointer. Pen widths, dot radii and offsets are divided by zoom. Labels are also laid out in
 * a doubled font and scaled back down. The painter state is saved and restored around the whole
 * overlay and around each label.
 */
#include "modules/escala/superposicion_medidas.h"

#include "base/numeros.h"
#include "modules/escala/modelo/sesion_medicion.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace vellisca {

using namespace Qt::StringLiterals;

namespace {

// Each kind of line has its own colour: reference, check, finished measurement and measurement in
// progress. The area fill is a translucent yellow with alpha qRound(56.1) = 56.
const QColor colorReferencia(0x25, 0x63, 0xc9);
const QColor colorComprobacion(0x7c, 0x3a, 0xed);
const QColor colorMedicion(0xd9, 0x77, 0x06);
const QColor rellenoArea(245, 184, 28, qRound(0.22 * 255));
const QColor colorEnCurso(0xc9, 0x37, 0x2c);

// Labels are laid out at twice their size without hinting and drawn at half, so their width does not depend on
// the zoom or the screen.
constexpr double ampliacionTexto = 2;

QFont fuenteEtiqueta()
{
    // The style hint gives a sans-serif fallback when that family is absent. The pixel size is
    // 12.5 × 2 = 25 px, later drawn at half size.
    QFont fuente(u"Segoe UI"_s);
    fuente.setStyleHint(QFont::SansSerif);
    fuente.setWeight(QFont::DemiBold);
    fuente.setPixelSize(qRound(12.5 * ampliacionTexto));
    fuente.setHintingPreference(QFont::PreferNoHinting);
    return fuente;
}

void pintarCamino(QPainter& pintor, const std::vector<QPointF>& puntos, const QColor& color, bool cerrado,
                  double zoom)
{
    if (puntos.empty())
        return;
    QPainterPath camino(puntos.front());
    for (size_t i = 1; i < puntos.size(); ++i)
        camino.lineTo(puntos[i]);
    if (cerrado) {
        camino.closeSubpath();
        // Closed areas are filled before any stroke, so the outline sits on top of the fill.
        pintor.fillPath(camino, rellenoArea);
    }
    pintor.setBrush(Qt::NoBrush);
    // A 4.5 px white halo under the 2 px coloured stroke keeps the line visible on both dark and
    // light plans. At zoom 2 the halo is 2.25 image pixels wide, which shows as 4.5 screen pixels.
    pintor.setPen(QPen(Qt::white, 4.5 / zoom, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    pintor.drawPath(camino);
    pintor.setPen(QPen(color, 2 / zoom, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    pintor.drawPath(camino);
    pintor.setPen(QPen(color, 1.5 / zoom));
    pintor.setBrush(Qt::white);
    // Vertices are drawn last as white dots with a 3.5 screen-pixel radius, above both strokes.
    for (const QPointF& p : puntos)
        pintor.drawEllipse(p, 3.5 / zoom, 3.5 / zoom);
}

void pintarEtiqueta(QPainter& pintor, const QString& texto, const QPointF& ancla, const QColor& color, double zoom)
{
    static const QFont fuente = fuenteEtiqueta();
    const QFontMetricsF medidas(fuente);
    // The advance is measured in the doubled font, halved back to normal pixels and padded by 12
    // px. For example, an advance of 100 gives a label 50 + 12 = 62 px wide.
    const double ancho = medidas.horizontalAdvance(texto) / ampliacionTexto + 12;
    pintor.save();
    pintor.translate(ancla);
    // This scale undoes both the image zoom and the doubled font. At zoom 0.5 the factor is 1: the
    // 124-unit rectangle is mapped by the zoom to 62 screen pixels.
    pintor.scale(1 / (zoom * ampliacionTexto), 1 / (zoom * ampliacionTexto));
    const double a = ampliacionTexto;
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(color);
    // The pill is 20 px high and centred on the anchor; the text box below is nudged down by half
    // a pixel.
    pintor.drawRoundedRect(QRectF(-ancho * a / 2, -10 * a, ancho * a, 20 * a), 5 * a, 5 * a);
    pintor.setFont(fuente);
    pintor.setPen(Qt::white);
    pintor.drawText(QRectF(-ancho * a / 2, -10 * a + 0.5 * a, ancho * a, 20 * a), Qt::AlignCenter, texto);
    pintor.restore();
}

QPointF medio(const QPointF& a, const QPointF& b)
{
    return (a + b) / 2;
}

QPointF anclaMedicion(const Medicion& medicion)
{
    switch (medicion.tipo) {
    case TipoMedicion::distancia:
        // A distance needs at least two points and is labelled at the midpoint of the first two. A
        // polyline is labelled at its last point, and an area at the mean of its vertices.
        return medio(medicion.puntos[0], medicion.puntos[1]);
    case TipoMedicion::polilinea:
        return medicion.puntos.back();
    case TipoMedicion::area: {
        QPointF suma;
        for (const QPointF& p : medicion.puntos)
            suma += p;
        return suma / double(medicion.puntos.size());
    }
    }
    // Reached only for a type outside the three cases, which gives the origin.
    return {};
}

void pintarReferencia(QPainter& pintor, const ReferenciaCalibracion& referencia, const QString& prefijo,
                      const QColor& color, double zoom)
{
    pintarCamino(pintor, {referencia.p1, referencia.p2}, color, false, zoom);
    // Reads as the prefix, the length to 3 decimals and the unit, placed at the midpoint of the
    // segment.
    pintarEtiqueta(pintor, prefijo + u' ' + formatearNumero(referencia.longitud, 3) + u' ' + referencia.unidad,
                   medio(referencia.p1, referencia.p2), color, zoom);
}

} // namespace

void pintarSuperposicion(QPainter& pintor, const SesionMedicion& sesion, double zoom)
{
    // !(zoom > 0) also rejects NaN, so every division by zoom below has a positive divisor.
    if (!sesion.hayPlano() || !(zoom > 0))
        return;
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing, true);
    pintor.setRenderHint(QPainter::TextAntialiasing, true);
    const PlanoMedido& plano = sesion.plano();
    if (plano.calibracion) {
        pintarReferencia(pintor, plano.calibracion->referencia, u"Ref."_s, colorReferencia, zoom);
        if (plano.calibracion->comprobacion)
            pintarReferencia(pintor, *plano.calibracion->comprobacion, u"Comp."_s, colorComprobacion, zoom);
    }
    for (const Medicion& medicion : plano.mediciones) {
        pintarCamino(pintor, medicion.puntos, colorMedicion, medicion.tipo == TipoMedicion::area, zoom);
        // The measurement text comes from textoMedicion with the plan's calibration, which may be
        // absent, and the session's unit.
        pintarEtiqueta(pintor, textoMedicion(plano.calibracion, medicion, sesion.unidad()), anclaMedicion(medicion),
                       colorMedicion, zoom);
    }
    if (!sesion.enCurso().empty()) {
        // A copy, so the pointer can be added as a trailing point for the rubber-band segment
        // without changing the session.
        std::vector<QPointF> camino = sesion.enCurso();
        if (sesion.puntero())
            camino.push_back(*sesion.puntero());
        pintarCamino(pintor, camino, colorEnCurso, false, zoom);
        const QString enCurso = sesion.textoEnCurso();
        if (!enCurso.isEmpty())
            pintarEtiqueta(pintor, enCurso, *sesion.puntero() - QPointF(0, 18 / zoom), colorEnCurso, zoom);
    }
    pintor.restore();
}

} // namespace vellisca
