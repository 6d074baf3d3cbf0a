#pragma once

#include <nlohmann/json.hpp>

#include <deque>
#include <optional>

namespace vellisca {

// What undo restores on an annotated plan: the annotations and the layers. The name, the calibration and the
// background are left out on purpose, so undoing a stroke never takes a calibration back.
struct EstadoAnotaciones {
    nlohmann::ordered_json anotaciones;
    nlohmann::ordered_json capas;
};

class HistorialAnotacion {
public:
    static constexpr size_t profundidad = 100;

    // `antes` is the state the change just made replaced; the redo list goes.
    void registrar(EstadoAnotaciones antes);
    // The state to go back to, given the present one (kept for redo); nothing when there is none.
    std::optional<EstadoAnotaciones> deshacer(EstadoAnotaciones actual);
    std::optional<EstadoAnotaciones> rehacer(EstadoAnotaciones actual);
    void limpiar();

    bool puedeDeshacer() const { return !atras_.empty(); }
    bool puedeRehacer() const { return !adelante_.empty(); }
    size_t pasosAtras() const { return atras_.size(); }

private:
    std::deque<EstadoAnotaciones> atras_;
    std::deque<EstadoAnotaciones> adelante_;
};

} // namespace vellisca
