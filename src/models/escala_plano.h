#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <nlohmann/json.hpp>

namespace vellisca {

// A drawing placed on a panel at a true scale: its region is in metres of the drawing, the element's box in
// millimetres of paper, and the scale 1:N follows from the two widths.

QRectF regionPlano(const nlohmann::ordered_json& elemento);

// N of 1:N.
double planScale(const nlohmann::ordered_json& elemento);
// The paper size of a region at 1:N, mm.
QSizeF regionSizeAtScale(const QRectF& region, double n);
// The first standard scale (the largest drawing) at which the region fits the box; 10000 when none does.
double largestFittingScale(const QRectF& region, const QSizeF& caja);
QRectF placeRegionAtScale(const QRectF& region, double n, const QPointF& centro);
nlohmann::ordered_json setPlanScale(const nlohmann::ordered_json& elemento, double n);
// A new region at the element's present scale, about its present centre.
nlohmann::ordered_json setPlanRegion(const nlohmann::ordered_json& elemento, const QRectF& region);

} // namespace vellisca
