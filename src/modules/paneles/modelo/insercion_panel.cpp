/*
 * Builds the panel JSON for inserted content: a picture as the background or inside a frame,
 * pictures as new image elements, and sheet graphics. It also gives the rectangles, in drawing
 * metres, that a plan frame can show. Every function works on copies or const inputs and returns
 * new values. Sizes come from geometria_panel's usable zone and from the panel's ancho and alto,
 * and new elements are made through newImageElement and newGraphicElement.
 */
#include "modules/paneles/modelo/insercion_panel.h"

#include "base/campos_json.h"
#include "models/estilos_texto.h"
#include "models/panel.h"
#include "modules/paneles/modelo/geometria_panel.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace vellisca::insercion_panel {

using namespace Qt::StringLiterals;

namespace {

double num(const Json& e, const char* clave, double porDefecto = 0)
{
    return numeroCampo(e, clave).value_or(porDefecto);
}

} // namespace

// Only a colour background passes its colour on as the base under the picture; any other type
// falls back to white. The whole fondo object is replaced, so any other keys it had are dropped.
// The picture starts covering the sheet at scale 100, fully opaque.
Json comoFondo(const Json& panel, const Json& archivo)
{
    const Json& fondo = panel.at("fondo");
    const QString base = textoCampo(fondo, "tipo") == u"color"_s ? textoCampo(fondo, "color") : u"#ffffff"_s;
    Json r = panel;
    r["fondo"] = Json{{"tipo", "imagen"}, {"color", base.toStdString()}, {"archivo", archivo},
                      {"modo", "cubrir"}, {"escala", 100}, {"opacidad", 1}};
    return r;
}

// Keeps the frame's other fields and resets zoom to 1 and the crop centre to the middle (0.5,
// 0.5), so an earlier crop does not carry over to the new picture.
Json enMarco(const Json& marco, const Json& archivo)
{
    Json r = marco;
    r["archivo"] = archivo;
    r["zoom"] = 1;
    r["encuadreX"] = 0.5;
    r["encuadreY"] = 0.5;
    return r;
}

// Each picture is scaled by the smaller of its two fits into half the usable area, keeping its
// proportion. Example: usable 400×300 gives a 200×150 box; a 1000×500 picture gets f = min(0.2,
// 0.3) = 0.2, so it is 200×100, centred on the sheet middle. The i-th picture is offset on both
// axes by i times 3 % of the shorter usable side.
std::vector<Json> comoElementos(const Json& panel, const std::vector<Json>& archivos)
{
    const QRectF util = geometria_panel::zonaUtil(panel);
    const double cajaW = 0.5 * util.width(), cajaH = 0.5 * util.height();
    const double paso = 0.03 * std::min(util.width(), util.height());
    const double cx = num(panel, "ancho") / 2, cy = num(panel, "alto") / 2;
    std::vector<Json> nuevos;
    for (std::size_t i = 0; i < archivos.size(); ++i) {
        const Json& a = archivos[i];
        // Missing sizes, or sizes below 1 pixel, are raised to 1, so the divisions below never
        // divide by zero.
        const double pw = std::max(1.0, num(a, "ancho", 1)), ph = std::max(1.0, num(a, "alto", 1));
        const double f = std::min(cajaW / pw, cajaH / ph);
        const double w = pw * f, h = ph * f;
        const double d = static_cast<double>(i) * paso;
        // completeBaseName drops only the last suffix, so "plan.v2.png" becomes "plan.v2".
        const QString nombre = QFileInfo(textoCampo(a, "nombre")).completeBaseName();
        nuevos.push_back(newImageElement(cx - w / 2 + d, cy - h / 2 + d, w, h, a, nombre));
    }
    return nuevos;
}

