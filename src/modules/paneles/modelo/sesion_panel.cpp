/*
 * Holds one open panel's editing state and turns pointer and key events into document changes. A
 * drag starts in `pulsar`, which picks one `ArrastrePanel::Tipo` and keeps the panel as it was at
 * the press in `antes`. `mover` rebuilds `panel_` from `antes` on every event, so offsets never
 * pile up. `soltar` then records one history entry or builds the new element, and `perderCaptura`
 * rolls back instead. Each other edit goes through `cambiar`, which records the previous panel
 * before replacing it and passes the result to the save callback.
 */
#include "modules/paneles/modelo/sesion_panel.h"

#include "base/campos_json.h"
#include "base/numeros.h"
#include "models/estilos_texto.h"
#include "models/panel.h"
#include "modules/paneles/modelo/geometria_panel.h"
#include "modules/paneles/modelo/operaciones_panel.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vellisca {

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using Tipo = ArrastrePanel::Tipo;
namespace g = geometria_panel;
namespace op = operaciones_panel;

namespace {

// Reads a numeric field, falling back to `porDefecto` when `numeroCampo` yields nothing.
double num(const Json& e, const char* clave, double porDefecto = 0)
{
    return numeroCampo(e, clave).value_or(porDefecto);
}

std::string s(const QString& t)
{
    return t.toStdString();
}

// Rounding used for every guide position and for new line angles before they are stored.
double decima(double x)
{
    return redondearA(x, 1);
}

} // namespace

SesionPanel::SesionPanel(Json panel)
    : panel_(std::move(panel))
{
}

// No history entry and no save, so undo cannot step back past a reload.
void SesionPanel::reemplazar(const Json& panel)
{
    panel_ = panel;
}

// Without a callback set, changes stay only in memory.
void SesionPanel::guardar(bool inmediato)
{
    if (alGuardar_)
        alGuardar_(panel_, inmediato);
}

// The old panel must be recorded before the assignment; swapping these lines would store the new
// panel as the undo target.
void SesionPanel::cambiar(const Json& nuevo, const QString& clave, qint64 ahoraMs)
{
    historial_.registrar(panel_, clave, ahoraMs);
    panel_ = nuevo;
    guardar(false);
}

// The current panel is handed over so that `rehacer` can return to it; the save is immediate
// because undo is not typing.
bool SesionPanel::deshacer()
{
    auto previo = historial_.deshacer(panel_);
    if (!previo)
        return false;
    panel_ = std::move(*previo);
    guardar(true);
    return true;
}

bool SesionPanel::rehacer()
{
    auto siguiente = historial_.rehacer(panel_);
    if (!siguiente)
        return false;
    panel_ = std::move(*siguiente);
    guardar(true);
    return true;
}

// Two passes: the first drops ids of deleted elements, the second keeps the order of choice and
// removes repeats. With `seleccion_` = [b, x, a, b] and elements a and b, the result is [b, a].
QStringList SesionPanel::seleccion() const
{
    QStringList vivos;
    for (const Json& e : panel_.at("elementos"))
        if (seleccion_.contains(textoCampo(e, "id")))
            vivos.push_back(textoCampo(e, "id"));
    // In the order they were chosen, which the side panel shows.
    QStringList r;
    for (const QString& id : seleccion_)
        if (vivos.contains(id) && !r.contains(id))
            r.push_back(id);
    return r;
}

void SesionPanel::setSeleccion(const QStringList& ids)
{
    seleccion_ = ids;
}

// Unlike `setSeleccion`, a non-empty choice switches the side panel to the element tab.
void SesionPanel::cambiarSeleccion(const QStringList& ids)
{
    seleccion_ = ids;
    if (!ids.isEmpty())
        pestana_ = u"elemento"_s;
}

// Returns a copy of the first element with this id, or nothing when none matches.
std::optional<Json> SesionPanel::elemento(const QString& id) const
{
    for (const Json& e : panel_.at("elementos"))
        if (textoCampo(e, "id") == id)
            return e;
    return std::nullopt;
}

