#pragma once

#include <QFrame>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace vellisca {

// A bordered box with rounded corners; with a title or actions it gets a title row (icon, title, actions).
class Tarjeta : public QFrame {
    Q_OBJECT

public:
    explicit Tarjeta(const QString& titulo = {}, const QString& icono = {}, QWidget* padre = nullptr);

    void agregarAccion(QWidget* accion);
    void setTitulo(const QString& titulo);
    // Where the card's content goes.
    QVBoxLayout* contenido() const { return contenido_; }

private:
    QWidget* filaTitulo_ = nullptr;
    QLabel* titulo_ = nullptr;
    QHBoxLayout* acciones_ = nullptr;
    QVBoxLayout* contenido_;
};

} // namespace vellisca
