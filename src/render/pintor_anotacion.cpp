/*
 * Paints markup annotations (strokes, lines, arrows, dimensions, shapes, clouds, texts, notes,
 * numbered comments, measurements) stored as JSON onto a painter in page units. `dibujarAnotacion`
 * sets the shared pen, opacity and antialiasing, then branches on `tipo` to one helper.
 * `dibujarAnotaciones` calls it for every annotation on a visible layer. `rasterPaint` builds a
 * white image for a page, scaled down when it is too large, draws the background picture and then
 * the annotations. Labels of dimensions and measurements share `dibujarEtiquetaAnotacion`, and are
 * drawn at full opacity over the shape.
 */
#include "render/pintor_anotacion.h"

#include "base/campos_json.h"
#include "base/color.h"
#include "base/error.h"
#include "files/cabe_raster.h"
#include "models/documento_paint.h"
#include "models/geometria.h"
#include "render/filtros_imagen.h"
#include "render/texto_dibujo.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace vellisca {

using Json = nlohmann::ordered_json;

namespace {

double numero(const Json& objeto, const char* clave, double predeterminado)
{
    // Missing or non-numeric fields give the default.
    return numeroCampo(objeto, clave).value_or(predeterminado);
}

QPointF punto(const Json& anotacion, const char* clave)
{
    return puntoAnotacion(anotacion.value(clave, Json()));
}

QColor colorDe(const Json& anotacion)
{
    // An unreadable colour falls back to the same red as a missing one.
    return leerColor(QString::fromStdString(anotacion.value("color", std::string("#d62828"))))
        .value_or(QColor(0xd6, 0x28, 0x28));
}

QPen pluma(const QColor& color, double grosor, Qt::PenCapStyle extremo = Qt::RoundCap)
{
    // Round joins keep corners of strokes, clouds and polygons from spiking at large widths.
    QPen p(color, grosor, Qt::SolidLine, extremo, Qt::RoundJoin);
    return p;
}

void dibujarTrazoSuave(QPainter& pintor, const std::vector<QPointF>& puntos)
{
    QPainterPath camino;
    // A single point becomes a 0.01-long segment, so the round cap draws a dot.
    if (puntos.size() == 1) {
        camino.moveTo(puntos.front());
        camino.lineTo(puntos.front() + QPointF(0.01, 0));
    } else {
        camino.moveTo(puntos.front());
        // Each inner point is a control point and each curve ends at the midpoint to the next
        // point. For P0, P1, P2 this is a move to P0, a curve controlled by P1 ending at
        // (P1+P2)/2, then a line to P2. Two points give a straight line.
        for (size_t i = 1; i + 1 < puntos.size(); ++i)
            camino.quadTo(puntos[i], (puntos[i] + puntos[i + 1]) / 2);
        camino.lineTo(puntos.back());
    }
    pintor.drawPath(camino);
}

void dibujarPunta(QPainter& pintor, const QPointF& a, const QPointF& b, double grosor, const QColor& color)
{
    // The head never shrinks below 10 units; at width 3 it is max(10, 12) = 12.
    const double tamano = std::max(10.0, 4 * grosor);
    const double angulo = std::atan2(b.y() - a.y(), b.x() - a.x());
    QPolygonF punta;
    punta << b << b - QPointF(std::cos(angulo - 0.45), std::sin(angulo - 0.45)) * tamano
          << b - QPointF(std::cos(angulo + 0.45), std::sin(angulo + 0.45)) * tamano;
    // Save and restore keep the brush from filling shapes drawn after the head.
    pintor.save();
    pintor.setBrush(color);
    pintor.drawPolygon(punta);
    pintor.restore();
}

QPainterPath caminoNube(const QRectF& r, double grosor)
{
    const double radio = radioNube(grosor);
    const QPointF esquinas[4] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
    QPainterPath camino;
    camino.moveTo(esquinas[0]);
    for (int lado = 0; lado < 4; ++lado) {
        const QPointF a = esquinas[lado];
        const QPointF b = esquinas[(lado + 1) % 4];
        const double largo = distance(a, b);
        // Each side is split into round(length / (2 × radius)) half circles, at least one. For
        // example, a 100-long side with radius 8 gets 6 arcs, each 16.67 across.
        const int arcos = std::max(1, int(std::floor(largo / (2 * radio) + 0.5)));
        const QPointF paso = (b - a) / arcos;
        // Clockwise on screen: the outside of each side lies to the left of its direction.
        const double anguloLado = std::atan2(paso.y(), paso.x()) * 180 / M_PI;
        for (int k = 0; k < arcos; ++k) {
            const QPointF inicio = a + paso * k;
            const QPointF centro = inicio + paso / 2;
            // The arc radius is set from the even split, not from `radio`, so the arcs meet
            // exactly at each corner.
            const double rArco = largo / arcos / 2;
            const QRectF circulo(centro.x() - rArco, centro.y() - rArco, 2 * rArco, 2 * rArco);
            // Qt's angles grow anticlockwise with y up; a side going right starts at 180° and sweeps over the top.
            camino.arcTo(circulo, 180 - anguloLado, -180);
        }
    }
    return camino;
}

void dibujarTexto(QPainter& pintor, const Json& anotacion, double opacidad)
{
    const bool nota = anotacion.value("tipo", std::string()) == "nota";
    const double tamano = numero(anotacion, "tamano", 24);
    const QRectF caja = cajaTextoAnotacion(anotacion);
    const double m = margenTextoAnotacion(anotacion);
    pintor.save();
    pintor.setOpacity(opacidad);
    if (nota) {
        // The shadow is blurred at the page's pixel size; small enough for a note, and the same in every export.
        const double desenfoque = 0.6 * tamano;
        // The padding makes room for the blur to spread: at size 24 the blur is 14.4 and the
        // border is ceil(28.8) + 2 = 31 pixels.
        const int borde = int(std::ceil(2 * desenfoque)) + 2;
        const QSize lado(int(std::ceil(caja.width())) + 2 * borde, int(std::ceil(caja.height())) + 2 * borde);
        // When the padded shadow image would be too large, the note is drawn without its shadow
        // rather than failing.
        if (cabeRaster(lado.width(), lado.height())) {
            QImage sombra(lado, QImage::Format_RGBA8888);
            sombra.fill(Qt::transparent);
            {
                QPainter p(&sombra);
                p.fillRect(QRectF(borde, borde, caja.width(), caja.height()), QColor(0, 0, 0, 46));
            }
            boxBlur(sombra, desenfoque * 0.85);
            // The shadow is shifted down by 0.15 × size (3.6 at 24), which makes the note look
            // lifted.
            pintor.drawImage(QPointF(caja.left() - borde, caja.top() - borde + 0.15 * tamano), sombra);
        }
        pintor.fillRect(caja, QColor(0xff, 0xf3, 0xb0));
        // A darker strip 0.35 × size tall across the top marks the note's header.
        pintor.fillRect(QRectF(caja.left(), caja.top(), caja.width(), 0.35 * tamano), QColor(0xe9, 0xc8, 0x4a));
    }
    EstiloTexto estilo;
    estilo.color = nota ? QColor(0x3a, 0x30, 0x00) : colorDe(anotacion);
    estilo.peso = nota ? 500 : 600;
    const QStringList lineas = QString::fromStdString(anotacion.value("texto", std::string())).split(u'\n');
    // Each line's baseline sits 0.92 × size below the top margin, and lines are spaced
    // factorInterlinea × size apart.
    for (int i = 0; i < lineas.size(); ++i)
        TextoDibujo::dibujar(pintor, lineas[i],
                             QPointF(caja.left() + m, caja.top() + m + i * factorInterlinea * tamano + 0.92 * tamano),
                             tamano, estilo);
    pintor.restore();
}

void dibujarComentario(QPainter& pintor, const Json& anotacion)
{
    const double rho = radioComentario(anotacion);
    const QPointF c = punto(anotacion, "p");
    pintor.save();
    // The comment marker is drawn fully opaque, whatever opacity the caller set.
    pintor.setOpacity(1);
    pintor.setBrush(colorDe(anotacion));
    // The white ring is at least 2 wide and grows as 0.12 × radius.
    pintor.setPen(QPen(Qt::white, std::max(2.0, 0.12 * rho)));
    pintor.drawEllipse(c, rho, rho);
    EstiloTexto estilo;
    estilo.color = Qt::white;
    estilo.peso = 700;
    estilo.alinear = EstiloTexto::Alinear::centro;
    estilo.base = EstiloTexto::Base::media;
    // The number is centred on the point at 1.1 × radius; a missing number shows 0.
    TextoDibujo::dibujar(pintor, QString::number(int(numero(anotacion, "numero", 0))), c, 1.1 * rho, estilo);
    pintor.restore();
}

void dibujarCota(QPainter& pintor, const Json& anotacion, double grosor, double r, const OpcionesEtiqueta& opciones)
{
    const QPointF a = punto(anotacion, "a");
    const QPointF b = punto(anotacion, "b");
    pintor.drawLine(a, b);
    const double angulo = std::atan2(b.y() - a.y(), b.x() - a.x());
    // End marks never shrink below 6; at width 3 they are max(6, 9) = 9.
    const double s = std::max(6.0, 3 * grosor);
    const QPointF tic(std::cos(angulo + M_PI / 4) * s, std::sin(angulo + M_PI / 4) * s);
    // Each end gets a 45° tick of half-length s and a perpendicular stop line of half-length 1.4 ×
    // s.
    const QPointF normal(-std::sin(angulo) * 1.4 * s, std::cos(angulo) * 1.4 * s);
    for (const QPointF& extremo : {a, b}) {
        pintor.drawLine(extremo - tic, extremo + tic);
        pintor.drawLine(extremo - normal, extremo + normal);
    }
    double giro = angulo;
    // Flipping a leftward line by π keeps the label from reading upside down; a line at 170° gives
    // a label turned −10°.
    if (giro > M_PI / 2 || giro < -M_PI / 2)
        giro += M_PI;
    // Above the line as it reads: r × 0.9 along the label's own up direction.
    const QPointF arriba(std::sin(giro) * 0.9 * r, -std::cos(giro) * 0.9 * r);
    pintor.save();
    // The label is drawn at full opacity, so it stays legible on faint dimensions.
    pintor.setOpacity(1);
    dibujarEtiquetaAnotacion(pintor, etiquetaCota(anotacion, opciones), (a + b) / 2 + arriba, r, giro);
    pintor.restore();
}

void dibujarMedida(QPainter& pintor, const Json& anotacion, double grosor, double opacidad, const QColor& color,
                   double r, const OpcionesEtiqueta& opciones)
{
    const auto puntos = puntosAnotacion(anotacion.value("puntos", Json()));
    // An empty point list draws nothing, not even a label.
    if (puntos.empty())
        return;
    const bool cerrada = anotacion.value("cerrada", false);
    QPolygonF poligono(puntos.begin(), puntos.end());
    if (cerrada) {
        pintor.save();
        pintor.setPen(Qt::NoPen);
        pintor.setBrush(color);
        // The closed area is filled at 0.18 × the annotation's opacity with no outline, before the
        // dashed border is drawn over it.
        pintor.setOpacity(0.18 * opacidad);
        pintor.drawPolygon(poligono);
        pintor.restore();
    }
    QPen p = pintor.pen();
    p.setDashPattern({3, 2}); // in widths: 3 × grosor dash, 2 × grosor gap
    p.setCapStyle(Qt::FlatCap);
    pintor.save();
    pintor.setPen(p);
    if (cerrada)
        pintor.drawPolygon(poligono);
    else
        pintor.drawPolyline(poligono);
    pintor.restore();
    const QRectF limites = poligono.boundingRect();
    // A closed measurement is labelled at the centre of its bounding box; an open one r above its
    // last point.
    const QPointF lugar = cerrada ? limites.center() : puntos.back() - QPointF(0, r);
    pintor.save();
    pintor.setOpacity(1);
    dibujarEtiquetaAnotacion(pintor, etiquetaMedida(anotacion, opciones), lugar, r);
    pintor.restore();
}

} // namespace