// Replaces every element sharing the id; if none does, an unchanged copy comes back.
Json SesionPanel::conElemento(const Json& panel, const Json& elemento)
{
    Json r = panel;
    const QString id = textoCampo(elemento, "id");
    for (Json& e : r["elementos"])
        if (textoCampo(e, "id") == id)
            e = elemento;
    return r;
}

// Holding Alt turns the magnet off for this event only.
bool SesionPanel::imanActivo(const PunteroPanel& p) const
{
    return !p.alt && marcaCampo(panel_.at("ayudas"), "iman");
}

// Checks run in a fixed priority: ruler band, text tool, shape tools, the single selected
// element's rotate and resize handles, guides, elements, and finally a marquee. The first match
// starts its drag and returns.
void SesionPanel::pulsar(const PunteroPanel& p, qint64 ahoraMs)
{
    arrastre_ = {};
    lineas_ = {};
    const Json& ayudas = panel_.at("ayudas");
    // `regla` is compared with screen pixels, so the ruler band keeps its width at any zoom.
    if (marcaCampo(ayudas, "verReglas") && (p.px.y() < regla || p.px.x() < regla)) {
        arrastre_.tipo = Tipo::guiaNueva;
        arrastre_.orientacion = p.px.y() < regla ? u"h"_s : u"v"_s;
        arrastre_.pos = decima(arrastre_.orientacion == u"h"_s ? p.mm.y() : p.mm.x());
        arrastre_.inicio = arrastre_.fin = p.mm;
        return;
    }
    const double c = templateScaleFactor(panel_);
    // A text is created on the press itself, not on release. Its size is `28*c` rounded to the
    // nearest whole, e.g. c = 1.5 gives floor(42.5) = 42; its width is at least 60, e.g. a
    // 420-wide panel gives 126.
    if (herramienta_ == u"texto"_s) {
        Json opciones = {{"tamano", numeroJson(std::floor(28 * c + 0.5))},
                         {"ancho", numeroJson(std::max(60.0, 0.3 * num(panel_, "ancho")))}};
        Json texto = ajustarTexto(newTextElement(p.mm.x(), p.mm.y(), u"Escribe aquí"_s, opciones));
        Json nuevo = panel_;
        nuevo["elementos"].push_back(texto);
        cambiar(nuevo, {}, ahoraMs);
        cambiarSeleccion({textoCampo(texto, "id")});
        herramienta_ = u"seleccionar"_s;
        focoTexto_ = true;
        return;
    }
    if (herramienta_ == u"rect"_s || herramienta_ == u"elipse"_s || herramienta_ == u"linea"_s
        || herramienta_ == u"flecha"_s) {
        arrastre_.tipo = Tipo::crear;
        arrastre_.forma = herramienta_;
        // Snap distance is 6 screen pixels turned to mm, e.g. 3 mm at zoom 2.
        arrastre_.inicio = imanActivo(p) ? ajustarPunto(panel_, p.mm, mm(iman)) : p.mm;
        arrastre_.fin = arrastre_.inicio;
        return;
    }
    const QStringList sel = seleccion();
    if (sel.size() == 1) {
        const auto e = elemento(sel.first());
        // Locked elements show no usable handles, so a press on one falls through to picking.
        if (e && !marcaCampo(*e, "bloqueado")) {
            // The rotate handle is tested before the resize handles, so it wins where they
            // overlap.
            if (QLineF(g::posicionGiro(*e, mm(brazoGiro)), p.mm).length() <= mm(radioGiro)) {
                arrastre_.tipo = Tipo::girar;
                arrastre_.id = sel.first();
                arrastre_.antes = panel_;
                arrastre_.inicio = p.mm;
                return;
            }
            for (const g::Asa& a : g::asasDe(*e))
                if (QLineF(g::posicionAsa(*e, a.hx, a.hy), p.mm).length() <= mm(radioAsa)) {
                    arrastre_.tipo = Tipo::asa;
                    arrastre_.id = sel.first();
                    arrastre_.hx = a.hx;
                    arrastre_.hy = a.hy;
                    arrastre_.antes = panel_;
                    arrastre_.inicio = p.mm;
                    return;
                }
        }
    }
    // Guides are only grabbed when no element lies under the pointer.
    const std::optional<QString> elegido = g::elegir(panel_, p.mm, mm(tolerancia));
    if (marcaCampo(ayudas, "verGuias") && !elegido)
        for (const Json& guia : panel_.at("guias")) {
            const bool vertical = textoCampo(guia, "orientacion") == u"v"_s;
            if (std::abs((vertical ? p.mm.x() : p.mm.y()) - num(guia, "pos")) <= mm(distanciaGuia)) {
                arrastre_.tipo = Tipo::guia;
                arrastre_.id = textoCampo(guia, "id");
                arrastre_.orientacion = vertical ? u"v"_s : u"h"_s;
                arrastre_.pos = num(guia, "pos");
                arrastre_.antes = panel_;
                arrastre_.inicio = p.mm;
                return;
            }
        }
    std::optional<QString> bajo;
    const Json& elementos = panel_.at("elementos");
    // Walking back to front finds the topmost already-selected element under the pointer first, so
    // a selected element covered by another can still be dragged. Hidden ones are skipped.
    for (auto it = elementos.rbegin(); it != elementos.rend() && !bajo; ++it)
        if (sel.contains(textoCampo(*it, "id")) && !marcaCampo(*it, "oculto") && g::contiene(*it, p.mm, mm(tolerancia)))
            bajo = textoCampo(*it, "id");
    if (!bajo)
        bajo = elegido;
    if (bajo) {
        // Clicks act on whole groups: the hit id is widened to every member.
        const QStringList grupo = g::expandirGrupos(panel_, {*bajo});
        bool quitado = false;
        // Shift toggles the whole group; `quitado` keeps a removal from also starting a move.
        if (p.mayus) {
            QStringList nueva = sel;
            if (sel.contains(*bajo)) {
                for (const QString& id : grupo)
                    nueva.removeAll(id);
                quitado = true;
            } else {
                for (const QString& id : grupo)
                    if (!nueva.contains(id))
                        nueva.push_back(id);
            }
            cambiarSeleccion(nueva);
        } else if (!sel.contains(*bajo)) {
            cambiarSeleccion(grupo);
        }
        if (!quitado) {
            arrastre_.tipo = Tipo::mover;
            arrastre_.ids = seleccion();
            arrastre_.antes = panel_;
            arrastre_.inicio = p.mm;
            QStringList moviles;
            // Locked elements are left out of the snap lines of what moves.
            for (const QString& id : arrastre_.ids)
                if (const auto e = elemento(id); e && !marcaCampo(*e, "bloqueado"))
                    moviles.push_back(id);
            lineasArrastre_ = lineasIman(panel_, moviles);
        }
        return;
    }
    arrastre_.tipo = Tipo::marco;
    arrastre_.aditivo = p.mayus;
    arrastre_.inicio = arrastre_.fin = p.mm;
    // Without Shift, the selection is cleared at the press, before the marquee is drawn.
    if (!p.mayus)
        seleccion_.clear();
}

