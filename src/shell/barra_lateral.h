#pragma once

#include <QFrame>

#include <map>

class QPropertyAnimation;
class QVBoxLayout;

namespace vellisca {

class BotonMarca;
class EntradaLateral;

// The sidebar: the brand button, one entry per module, and the fold button at the bottom. It draws itself and
// its pieces, ready for the window's first frame.
class BarraLateral : public QFrame {
    Q_OBJECT
    Q_PROPERTY(int ancho READ ancho WRITE setAncho)

public:
    static constexpr int anchoPlegada = 72;
    static constexpr int duracionAnimacionMs = 180;

    explicit BarraLateral(QWidget* padre = nullptr);

    static int anchoExpandida(); // 16.5 rem
    bool plegada() const { return plegada_; }
    void setPlegada(bool plegada, bool animar = true);
    void marcarActivo(const QString& moduloId);

    EntradaLateral* entrada(const QString& moduloId) const;
    EntradaLateral* botonPlegar() const { return plegar_; }
    // Where the row of social buttons goes.
    QWidget* ranuraRedes() const { return redes_; }

    int ancho() const { return width(); }
    void setAncho(int ancho);

signals:
    void plegarPedido(bool plegada);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void aplicarEstado();

    BotonMarca* marca_;
    std::map<QString, EntradaLateral*> entradas_;
    EntradaLateral* plegar_;
    QWidget* redes_;
    QPropertyAnimation* animacion_;
    bool plegada_ = false;
};

} // namespace vellisca
