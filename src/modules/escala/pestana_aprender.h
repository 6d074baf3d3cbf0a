#pragma once

#include "modules/escala/modelo/ejercicio.h"
#include "modules/escala/modelo/marcador_ejercicios.h"

#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace vellisca {

class CampoNumero;

// Practice with generated exercises and a running score, then six worked examples.
class PestanaAprender : public QWidget {
    Q_OBJECT

public:
    // Where exercises come from and where the score is kept; replaceable for tests.
    static FuenteAleatoria& fuente();
    static std::shared_ptr<MarcadorEjercicios>& marcador();

    explicit PestanaAprender(QWidget* padre = nullptr);

    const Ejercicio& ejercicio() const { return ejercicio_; }
    bool comprobado() const { return comprobado_; }

private:
    QWidget* crearEjercicio();
    QWidget* crearEjemplos();
    void nuevoEjercicio();
    void enviar();
    void comprobar();
    void reiniciar();
    void guardarPuntaje();
    void mostrarPuntaje();

    Ejercicio ejercicio_;
    Marcador puntaje_;
    bool comprobado_ = false;
    QLabel* insignia_ = nullptr;
    QLabel* enunciado_ = nullptr;
    QVBoxLayout* formulario_ = nullptr;
    CampoNumero* respuesta_ = nullptr;
    QPushButton* boton_ = nullptr;
    QPushButton* reiniciar_ = nullptr;
    QVBoxLayout* resultado_ = nullptr;
};

} // namespace vellisca
