#pragma once

#include <QFrame>

class QHBoxLayout;

namespace vellisca {

class BotonIcono;
class Buscador;
class IconoVista;
class TituloBarra;

// The top bar: the active module's icon and title, the search box, the timer chip, the favourite star and the
// full-screen button. The bar and its pieces draw themselves, ready for the window's first frame.
class BarraSuperior : public QFrame {
    Q_OBJECT

public:
    static constexpr int altura = 60;

    explicit BarraSuperior(QWidget* padre = nullptr);

    void mostrarModulo(const QString& moduloId);
    void setPantallaCompleta(bool activa);

    Buscador* buscador() const { return buscador_; }
    QString titulo() const;
    // Slots that later pieces fill: the study-timer chip and the favourite star.
    void agregarChip(QWidget* chip);
    void setEstrella(QWidget* estrella);

signals:
    void pantallaCompletaPedida();

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    IconoVista* icono_;
    TituloBarra* titulo_;
    Buscador* buscador_;
    QHBoxLayout* chips_;
    QHBoxLayout* estrella_;
    BotonIcono* pantallaCompleta_;
};

} // namespace vellisca
