#pragma once

#include "shell/tarjeta.h"
#include "store/registro_almacenado.h"

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace vellisca {

class CampoFecha;

// The tasks of one project on its screen: a one-line form to add one, and the list with a tick box each.
class TarjetaTareas : public Tarjeta {
    Q_OBJECT

public:
    explicit TarjetaTareas(const QString& proyectoId, QWidget* padre = nullptr);

    void recargar();
    void agregar();
    void marcar(const QString& id, bool hecha);
    void borrar(const QString& id);

    QLineEdit* titulo() const { return titulo_; }
    CampoFecha* limite() const { return limite_; }
    QPushButton* botonAgregar() const { return agregar_; }

private:
    QString proyectoId_;
    std::vector<RegistroAlmacenado> tareas_;
    QLineEdit* titulo_;
    CampoFecha* limite_;
    QPushButton* agregar_;
    QVBoxLayout* lista_;
};

} // namespace vellisca
