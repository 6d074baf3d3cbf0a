#pragma once

#include "models/consejos_mascota.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QPropertyAnimation;
class QGraphicsOpacityEffect;

namespace vellisca {

class FiguraMascota;

// The home screen's greeting: the mascot with the sign beside a speech bubble that shows one greeting (or the
// first reminder) at a time. Every return to the home shows the next message; a closed bubble stays closed for
// the rest of the run until the mascot is clicked.
class SaludoMascota : public QWidget {
    Q_OBJECT

public:
    // Kept for the whole run, never stored.
    struct Memoria {
        bool saludado = false;
        int indice = 0;
        bool cerrado = false;
    };
    static Memoria& memoria();

    static constexpr int saludoInicialMs = 1400;
    static constexpr int saludoMs = 1300;
    static constexpr int salidaMs = 180;

    explicit SaludoMascota(const std::vector<Recordatorio>& recordatorios, QWidget* padre = nullptr);

    void setRecordatorios(const std::vector<Recordatorio>& recordatorios);
    // The home screen calls this each time it is shown: the next message, and the first wave of the run.
    void alMostrarInicio();

    const Saludo& actual() const { return mensajes_[size_t(memoria().indice)]; }
    bool burbujaAbierta() const;
    FiguraMascota* figura() const { return figura_; }

    // The bubble above the mascot instead of beside it, for narrower windows.
    void setApilado(bool apilado);

    // What the mascot button does: reopen, or move on when already open, and wave.
    void pulsarMascota();
    void cerrarBurbuja();

private:
    void mostrarMensaje();
    void actualizarBotonMascota();

    std::vector<Saludo> mensajes_;
    class QBoxLayout* disposicion_;
    QWidget* burbuja_;
    QLabel* texto_;
    QPushButton* accion_;
    QPushButton* mascota_;
    FiguraMascota* figura_;
    QGraphicsOpacityEffect* opacidad_;
    QPropertyAnimation* salida_;
};

} // namespace vellisca
