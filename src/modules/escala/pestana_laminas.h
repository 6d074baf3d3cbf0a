#pragma once

#include "models/laminas.h"

#include <QWidget>

class QVBoxLayout;

namespace vellisca {

class CampoNumero;
class CampoSeleccion;
class EscalaActual;
class Tarjeta;

// Whether a drawing fits an A0–A4 sheet at the shared scale, with margins and a title block.
class PestanaLaminas : public QWidget {
    Q_OBJECT

public:
    explicit PestanaLaminas(EscalaActual* escala, QWidget* padre = nullptr);

private:
    QWidget* crearDatos();
    void calcular();
    void mostrarResultado();
    void mostrarTodosLosFormatos();
    Orientacion orientacion() const;
    Cajetin cajetin() const;

    EscalaActual* escala_;
    CampoSeleccion* formato_ = nullptr;
    CampoSeleccion* orientacion_ = nullptr;
    CampoSeleccion* posicionCajetin_ = nullptr;
    CampoNumero* tamanoCajetin_ = nullptr;
    CampoNumero* ancho_ = nullptr;
    CampoNumero* alto_ = nullptr;
    Margenes margenes_;

    QVBoxLayout* resultado_ = nullptr;
    Tarjeta* todos_ = nullptr;
};

} // namespace vellisca