void dibujarEtiquetaAnotacion(QPainter& pintor, const QString& texto, const QPointF& centro, double tamano, double giro)
{
    // The width is measured at weight 600, the same weight the label is drawn with, so the backing
    // box fits the text.
    const double ancho = TextoDibujo::ancho(texto, tamano, 600);
    pintor.save();
    // `giro` is in radians and is turned into degrees for Qt; the label is drawn about its own
    // centre.
    pintor.translate(centro);
    pintor.rotate(giro * 180 / M_PI);
    // The backing box is 0.35 × size wider on each side and 1.4 × size tall. It is almost opaque
    // white, which keeps the text readable over lines.
    pintor.fillRect(QRectF(-ancho / 2 - 0.35 * tamano, -0.7 * tamano, ancho + 0.7 * tamano, 1.4 * tamano),
                    QColor(255, 255, 255, 235));
    EstiloTexto estilo;
    estilo.color = QColor(0x11, 0x11, 0x11);
    estilo.peso = 600;
    estilo.alinear = EstiloTexto::Alinear::centro;
    estilo.base = EstiloTexto::Base::media;
    TextoDibujo::dibujar(pintor, texto, {}, tamano, estilo);
    pintor.restore();
}

void dibujarAnotacion(QPainter& pintor, const Json& anotacion, const OpcionesEtiqueta& opciones)
{
    const std::string tipo = anotacion.value("tipo", std::string());
    const QColor color = colorDe(anotacion);
    const double grosor = numero(anotacion, "grosor", 3);
    const double opacidad = std::clamp(numero(anotacion, "opacidad", 1), 0.0, 1.0);
    // Labels grow with the line width: at width 3 they are at least 13.5, whatever smaller size
    // the options ask for.
    const double r = std::max(opciones.tamanoEtiqueta, 4.5 * grosor);

    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);
    // The annotation's opacity multiplies the painter's, so an already faded layer fades further.
    pintor.setOpacity(pintor.opacity() * opacidad);
    pintor.setPen(pluma(color, grosor));
    pintor.setBrush(Qt::NoBrush);
    if (tipo == "trazo") {
        if (anotacion.value("resaltador", false)) {
            // Multiply lets highlighter marks darken what lies under them instead of covering it;
            // square caps give them flat, chisel-like ends.
            pintor.setCompositionMode(QPainter::CompositionMode_Multiply);
            pintor.setPen(pluma(color, grosor, Qt::SquareCap));
        }
        dibujarTrazoSuave(pintor, puntosAnotacion(anotacion.value("puntos", Json())));
    } else if (tipo == "linea" || tipo == "flecha") {
        const QPointF a = punto(anotacion, "a");
        const QPointF b = punto(anotacion, "b");
        pintor.drawLine(a, b);
        if (tipo == "flecha")
            dibujarPunta(pintor, a, b, grosor, color);
    } else if (tipo == "cota") {
        dibujarCota(pintor, anotacion, grosor, r, opciones);
    } else if (tipo == "rect" || tipo == "elipse") {
        // Normalising lets the two corners be given in any order.
        const QRectF caja = QRectF(punto(anotacion, "a"), punto(anotacion, "b")).normalized();
        if (anotacion.value("relleno", false)) {
            pintor.save();
            pintor.setPen(Qt::NoPen);
            pintor.setBrush(color);
            // The fill uses a quarter of the current opacity, and the outline is drawn over it at
            // full strength.
            pintor.setOpacity(pintor.opacity() / 4);
            tipo == "rect" ? pintor.drawRect(caja) : pintor.drawEllipse(caja);
            pintor.restore();
        }
        tipo == "rect" ? pintor.drawRect(caja) : pintor.drawEllipse(caja);
    } else if (tipo == "nube") {
        pintor.drawPath(caminoNube(QRectF(punto(anotacion, "a"), punto(anotacion, "b")).normalized(), grosor));
    } else if (tipo == "texto" || tipo == "nota") {
        // Text and notes undo the shared setup first and return early, so the restore below is not
        // run twice. The opacity is passed in because the restore has reset it.
        pintor.restore();
        dibujarTexto(pintor, anotacion, pintor.opacity() * opacidad);
        return;
    } else if (tipo == "comentario") {
        dibujarComentario(pintor, anotacion);
    } else if (tipo == "medida") {
        dibujarMedida(pintor, anotacion, grosor, opacidad, color, r, opciones);
    }
    pintor.restore();
}

