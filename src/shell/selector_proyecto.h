#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QComboBox;

namespace vellisca {

// The project a document belongs to: "— Sin proyecto —", the projects by name, and "(proyecto eliminado)" for a
// value whose project is gone (kept until the user picks another).
class SelectorProyecto : public QWidget {
    Q_OBJECT

public:
    explicit SelectorProyecto(std::optional<QString> proyectoId, const QString& etiqueta = QStringLiteral("Proyecto"),
                              QWidget* padre = nullptr);

    std::optional<QString> valor() const;
    void setValor(std::optional<QString> proyectoId);
    QComboBox* combo() const { return combo_; }
    // Re-reads the projects (after one was created or renamed).
    void recargar();

signals:
    void valorCambiado(std::optional<QString> proyectoId);

private:
    QComboBox* combo_;
    std::optional<QString> valor_;
};

} // namespace vellisca