void SesionPanel::mover(const PunteroPanel& p)
{
    ArrastrePanel& a = arrastre_;
    switch (a.tipo) {
    case Tipo::ninguno:
        return;
    case Tipo::mover: {
        QPointF d = p.mm - a.inicio;
        // The drag only starts past 3 screen pixels. At zoom 2, 1 mm is 2 px and does nothing;
        // once `movido` is set, the test is skipped.
        if (!a.movido && std::hypot(d.x(), d.y()) * zoom_ < umbral)
            return;
        a.movido = true;
        // Shift locks movement to the larger axis; on a tie the vertical part is dropped.
        if (p.mayus) {
            if (std::abs(d.x()) >= std::abs(d.y()))
                d.setY(0);
            else
                d.setX(0);
        }
        std::vector<QRectF> cajas;
        for (const Json& e : a.antes.at("elementos"))
            if (a.ids.contains(textoCampo(e, "id")) && !marcaCampo(e, "bloqueado"))
                cajas.push_back(g::cajaEnvolvente(e));
        lineas_ = {};
        // Snapping works on the union box of the unlocked moved elements at their press positions
        // plus the offset, and its correction is added to the offset.
        if (const auto caja = g::cajaUnion(cajas); caja && imanActivo(p)) {
            lineas_ = ajustarCaja(a.antes, lineasArrastre_, caja->translated(d), mm(iman));
            d += QPointF(lineas_.dx, lineas_.dy);
        }
        // Always applied to `antes`, so each event sets the final offset instead of adding to the
        // last one.
        panel_ = op::mover(a.antes, a.ids, d.x(), d.y());
        return;
    }
    case Tipo::asa: {
        const auto antes = [&]() -> std::optional<Json> {
            for (const Json& e : a.antes.at("elementos"))
                if (textoCampo(e, "id") == a.id)
                    return e;
            return std::nullopt;
        }();
        if (!antes)
            return;
        a.movido = true;
        QPointF puntero = p.mm;
        lineas_ = {};
        // Handle snapping is applied only to unrotated elements.
        if (imanActivo(p) && num(*antes, "rotacion") == 0)
            puntero = ajustarPunto(a.antes, p.mm, mm(imanAsa), &lineas_);
        Json nuevo = g::redimensionar(*antes, a.hx, a.hy, puntero, g::mantieneProporcion(*antes, a.hx, a.hy, p.mayus));
        // A resized text is refitted so its height follows the new width.
        if (textoCampo(nuevo, "tipo") == u"texto"_s)
            nuevo = ajustarTexto(nuevo);
        panel_ = conElemento(a.antes, nuevo);
        return;
    }
    case Tipo::girar: {
        for (const Json& e : a.antes.at("elementos"))
            if (textoCampo(e, "id") == a.id) {
                Json nuevo = e;
                // With Shift, `anguloGiro` is given a step of 15; otherwise 0.
                nuevo["rotacion"] = numeroJson(g::anguloGiro(e, p.mm, p.mayus ? 15 : 0));
                panel_ = conElemento(a.antes, nuevo);
                a.movido = true;
            }
        return;
    }
    case Tipo::guia: {
        // The guide follows the pointer live in `panel_`, rebuilt from `antes`.
        a.pos = decima(a.orientacion == u"v"_s ? p.mm.x() : p.mm.y());
        a.movido = true;
        a.fin = p.mm;
        Json nuevo = a.antes;
        for (Json& guia : nuevo["guias"])
            if (textoCampo(guia, "id") == a.id)
                guia["pos"] = numeroJson(a.pos);
        panel_ = nuevo;
        return;
    }
    // A new guide changes only the drag state; the panel is untouched until release.
    case Tipo::guiaNueva:
        a.pos = decima(a.orientacion == u"v"_s ? p.mm.x() : p.mm.y());
        a.fin = p.mm;
        return;
    case Tipo::marco:
        a.fin = p.mm;
        return;
    case Tipo::crear: {
        QPointF fin = imanActivo(p) ? ajustarPunto(panel_, p.mm, mm(iman)) : p.mm;
        // Shift squares rectangles and ellipses on the longer side, keeping each direction. With
        // dx = 10 and dy = −4 the end becomes start + (10, −10).
        if (p.mayus && (a.forma == u"rect"_s || a.forma == u"elipse"_s)) {
            const double dx = fin.x() - a.inicio.x(), dy = fin.y() - a.inicio.y();
            const double lado = std::max(std::abs(dx), std::abs(dy));
            fin = {a.inicio.x() + (dx < 0 ? -lado : lado), a.inicio.y() + (dy < 0 ? -lado : lado)};
        }
        a.fin = fin;
        return;
    }
    }
}