void dibujarAnotaciones(QPainter& pintor, const PlanoAnotado& plano, const OpcionesEtiqueta& opciones)
{
    const IdsCapas visibles = capasVisibles(plano.capas);
    // Annotations without a layer are looked up under the empty id.
    for (const Json& anotacion : plano.anotaciones)
        if (visibles.count(anotacion.value("capa", std::string())))
            dibujarAnotacion(pintor, anotacion, opciones);
}

QImage rasterPaint(const PlanoAnotado& plano, const QImage& fondo, const OpcionesEtiqueta& opciones)
{
    // A non-finite or non-positive page size is refused before any allocation.
    if (!std::isfinite(plano.ancho) || !std::isfinite(plano.alto) || !(plano.ancho > 0) || !(plano.alto > 0))
        throw Error(QStringLiteral("No se pudo generar la imagen (puede ser demasiado grande)."));
    // A page beyond the largest raster is drawn smaller rather than refused: the record does not bound its size.
    double escala = 1;
    const double lado = std::max(plano.ancho, plano.alto);
    // A page twice the largest side gets a scale of 0.5.
    if (lado > double(ladoMaximoRaster))
        escala = double(ladoMaximoRaster) / lado;
    const double pixeles = plano.ancho * plano.alto * escala * escala;
    // If the area still exceeds the pixel limit, the scale shrinks by the square root of the
    // excess: four times too many pixels halves both sides.
    if (pixeles > double(pixelesMaximosRaster))
        escala *= std::sqrt(double(pixelesMaximosRaster) / pixeles);
    const qint64 ancho = std::max<qint64>(1, qint64(std::min(std::ceil(plano.ancho * escala), double(ladoMaximoRaster))));
    qint64 alto = std::max<qint64>(1, qint64(std::min(std::ceil(plano.alto * escala), double(ladoMaximoRaster))));
    // If the sized image still cannot be allocated, its height is reduced a row at a time until it
    // can.
    while (!cabeRaster(ancho, alto) && alto > 1)
        --alto;
    QImage imagen = crearRaster(ancho, alto, Qt::white);
    QPainter pintor(&imagen);
    pintor.setRenderHint(QPainter::SmoothPixmapTransform);
    // Each axis has its own ratio because rounding up can change the two sides differently;
    // drawing stays in page units.
    pintor.scale(double(ancho) / plano.ancho, double(alto) / plano.alto);
    if (!fondo.isNull())
        pintor.drawImage(QRectF(0, 0, plano.ancho, plano.alto), fondo);
    dibujarAnotaciones(pintor, plano, opciones);
    pintor.end();
    return imagen;
}

} // namespace vellisca
