#pragma once

#include <QFrame>

class QLabel;
class QTimer;

namespace vellisca {

class IconoVista;

enum class TipoMensaje { ok, error };

// Shows a short message at the bottom right of the window: 3 s, 6 s for errors. A new one replaces the old.
void avisar(const QString& texto, TipoMensaje tipo = TipoMensaje::ok);

// The toast of one window; one at a time, a click hides it.
class AvisoFlotante : public QFrame {
    Q_OBJECT

public:
    static constexpr int duracionOk = 3000;
    static constexpr int duracionError = 6000;
    static constexpr int anchoMaximo = 440;
    static constexpr int margenInferior = 24;
    static constexpr int margenDerecho = 104; // clear of the mascot button

    // Makes this window the one avisar() shows on.
    static AvisoFlotante* instalarEn(QWidget* ventana);
    static AvisoFlotante* actual();

    void mostrar(const QString& texto, TipoMensaje tipo);
    QString texto() const;
    TipoMensaje tipo() const { return tipo_; }
    int restanteMs() const;

signals:
    // Every message in the order it was shown, even one replaced at once by the next.
    void mostrado(const QString& texto);

protected:
    void mousePressEvent(QMouseEvent*) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    explicit AvisoFlotante(QWidget* ventana);
    void colocar();

    QLabel* texto_;
    IconoVista* icono_;
    QTimer* temporizador_;
    TipoMensaje tipo_ = TipoMensaje::ok;
};

} // namespace vellisca
