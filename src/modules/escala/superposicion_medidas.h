#pragma once

class QPainter;

namespace vellisca {

class SesionMedicion;

// Draws the references, the measurements and the measure in progress over the plan picture. The painter maps
// image pixels to the screen at `zoom`; every size is given in screen pixels and divided by it, so lines and
// labels keep their size at any zoom.
void pintarSuperposicion(QPainter& pintor, const SesionMedicion& sesion, double zoom);

} // namespace vellisca