void SesionPanel::soltar(const PunteroPanel& p, qint64 ahoraMs)
{
    // The drag is cleared first, so nothing called below sees it still running.
    ArrastrePanel a = std::exchange(arrastre_, {});
    lineas_ = {};
    const double ancho = num(panel_, "ancho"), alto = num(panel_, "alto");
    switch (a.tipo) {
    case Tipo::ninguno:
        return;
    case Tipo::mover:
    case Tipo::asa:
    case Tipo::girar:
        // `panel_` already holds the result, so `cambiar` cannot be used: `antes` is recorded
        // directly. A press with no movement leaves no entry.
        if (a.movido) {
            historial_.registrar(a.antes, {}, ahoraMs);
            guardar(false);
        }
        return;
    case Tipo::guia: {
        if (!a.movido)
            return;
        // A guide dropped on either ruler, or beyond the sheet for its orientation, is deleted.
        // The history entry is still taken from `antes`, so undo brings it back.
        const bool sobreRegla = marcaCampo(panel_.at("ayudas"), "verReglas") && (p.px.x() < regla || p.px.y() < regla);
        const double limite = a.orientacion == u"v"_s ? ancho : alto;
        if (sobreRegla || a.pos < 0 || a.pos > limite) {
            Json nuevo = panel_;
            Json guias = Json::array();
            for (const Json& guia : panel_.at("guias"))
                if (textoCampo(guia, "id") != a.id)
                    guias.push_back(guia);
            nuevo["guias"] = guias;
            panel_ = nuevo;
            avisos_.push_back({u"Guía eliminada."_s, false});
        }
        historial_.registrar(a.antes, {}, ahoraMs);
        guardar(false);
        return;
    }
    case Tipo::guiaNueva: {
        const double limite = a.orientacion == u"v"_s ? ancho : alto;
        // A new guide survives only if released off its own ruler band and strictly inside the
        // sheet. A horizontal one released at px.y 15 < 22 is discarded.
        const bool fueraRegla = a.orientacion == u"v"_s ? p.px.x() >= regla : p.px.y() >= regla;
        if (a.pos > 0 && a.pos < limite && fueraRegla) {
            Json nuevo = panel_;
            nuevo["guias"].push_back(
                {{"id", s(newElementId(u"g"_s))}, {"orientacion", s(a.orientacion)}, {"pos", numeroJson(a.pos)}});
            // Guides are made visible so the new one can be seen.
            nuevo["ayudas"]["verGuias"] = true;
            cambiar(nuevo, {}, ahoraMs);
        }
        return;
    }
    case Tipo::marco: {
        const QRectF r = QRectF(a.inicio, a.fin).normalized();
        // Both sides must be under 3 px for this to count as a click on empty space; a thin but
        // long marquee still selects.
        if (r.width() * zoom_ < umbral && r.height() * zoom_ < umbral) {
            if (!a.aditivo) {
                seleccion_.clear();
                // Leaving the element tab only when it was showing keeps any other tab the user
                // had opened.
                if (pestana_ == u"elemento"_s)
                    pestana_ = u"pagina"_s;
            }
            return;
        }
        const QStringList dentro = g::expandirGrupos(panel_, g::enMarco(panel_, r));
        QStringList nueva = a.aditivo ? seleccion() : QStringList();
        for (const QString& id : dentro)
            if (!nueva.contains(id))
                nueva.push_back(id);
        cambiarSeleccion(nueva);
        return;
    }
    case Tipo::crear: {
        const double c = templateScaleFactor(panel_);
        const QLineF arrastre(a.inicio, a.fin);
        // Under 4 screen pixels the press counts as a click and default sizes are used.
        const bool esClic = arrastre.length() * zoom_ < clic;
        Json forma;
        if (a.forma == u"linea"_s || a.forma == u"flecha"_s) {
            // A clicked line is 80·c long, horizontal, starting at the press. A dragged one is
            // centred on the drag's midpoint with its angle in degrees. Its box is `altoLinea`
            // tall, centred on that midpoint, and turned by `rotacion`.
            const double largo = esClic ? 80 * c : arrastre.length();
            const double angulo = esClic ? 0 : std::atan2(a.fin.y() - a.inicio.y(), a.fin.x() - a.inicio.x())
                    * 180 / std::numbers::pi;
            // With c = 1: grosor = max(0.3, 0.8) = 0.8 and altoLinea = max(4, 4.8) = 4.8.
            const double grosor = std::max(0.3, 0.8 * c);
            const double altoLinea = std::max(4 * c, 6 * grosor);
            const QPointF medio = esClic ? a.inicio + QPointF(largo / 2, 0) : (a.inicio + a.fin) / 2;
            forma = newShapeElement(a.forma, medio.x() - largo / 2, medio.y() - altoLinea / 2, largo, altoLinea,
                                    {{"grosor", numeroJson(grosor)}});
            forma["alto"] = numeroJson(altoLinea);
            forma["rotacion"] = numeroJson(decima(angulo));
        } else {
            // A clicked rectangle or ellipse is a 60·c square centred on the press; a dragged one
            // is kept at least 1 mm on each side.
            QRectF caja = esClic ? QRectF(a.inicio.x() - 30 * c, a.inicio.y() - 30 * c, 60 * c, 60 * c)
                                 : QRectF(a.inicio, a.fin).normalized();
            caja.setWidth(std::max(1.0, caja.width()));
            caja.setHeight(std::max(1.0, caja.height()));
            forma = newShapeElement(a.forma, caja.x(), caja.y(), caja.width(), caja.height());
        }
        anadir({forma}, ahoraMs);
        return;
    }
    }
}

