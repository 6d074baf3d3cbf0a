#pragma once

#include "modules/paint/modelo/herramientas_dibujo.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QSlider;

namespace vellisca {

// The options bar of the sketch brushes and of the eraser: colour, weight, smoothing and finger drawing, or the
// eraser's size and reach. It edits the editor's tool options in place.
class BarraTrazoDibujo : public QWidget {
    Q_OBJECT

public:
    BarraTrazoDibujo(OpcionesHerramienta& opciones, QWidget* padre = nullptr);

    // Shows the controls of that tool; hidden for tools that are not sketch brushes or the eraser.
    void mostrarPara(const QString& herramienta);

private:
    void actualizar();

    OpcionesHerramienta& opciones_;
    QString herramienta_;
    QWidget* trazo_;
    QWidget* borrador_;
    QSlider* grosor_;
    QLabel* grosorValor_;
    QSlider* suavizado_;
    QLabel* suavizadoValor_;
    QCheckBox* dedo_;
    QLabel* notaTrazo_;
    QSlider* tamano_;
    QLabel* tamanoValor_;
    QCheckBox* todo_;
    QLabel* notaBorrador_;
};

} // namespace vellisca
