#pragma once

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace vellisca {

// The mulberry32 generator: 32 bits of state, results in [0, 1). Fixed seeds make every texture tile the same on
// every run and machine.
class Mulberry32 {
public:
    explicit Mulberry32(quint32 semilla) : estado_(semilla) {}
    double siguiente();

private:
    quint32 estado_;
};

inline constexpr int ladoTextura = 256;

// The 256 × 256 tile of a texture kind: materials opaque in their own tones (tinted by `color` when given),
// patterns in one ink on transparency; it repeats seamlessly. Tiles are kept by kind and colour (at most 40, then
// all are dropped); a null image for an unknown kind or when no surface can be made.
QImage textureTile(const QString& tipo, const std::optional<QColor>& color = std::nullopt);

// A brush repeating the tile so that one tile spans the texture's `escala` millimetres, for painting in mm.
QBrush texturePattern(const QImage& tile, const nlohmann::ordered_json& textura);

} // namespace vellisca
