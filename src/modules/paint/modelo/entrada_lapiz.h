#pragma once

#include "models/elemento_dibujo.h"

#include <QPointF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace vellisca {

enum class TipoPuntero { raton, lapiz, dedo };

// A mouse has no pressure: half while a button is held. A pen or finger that reports none (or 0) counts as half.
double presionMuestra(TipoPuntero tipo, double reportada, bool botones);
// The new sample pulled toward the previous one: the position moves (1 − s) of the way, the pressure half-way.
PuntoElemento suavizarMuestra(const std::optional<PuntoElemento>& previa, const PuntoElemento& nueva, double s);
// Keeps the samples that shape the stroke, pressure changes included, within the tolerance in metres.
std::vector<PuntoElemento> simplificarTrazo(const std::vector<PuntoElemento>& muestras, double tolerancia);
// Whether any segment of the stroke passes within the radius of the point.
bool tocaTrazo(const std::vector<PuntoElemento>& muestras, const QPointF& punto, double radio);

struct Pellizco {
    double factor = 1;
    QPointF centro0;
    QPointF centro1;
};
Pellizco pellizco(const QPointF& a0, const QPointF& b0, const QPointF& a1, const QPointF& b1);

// Keeps a resting palm from drawing: touches shortly after the pen, or as large as a palm, are refused.
class FiltroPalma {
public:
    static constexpr qint64 margenMs = 600;
    static constexpr double areaPalma = 1600; // px²

    void registrar(TipoPuntero tipo, qint64 ms);
    // `contacto`: the touch's width × height in pixels; an empty size counts as 1 × 1.
    bool aceptar(TipoPuntero tipo, qint64 ms, const QSizeF& contacto = {}) const;

private:
    std::optional<qint64> ultimoLapiz_;
};

// One stroke being drawn: samples in metres, thinned and smoothed as they come, simplified at the end.
class EntradaLapiz {
public:
    void empezar(const QPointF& metros, double presion);
    // False when the sample lies under 0.6 screen pixels from the last kept one and is dropped.
    bool agregar(const QPointF& metros, double presion, double zoom, double suavizado);
    // The stored samples, simplified with 0.35 screen pixels of tolerance; the capture ends.
    std::vector<PuntoElemento> terminar(double zoom);
    bool activa() const { return activa_; }
    void cancelar();
    const std::vector<PuntoElemento>& muestras() const { return muestras_; }

private:
    std::vector<PuntoElemento> muestras_;
    bool activa_ = false;
};

} // namespace vellisca
