#pragma once

#include <QPointF>
#include <QRectF>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace vellisca {

// The lines a moving box or point is pulled to on a panel: the sheet's edges and middle, the margins, the
// composition columns and rows, the guides when shown, and the edges and middles of the other visible elements.
struct LineasIman {
    std::vector<double> verticales;
    std::vector<double> horizontales;
};

LineasIman lineasIman(const nlohmann::ordered_json& panel, const QStringList& excluidos = {});

// Columns (x from, x to) of the composition grid between the margins; none when they would have no width. Rows
// likewise on the vertical axis, only from two rows up.
std::vector<std::pair<double, double>> columnasReticula(const nlohmann::ordered_json& panel);
std::vector<std::pair<double, double>> filasReticula(const nlohmann::ordered_json& panel);

struct AjusteIman {
    double dx = 0;
    double dy = 0;
    std::optional<double> lineaV; // the line met on each axis, to be shown while dragging
    std::optional<double> lineaH;
};

// The shift that brings the nearest of the box's edges or middle onto a line within `tolerancia` (the first found
// wins ties). An axis without a line falls back to the grid, when shown: the box's left (top) edge to the nearest
// multiple of the step.
AjusteIman ajustarCaja(const nlohmann::ordered_json& panel, const LineasIman& lineas, const QRectF& caja,
                       double tolerancia);
AjusteIman ajustarCaja(const nlohmann::ordered_json& panel, const QRectF& caja, double tolerancia,
                       const QStringList& excluidos);
QPointF ajustarPunto(const nlohmann::ordered_json& panel, const QPointF& p, double tolerancia,
                     AjusteIman* ajuste = nullptr);

} // namespace vellisca
