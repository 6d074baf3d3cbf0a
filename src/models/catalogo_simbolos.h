#pragma once

#include <QPointF>
#include <QString>

#include <array>
#include <vector>

namespace vellisca {

enum class TipoPrimitiva { rect, lin, circ, elipse, arco, texto };
// `fino` strokes 0.55 times the base weight; `discontinuo` is dashed at the base weight.
enum class TrazoPrimitiva { base, fino, discontinuo };
// `fondo` is the paper's colour, `suave` a light grey, `color` the element's fill colour, `tinta` its ink.
enum class RellenoPrimitiva { ninguno, fondo, suave, color, tinta };

// One drawing instruction of a symbol, in metres of the symbol's frame: origin at its centre, x across the width,
// y along the depth, −y its back (headboard, backrest, the side a stair climbs toward).
struct Primitiva {
    TipoPrimitiva t = TipoPrimitiva::lin;
    double x = 0;              // rect: left; circ, elipse, arco: centre; texto: start of the baseline
    double y = 0;              // rect: top
    double w = 0;              // rect
    double h = 0;              // rect
    double r = 0;              // rect: corner radius; circ, arco: radius
    double rx = 0;             // elipse
    double ry = 0;
    double a0 = 0;             // arco: from a0 to a1 in increasing angle, radians
    double a1 = 0;
    std::vector<QPointF> pts;  // lin
    bool cerrada = false;      // lin
    QString texto;             // texto, bold, em height `tam`
    double tam = 0;
    TrazoPrimitiva trazo = TrazoPrimitiva::base;
    RellenoPrimitiva relleno = RellenoPrimitiva::ninguno;
};

// Turns any width and depth into primitives, so that a resized symbol is redrawn, not stretched.
using RecetaSimbolo = std::vector<Primitiva> (*)(double ancho, double largo);

struct EntradaCatalogo {
    QString id;
    QString nombre;
    QString categoria;
    double ancho = 0; // usual size in metres
    double largo = 0;
    QString claves;   // search words
    RecetaSimbolo receta = nullptr;

    std::vector<Primitiva> primitivas(double anchoM, double largoM) const { return receta(anchoM, largoM); }
};

// The order of the library's category filter.
inline const std::array<QString, 10> CATEGORIAS = {
    QStringLiteral("Sala y comedor"),      QStringLiteral("Dormitorio"),         QStringLiteral("Baño"),
    QStringLiteral("Cocina y lavandería"), QStringLiteral("Estudio y oficina"),  QStringLiteral("Escaleras y rampas"),
    QStringLiteral("Vegetación"),          QStringLiteral("Personas"),           QStringLiteral("Equipamiento"),
    QStringLiteral("Símbolos de plano")};

// The 51 symbols, in the library's order.
const std::vector<EntradaCatalogo>& catalogoSimbolos();
// Nothing (nullptr) for an id the catalogue does not know.
const EntradaCatalogo* buscarSimbolo(const QString& id);
// In catalogue order, the entries whose name, keywords and category hold every word of the query, ignoring case
// and accents; a blank query gives them all.
std::vector<const EntradaCatalogo*> filtrarSimbolos(const QString& consulta);

} // namespace vellisca
