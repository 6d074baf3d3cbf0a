#pragma once

#include "models/registro_estudio.h"

#include <nlohmann/json.hpp>

namespace vellisca {

class Almacen;

// Study days kept in the document store: collection `estudio`, the local date as id, {fecha, bloques}.
class RegistroEstudioAlmacen : public RegistroEstudio {
public:
    explicit RegistroEstudioAlmacen(Almacen& almacen);

    int bloques(const QString& fecha) override;
    void guardar(const QString& fecha, int bloques) override;

    // The count a stored day holds, repaired: anything but a finite number ≥ 0 is 0, fractions are dropped.
    static int leerBloques(const nlohmann::ordered_json& datos);

private:
    Almacen& almacen_;
};

} // namespace vellisca
