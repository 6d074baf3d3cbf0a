/*
 * Pure helpers for the PDF viewer of a norm. They cover reading the page suffix of the route,
 * stepping and fitting the zoom, the render resolution, the page field, the zoom label and
 * choosing which text boxes to highlight. SolicitudesRender is the one stateful piece: a
 * generation counter where pedir numbers each render request and aceptar lets through only the
 * answer to the newest one, recording its key as shown.
 */
#include "modules/normativa/modelo/visor_norma.h"

#include "models/texto_plegado.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace vellisca {

RutaNorma parseNormRoute(const QString& texto)
{
    // The greedy (.*) reaches the last '@', so 'a@b@12' gives id 'a@b' and page 12; the dot option
    // lets an id containing line breaks still match.
    static const QRegularExpression re(QStringLiteral("^(.*)@([0-9]+)$"), QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(texto);
    if (!m.hasMatch())
        return {texto, 1};
    bool ok = false;
    const int pagina = m.captured(2).toInt(&ok);
    // A matched suffix always splits off the id, even when the page falls back: 'x@0' gives id 'x'
    // and page 1, and so do digits too large for int.
    return {m.captured(1), ok && pagina >= 1 ? pagina : 1};
}

// Each step divides or multiplies by 1.25 within 0.3–4.0: zooming in from 1.0 gives 1.25 and then
// 1.5625, and zooming out from 0.35 stops at 0.3.
double zoomOut(double zoom) { return std::max(visor_norma::zoomMinimo, zoom / visor_norma::pasoZoom); }

double zoomIn(double zoom) { return std::min(visor_norma::zoomMaximo, zoom * visor_norma::pasoZoom); }

int availableWidth(std::optional<int> anchoVisor)
{
    if (!anchoVisor)
        return visor_norma::anchoInicial;
    // 32 px are taken off for margins, with a floor of 300: a viewer 1000 wide gives 968, while
    // one 250 wide gives 300.
    return std::max(300, *anchoVisor - 32);
}

double fitZoom(int anchoDisponible, double anchoPaginaPuntos)
{
    if (!(anchoPaginaPuntos > 0))
        return 1;
    // A point is 1/72 inch and the screen is taken as 96 px per inch, so a 612-pt page is 816 px
    // wide and 968 px available gives a zoom of about 1.186. The negated test also sends NaN to 1.
    return double(anchoDisponible) / (anchoPaginaPuntos * 96.0 / 72.0);
}

double renderDpi(double zoom, double proporcionPixeles)
{
    // Zoom 2 on a display with pixel ratio 2 asks for 384 dpi, while zoom 3 would ask for 576 and
    // is capped at 400.
    return std::min(96.0 * zoom * proporcionPixeles, visor_norma::pppMaximo);
}

std::optional<int> pageFromField(const QString& texto, int paginas)
{
    // Only digits after trimming are accepted, so ' 3 ' is page 3 while '+3' and '3.0' are
    // rejected. Numbers past the count, or too large for int, give nothing.
    static const QRegularExpression entero(QStringLiteral("^[0-9]+$"));
    const QString limpio = texto.trimmed();
    if (!entero.match(limpio).hasMatch())
        return std::nullopt;
    bool ok = false;
    const int p = limpio.toInt(&ok);
    if (!ok || p < 1 || p > paginas)
        return std::nullopt;
    return p;
}

// Rounded to a whole percent: a zoom of 1.5625 shows '156 %'.
QString zoomLabel(double zoom) { return QStringLiteral("%1 %").arg(std::lround(zoom * 100)); }

std::vector<CajaTexto> highlightBoxes(const std::vector<CajaTexto>& cajas, const QStringList& terminos)
{
    std::vector<CajaTexto> elegidas;
    if (terminos.isEmpty())
        return elegidas;
    // Each box's text is folded once up front, so the two passes below compare already folded
    // texts.
    QStringList plegadas;
    plegadas.reserve(qsizetype(cajas.size()));
    for (const CajaTexto& c : cajas)
        plegadas.push_back(foldText(c.texto));
    const auto con = [&](const QStringList& buscados) {
        std::vector<CajaTexto> r;
        for (std::size_t i = 0; i < cajas.size(); ++i)
            for (const QString& t : buscados)
                if (!t.isEmpty() && plegadas[qsizetype(i)].contains(t)) {
                    r.push_back(cajas[i]);
                    break;
                }
        return r;
    };
    QStringList enteros;
    for (const QString& t : terminos)
        enteros.push_back(foldText(t));
    // Whole folded terms are tried first; a box joins the result once, however many terms it
    // holds.
    elegidas = con(enteros);
    if (!elegidas.empty())
        return elegidas;
    // A phrase the file splits over several runs matches no single box: its words still show where it is.
    QStringList palabras;
    // Fallback words are longer than three characters, are not the heading word 'articulo', and
    // appear only once. A term like 'articulo 5' thus leaves no words and highlights nothing.
    for (const QString& t : enteros)
        for (const QString& p : t.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (p.size() > 3 && p != QLatin1String("articulo") && !palabras.contains(p))
                palabras.push_back(p);
    return con(palabras);
}

SolicitudRender SolicitudesRender::pedir(const ClaveRender& clave, double ppp)
{
    ultima_ = clave;
    // Pre-increment makes the first generation 1, so a default request with generation 0 never
    // matches a real one.
    return {++generacion_, clave, ppp};
}

bool SolicitudesRender::aceptar(const SolicitudRender& respuesta)
{
    // An answer from any generation but the latest is refused and leaves the shown key unchanged,
    // so desactualizada keeps reporting the screen as stale.
    if (respuesta.generacion != generacion_)
        return false;
    mostrada_ = respuesta.clave;
    return true;
}

} // namespace vellisca