// Only these kinds change `panel_` during the drag; new guides, marquees and new shapes touch
// nothing until release, so there is nothing to undo.
void SesionPanel::perderCaptura()
{
    if (arrastre_.tipo == Tipo::mover || arrastre_.tipo == Tipo::asa || arrastre_.tipo == Tipo::girar
        || arrastre_.tipo == Tipo::guia)
        panel_ = arrastre_.antes;
    arrastre_ = {};
    lineas_ = {};
}

// Returns the kind so the window can open the matching editor. A plan already linked to a drawing
// returns nothing; a text also asks for the focus.
std::optional<QString> SesionPanel::dobleClic(const PunteroPanel& p)
{
    const auto id = g::elegir(panel_, p.mm, mm(tolerancia));
    if (!id)
        return std::nullopt;
    cambiarSeleccion({*id});
    const Json e = *elemento(*id);
    const QString tipo = textoCampo(e, "tipo");
    if (tipo == u"texto"_s)
        focoTexto_ = true;
    if (tipo == u"plano"_s && !textoCampo(e, "dibujoId").isEmpty())
        return std::nullopt;
    return tipo;
}

// Follows the same priority as `pulsar`, so the cursor shows what a press at that point would do.
QString SesionPanel::cursor(const PunteroPanel& p) const
{
    const Json& ayudas = panel_.at("ayudas");
    if (marcaCampo(ayudas, "verReglas")) {
        if (p.px.y() < regla)
            return u"row-resize"_s;
        if (p.px.x() < regla)
            return u"col-resize"_s;
    }
    if (herramienta_ == u"texto"_s)
        return u"text"_s;
    if (herramienta_ == u"mano"_s)
        return u"grab"_s;
    if (herramienta_ != u"seleccionar"_s)
        return u"crosshair"_s;
    const QStringList sel = seleccion();
    if (sel.size() == 1)
        if (const auto e = elemento(sel.first()); e && !marcaCampo(*e, "bloqueado")) {
            if (QLineF(g::posicionGiro(*e, mm(brazoGiro)), p.mm).length() <= mm(radioGiro))
                return u"grab"_s;
            for (const g::Asa& a : g::asasDe(*e))
                if (QLineF(g::posicionAsa(*e, a.hx, a.hy), p.mm).length() <= mm(radioAsa))
                    return a.cursor;
        }
    const bool hayElemento = g::elegir(panel_, p.mm, mm(tolerancia)).has_value();
    if (marcaCampo(ayudas, "verGuias") && !hayElemento)
        for (const Json& guia : panel_.at("guias")) {
            const bool vertical = textoCampo(guia, "orientacion") == u"v"_s;
            if (std::abs((vertical ? p.mm.x() : p.mm.y()) - num(guia, "pos")) <= mm(distanciaGuia))
                return vertical ? u"col-resize"_s : u"row-resize"_s;
        }
    return hayElemento ? u"move"_s : u"default"_s;
}

