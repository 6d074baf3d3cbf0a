/*
 * Keeps one project's document in memory and writes its changes to the store after a pause,
 * tracking a save state for the badge. cambiar replaces the document and arms a single-shot timer.
 * The timeout, guardarYa and the destructor all go through escribir, which writes the pending copy
 * unless the name is invalid. Each real change of state emits estadoCambiado once.
 */
#include "modules/proyectos/enlace_proyecto.h"

#include "models/proyecto.h"
#include "models/repositorio_proyectos.h"
#include "shell/notificador.h"

#include <QDateTime>
#include <QTimer>

#include <exception>

namespace vellisca {

EnlaceProyecto::EnlaceProyecto(const QString& id, QObject* padre) : QObject(padre), id_(id)
{
    temporizador_ = new QTimer(this);
    temporizador_->setSingleShot(true);
    connect(temporizador_, &QTimer::timeout, this, &EnlaceProyecto::escribir);
    // A read failure leaves leido_ false and sets the message. A missing project leaves leido_
    // true and doc_ empty.
    try {
        const auto registro = leerProyecto(id_);
        if (registro) {
            doc_ = registro->datos;
            creado_ = registro->creado;
            actualizado_ = registro->actualizado;
        }
        leido_ = true;
    } catch (const std::exception& error) {
        errorLectura_ = QStringLiteral("No se pudo leer el proyecto: %1").arg(QString::fromUtf8(error.what()));
    }
}

EnlaceProyecto::~EnlaceProyecto()
{
    temporizador_->stop();
    // Flushes pending changes on destruction. With an invalid name escribir writes nothing, and
    // those changes are lost with the object.
    escribir();
}

QString EnlaceProyecto::mensajeNombre() const
{
    if (!doc_)
        return {};
    const auto mensajes = validarProyecto(*doc_);
    const auto it = mensajes.find(QStringLiteral("nombre"));
    return it == mensajes.end() ? QString() : it->second;
}

void EnlaceProyecto::cambiar(const nlohmann::ordered_json& documento, bool inmediato)
{
    doc_ = documento;
    pendiente_ = documento;
    emit docCambiado();
    if (!mensajeNombre().isEmpty()) {
        // Kept, not written: a nameless project must not reach the store, and nothing typed meanwhile is lost.
        temporizador_->stop();
        fijarEstado(Estado::error);
        return;
    }
    fijarEstado(Estado::pendiente);
    // Each call restarts the timer, so only the last of a quick run of changes is written, 600 ms
    // after it.
    temporizador_->start(inmediato ? 0 : esperaMs);
}

bool EnlaceProyecto::guardarYa()
{
    temporizador_->stop();
    escribir();
    return !pendiente_;
}

void EnlaceProyecto::descartar()
{
    temporizador_->stop();
    pendiente_.reset();
}

void EnlaceProyecto::escribir()
{
    if (!pendiente_ || escribiendo_ || !mensajeNombre().isEmpty())
        return;
    escribiendo_ = true;
    // The pending copy is taken out before writing. A change made during the write therefore
    // becomes a new pending copy, and the state ends as pendiente rather than guardado.
    const nlohmann::ordered_json documento = std::move(*pendiente_);
    pendiente_.reset();
    fijarEstado(Estado::guardando);
    try {
        actualizado_ = guardarProyecto(id_, documento);
        escribiendo_ = false;
        fijarEstado(pendiente_ ? Estado::pendiente : Estado::guardado);
    } catch (const std::exception& error) {
        escribiendo_ = false;
        // The failed copy is put back only when nothing newer is pending, so an older document
        // never replaces a later change.
        if (!pendiente_)
            pendiente_ = documento;
        fijarEstado(Estado::error);
        Notificador::instancia().avisar(QStringLiteral("No se pudo guardar: %1").arg(QString::fromUtf8(error.what())),
                                        true);
    }
}

void EnlaceProyecto::fijarEstado(Estado estado)
{
    if (estado == estado_)
        return;
    estado_ = estado;
    emit estadoCambiado();
}

QString EnlaceProyecto::textoEstado(Estado estado, const QString& actualizado)
{
    switch (estado) {
    case Estado::pendiente:
        return QStringLiteral("Cambios sin guardar…");
    case Estado::guardando:
        return QStringLiteral("Guardando…");
    case Estado::error:
        return QStringLiteral("Sin guardar");
    case Estado::guardado:
        break;
    }
    const QDateTime momento = QDateTime::fromString(actualizado, Qt::ISODateWithMs);
    // An empty or unparsable timestamp gives plain "Guardado". Otherwise only the hour and minute,
    // in local time, are added.
    if (actualizado.isEmpty() || !momento.isValid())
        return QStringLiteral("Guardado");
    return QStringLiteral("Guardado · ") + momento.toLocalTime().time().toString(QStringLiteral("HH:mm"));
}

} // namespace vellisca
