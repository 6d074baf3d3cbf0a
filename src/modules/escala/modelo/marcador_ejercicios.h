#pragma once

#include <nlohmann/json.hpp>

#include <optional>

namespace vellisca {

// The running score of the scale exercises.
struct Marcador {
    int aciertos = 0;
    int intentos = 0;

    friend bool operator==(const Marcador&, const Marcador&) = default;
};

// Where the score is kept between sessions. Reading gives nothing when there is no score yet or it cannot be read;
// a failed write throws and leaves the shown counts as they are.
class MarcadorEjercicios {
public:
    virtual ~MarcadorEjercicios() = default;
    virtual std::optional<Marcador> leer() = 0;
    virtual void guardar(const Marcador& marcador) = 0;
};

// The score in the document store: collection `progreso`, id `escala`. Each call reaches the store of the
// moment, so a missing store reads as no score and fails to write.
class MarcadorEnAlmacen : public MarcadorEjercicios {
public:
    std::optional<Marcador> leer() override;
    void guardar(const Marcador& marcador) override;
};

// The stored record: {"aciertos": n, "intentos": n}.
nlohmann::ordered_json marcadorAJson(const Marcador& marcador);
// Whole non-negative counts, with no more correct answers than attempts; anything else is repaired.
Marcador leerMarcador(const nlohmann::ordered_json& valor);

} // namespace vellisca
