#pragma once

#include "base/progreso.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace vellisca {

class Dialogo;

// Long work (a package, large files) on a worker thread, so the window keeps answering. If it is not over
// after a moment, a dialog shows how far it has gone, with "Cancelar".
class TrabajoConProgreso : public QObject {
    Q_OBJECT

public:
    struct Resultado {
        bool ok = false;
        bool cancelado = false;
        QString error; // the failure's message for the user
    };
    // Runs on the worker; throws Error on failure. The progress it is given stops it when the user cancels.
    using Trabajo = std::function<void(const Progreso& progreso)>;
    // Runs on the window's thread once the work is over.
    using AlTerminar = std::function<void(const Resultado& resultado)>;

    static constexpr int esperaDialogoMs = 400;

    // The work belongs to `dueno`: its answer is dropped if `dueno` goes away first.
    static TrabajoConProgreso* iniciar(QWidget* dueno, const QString& titulo, Trabajo trabajo, AlTerminar alTerminar);

    // Whether some work is running now (tests wait for it).
    static bool hayTrabajoEnCurso();

    // Going away with its widget before the work is over drops the answer and asks the worker to stop.
    ~TrabajoConProgreso() override;

private:
    TrabajoConProgreso(QWidget* ventana, const QString& titulo, AlTerminar alTerminar);

    bool terminado_ = false;
    QPointer<Dialogo> dialogo_;
    std::function<void()> cancelar_;
};

} // namespace vellisca
