/*
 * Defines the plan-drawing tools and turns finished tool input into new drawing elements. A static
 * table gives each tool its id, group, key, title and help, and predicates sort tool ids into
 * two-point, multi-point and sketch tools. The completar functions and colocarAbertura build
 * elements with local factories and append them to a copy of the drawing. They report a status
 * line or an error in ResultadoHerramienta, and the Dibujo passed in is never modified. capaNueva
 * chooses the layer of each element made through nuevoElemento.
 */
#include "modules/paint/modelo/herramientas_dibujo.h"

#include "base/numeros.h"
#include "models/catalogo_simbolos.h"
#include "models/geometria.h"
#include "models/geometria_dibujo.h"

#include <QSet>

#include <cmath>

namespace vellisca {

using namespace Qt::StringLiterals;

const std::vector<Herramienta>& herramientasDibujo()
{
    // Entries with QChar() have no shortcut key, and ayudaHerramienta then leaves out the key in
    // brackets.
    static const std::vector<Herramienta> lista = {
        {u"seleccion"_s, u"General"_s, u'V', u"Seleccionar y transformar"_s,
         u"Clic para elegir (Mayús suma). Arrastra para mover o enmarcar. Arrastra los puntos amarillos para editar. R gira 90°, M espejo."_s},
        {u"mano"_s, u"General"_s, u'H', u"Mano (desplazar)"_s,
         u"Arrastra para mover la vista. También: barra espaciadora, botón central del ratón o dos dedos."_s},
        {u"muro"_s, u"Arquitectura"_s, u'W', u"Muro"_s,
         u"Clic en cada esquina (muro continuo). Escribe una longitud y pulsa Intro. Doble clic, Intro o clic en el inicio para terminar. Esc cancela."_s},
        {u"habitacion"_s, u"Arquitectura"_s, u'Q', u"Habitación (muros en rectángulo, L o U)"_s,
         u"Arrastra de una esquina a la opuesta. Crea los muros con esquinas limpias y el ambiente con su área útil."_s},
        {u"puerta"_s, u"Arquitectura"_s, u'O', u"Puerta"_s,
         u"Pasa sobre un muro y haz clic. F cambia el lado de apertura y M la bisagra. Queda unida al muro."_s},
        {u"ventana"_s, u"Arquitectura"_s, u'N', u"Ventana"_s,
         u"Pasa sobre un muro y haz clic. Queda unida al muro aunque lo muevas o lo alargues."_s},
        {u"simbolo"_s, u"Arquitectura"_s, u'S', u"Mobiliario y símbolos"_s,
         u"Elige un símbolo en la biblioteca y haz clic para colocarlo. R lo gira 90° antes de colocarlo. Esc termina."_s},
        {u"ambiente"_s, u"Arquitectura"_s, u'M', u"Ambiente (área, piso y trama)"_s,
         u"Clic en cada esquina interior; se engancha a las caras de los muros. Doble clic o Intro para cerrar."_s},
        {u"cota"_s, u"Arquitectura"_s, u'D', u"Cota"_s,
         u"Clic en el primer punto y en el segundo (o arrastra). La medida se calcula sola en la unidad elegida."_s},
        {u"medir"_s, u"Arquitectura"_s, u'U', u"Medir distancia y área"_s,
         u"Clic en varios puntos: muestra la longitud y, con tres o más, el área y el perímetro. Esc limpia. No se guarda."_s},
        {u"lapiz"_s, u"Boceto (lápiz digital)"_s, u'B', u"Lápiz"_s, u"Mano alzada sensible a la presión del lápiz digital."_s},
        {u"pluma"_s, u"Boceto (lápiz digital)"_s, QChar(), u"Estilógrafo"_s, u"Línea de tinta casi constante, ideal para pasar a limpio."_s},
        {u"marcador"_s, u"Boceto (lápiz digital)"_s, QChar(), u"Marcador"_s, u"Trazo ancho semitransparente para resaltar zonas."_s},
        {u"pincel"_s, u"Boceto (lápiz digital)"_s, QChar(), u"Pincel"_s, u"Grosor muy sensible a la presión."_s},
        {u"borrador"_s, u"Boceto (lápiz digital)"_s, u'E', u"Borrador"_s,
         u"Borra los trazos y elementos que toques (no toca capas bloqueadas). El botón borrador del lápiz también funciona."_s},
        {u"linea"_s, u"Dibujo"_s, u'L', u"Línea"_s,
         u"Arrastra, o clic en el inicio y en el final. Mayús restringe a 90°; escribe una longitud y pulsa Intro."_s},
        {u"polilinea"_s, u"Dibujo"_s, u'P', u"Polilínea"_s,
         u"Clic en cada vértice; doble clic o Intro para terminar, clic en el inicio para cerrarla."_s},
        {u"rect"_s, u"Dibujo"_s, u'R', u"Rectángulo"_s, u"Arrastra de una esquina a la opuesta."_s},
        {u"circulo"_s, u"Dibujo"_s, u'C', u"Círculo"_s, u"Arrastra desde el centro."_s},
        {u"arco"_s, u"Dibujo"_s, u'A', u"Arco"_s, u"Clic en el centro, luego en el inicio del arco y luego en su final."_s},
        {u"flecha"_s, u"Dibujo"_s, QChar(), u"Flecha"_s, u"Arrastra desde el origen hasta la punta."_s},
        {u"texto"_s, u"Dibujo"_s, u'T', u"Texto"_s, u"Clic donde quieras escribir. Intro termina, Mayús+Intro para otra línea."_s},
    };
    return lista;
}

const Herramienta* buscarHerramienta(const QString& id)
{
    // The result points into the static table, so it stays valid for the program's life; an
    // unknown id gives nullptr.
    for (const Herramienta& h : herramientasDibujo())
        if (h.id == id)
            return &h;
    return nullptr;
}

bool enInteriorismo(const QString& id)
{
    // These are the only ids for which enInteriorismo holds; habitacion or polilinea, for example,
    // give false.
    static const QSet<QString> ids = {u"seleccion"_s, u"mano"_s,  u"simbolo"_s, u"ambiente"_s, u"muro"_s,
                                      u"puerta"_s,    u"ventana"_s, u"cota"_s,  u"medir"_s,    u"texto"_s,
                                      u"lapiz"_s,     u"marcador"_s, u"borrador"_s};
    return ids.contains(id);
}

QString ayudaHerramienta(const Herramienta& h)
{
    // For example, muro gives "Muro (W)", then a newline and its help; pluma, which has no key,
    // gives "Estilógrafo" and its help.
    const QString tecla = h.tecla.isNull() ? QString() : u" ("_s + h.tecla + u')';
    return h.titulo + tecla + u'\n' + h.ayuda;
}

bool esDosPuntos(const QString& h)
{
    // arco, puerta, ventana, simbolo and texto belong to none of these three predicates.
    return h == u"linea"_s || h == u"flecha"_s || h == u"cota"_s || h == u"rect"_s || h == u"circulo"_s
        || h == u"habitacion"_s;
}

bool esMultiPunto(const QString& h)
{
    return h == u"muro"_s || h == u"polilinea"_s || h == u"ambiente"_s;
}

bool esBoceto(const QString& h)
{
    return h == u"lapiz"_s || h == u"pluma"_s || h == u"marcador"_s || h == u"pincel"_s;
}

QString capaNueva(const Dibujo& dibujo, TipoElemento tipo, const QString& elegida)
{
    // A chosen layer that exists in the drawing wins. "auto", or a missing layer, falls back to
    // the type's own layer. If that is missing too, the drawing's last layer is used, or the
    // type's layer id when the drawing has no layers at all.
    if (elegida != u"auto"_s && dibujo.capa(elegida))
        return elegida;
    const QString propia = capaPorTipo(tipo);
    if (dibujo.capa(propia))
        return propia;
    return dibujo.capas.empty() ? propia : dibujo.capas.back().id;
}

namespace {

// Common base for new elements: a fresh id with the given prefix, the layer from capaNueva, the
// options' colour and weight, and full opacity. Callers then overwrite what their type needs.
ElementoDibujo nuevoElemento(const Dibujo& dibujo, TipoElemento tipo, const QString& prefijo,
                             const OpcionesHerramienta& o)
{
    ElementoDibujo e;
    e.id = nuevoId(prefijo);
    e.tipo = tipo;
    e.capa = capaNueva(dibujo, tipo, o.capa);
    e.color = o.color;
    e.grosor = o.grosor;
    e.opacidad = 1;
    return e;
}

ElementoDibujo nuevoMuro(const Dibujo& dibujo, const QPointF& a, const QPointF& b, const OpcionesHerramienta& o)
{
    // Walls ignore the chosen colour and weight and always take a fixed colour and a 0.35 weight;
    // thickness and the exterior flag come from the options.
    ElementoDibujo e = nuevoElemento(dibujo, TipoElemento::muro, u"mu"_s, o);
    e.color = u"#111111"_s;
    e.grosor = 0.35;
    e.a = a;
    e.b = b;
    e.espesor = o.espesorMuro;
    e.exterior = o.muroExterior;
    return e;
}

// Existing ambiente elements are counted so a new one is numbered one past them; with 2 existing,
// the next is "Habitación 3" or "Ambiente 3".
int ambientesEn(const Dibujo& dibujo)
{
    int n = 0;
    for (const ElementoDibujo& e : dibujo.elementos)
        n += e.tipo == TipoElemento::ambiente;
    return n;
}

ElementoDibujo nuevoAmbiente(const Dibujo& dibujo, const std::vector<QPointF>& puntos, const QString& nombre,
                             const OpcionesHerramienta& o)
{
    ElementoDibujo e = nuevoElemento(dibujo, TipoElemento::ambiente, u"amb"_s, o);
    e.color = u"#111111"_s;
    e.grosor = 0.25;
    // Corners are stored with 0.5 as their third value, as polyline vertices are.
    for (const QPointF& q : puntos)
        e.puntos.push_back({q.x(), q.y(), 0.5});
    e.nombre = nombre;
    e.relleno = o.piso;
    e.trama = o.trama;
    e.mostrarArea = true;
    return e;
}

QString area(double metros2)
{
    // Areas are shown with two decimals.
    return formatearNumero(metros2, 2);
}

// Returns a copy of the drawing with the new elements appended at the end of its list.
Dibujo con(const Dibujo& dibujo, const std::vector<ElementoDibujo>& nuevos)
{
    Dibujo d = dibujo;
    d.elementos.insert(d.elementos.end(), nuevos.begin(), nuevos.end());
    return d;
}

} // namespace

std::vector<ElementoDibujo> elementosDosPuntos(const Dibujo& dibujo, const QString& h, const QPointF& a,
                                               const QPointF& b, const OpcionesHerramienta& o)
{
    // Two points closer than 0.001 give nothing, so a click without a drag creates no element.
    if (distance(a, b) < 0.001)
        return {};
    if (h == u"habitacion"_s) {
        // A room needs at least 0.3 in both width and height; a 2 × 0.2 drag, for example, yields
        // nothing.
        if (std::abs(b.x() - a.x()) < 0.3 || std::abs(b.y() - a.y()) < 0.3)
            return {};
        const ContornoHabitacion contorno = contornoHabitacion(o.formaHabitacion, a, b);
        std::vector<ElementoDibujo> lista;
        // Only a closed outline with crearAmbiente set gets a room element. It is made from the
        // outline passed through contraerPoligono with half the wall thickness, and it comes
        // before the walls in the list.
        if (contorno.cerrado && o.crearAmbiente)
            lista.push_back(nuevoAmbiente(dibujo, contraerPoligono(contorno.puntos, o.espesorMuro / 2),
                                          u"Habitación %1"_s.arg(ambientesEn(dibujo) + 1), o));
        const size_t n = contorno.puntos.size();
        // A closed outline of n corners gives n walls, with the modulo joining the last corner
        // back to the first; an open outline gives n − 1. With 4 corners, that is 4 walls closed
        // or 3 open.
        const size_t lados = contorno.cerrado ? n : n - 1;
        for (size_t i = 0; i < lados; ++i)
            lista.push_back(nuevoMuro(dibujo, contorno.puntos[i], contorno.puntos[(i + 1) % n], o));
        return lista;
    }
    ElementoDibujo e;
    if (h == u"linea"_s) {
        e = nuevoElemento(dibujo, TipoElemento::linea, u"li"_s, o);
        e.discontinua = o.discontinua;
    } else if (h == u"flecha"_s) {
        e = nuevoElemento(dibujo, TipoElemento::flecha, u"fl"_s, o);
    } else if (h == u"rect"_s) {
        e = nuevoElemento(dibujo, TipoElemento::rect, u"re"_s, o);
        e.relleno = o.rellenoForma;
    } else if (h == u"circulo"_s) {
        e = nuevoElemento(dibujo, TipoElemento::circulo, u"ci"_s, o);
        e.c = a;
        // The circle is centred on the first point with the second point on its rim. The radius is
        // kept at 0.01 or more, and the element returns early because it uses c and r, not a and
        // b.
        e.r = std::max(0.01, distance(a, b));
        e.relleno = o.rellenoForma;
        return {e};
    } else if (h == u"cota"_s) {
        e = nuevoElemento(dibujo, TipoElemento::cota, u"co"_s, o);
        e.grosor = 0.25;
        // The offset is 6 on paper converted with papelAMetros at the drawing's scale, so its size
        // on paper does not depend on the scale.
        e.desplazamiento = papelAMetros(6, dibujo.escala);
    } else {
        // Any other tool id, multi-point ones included, gives no elements.
        return {};
    }
    e.a = a;
    e.b = b;
    return {e};
}

ResultadoHerramienta completarDosPuntos(const Dibujo& dibujo, const QString& h, const QPointF& a, const QPointF& b,
                                        const OpcionesHerramienta& o)
{
    const auto nuevos = elementosDosPuntos(dibujo, h, a, b, o);
    if (nuevos.empty())
        return {};
    ResultadoHerramienta r;
    r.dibujo = con(dibujo, nuevos);
    // Only rooms get a status: the wall count, plus the usable area with two decimals when a room
    // element was made. Other two-point tools return the new drawing with no status.
    if (h == u"habitacion"_s) {
        int muros = 0;
        const ElementoDibujo* ambiente = nullptr;
        for (const ElementoDibujo& e : nuevos) {
            muros += e.tipo == TipoElemento::muro;
            if (e.tipo == TipoElemento::ambiente)
                ambiente = &e;
        }
        r.estado = u"Habitación: %1 muros"_s.arg(muros);
        if (ambiente)
            r.estado += u" · área útil "_s + area(areaAmbiente(ambiente->puntosPlanos())) + u" m²"_s;
    }
    return r;
}

std::vector<ElementoDibujo> elementosMultiPunto(const Dibujo& dibujo, const QString& h, std::vector<QPointF> puntos,
                                                bool cerrada, const OpcionesHerramienta& o)
{
    std::vector<QPointF> limpios;
    // Consecutive points under 1e-4 apart are merged, so a repeated last corner adds no
    // zero-length segment; repeats that are not consecutive stay.
    for (const QPointF& q : puntos)
        if (limpios.empty() || distance(limpios.back(), q) >= 1e-4)
            limpios.push_back(q);
    if (h == u"muro"_s) {
        if (limpios.size() < 2)
            return {};
        std::vector<ElementoDibujo> lista;
        for (size_t i = 0; i + 1 < limpios.size(); ++i)
            lista.push_back(nuevoMuro(dibujo, limpios[i], limpios[i + 1], o));
        // Closing adds a wall from the last corner back to the first, and only with three or more
        // corners; two points marked as closed still give a single wall.
        if (cerrada && limpios.size() >= 3)
            lista.push_back(nuevoMuro(dibujo, limpios.back(), limpios.front(), o));
        return lista;
    }
    if (h == u"ambiente"_s) {
        if (limpios.size() < 3)
            return {};
        return {nuevoAmbiente(dibujo, limpios, u"Ambiente %1"_s.arg(ambientesEn(dibujo) + 1), o)};
    }
    if (h == u"polilinea"_s) {
        if (limpios.size() < 2)
            return {};
        ElementoDibujo e = nuevoElemento(dibujo, TipoElemento::polilinea, u"pol"_s, o);
        for (const QPointF& q : limpios)
            e.puntos.push_back({q.x(), q.y(), 0.5});
        // The polyline follows the same three-point rule for closing, and it never gets a fill,
        // whatever the options say.
        e.cerrada = cerrada && limpios.size() >= 3;
        e.relleno = std::nullopt;
        return {e};
    }
    // Any other tool, two-point ones included, gives nothing.
    return {};
}

ResultadoHerramienta completarMultiPunto(const Dibujo& dibujo, const QString& h, const std::vector<QPointF>& puntos,
                                         bool cerrada, const OpcionesHerramienta& o)
{
    const auto nuevos = elementosMultiPunto(dibujo, h, puntos, cerrada, o);
    ResultadoHerramienta r;
    // Only ambiente reports an error for too few points; walls and polylines with under two points
    // return an empty result without a message.
    if (h == u"ambiente"_s && nuevos.empty()) {
        r.error = u"Un ambiente necesita al menos tres esquinas."_s;
        return r;
    }
    if (nuevos.empty())
        return r;
    r.dibujo = con(dibujo, nuevos);
    if (h == u"muro"_s) {
        double total = 0;
        for (const ElementoDibujo& e : nuevos)
            total += largoMuro(e);
        // The total covers every wall created, the closing wall included, formatted in the
        // drawing's unit.
        r.estado = u"%1 muro(s) creados · %2 en total"_s.arg(nuevos.size()).arg(formatoLongitud(total, dibujo.unidad));
    } else if (h == u"ambiente"_s) {
        r.estado = u"Ambiente creado: "_s + area(areaAmbiente(nuevos.front().puntosPlanos())) + u" m²"_s;
        // The new room is returned as the selection.
        r.seleccion = {nuevos.front().id};
    }
    return r;
}

ElementoDibujo elementoArco(const Dibujo& dibujo, const QPointF& centro, const QPointF& inicio, const QPointF& fin,
                            const OpcionesHerramienta& o)
{
    ElementoDibujo e = nuevoElemento(dibujo, TipoElemento::arco, u"ar"_s, o);
    e.c = centro;
    e.r = distance(inicio, centro);
    // Angles come from atan2 in radians, between −π and π, measured from the centre. The start
    // point alone sets the radius, so the end point fixes only the end angle.
    e.desde = std::atan2(inicio.y() - centro.y(), inicio.x() - centro.x());
    e.hasta = std::atan2(fin.y() - centro.y(), fin.x() - centro.x());
    return e;
}

std::optional<ElementoDibujo> candidatoAbertura(const Dibujo& dibujo, const QString& h, const QPointF& p, double zoom,
                                                const OpcionesHerramienta& o, bool invertir, bool espejo)
{
    // Only walls on a layer that exists, is visible and is unlocked can take an opening.
    std::vector<ElementoDibujo> muros;
    for (const ElementoDibujo& e : dibujo.elementos) {
        const CapaDibujo* capa = dibujo.capa(e.capa);
        if (e.tipo == TipoElemento::muro && capa && capa->visible && !capa->bloqueada)
            muros.push_back(e);
    }
    // The search radius is 14 divided by the zoom, so it stays the same on screen; at zoom 2 it is
    // 7.
    const auto cercano = muroCercano(p, muros, 14 / zoom);
    if (!cercano)
        return std::nullopt;
    const ElementoDibujo& muro = *cercano->muro;
    const bool puerta = h == u"puerta"_s;
    ElementoDibujo e;
    e.id = nuevoId(u"ab"_s);
    e.tipo = TipoElemento::abertura;
    // The opening takes the wall's layer rather than capaNueva's choice, and it refers to the wall
    // by id.
    e.capa = muro.capa;
    e.color = u"#111111"_s;
    e.grosor = 0.25;
    e.opacidad = 1;
    e.muro = muro.id;
    e.abertura = puerta ? o.tipoPuerta : o.tipoVentana;
    // The width from the options is capped at the wall's length, so a 0.9 door on a 0.7 wall
    // becomes 0.7.
    e.ancho = std::min(puerta ? o.anchoPuerta : o.anchoVentana, largoMuro(muro));
    double distancia = cercano->distancia;
    // With iman set, the position along the wall snaps to multiples of 0.05 before
    // ajustarDistancia fits it to the width; 1.23, for example, becomes 1.25.
    if (dibujo.iman)
        distancia = std::round(distancia / 0.05) * 0.05;
    e.distancia = ajustarDistancia(muro, distancia, e.ancho);
    const QPointF d = muro.b - muro.a;
    const QPointF normal(-d.y(), d.x());
    // The cursor picks the side: the sign of its dot product with the wall's left normal (−dy, dx)
    // tells which side of a→b it lies on. The invertir argument then flips that choice.
    e.invertir = QPointF::dotProduct(p - muro.a, normal) < 0;
    if (invertir)
        e.invertir = !e.invertir;
    e.espejo = espejo;
    return e;
}

ResultadoHerramienta colocarAbertura(const Dibujo& dibujo, const QString& h, const QPointF& p, double zoom,
                                     const OpcionesHerramienta& o, bool invertir, bool espejo)
{
    ResultadoHerramienta r;
    const auto candidato = candidatoAbertura(dibujo, h, p, zoom, o, invertir, espejo);
    // When no wall is near the cursor, only a status hint is returned, and no drawing.
    if (!candidato) {
        r.estado = u"Pasa el cursor sobre un muro para colocar la %1."_s.arg(h == u"puerta"_s ? u"puerta"_s : u"ventana"_s);
        return r;
    }
    // An opening that overlaps an existing one is refused with an error, and nothing is added.
    if (aberturaSolapada(*candidato, dibujo.elementos)) {
        r.error = u"Ahí ya hay otra puerta o ventana. Muévela o elige otro punto del muro."_s;
        return r;
    }
    r.dibujo = con(dibujo, {*candidato});
    const TipoAbertura* tipo = buscarTipoAbertura(candidato->abertura);
    // The title comes from the opening type's catalogue entry, with Puerta or Ventana used when
    // the type id is not found.
    const QString titulo = tipo ? tipo->titulo : (h == u"puerta"_s ? u"Puerta"_s : u"Ventana"_s);
    r.estado = u"%1 de %2 colocada. Queda unida al muro."_s.arg(titulo, formatoLongitud(candidato->ancho, dibujo.unidad));
    return r;
}

std::optional<ElementoDibujo> elementoSimbolo(const Dibujo& dibujo, const QPointF& p, double rot,
                                              const OpcionesHerramienta& o)
{
    const EntradaCatalogo* entrada = buscarSimbolo(o.simbolo);
    // An unknown symbol id gives nothing. The size comes from the catalogue entry and the rotation
    // from the caller, and mirroring starts off.
    if (!entrada)
        return std::nullopt;
    ElementoDibujo e = nuevoElemento(dibujo, TipoElemento::simbolo, u"sim"_s, o);
    e.simbolo = entrada->id;
    e.p = p;
    e.ancho = entrada->ancho;
    e.largo = entrada->largo;
    e.rot = rot;
    e.espejo = false;
    e.relleno = o.relleno;
    return e;
}

} // namespace vellisca
