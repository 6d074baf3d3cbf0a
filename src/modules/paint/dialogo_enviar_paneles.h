#pragma once

#include "models/dibujo.h"
#include "shell/dialogo.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace vellisca {

class Interruptor;

// "Enviar a Paneles": the sheet placed, linked and in vectors, on a new panel or on one that exists; then the
// panel opens.
class DialogoEnviarPaneles : public Dialogo {
    Q_OBJECT

public:
    DialogoEnviarPaneles(const Dibujo& dibujo, const QString& dibujoId, QWidget* ventana);

    QRadioButton* nuevo() const { return nuevo_; }
    QRadioButton* existente() const { return existente_; }
    QComboBox* formato() const { return formato_; }
    QComboBox* orientacion() const { return orientacion_; }
    QComboBox* panel() const { return panel_; }
    Interruptor* transparente() const { return transparente_; }
    QLabel* nota() const { return nota_; }
    QPushButton* enviar() const { return enviar_; }
    void enviarAhora();

private:
    void actualizar();

    Dibujo dibujo_;
    QString dibujoId_;
    QRadioButton* nuevo_;
    QRadioButton* existente_;
    QWidget* opcionesNuevo_;
    QComboBox* formato_;
    QComboBox* orientacion_;
    QComboBox* panel_;
    Interruptor* transparente_;
    QLabel* nota_;
    QLabel* estado_;
    QPushButton* enviar_;
};

} // namespace vellisca
