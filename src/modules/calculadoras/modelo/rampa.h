#pragma once

namespace vellisca {

// How much floor a ramp takes: its horizontal run and its length along the slope, in metres.
struct Rampa {
    double horizontal = 0;
    double inclinada = 0;
};

// The run needed to climb a rise (m) at a slope (%). No maximum slope is enforced: that depends on the
// regulations. Throws vellisca::Error unless both are greater than zero.
Rampa rampLength(double desnivel, double porcentaje);

} // namespace vellisca
