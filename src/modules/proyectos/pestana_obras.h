#pragma once

#include <QWidget>

#include <nlohmann/json.hpp>

namespace vellisca {

// The panels, structural schemes and drawings that name the project in their `proyectoId`.
class PestanaObras : public QWidget {
    Q_OBJECT

public:
    explicit PestanaObras(const QString& proyectoId, QWidget* padre = nullptr);

    // The second line of a work's card: its kind and what tells it apart.
    static QString detalleObra(const QString& coleccion, const nlohmann::ordered_json& datos);
};

} // namespace vellisca
