#pragma once

#include "models/estado_estudio.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace vellisca {

class AnilloEstudio;
class Aviso;
class CampoNumero;
class TemporizadorEstudio;

// The study timer's controls and durations. The timer itself belongs to the program, so leaving this tab
// does not stop it.
class PestanaEstudio : public QWidget {
    Q_OBJECT

public:
    explicit PestanaEstudio(TemporizadorEstudio& temporizador, QWidget* padre = nullptr);

    AnilloEstudio* anillo() const { return anillo_; }

private:
    void actualizar();

    TemporizadorEstudio& temporizador_;
    ConfiguracionEstudio configuracionMostrada_;
    int completadosLeidos_ = -1;
    int bloquesHoy_ = 0;

    AnilloEstudio* anillo_;
    Aviso* aviso_;
    QPushButton* principal_;
    QLabel* resumen_;
    CampoNumero* trabajo_;
    CampoNumero* descanso_;
    CampoNumero* descansoLargo_;
    CampoNumero* cadaCuantos_;
};

} // namespace vellisca
