#pragma once

#include <QWidget>

class QFrame;
class QVBoxLayout;

namespace vellisca {

// A modal box over a dimmed backdrop that covers the whole window. Escape or a press on the backdrop closes it.
// About 30 ms after opening, the first text field, drop-down, text area or primary button inside gets the focus.
class Dialogo : public QWidget {
    Q_OBJECT

public:
    static constexpr int anchoPredeterminado = 520;

    Dialogo(const QString& titulo, QWidget* ventana, int ancho = anchoPredeterminado);

    // The box's content goes here, under the title.
    QVBoxLayout* contenido() const { return contenido_; }
    QFrame* caja() const { return caja_; }

    // The box's width for a window of the given width: the smaller of the asked width and 92 % of the window.
    static int anchoCaja(int anchoPedido, int anchoVentana);

    void abrir();
    void cerrar();
    // While false, Escape and a press on the backdrop leave the dialog open (work that must not be left midway);
    // cerrar() still closes it.
    void setCerrable(bool cerrable) { cerrable_ = cerrable; }

signals:
    void cerrado();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    bool focusNextPrevChild(bool siguiente) override;

private:
    void colocar();
    void enfocarPrimero();

    int anchoPedido_;
    QFrame* caja_;
    QVBoxLayout* contenido_;
    bool cerrando_ = false;
    bool cerrable_ = true;
};

} // namespace vellisca