bool SesionPanel::tecla(int tecla, bool ctrl, bool mayus, bool alt, qint64 ahoraMs)
{
    // Every Ctrl shortcut listed is consumed even when it changes nothing, e.g. paste with an
    // empty clipboard.
    if (ctrl) {
        switch (tecla) {
        case Qt::Key_Z:
            if (mayus)
                rehacer();
            else
                deshacer();
            return true;
        case Qt::Key_Y:
            rehacer();
            return true;
        case Qt::Key_D:
            duplicarSeleccion(ahoraMs);
            return true;
        case Qt::Key_C:
            copiarSeleccion();
            return true;
        case Qt::Key_X:
            cortarSeleccion(ahoraMs);
            return true;
        case Qt::Key_V:
            pegar(ahoraMs);
            return true;
        case Qt::Key_A: {
            QStringList todos;
            // Select-all skips hidden and locked elements.
            for (const Json& e : panel_.at("elementos"))
                if (!marcaCampo(e, "oculto") && !marcaCampo(e, "bloqueado"))
                    todos.push_back(textoCampo(e, "id"));
            cambiarSeleccion(todos);
            return true;
        }
        case Qt::Key_G:
            mayus ? desagrupar(ahoraMs) : agrupar(ahoraMs);
            return true;
        default:
            return false;
        }
    }
    // Alt without Ctrl leaves the key to others.
    if (alt)
        return false;
    switch (tecla) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        eliminarSeleccion(ahoraMs);
        return true;
    case Qt::Key_Escape:
        seleccion_.clear();
        herramienta_ = u"seleccionar"_s;
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const QStringList sel = seleccion();
        if (sel.isEmpty())
            return false;
        // Arrows move 1 mm, or 10 with Shift. The shared key "flechas" lets repeated presses
        // within 1200 ms merge into one undo step.
        const double paso = mayus ? 10 : 1;
        const double dx = tecla == Qt::Key_Left ? -paso : tecla == Qt::Key_Right ? paso : 0;
        const double dy = tecla == Qt::Key_Up ? -paso : tecla == Qt::Key_Down ? paso : 0;
        cambiar(op::mover(panel_, sel, dx, dy), u"flechas"_s, ahoraMs);
        return true;
    }
    default:
        break;
    }
    // Tool letters are only reached without Ctrl, so V and A do not clash with paste and
    // select-all.
    static const std::pair<int, const char*> herramientas[] = {
        {Qt::Key_V, "seleccionar"}, {Qt::Key_T, "texto"},  {Qt::Key_R, "rect"}, {Qt::Key_E, "elipse"},
        {Qt::Key_L, "linea"},       {Qt::Key_A, "flecha"}, {Qt::Key_H, "mano"}};
    for (const auto& [k, h] : herramientas)
        if (k == tecla) {
            herramienta_ = QString::fromLatin1(h);
            return true;
        }
    return false;
}

