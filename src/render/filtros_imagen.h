#pragma once

#include <QImage>

#include <nlohmann/json.hpp>

namespace vellisca {

// The pixel treatments of panel images: adjustments, blur and colour tints. They work in place on straight-alpha
// RGBA8888 pictures (any other format is converted first) and use every core for large pictures.

// Per-channel affine colour change: out = m · (r, g, b) + o, then clamped to 0..255 and rounded; alpha untouched.
struct MatrizColor {
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    float o[3] = {0, 0, 0};
};

// Brightness, contrast, saturation and greyscale of a normalised `filtros` folded into one matrix: each step is
// affine and the luma weights sum to one, so the chain is exactly one affine map.
MatrizColor matrizFiltros(const nlohmann::ordered_json& filtros);
// The tint of a normalised `tinte` as one matrix (the three modes are affine in the pixel as well).
MatrizColor matrizTinte(const nlohmann::ordered_json& tinte);

// From `origen` (RGBA8888, or RGB32/ARGB32 with `bgra`) into RGBA8888 `destino` (which may be `origen`): the first
// matrix, then the second when given, each stored as bytes before the next.
void transformarPixeles(const uchar* origen, uchar* destino, qsizetype pixeles, bool bgra, const MatrizColor& primera,
                        const MatrizColor* segunda = nullptr);

bool filtersActive(const nlohmann::ordered_json& filtros);
// Brightness, contrast, saturation and greyscale (the blur is apart: it needs the raster's scale).
void applyFilters(QImage& imagen, const nlohmann::ordered_json& filtros);
// Three horizontal and vertical running box averages of width 2n + 1, n = round(radius / 1.7), edges repeated. The
// colours are averaged weighted by their alpha, so a transparent neighbour brings no dark fringe.
void boxBlur(uchar* pixeles, int ancho, int alto, double radio);
void boxBlur(QImage& imagen, double radio);
void applyTint(QImage& imagen, const nlohmann::ordered_json& tinte);

} // namespace vellisca
