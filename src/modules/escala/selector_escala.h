#pragma once

#include <QWidget>

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vellisca {

class EscalaActual;

// Picks the shared scale: one chip per preset scale and a field for any other, typed as 1:125, 1/125 or 125.
class SelectorEscala : public QWidget {
    Q_OBJECT

public:
    explicit SelectorEscala(EscalaActual* escala, QWidget* padre = nullptr);

    QLineEdit* personalizada() const { return personalizada_; }
    QPushButton* chip(double denominador) const;
    QString mensaje() const;

private:
    void alEscribir(const QString& texto);
    void alCambiarEscala();
    void marcarChips();
    void mostrarError(bool error);

    EscalaActual* escala_;
    std::vector<std::pair<double, QPushButton*>> chips_;
    QLineEdit* personalizada_;
    QLabel* mensaje_;
    bool escribiendo_ = false;
};

} // namespace vellisca