void SesionPanel::eliminarSeleccion(qint64 ahoraMs)
{
    const QStringList sel = seleccion();
    if (sel.isEmpty())
        return;
    const op::Resultado r = op::eliminar(panel_, sel);
    // When every selected element is locked the panel is unchanged and no empty history entry is
    // made; the notice still reports them.
    if (r.panel != panel_)
        cambiar(r.panel, {}, ahoraMs);
    if (r.bloqueados > 0)
        avisos_.push_back({op::avisoBloqueados(r.bloqueados), true});
    // The selection is cleared even when locked elements stayed.
    seleccion_.clear();
}

void SesionPanel::duplicarSeleccion(qint64 ahoraMs)
{
    const QStringList sel = seleccion();
    if (sel.isEmpty())
        return;
    // Duplicates become the new selection, so they can be moved at once.
    const op::Resultado r = op::duplicar(panel_, sel);
    cambiar(r.panel, {}, ahoraMs);
    cambiarSeleccion(r.seleccion);
}

void SesionPanel::copiarSeleccion()
{
    const QStringList sel = seleccion();
    if (!sel.isEmpty())
        portapapeles_ = op::copiar(panel_, sel);
}

void SesionPanel::cortarSeleccion(qint64 ahoraMs)
{
    const QStringList sel = seleccion();
    if (sel.isEmpty())
        return;
    // The clipboard is filled by `op::cortar` even if locked elements stay in place.
    const op::Resultado r = op::cortar(panel_, sel, portapapeles_);
    if (r.panel != panel_)
        cambiar(r.panel, {}, ahoraMs);
    if (r.bloqueados > 0)
        avisos_.push_back({op::avisoBloqueados(r.bloqueados), true});
    seleccion_.clear();
}

