#pragma once

#include "models/dibujo.h"
#include "models/geometria_dibujo.h"

#include <QPointF>
#include <QSet>

#include <functional>
#include <optional>
#include <vector>

namespace vellisca {

enum class TipoIman { libre, punto, angulo, cuadricula, guia };

struct ResultadoIman {
    QPointF punto;
    TipoIman tipo = TipoIman::libre;
};

// What the snap rule may use: all of it optional, so that a magnet switched off still honours Shift's 90° steps.
struct ReglaIman {
    std::optional<double> cuadricula;
    std::vector<QPointF> candidatos;
    double radio = 0;
    std::optional<QPointF> referencia;
    std::optional<double> paso;          // radians
    std::optional<double> tolerancia;    // radians; none: any angle snaps
};

// Point, then angle from the reference, then grid, else the point itself.
ResultadoIman imanPunto(const QPointF& p, const ReglaIman& regla);

struct TeclasIman {
    bool mayus = false;
    bool alt = false;
};

// The editor's snap of a pointer position: the document's magnet, Shift's 90° steps, Alt's free hand, then the
// guides within 8 screen pixels of the pointer itself.
ResultadoIman imantar(const Dibujo& dibujo, const QPointF& p, TeclasIman teclas, const std::optional<QPointF>& referencia,
                      double zoom, const std::vector<QPointF>& candidatos);

// The corners a wall shows once joined to its neighbours; the renderer knows how walls meet.
using EsquinasMuro = std::function<Cuadrilatero(const ElementoDibujo& muro, const std::vector<ElementoDibujo>& muros)>;

// Snap candidates from elements on visible layers, leaving out the ids given (an element whose point is dragged).
std::vector<QPointF> puntosIman(const Dibujo& dibujo, const EsquinasMuro& esquinas, const QSet<QString>& excluidos = {});

} // namespace vellisca
