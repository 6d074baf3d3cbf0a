#pragma once

#include "models/dibujo.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

class QPainter;

namespace vellisca {

// What a caller of the sheet painter may ask for beyond the document.
struct OpcionesHoja {
    std::optional<double> pxPorM; // output pixels per metre; without it, read from the painter's transform
    bool transparente = false;    // leave the sheet unpainted
    bool cuadricula = false;      // the grid even on a sheet without one
    bool bordeHoja = false;
    const QImage* referencia = nullptr; // the decoded reference picture; without it the reference is not drawn
    QSet<QString> ocultos;              // element ids to leave out
    // By element index, which ones may be drawn at all (a view culls what lies outside the part it paints);
    // null draws every element. Cheaper than naming thousands of ids in `ocultos`.
    const std::vector<char>* alcance = nullptr;
};

// Paints a drawing onto a painter whose transform already maps metres to output pixels: the sheet, the grid, the
// reference, then each visible layer (floors, walls merged into one solid, openings, the rest), then the room
// labels over everything. Line weights and text heights are paper millimetres, so they keep their printed size.
class HojaDibujo {
public:
    static void dibujar(QPainter& pintor, const Dibujo& dibujo, const OpcionesHoja& opciones = {});
    // One element other than the kinds the layer pass draws itself (rooms, walls, openings draw nothing here).
    static void dibujarElemento(QPainter& pintor, const ElementoDibujo& elemento, const Dibujo& dibujo);
};

inline void dibujarHoja(QPainter& pintor, const Dibujo& dibujo, const OpcionesHoja& opciones = {})
{
    HojaDibujo::dibujar(pintor, dibujo, opciones);
}

// A filled arrowhead with its tip at `hacia`, in the pen's colour.
void puntaFlecha(QPainter& pintor, const QPointF& desde, const QPointF& hacia, double tamano);

// Each channel c of a six-digit colour becomes round(c + (255 − c) × t).
QString aclararColor(const QString& color, double t);

// A stored six-digit colour; #111111 for anything else.
QColor colorDibujo(const QString& texto);
// The paper: white, also inside door and window cut-outs whatever the background.
inline QColor colorPapel()
{
    return Qt::white;
}

// An arc about `centro` from angle `desde` over `barrido` radians, angles growing from +x toward +y.
QPainterPath caminoArco(const QPointF& centro, double radio, double desde, double barrido);

} // namespace vellisca