// Sizes are base sizes times templateScaleFactor; an unknown tipo gets 80×50. The graphic is
// centred on the whole sheet, not on the usable zone.
Json grafico(const Json& panel, const QString& tipo, const QStringList& seleccion)
{
    const double c = templateScaleFactor(panel);
    static const QHash<QString, QSizeF> tamanos = {{u"escala"_s, {90, 16}},
                                                   {u"norte"_s, {24, 28}},
                                                   {u"rotulo"_s, {170, 45}},
                                                   {u"leyenda"_s, {80, 50}}};
    const QSizeF t = tamanos.value(tipo, QSizeF(80, 50)) * c;
    Json opciones = Json::object();
    if (tipo == u"escala"_s) {
        QString vinculo;
        // Two passes. The first looks for a selected plan; the second runs only when none was
        // found and takes any plan. The isEmpty test keeps the first match in list order. With no
        // plan at all the scale gets no vinculo.
        for (const Json& e : panel.at("elementos"))
            if (vinculo.isEmpty() && seleccion.contains(textoCampo(e, "id")) && textoCampo(e, "tipo") == u"plano"_s)
                vinculo = textoCampo(e, "id");
        for (const Json& e : panel.at("elementos"))
            if (vinculo.isEmpty() && textoCampo(e, "tipo") == u"plano"_s)
                vinculo = textoCampo(e, "id");
        if (!vinculo.isEmpty())
            opciones["vinculo"] = vinculo.toStdString();
    }
    return newGraphicElement(tipo, (num(panel, "ancho") - t.width()) / 2, (num(panel, "alto") - t.height()) / 2,
                             t.width(), t.height(), opciones);
}

// Collects the points that bound each drawn element. These are the vertices of point lists, both
// ends of two-point elements, and the corners of the square around a circle or arc (the whole
// circle even for an arc). A symbol adds its centre ± half its diagonal, so any turn of it fits,
// and a text adds only its anchor.
std::optional<QRectF> limitesContenido(const Dibujo& dibujo)
{
    std::vector<QPointF> puntos;
    for (const ElementoDibujo& e : dibujo.elementos) {
        switch (e.tipo) {
        case TipoElemento::trazo:
        case TipoElemento::polilinea:
        case TipoElemento::ambiente:
            for (const PuntoElemento& p : e.puntos)
                puntos.push_back(p.punto());
            break;
        case TipoElemento::linea:
        case TipoElemento::flecha:
        case TipoElemento::rect:
        case TipoElemento::cota:
        case TipoElemento::muro:
            puntos.push_back(e.a);
            puntos.push_back(e.b);
            break;
        case TipoElemento::circulo:
        case TipoElemento::arco:
            puntos.push_back(e.c - QPointF(e.r, e.r));
            puntos.push_back(e.c + QPointF(e.r, e.r));
            break;
        case TipoElemento::simbolo: {
            const double m = std::hypot(e.ancho, e.largo) / 2;
            puntos.push_back(e.p - QPointF(m, m));
            puntos.push_back(e.p + QPointF(m, m));
            break;
        }
        case TipoElemento::texto:
            puntos.push_back(e.p);
            break;
        case TipoElemento::abertura:
            break; // drawn inside its wall, whose ends already count
        }
    }
    if (puntos.empty())
        return std::nullopt;
    // Starts from the first point rather than from infinities, which is why the empty case returns
    // earlier. The result is widened by 1 on every side: points (2,3) and (10,7) give the
    // rectangle from (1,2) to (11,8).
    double x0 = puntos[0].x(), x1 = x0, y0 = puntos[0].y(), y1 = y0;
    for (const QPointF& p : puntos) {
        x0 = std::min(x0, p.x());
        x1 = std::max(x1, p.x());
        y0 = std::min(y0, p.y());
        y1 = std::max(y1, p.y());
    }
    return QRectF(QPointF(x0 - 1, y0 - 1), QPointF(x1 + 1, y1 + 1));
}

// Sheet millimetres divided by 1000 give metres on paper, and times escala give metres in the
// drawing. Example: 420 mm at escala 100 gives 0.42 × 100 = 42 m.
QRectF hojaCompleta(const Dibujo& dibujo)
{
    return QRectF(0, 0, dibujo.hojaMm.width() / 1000 * dibujo.escala, dibujo.hojaMm.height() / 1000 * dibujo.escala);
}

} // namespace vellisca::insercion_panel
