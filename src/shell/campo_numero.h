#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;

namespace vellisca {

struct OpcionesCampoNumero {
    QString ayuda;                   // shown under the field while it holds text and there is no error
    std::optional<double> minimo;
    QString sufijo;                  // unit drawn inside the field's right end
    QString id;                      // object name, for labels and tests
    bool autofoco = false;
};

// A number field that keeps what the user typed apart from the value it reads as, so "1," stays on screen while
// the value is 1. It reports null while the text is empty, not a number, or below the minimum.
class CampoNumero : public QWidget {
    Q_OBJECT

public:
    CampoNumero(const QString& etiqueta, std::optional<double> valor, const OpcionesCampoNumero& opciones = {},
                QWidget* padre = nullptr);

    std::optional<double> valor() const;
    // A value from outside replaces the text only when it differs from what the text reads as.
    void setValor(std::optional<double> valor);

    QString texto() const;
    QString mensaje() const;
    bool invalido() const;
    QLineEdit* editor() const { return editor_; }

signals:
    void valorCambiado(std::optional<double> valor);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void alCambiarTexto(const QString& texto);
    void actualizarMensaje();
    void colocarSufijo();

    OpcionesCampoNumero opciones_;
    QLineEdit* editor_;
    QLabel* sufijo_ = nullptr;
    QLabel* mensaje_;
};

} // namespace vellisca
