/*
 * Runs a job on Qt Concurrent's thread pool and reports back on the window's thread through a
 * QFutureWatcher owned by the task object. The worker and the window share only a Compartido held
 * by shared_ptr: the worker writes progress and its result, and the window reads progress every
 * 100 ms and sets the cancel flag. A one-shot timer opens the progress dialog only if the job is
 * still running after esperaDialogoMs. When the future finishes, the timers stop, the dialog
 * closes, the task deletes itself and alTerminar receives the result.
 */
#include "shell/trabajo_con_progreso.h"

#include "shell/dialogo.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent>

#include <atomic>
#include <exception>
#include <memory>

namespace vellisca {

namespace {

// Raised in iniciar and lowered exactly once per task: by the finished handler, or by the
// destructor when the task goes away unfinished.
std::atomic<int> enCurso{0};

// What the worker and the window share while the work runs.
struct Compartido {
    std::atomic<qint64> hecho{0};
    std::atomic<qint64> total{0};
    std::atomic<bool> cancelar{false};
    TrabajoConProgreso::Resultado resultado; // written by the worker before it finishes
};

} // namespace

bool TrabajoConProgreso::hayTrabajoEnCurso()
{
    return enCurso.load() > 0;
}

// Parented to the window, so destroying the window destroys the task and runs the destructor's
// cancel path.
TrabajoConProgreso::TrabajoConProgreso(QWidget* ventana, const QString&, AlTerminar) : QObject(ventana) {}

TrabajoConProgreso::~TrabajoConProgreso()
{
    // The watcher is a child of the task and dies with it, so an unfinished task's result is never
    // delivered; the count still drops here and the worker's flag is set so it stops at its next
    // progress report.
    if (!terminado_) {
        --enCurso;
        if (cancelar_)
            cancelar_();
    }
    if (dialogo_)
        dialogo_->cerrar();
}

TrabajoConProgreso* TrabajoConProgreso::iniciar(QWidget* ventana, const QString& titulo, Trabajo trabajo,
                                                AlTerminar alTerminar)
{
    auto* tarea = new TrabajoConProgreso(ventana, titulo, alTerminar);
    auto compartido = std::make_shared<Compartido>();
    auto* vigilante = new QFutureWatcher<void>(tarea);
    // The closure holds its own reference to Compartido, which stays alive as long as either the
    // worker or the task still refers to it.
    tarea->cancelar_ = [compartido] { compartido->cancelar = true; };
    ++enCurso;

    auto* mostrar = new QTimer(tarea);
    mostrar->setSingleShot(true);
    auto* refrescar = new QTimer(tarea);
    // Owned by the progress box once it shows; the box deletes itself when the user closes it, so every later
    // use goes through a guarded pointer.
    QPointer<QProgressBar> barra = new QProgressBar;
    barra->setRange(0, 1000);
    barra->setProperty("clase", "barra-avance");
    barra->setTextVisible(false);
    barra->setFixedHeight(10);

    // Runs only if the work outlives the wait; the box is parented to the top-level window that
    // contains ventana.
    connect(mostrar, &QTimer::timeout, tarea, [=]() mutable {
        auto* caja = new Dialogo(titulo, ventana->window(), 420);
        auto* nota = new QLabel(QStringLiteral("Esto puede tardar un poco con archivos grandes."));
        nota->setProperty("clase", "tenue");
        nota->setWordWrap(true);
        caja->contenido()->addWidget(nota);
        caja->contenido()->addWidget(barra);
        auto* fila = new QHBoxLayout;
        fila->addStretch(1);
        auto* cancelar = new QPushButton(QStringLiteral("Cancelar"));
        fila->addWidget(cancelar);
        caja->contenido()->addLayout(fila);
        // Closing the box in any way asks the work to stop; it ends at its next piece.
        connect(caja, &Dialogo::cerrado, tarea, [compartido] { compartido->cancelar = true; });
        connect(cancelar, &QPushButton::clicked, caja, &Dialogo::cerrar);
        tarea->dialogo_ = caja;
        caja->abrir();
        refrescar->start(100);
    });
    connect(refrescar, &QTimer::timeout, tarea, [compartido, barra] {
        if (!barra)
            return;
        const qint64 total = compartido->total.load();
        // Progress is scaled to the bar's 0 to 1000 range: 3 done of 8 gives 375; a zero total
        // shows an empty bar.
        barra->setValue(total > 0 ? int(1000.0 * double(compartido->hecho.load()) / double(total)) : 0);
    });
    connect(vigilante, &QFutureWatcher<void>::finished, tarea, [=]() mutable {
        --enCurso;
        tarea->terminado_ = true;
        mostrar->stop();
        refrescar->stop();
        if (tarea->dialogo_) {
            // The cerrado link is cut first, so closing the box here is not taken as a request to
            // cancel.
            QObject::disconnect(tarea->dialogo_, &Dialogo::cerrado, tarea, nullptr);
            tarea->dialogo_->cerrar();
        } else if (barra && !barra->parent()) {
            delete barra;
        }
        Resultado resultado = compartido->resultado;
        // A cancel request only marks the result cancelled when the work did not succeed anyway;
        // work that completed despite the request reports ok.
        if (compartido->cancelar && !resultado.ok)
            resultado.cancelado = true;
        // deleteLater rather than delete, because this runs inside a signal from the watcher that
        // the task owns.
        tarea->deleteLater();
        if (alTerminar)
            alTerminar(resultado);
    });

    vigilante->setFuture(QtConcurrent::run([compartido, trabajo = std::move(trabajo)] {
        const Progreso progreso = [compartido](qint64 hecho, qint64 total) {
            compartido->hecho = hecho;
            compartido->total = total;
            // Each report stores the latest counts and returns false once a cancel was requested;
            // an OperacionCancelada thrown by the job is then reported as cancelled, and any other
            // exception becomes the error message.
            return !compartido->cancelar.load();
        };
        try {
            trabajo(progreso);
            compartido->resultado.ok = true;
        } catch (const OperacionCancelada&) {
            compartido->resultado.cancelado = true;
        } catch (const std::exception& error) {
            compartido->resultado.error = QString::fromUtf8(error.what());
        }
    }));
    // Started after the worker; when the job finishes first, the finished handler stops this timer
    // and no dialog ever shows.
    mostrar->start(esperaDialogoMs);
    return tarea;
}

} // namespace vellisca
