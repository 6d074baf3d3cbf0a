/*
 * Keeps the shared reminder list fresh by reading it on a worker thread through QtConcurrent::run,
 * then handling the result on this object's thread. actualizar starts at most one read at a time.
 * Requests that arrive meanwhile set pendiente_, so they collapse into a single follow-up read.
 * The finished handler counts the read, passes the result to recibir and starts that follow-up.
 * recibir emits cambiados for the first successful read, and after that only when a successful
 * read brings a different list.
 */
#include "shell/recordatorios_vivos.h"

#include "base/enrutador.h"
#include "base/fechas.h"

#include <QFutureWatcher>
#include <QGuiApplication>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>

namespace vellisca {

namespace {

struct Lectura {
    std::vector<Recordatorio> lista;
    // Stays false when leer caught an exception, so recibir keeps the old list.
    bool correcta = false;
};

Lectura leer()
{
    Lectura lectura;
    try {
        // The day is taken once, so selecting the reminders and writing their texts both use the
        // same day.
        const QString dia = hoy();
        lectura.lista = textosRecordatorio(recordatorios(leerDatosAgenda(), dia), dia, RecordatoriosVivos::horizonteDias);
        lectura.correcta = true;
    } catch (const std::exception&) {
        // The previous list stays: a reminder that cannot be refreshed is better than none.
    }
    return lectura;
}

} // namespace

RecordatoriosVivos& RecordatoriosVivos::instancia()
{
    // Created on the first call and never deleted, so it lives for the rest of the run.
    static auto* unica = new RecordatoriosVivos;
    return *unica;
}

RecordatoriosVivos::RecordatoriosVivos()
{
    connect(&Enrutador::instancia(), &Enrutador::rutaCambiada, this, &RecordatoriosVivos::actualizar);
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // The object is moved to the application's thread, so the finished handler and the
        // connected slots run there even if the first call came from another thread.
        moveToThread(app->thread());
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState estado) {
            if (estado == Qt::ApplicationActive)
                actualizar();
        });
    }
    actualizar();
}

void RecordatoriosVivos::actualizar()
{
    if (leyendo_) {
        pendiente_ = true;
        return;
    }
    leyendo_ = true;
    // The watcher is parented to this object and scheduled for deletion inside its own finished
    // handler.
    auto* vigilante = new QFutureWatcher<Lectura>(this);
    connect(vigilante, &QFutureWatcherBase::finished, this, [this, vigilante] {
        vigilante->deleteLater();
        Lectura lectura = vigilante->result();
        leyendo_ = false;
        ++lecturas_;
        recibir(std::move(lectura.lista), lectura.correcta);
        if (pendiente_) {
            pendiente_ = false;
            actualizar();
        }
    });
    vigilante->setFuture(QtConcurrent::run(leer));
}

void RecordatoriosVivos::recibir(std::vector<Recordatorio> lista, bool correcto)
{
    // primera is read before leidos_ is set. That way the first successful read emits even when
    // its list equals the initial empty one.
    const bool primera = !leidos_;
    if (correcto)
        leidos_ = true;
    if (!correcto || (!primera && lista == lista_))
        return;
    lista_ = std::move(lista);
    emit cambiados();
}

std::vector<Recordatorio> usarRecordatorios(bool habilitados)
{
    // A disabled screen gets an empty list without touching the shared instance.
    return habilitados ? RecordatoriosVivos::instancia().lista() : std::vector<Recordatorio>{};
}

} // namespace vellisca