void SesionPanel::pegar(qint64 ahoraMs)
{
    if (portapapeles_.empty())
        return;
    const op::Resultado r = op::pegar(panel_, portapapeles_);
    cambiar(r.panel, {}, ahoraMs);
    cambiarSeleccion(r.seleccion);
}

void SesionPanel::agrupar(qint64 ahoraMs)
{
    const QStringList sel = seleccion();
    // Grouping needs at least two selected elements.
    if (sel.size() >= 2)
        cambiar(op::agrupar(panel_, sel), {}, ahoraMs);
}

void SesionPanel::desagrupar(qint64 ahoraMs)
{
    // Change-only commands: a history entry is made only when the operation really altered the
    // panel.
    const Json nuevo = op::desagrupar(panel_, seleccion());
    if (nuevo != panel_)
        cambiar(nuevo, {}, ahoraMs);
}

void SesionPanel::ordenar(const QString& modo, qint64 ahoraMs)
{
    const Json nuevo = op::ordenar(panel_, seleccion(), modo);
    if (nuevo != panel_)
        cambiar(nuevo, {}, ahoraMs);
}

void SesionPanel::alinear(const QString& direccion, qint64 ahoraMs)
{
    const Json nuevo = op::alinear(panel_, seleccion(), direccion);
    if (nuevo != panel_)
        cambiar(nuevo, {}, ahoraMs);
}

void SesionPanel::repartir(const QString& eje, qint64 ahoraMs)
{
    const Json nuevo = op::repartir(panel_, seleccion(), eje);
    if (nuevo != panel_)
        cambiar(nuevo, {}, ahoraMs);
}

// An empty list does nothing: no history entry, and the tool is kept.
void SesionPanel::anadir(const std::vector<Json>& elementos, qint64 ahoraMs)
{
    if (elementos.empty())
        return;
    Json nuevo = panel_;
    QStringList ids;
    for (const Json& e : elementos) {
        nuevo["elementos"].push_back(e);
        ids.push_back(textoCampo(e, "id"));
    }
    cambiar(nuevo, {}, ahoraMs);
    cambiarSeleccion(ids);
    herramienta_ = u"seleccionar"_s;
}

void SesionPanel::alternarAyuda(const char* ayuda, qint64 ahoraMs)
{
    Json nuevo = panel_;
    // The flag is flipped from the current panel's value, and `cambiar` makes it undoable.
    nuevo["ayudas"][ayuda] = !marcaCampo(panel_.at("ayudas"), ayuda);
    cambiar(nuevo, {}, ahoraMs);
}

} // namespace vellisca
