/*
 * Models a structural grid plan: X axes at constant x (numbered) and Y axes at constant y
 * (lettered), storeys, removed columns and beam stretches, slab and foundation choices,
 * cantilevers, member sections and massing prisms. The editing functions take a scheme by const
 * reference and return an edited copy, so the caller's scheme is never touched, even when one of
 * them throws. Columns, beams, slab panels, the outline and elevations are derived on demand from
 * the axes. Removals are stored as keys built from axis ids, so they survive moves and renames.
 * normalizeScheme turns any JSON into a repaired scheme, and esquemaAJson writes it back.
 */
#include "models/esquema_estructural.h"

#include "base/campos_json.h"
#include "base/error.h"
#include "base/numeros.h"
#include "models/tablas_estructurales.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>

namespace vellisca {

using Json = nlohmann::ordered_json;

namespace {

double dos(double x)
{
    return redondearA(x, 2);
}

// Qt writes digits above nine as lowercase letters, so 35 gives "z"; used for the compact parts of
// generated ids.
QString base36(quint64 n)
{
    return QString::number(n, 36);
}

// Stable, so axes at equal positions keep their stored order; leerEjes relies on this when it
// keeps the first of two coincident axes.
void ordenar(std::vector<EjeEstructural>& ejes)
{
    std::stable_sort(ejes.begin(), ejes.end(),
                     [](const EjeEstructural& a, const EjeEstructural& b) { return a.pos < b.pos; });
}

std::vector<EjeEstructural> ordenados(std::vector<EjeEstructural> ejes)
{
    ordenar(ejes);
    return ejes;
}

std::vector<EjeEstructural>& ejesDe(EsquemaEstructural& esquema, const QString& dir)
{
    return dir == QLatin1String("x") ? esquema.ejesX : esquema.ejesY;
}

bool letrasDe(const QString& dir)
{
    return dir != QLatin1String("x");
}

bool fueraDeRango(const std::vector<EjeEstructural>& ejes)
{
    // Written as a negated <= so that a NaN position also counts as out of range.
    return std::any_of(ejes.begin(), ejes.end(),
                       [](const EjeEstructural& e) { return !(std::abs(e.pos) <= limiteEjes); });
}

// Requires axes sorted by position; e.g. 0, 0.3, 6 fails because 0.3 - 0 is under the 0.5 m
// minimum.
bool demasiadoCerca(const std::vector<EjeEstructural>& ordenadosPorPos)
{
    for (size_t i = 1; i < ordenadosPorPos.size(); ++i)
        if (ordenadosPorPos[i].pos - ordenadosPorPos[i - 1].pos < separacionMinimaEjes)
            return true;
    return false;
}

// Automatic names are empty, one or two capitals on lettered axes, or one to three digits on
// numbered ones; a capital on a numbered axis, or the "?" from renameAxis, never matches, so such
// names survive renumbering.
bool pareceAutomatico(const QString& nombre, bool letras)
{
    static const QRegularExpression letrasAuto(QStringLiteral("^[A-Z]{1,2}$"));
    static const QRegularExpression numerosAuto(QStringLiteral("^[0-9]{1,3}$"));
    return nombre.isEmpty() || (letras ? letrasAuto : numerosAuto).match(nombre).hasMatch();
}

} // namespace

QString nuevoIdEstructural(const QString& prefijo)
{
    // Atomic so that concurrent callers still draw distinct counter values.
    static std::atomic<quint64> contador{0};
    QString cola;
    for (int i = 0; i < 3; ++i)
        cola += base36(QRandomGenerator::global()->bounded(36));
    return prefijo + u'-' + base36(quint64(QDateTime::currentMSecsSinceEpoch())) + u'-' + base36(contador++) + cola;
}

QString claveColumna(const QString& ejeX, const QString& ejeY)
{
    // Built from axis ids, not names or positions, so a removed column stays removed when its axes
    // move or are renamed; removeAxis and normalizeScheme split it back on '|', X id first.
    return ejeX + u'|' + ejeY;
}

QString claveViga(const QString& eje, const QString& desde, const QString& hasta)
{
    return eje + u':' + desde + u'-' + hasta;
}

const std::vector<EjeEstructural>& ejesDe(const EsquemaEstructural& esquema, const QString& dir)
{
    return dir == QLatin1String("x") ? esquema.ejesX : esquema.ejesY;
}

bool losaDosDirecciones(const EsquemaEstructural& esquema)
{
    const TipoLosa* losa = buscarTipoLosa(esquema.tipoLosa);
    return losa && losa->dosDirecciones;
}

QString axisName(int indice, bool letras)
{
    if (!letras)
        return QString::number(indice + 1);
    QString nombre;
    // Letters count like spreadsheet columns: 0 is A and 25 is Z; 26 gives A, then i = 26/26 - 1 =
    // 0 prepends another A, so AA; 27 gives AB. Negative indices are treated as 0.
    for (long long i = std::max(0, indice); i >= 0; i = i / 26 - 1)
        nombre.prepend(QChar(u'A' + int(i % 26)));
    return nombre;
}

std::vector<EjeEstructural> axesFromSpans(const std::vector<double>& luces, bool letras)
{
    std::vector<EjeEstructural> ejes;
    double pos = 0;
    // The first axis always sits at 0, so n spans give n + 1 axes and an empty list gives a single
    // axis.
    ejes.push_back({nuevoIdEstructural(QStringLiteral("eje")), axisName(0, letras), 0});
    for (double luz : luces) {
        // Each running position is rounded as it is built, e.g. spans 6, 6, 6 give axes at 0, 6,
        // 12, 18.
        pos = dos(pos + luz);
        ejes.push_back({nuevoIdEstructural(QStringLiteral("eje")), axisName(int(ejes.size()), letras), pos});
    }
    return ejes;
}

std::vector<double> spansOf(const std::vector<EjeEstructural>& ejes)
{
    // Works on a sorted copy, so spans come out in increasing position whatever the stored order;
    // fewer than two axes give no spans.
    const auto orden = ordenados(ejes);
    std::vector<double> luces;
    for (size_t i = 1; i < orden.size(); ++i)
        luces.push_back(dos(orden[i].pos - orden[i - 1].pos));
    return luces;
}

std::vector<EjeEstructural> renumberAxes(std::vector<EjeEstructural> ejes, bool letras)
{
    ordenar(ejes);
    // Indices follow sorted order, e.g. lettered axes A at 0, a new unnamed one at 2.5 and B at 5
    // become A, B, C, while a custom name such as P1 keeps its text at any index.
    for (size_t i = 0; i < ejes.size(); ++i)
        if (pareceAutomatico(ejes[i].nombre, letras))
            ejes[i].nombre = axisName(int(i), letras);
    return ejes;
}

EsquemaEstructural newScheme(const QString& nombre, const std::vector<double>& lucesX,
                             const std::vector<double>& lucesY, int niveles, double altura, const QString& sistema)
{
    EsquemaEstructural e;
    e.nombre = nombreOPorDefecto(nombre.trimmed(), nombreEsquemaPorDefecto);
    e.sistema = sistema;
    e.ejesX = axesFromSpans(lucesX, false);
    e.ejesY = axesFromSpans(lucesY, true);
    // At least one level is created even when niveles is zero or negative; all levels share the
    // same height.
    for (int k = 1; k <= std::max(1, niveles); ++k)
        e.niveles.push_back({nuevoIdEstructural(QStringLiteral("niv")), QStringLiteral("Nivel %1").arg(k), altura});
    // An unknown sistema is stored as given but gets the "aligerada" slab; normalizeScheme would
    // later replace such a system with "concreto".
    const SistemaEstructural* s = buscarSistema(sistema);
    e.tipoLosa = s ? s->losaPredeterminada : QStringLiteral("aligerada");
    return e;
}

std::vector<ColumnaEstructural> schemeColumns(const EsquemaEstructural& esquema)
{
    std::vector<ColumnaEstructural> columnas;
    // One column per X–Y intersection, in stored axis order with X outer; removed intersections
    // are skipped by key, so 4 X and 3 Y axes with one removal give 11 columns.
    for (const EjeEstructural& x : esquema.ejesX)
        for (const EjeEstructural& y : esquema.ejesY) {
            const QString clave = claveColumna(x.id, y.id);
            if (!esquema.columnasQuitadas.contains(clave))
                columnas.push_back({clave, x.id, y.id, x.pos, y.pos});
        }
    return columnas;
}

EsquemaEstructural toggleColumn(const EsquemaEstructural& esquema, const QString& ejeX, const QString& ejeY)
{
    EsquemaEstructural e = esquema;
    const QString clave = claveColumna(ejeX, ejeY);
    // removeAll returns how many copies it deleted; zero means the key was absent, so it is added.
    // Toggling twice restores the list, and duplicates all go in one call.
    if (!e.columnasQuitadas.removeAll(clave))
        e.columnasQuitadas.append(clave);
    return e;
}

std::vector<VigaEstructural> schemeBeams(const EsquemaEstructural& esquema, bool incluirQuitadas)
{
    const bool dosDir = losaDosDirecciones(esquema);
    const bool enX = esquema.direccionLosa == QLatin1String("x");
    const auto xs = ordenados(esquema.ejesX), ys = ordenados(esquema.ejesY);
    std::vector<VigaEstructural> vigas;
    auto agregar = [&](const EjeEstructural& eje, const EjeEstructural& a, const EjeEstructural& b, const char* dir,
                       bool principal) {
        const QString clave = claveViga(eje.id, a.id, b.id);
        if (incluirQuitadas || !esquema.vigasQuitadas.contains(clave))
            vigas.push_back({clave, QString::fromLatin1(dir), eje.id, a.pos, b.pos, principal});
    };
    // Beams along each X axis run between neighbouring Y axes (dir "y") and those along Y axes
    // between neighbouring X axes; sorting first makes each stretch join true neighbours. 4 X and
    // 3 Y axes give 4×2 + 3×3 = 17 stretches.
    for (const EjeEstructural& x : xs)
        for (size_t j = 1; j < ys.size(); ++j)
            agregar(x, ys[j - 1], ys[j], "y", dosDir || enX);
    for (const EjeEstructural& y : ys)
        for (size_t i = 1; i < xs.size(); ++i)
            agregar(y, xs[i - 1], xs[i], "x", dosDir || !enX);
    return vigas;
}

EsquemaEstructural toggleBeam(const EsquemaEstructural& esquema, const QString& clave)
{
    EsquemaEstructural e = esquema;
    // Same toggle as toggleColumn; the key is not checked against the current axes.
    if (!e.vigasQuitadas.removeAll(clave))
        e.vigasQuitadas.append(clave);
    return e;
}

EsquemaEstructural setSpan(const EsquemaEstructural& esquema, const QString& dir, int indice, double valor)
{
    // Negated range test so NaN is rejected as well.
    if (!(valor >= 0.5 && valor <= 60))
        throw Error(mensajeLuz);
    EsquemaEstructural e = esquema;
    auto& ejes = ejesDe(e, dir);
    // The copy is sorted so indice counts spans by position; an index with no span after it
    // returns the input untouched.
    ordenar(ejes);
    if (indice < 0 || indice + 1 >= int(ejes.size()))
        return esquema;
    // Every axis after the span shifts by the same amount, keeping the later spans: axes 0, 6, 12
    // with span 0 set to 8 give d = 2 and axes 0, 8, 14.
    const double d = dos(valor - (ejes[indice + 1].pos - ejes[indice].pos));
    for (size_t i = indice + 1; i < ejes.size(); ++i)
        ejes[i].pos = dos(ejes[i].pos + d);
    // Checked after the shift, so lengthening a span throws when it pushes a later axis past 1000
    // m.
    if (fueraDeRango(ejes))
        throw Error(mensajeRangoEjes);
    return e;
}

EsquemaEstructural moveAxis(const EsquemaEstructural& esquema, const QString& dir, const QString& id, double pos)
{
    EsquemaEstructural e = esquema;
    auto& ejes = ejesDe(e, dir);
    ordenar(ejes);
    const auto it = std::find_if(ejes.begin(), ejes.end(), [&](const EjeEstructural& a) { return a.id == id; });
    // An unknown id or a non-finite position returns the input unchanged instead of throwing.
    if (it == ejes.end() || !std::isfinite(pos))
        return esquema;
    // The axis may not come within 0.5 m of either neighbour, so sorted order and the neighbour
    // pairs in beam keys are kept; outer axes are held only by the ±1000 m limit.
    const double minimo = it == ejes.begin() ? -limiteEjes : (it - 1)->pos + separacionMinimaEjes;
    const double maximo = it + 1 == ejes.end() ? limiteEjes : (it + 1)->pos - separacionMinimaEjes;
    // std::clamp needs lo <= hi, so when the neighbours are under 1 m apart the upper bound is
    // raised to minimo; neighbours at 0 and 6 with pos 5.8 give 5.5.
    it->pos = dos(std::clamp(pos, minimo, std::max(minimo, maximo)));
    return e;
}

EsquemaEstructural addAxis(const EsquemaEstructural& esquema, const QString& dir, double pos)
{
    // Rounded before the range test and the insertion, so the stored value is the one checked.
    const double p = dos(pos);
    if (!(std::abs(p) <= limiteEjes))
        throw Error(mensajeRangoEjes);
    EsquemaEstructural e = esquema;
    auto& ejes = ejesDe(e, dir);
    // An empty name makes renumberAxes give it the automatic name for its sorted index and shift
    // the automatic names after it.
    ejes.push_back({nuevoIdEstructural(QStringLiteral("eje")), QString(), p});
    ordenar(ejes);
    if (demasiadoCerca(ejes))
        throw Error(mensajeSeparacionEjes);
    ejes = renumberAxes(std::move(ejes), letrasDe(dir));
    return e;
}

EsquemaEstructural removeAxis(const EsquemaEstructural& esquema, const QString& dir, const QString& id)
{
    // Checked on the input before copying: with two axes or fewer in this direction nothing may be
    // removed.
    if (ejesDe(esquema, dir).size() <= 2)
        throw Error(mensajeMinimoEjes);
    EsquemaEstructural e = esquema;
    auto& ejes = ejesDe(e, dir);
    // An id that is not present erases nothing, but the axes are still sorted and renumbered.
    std::erase_if(ejes, [&](const EjeEstructural& a) { return a.id == id; });
    ejes = renumberAxes(std::move(ejes), letrasDe(dir));
    // Column keys are split so only an exact X or Y id drops a removal; beam keys are matched
    // anywhere in their text, which covers the beam's own axis and both end axes.
    e.columnasQuitadas.removeIf([&](const QString& clave) {
        const QStringList partes = clave.split(u'|');
        return partes.contains(id);
    });
    e.vigasQuitadas.removeIf([&](const QString& clave) { return clave.contains(id); });
    return e;
}

EsquemaEstructural renameAxis(const EsquemaEstructural& esquema, const QString& dir, const QString& id,
                              const QString& texto)
{
    EsquemaEstructural e = esquema;
    for (EjeEstructural& eje : ejesDe(e, dir))
        if (eje.id == id) {
            // Trimmed and cut to four characters, the same limit leerEjes applies; an empty result
            // becomes "?".
            const QString limpio = texto.trimmed().left(4);
            eje.nombre = limpio.isEmpty() ? QStringLiteral("?") : limpio;
        }
    return e;
}

double maxBeamSpan(const EsquemaEstructural& esquema, bool principal)
{
    const bool dosDir = losaDosDirecciones(esquema);
    const bool enX = esquema.direccionLosa == QLatin1String("x");
    // Beams on X axes are principal when the slab spans in x (or both ways); those on Y axes when it spans in y.
    const bool cuentanX = dosDir || (enX == principal);
    const bool cuentanY = dosDir || (!enX == principal);
    double mayor = 0;
    // For each axis, collects the positions of crossing axes whose column still stands and takes
    // the largest gap, so a removed column merges two stretches: columns at 0, 5 and 10 with the
    // middle one removed give 10.
    auto recorrer = [&](const std::vector<EjeEstructural>& ejes, const std::vector<EjeEstructural>& cruces,
                        bool ejeEsX) {
        for (const EjeEstructural& eje : ejes) {
            std::vector<double> posiciones;
            for (const EjeEstructural& c : cruces)
                if (!esquema.columnasQuitadas.contains(ejeEsX ? claveColumna(eje.id, c.id) : claveColumna(c.id, eje.id)))
                    posiciones.push_back(c.pos);
            std::sort(posiciones.begin(), posiciones.end());
            for (size_t i = 1; i < posiciones.size(); ++i)
                mayor = std::max(mayor, posiciones[i] - posiciones[i - 1]);
        }
    };
    if (cuentanX)
        recorrer(esquema.ejesX, esquema.ejesY, true);
    if (cuentanY)
        recorrer(esquema.ejesY, esquema.ejesX, false);
    // Zero when no counted axis has two standing columns.
    return dos(mayor);
}

double slabSpan(const EsquemaEstructural& esquema)
{
    // Largest gap between axes of the slab direction ("x" picks ejesX, anything else ejesY);
    // removed columns are ignored here, unlike in maxBeamSpan, and fewer than two axes give 0.
    const auto luces = spansOf(ejesDe(esquema, esquema.direccionLosa == QLatin1String("x") ? QStringLiteral("x")
                                                                                           : QStringLiteral("y")));
    return luces.empty() ? 0 : *std::max_element(luces.begin(), luces.end());
}

RectanguloPlanta schemeOutline(const EsquemaEstructural& esquema)
{
    const auto xs = ordenados(esquema.ejesX), ys = ordenados(esquema.ejesY);
    // With no axes in either direction an all-zero rectangle comes back.
    if (xs.empty() || ys.empty())
        return {};
    // Smaller y is north: north (n) and west (o) cantilevers move the corner back, south (s) and
    // east (e) ones extend the far edge; X axes 0 to 18 with o = 1 give x = -1 and ancho 19.
    const double x0 = xs.front().pos - esquema.volados.o, x1 = xs.back().pos + esquema.volados.e;
    const double y0 = ys.front().pos - esquema.volados.n, y1 = ys.back().pos + esquema.volados.s;
    return {x0, y0, dos(x1 - x0), dos(y1 - y0)};
}

std::vector<PanoLosa> slabPanels(const EsquemaEstructural& esquema)
{
    const auto xs = ordenados(esquema.ejesX), ys = ordenados(esquema.ejesY);
    if (xs.empty() || ys.empty())
        return {};
    // Cut lines are every axis plus one extra line beyond each outer axis whose cantilever is
    // positive.
    auto cortes = [](const std::vector<EjeEstructural>& ejes, double antes, double despues) {
        std::vector<double> c;
        if (antes > 0)
            c.push_back(ejes.front().pos - antes);
        for (const EjeEstructural& e : ejes)
            c.push_back(e.pos);
        if (despues > 0)
            c.push_back(ejes.back().pos + despues);
        return c;
    };
    const auto cx = cortes(xs, esquema.volados.o, esquema.volados.e);
    const auto cy = cortes(ys, esquema.volados.n, esquema.volados.s);
    std::vector<PanoLosa> panos;
    // Panels run row by row from north to south, and west to east within a row.
    for (size_t j = 1; j < cy.size(); ++j)
        for (size_t i = 1; i < cx.size(); ++i) {
            // A panel is a cantilever when it reaches beyond the outer axes; X axes 0, 6, 12 with
            // o = 1.5 give cuts -1.5, 0, 6, 12, and the first panel in each row is flagged.
            const bool fuera = cx[i - 1] < xs.front().pos || cx[i] > xs.back().pos || cy[j - 1] < ys.front().pos ||
                               cy[j] > ys.back().pos;
            panos.push_back({cx[i - 1], cy[j - 1], dos(cx[i] - cx[i - 1]), dos(cy[j] - cy[j - 1]), fuera});
        }
    return panos;
}

std::vector<double> levelElevations(const EsquemaEstructural& esquema)
{
    // Ground is 0 and each level adds its height, so n levels give n + 1 values: heights 3, 3, 3.5
    // give 0, 3, 6, 9.5, the last being the building height.
    std::vector<double> cotas{0};
    double z = 0;
    for (const NivelEstructural& n : esquema.niveles) {
        z += n.altura;
        cotas.push_back(dos(z));
    }
    return cotas;
}

PrismaComposicion newPrism(const EsquemaEstructural& esquema, const QString& operacion)
{
    static const char* const colores[] = {"#fad02c", "#dedede", "#8e8e8e", "#c69045", "#6b8f71", "#b5543a"};
    const RectanguloPlanta o = schemeOutline(esquema);
    // The list always holds at least the ground 0, so back() is defined even with no levels.
    const double alto = levelElevations(esquema).back();
    // r counts every existing prism, subtractions included, and sets the name number, the colour
    // in the cycle and the eastward offset.
    const int r = int(esquema.prismas.size());
    PrismaComposicion p;
    p.id = nuevoIdEstructural(QStringLiteral("pri"));
    // A subtraction starts 1 m north of the outline at 60 % of its width, is 30 % as wide and half
    // as long, fills the upper half of the height and has a fixed colour.
    if (operacion == QLatin1String("sustraccion")) {
        p.operacion = operacion;
        p.nombre = QStringLiteral("Sustracción %1").arg(r + 1);
        p.x = dos(o.x + 0.6 * o.ancho);
        p.y = dos(o.y - 1);
        p.ancho = dos(0.3 * o.ancho);
        p.largo = dos(0.5 * o.largo);
        p.alto = dos(0.5 * alto);
        p.z = dos(0.5 * alto);
        p.color = QStringLiteral("#e0368a");
        return p;
    }
    p.operacion = QStringLiteral("adicion");
    p.color = QString::fromLatin1(colores[r % 6]);
    // The first addition fills the whole outline and height.
    if (r == 0) {
        p.nombre = QStringLiteral("Volumen principal");
        p.x = o.x;
        p.y = o.y;
        p.ancho = o.ancho;
        p.largo = o.largo;
        p.alto = alto;
        p.z = 0;
        return p;
    }
    p.nombre = QStringLiteral("Volumen %1").arg(r + 1);
    // Later additions sit 0.5 m south of the outline and r metres further east each, e.g. x 0,
    // ancho 18 and r 2 give 2.7 + 2 = 4.7, so they do not land on one another.
    p.x = dos(o.x + 0.15 * o.ancho + r);
    p.y = dos(o.y + o.largo + 0.5);
    p.ancho = dos(0.4 * o.ancho);
    p.largo = dos(0.5 * o.largo);
    p.alto = dos(0.5 * alto);
    p.z = 0;
    return p;
}

namespace {

double numeroEn(const Json& datos, const char* clave, double porDefecto, double minimo, double maximo)
{
    // When numeroCampo gives no value the default is used; either way the result is clamped,
    // default included.
    return std::clamp(numeroCampo(datos, clave).value_or(porDefecto), minimo, maximo);
}

std::vector<EjeEstructural> leerEjes(const Json& valor, bool letras)
{
    std::vector<EjeEstructural> ejes;
    if (valor.is_array()) {
        int indice = 0;
        for (const Json& item : valor) {
            // Skipped items still advance indice, so default names and positions follow each
            // item's place in the stored array.
            if (!item.is_object() || !item.contains("id") || !item["id"].is_string()) {
                ++indice;
                continue;
            }
            EjeEstructural eje;
            eje.id = textoCampo(item, "id");
            eje.nombre = (item.contains("nombre") && item["nombre"].is_string() ? textoCampo(item, "nombre")
                                                                                 : axisName(indice, letras))
                             .left(4);
            // The default position is 5 m per stored index, e.g. 0, 5, 10 for the first three
            // items.
            eje.pos = numeroEn(item, "pos", indice * 5.0, -limiteEjes, limiteEjes);
            ejes.push_back(eje);
            ++indice;
        }
    }
    ordenar(ejes);
    std::vector<EjeEstructural> validos;
    // An axis closer than 0.5 m to the last kept one is dropped, the earlier stored one winning a
    // tie; positions 0, 0.3, 0.9 keep 0 and 0.9.
    for (const EjeEstructural& eje : ejes)
        if (validos.empty() || eje.pos - validos.back().pos >= separacionMinimaEjes)
            validos.push_back(eje);
    // With fewer than two usable axes the direction becomes two fresh axes 5 m apart with new ids,
    // so column removals stored on the old ids are then discarded.
    if (validos.size() < 2)
        validos = axesFromSpans({5}, letras);
    return validos;
}

SeccionElemento leerSeccion(const Json& secciones, const char* clave, const SeccionElemento& porDefecto)
{
    const Json vacio = Json::object();
    const Json& s = secciones.is_object() && secciones.contains(clave) ? secciones[clave] : vacio;
    return {numeroEn(s, "b", porDefecto.b, 5, 300), numeroEn(s, "h", porDefecto.h, 5, 300), marcaCampo(s, "manual")};
}

Json seccionAJson(const SeccionElemento& s)
{
    return Json{{"b", s.b}, {"h", s.h}, {"manual", s.manual}};
}

Json ejesAJson(const std::vector<EjeEstructural>& ejes)
{
    Json lista = Json::array();
    for (const EjeEstructural& e : ejes)
        lista.push_back(Json{{"id", e.id.toStdString()}, {"nombre", e.nombre.toStdString()}, {"pos", e.pos}});
    return lista;
}

} // namespace

EsquemaEstructural normalizeScheme(const Json& valor)
{
    static const Json vacio = Json::object();
    const Json& v = valor.is_object() ? valor : vacio;
    // A missing key reads as an empty object, so every lookup below falls back to its default.
    auto campo = [&](const char* clave) -> const Json& { return v.contains(clave) ? v[clave] : vacio; };
    EsquemaEstructural e;
    e.nombre = nombreOPorDefecto(textoCampo(v, "nombre").trimmed(), nombreEsquemaPorDefecto);
    const QString sistema = textoCampo(v, "sistema");
    e.sistema = buscarSistema(sistema) ? sistema : QStringLiteral("concreto");
    // Axes are read first because the removed-column keys are checked against them.
    e.ejesX = leerEjes(campo("ejesX"), false);
    e.ejesY = leerEjes(campo("ejesY"), true);
    const Json& niveles = campo("niveles");
    if (niveles.is_array())
        for (const Json& item : niveles) {
            if (!item.is_object() || !item.contains("id") || !item["id"].is_string())
                continue;
            NivelEstructural n;
            n.id = textoCampo(item, "id");
            // Default names count the levels kept so far, so skipped items leave no gap in the
            // numbering; heights are held to 2–12 m.
            n.nombre = item.contains("nombre") && item["nombre"].is_string()
                           ? textoCampo(item, "nombre")
                           : QStringLiteral("Nivel %1").arg(e.niveles.size() + 1);
            n.altura = numeroEn(item, "altura", 3, 2, 12);
            e.niveles.push_back(n);
        }
    // No usable level gives three 3 m levels.
    if (e.niveles.empty())
        for (int k = 1; k <= 3; ++k)
            e.niveles.push_back({nuevoIdEstructural(QStringLiteral("niv")), QStringLiteral("Nivel %1").arg(k), 3});
    auto existe = [](const std::vector<EjeEstructural>& ejes, const QString& id) {
        return std::any_of(ejes.begin(), ejes.end(), [&](const EjeEstructural& a) { return a.id == id; });
    };
    const Json& quitadas = campo("columnasQuitadas");
    if (quitadas.is_array())
        for (const Json& item : quitadas) {
            if (!item.is_string())
                continue;
            const QString clave = QString::fromStdString(item.get<std::string>());
            const QStringList partes = clave.split(u'|');
            // A column removal is kept only with exactly two parts naming an existing X axis and
            // an existing Y axis.
            if (partes.size() == 2 && existe(e.ejesX, partes[0]) && existe(e.ejesY, partes[1]))
                e.columnasQuitadas.append(clave);
        }
    const Json& vigas = campo("vigasQuitadas");
    // Beam removals are kept as any strings, without checking them against the axes.
    if (vigas.is_array())
        for (const Json& item : vigas)
            if (item.is_string())
                e.vigasQuitadas.append(QString::fromStdString(item.get<std::string>()));
    // An unknown slab type falls back to "aligerada"; a type from another system is then replaced
    // by that system's default, so sistema must be settled before this step.
    const TipoLosa* losa = buscarTipoLosa(textoCampo(v, "tipoLosa"));
    e.tipoLosa = losa ? losa->clave : QStringLiteral("aligerada");
    if (buscarTipoLosa(e.tipoLosa)->sistema != e.sistema)
        e.tipoLosa = buscarSistema(e.sistema)->losaPredeterminada;
    e.direccionLosa = textoCampo(v, "direccionLosa") == QLatin1String("x") ? QStringLiteral("x") : QStringLiteral("y");
    const Json& volados = campo("volados");
    e.volados = {numeroEn(volados, "n", 0, 0, 10), numeroEn(volados, "s", 0, 0, 10), numeroEn(volados, "e", 0, 0, 10),
                 numeroEn(volados, "o", 0, 0, 10)};
    const QString cimentacion = textoCampo(v, "cimentacion");
    e.cimentacion = buscarCimentacion(cimentacion) ? cimentacion : QStringLiteral("aisladas");
    const Json& secciones = campo("secciones");
    const SeccionesEsquema porDefecto;
    e.secciones.columna = leerSeccion(secciones, "columna", porDefecto.columna);
    e.secciones.vigaPrincipal = leerSeccion(secciones, "vigaPrincipal", porDefecto.vigaPrincipal);
    e.secciones.vigaSecundaria = leerSeccion(secciones, "vigaSecundaria", porDefecto.vigaSecundaria);
    {
        const Json& l = secciones.is_object() && secciones.contains("losa") ? secciones["losa"] : vacio;
        e.secciones.losa = {numeroEn(l, "h", 20, 3, 100), marcaCampo(l, "manual")};
    }
    const Json& prismas = campo("prismas");
    static const QRegularExpression hex6(QStringLiteral("^#[0-9a-fA-F]{6}$"));
    if (prismas.is_array())
        for (const Json& item : prismas) {
            if (!item.is_object() || !item.contains("id") || !item["id"].is_string())
                continue;
            PrismaComposicion p;
            p.id = textoCampo(item, "id");
            if (item.contains("nombre") && item["nombre"].is_string())
                p.nombre = textoCampo(item, "nombre");
            // Held to the grid's range: a corner a thousand kilometres away only makes every view unusable.
            p.x = numeroEn(item, "x", 0, -limiteEjes, limiteEjes);
            p.y = numeroEn(item, "y", 0, -limiteEjes, limiteEjes);
            // Sizes are held to 0.2–500 m in plan and 0.2–300 m in height, and the base z to
            // −50–300 m; a missing name keeps the struct's default.
            p.ancho = numeroEn(item, "ancho", 5, 0.2, 500);
            p.largo = numeroEn(item, "largo", 5, 0.2, 500);
            p.alto = numeroEn(item, "alto", 3, 0.2, 300);
            p.z = numeroEn(item, "z", 0, -50, 300);
            p.operacion = textoCampo(item, "operacion") == QLatin1String("sustraccion") ? QStringLiteral("sustraccion")
                                                                                       : QStringLiteral("adicion");
            const QString color = textoCampo(item, "color");
            // Only six-digit hex colours are kept; anything else gets the default fill colour.
            p.color = hex6.match(color).hasMatch() ? color : QStringLiteral("#fad02c");
            e.prismas.push_back(p);
        }
    e.proyectoId = textoCampo(v, "proyectoId");
    const QString miniatura = textoCampo(v, "miniatura");
    // The thumbnail is kept only as a data URL for an image.
    if (miniatura.startsWith(QLatin1String("data:image/")))
        e.miniatura = miniatura;
    return e;
}

Json esquemaAJson(const EsquemaEstructural& e)
{
    // ordered_json keeps insertion order, so the written object always lists its fields in this
    // sequence.
    Json j;
    j["nombre"] = e.nombre.toStdString();
    j["sistema"] = e.sistema.toStdString();
    j["ejesX"] = ejesAJson(e.ejesX);
    j["ejesY"] = ejesAJson(e.ejesY);
    Json niveles = Json::array();
    for (const NivelEstructural& n : e.niveles)
        niveles.push_back(Json{{"id", n.id.toStdString()}, {"nombre", n.nombre.toStdString()}, {"altura", n.altura}});
    j["niveles"] = niveles;
    Json columnas = Json::array(), vigas = Json::array();
    for (const QString& c : e.columnasQuitadas)
        columnas.push_back(c.toStdString());
    for (const QString& c : e.vigasQuitadas)
        vigas.push_back(c.toStdString());
    j["columnasQuitadas"] = columnas;
    j["vigasQuitadas"] = vigas;
    j["tipoLosa"] = e.tipoLosa.toStdString();
    j["direccionLosa"] = e.direccionLosa.toStdString();
    j["volados"] = Json{{"n", e.volados.n}, {"s", e.volados.s}, {"e", e.volados.e}, {"o", e.volados.o}};
    j["cimentacion"] = e.cimentacion.toStdString();
    j["secciones"] = Json{{"columna", seccionAJson(e.secciones.columna)},
                          {"vigaPrincipal", seccionAJson(e.secciones.vigaPrincipal)},
                          {"vigaSecundaria", seccionAJson(e.secciones.vigaSecundaria)},
                          {"losa", Json{{"h", e.secciones.losa.h}, {"manual", e.secciones.losa.manual}}}};
    Json prismas = Json::array();
    for (const PrismaComposicion& p : e.prismas)
        prismas.push_back(Json{{"id", p.id.toStdString()},
                               {"nombre", p.nombre.toStdString()},
                               {"x", p.x},
                               {"y", p.y},
                               {"ancho", p.ancho},
                               {"largo", p.largo},
                               {"alto", p.alto},
                               {"z", p.z},
                               {"operacion", p.operacion.toStdString()},
                               {"color", p.color.toStdString()}});
    j["prismas"] = prismas;
    // The two optional texts go through fijarOQuitar instead of plain assignment.
    fijarOQuitar(j, "proyectoId", e.proyectoId);
    fijarOQuitar(j, "miniatura", e.miniatura);
    return j;
}

Json normalizarDatosEsquema(const Json& valor)
{
    // A round trip through the model, so the JSON returned carries the repaired values and the
    // fixed field layout whatever the input was.
    return esquemaAJson(normalizeScheme(valor));
}

} // namespace vellisca
