#pragma once

#include <QFrame>

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace vellisca {

class Buscador;
class IconoVista;

// The top bar: the active module's icon and title, the search box, the timer chip, the favourite star and the
// full-screen button.
class BarraSuperior : public QFrame {
    Q_OBJECT

public:
    static constexpr int altura = 60;

    explicit BarraSuperior(QWidget* padre = nullptr);

    void mostrarModulo(const QString& moduloId);
    void setPantallaCompleta(bool activa);

    Buscador* buscador() const { return buscador_; }
    QToolButton* botonPantallaCompleta() const { return pantallaCompleta_; }
    QString titulo() const;
    // Slots that later pieces fill: the study-timer chip and the favourite star.
    void agregarChip(QWidget* chip);
    void setEstrella(QWidget* estrella);

signals:
    void pantallaCompletaPedida();

private:
    IconoVista* icono_;
    QLabel* titulo_;
    Buscador* buscador_;
    QHBoxLayout* chips_;
    QHBoxLayout* estrella_;
    QToolButton* pantallaCompleta_;
};

} // namespace vellisca
