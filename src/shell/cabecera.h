#pragma once

#include <QWidget>

class QLabel;
class QBoxLayout;
class QHBoxLayout;

namespace vellisca {

// The heading of a screen: its title, an optional description under it, the actions at the right.
class Cabecera : public QWidget {
    Q_OBJECT

public:
    explicit Cabecera(const QString& titulo, const QString& descripcion = {}, QWidget* padre = nullptr);

    void agregarAccion(QWidget* accion);
    void setTitulo(const QString& titulo);
    QString titulo() const;

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    QBoxLayout* fila_;
    QLabel* titulo_;
    QLabel* descripcion_;
    QHBoxLayout* acciones_;
};

} // namespace vellisca
