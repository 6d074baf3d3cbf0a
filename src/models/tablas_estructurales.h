#pragma once

#include <QString>

#include <vector>

namespace vellisca {

struct SistemaEstructural {
    QString clave;
    QString titulo;
    QString losaPredeterminada;
};

struct TipoLosa {
    QString clave;
    QString titulo;
    QString sistema;
    bool dosDirecciones = false;
};

struct TipoCimentacion {
    QString clave;
    QString titulo;
};

// In the order the screens list them.
const std::vector<SistemaEstructural>& sistemasEstructurales();
const std::vector<TipoLosa>& tiposLosa();
const std::vector<TipoCimentacion>& tiposCimentacion();

// Null for an unknown key.
const SistemaEstructural* buscarSistema(const QString& clave);
const TipoLosa* buscarTipoLosa(const QString& clave);
const TipoCimentacion* buscarCimentacion(const QString& clave);

} // namespace vellisca
