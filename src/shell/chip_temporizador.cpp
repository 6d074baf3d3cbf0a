/*
 * A top-bar button that mirrors the study timer. It listens to the timer's cambiado signal and
 * rewrites its text and accessible name from the current phase and seconds left. It shows itself
 * only while the timer runs and it has a parent, and a click routes to the study calculator.
 */
#include "shell/chip_temporizador.h"

#include "base/enrutador.h"
#include "models/temporizador_estudio.h"
#include "shell/iconos.h"

#include <QEvent>

namespace vellisca {

ChipTemporizador::ChipTemporizador(TemporizadorEstudio& temporizador, QWidget* padre)
    : QPushButton(padre), temporizador_(temporizador)
{
    setProperty("clase", "chip-temporizador");
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setIcon(icono(QStringLiteral("timer"), Rol::amarilloTexto));
    setToolTip(QStringLiteral("Temporizador de estudio en marcha"));
    connect(this, &QPushButton::clicked, this, [] { irA(QStringLiteral("calculadoras"), QStringLiteral("estudio")); });
    connect(&temporizador_, &TemporizadorEstudio::cambiado, this, &ChipTemporizador::actualizar);
    actualizar();
}

ChipTemporizador::ChipTemporizador(QWidget* padre) : ChipTemporizador(TemporizadorEstudio::instancia(), padre) {}

QString ChipTemporizador::textoPara(bool trabajo, double restante)
{
    return (trabajo ? QStringLiteral("Trabajo") : QStringLiteral("Descanso")) + QStringLiteral(" · ") +
           formatClock(restante);
}

void ChipTemporizador::actualizar()
{
    const EstadoEstudio& estado = temporizador_.estado();
    const QString texto = textoPara(estado.fase == FaseEstudio::trabajo, estado.restante);
    setText(texto);
    setAccessibleName(texto);
    // Showing a widget without a parent would open it as a window of its own; it shows once placed.
    if (!temporizador_.activo())
        hide();
    else if (parentWidget())
        show();
}

bool ChipTemporizador::event(QEvent* evento)
{
    const bool resultado = QPushButton::event(evento);
    // The base class handles the event first. A chip built without a parent stays hidden; once it
    // is placed, this reparent check reruns actualizar and shows it if the timer runs.
    if (evento->type() == QEvent::ParentChange)
        actualizar();
    return resultado;
}

} // namespace vellisca
