/*
 * Keeps one stored document in memory for an editor and writes edits back through the repository
 * after a pause. cambiar replaces both the in-memory copy and the pending copy, then either waits
 * for the single-shot timer or writes at once. escribir takes the pending copy, calls the
 * repository, and reports each step through fijarEstado. A write condition can hold the pending
 * copy back, and a static registry of live bindings lets guardarTodos flush them all.
 */
#include "store/documento_enlazado.h"

#include "base/notificador.h"
#include "store/identificadores.h"

#include <QDateTime>
#include <QTimer>

#include <exception>
#include <set>

namespace vellisca {

namespace {

std::set<DocumentoEnlazado*>& abiertos()
{
    // Holds every live binding: each is added in the constructor and removed in the destructor, so
    // guardarTodos never reaches a destroyed one.
    static std::set<DocumentoEnlazado*> vivos;
    return vivos;
}

} // namespace

DocumentoEnlazado::DocumentoEnlazado(RepositorioDocumentos repositorio, const QString& id, QObject* padre)
    : QObject(padre), repositorio_(std::move(repositorio)), id_(id)
{
    temporizador_ = new QTimer(this);
    temporizador_->setSingleShot(true);
    connect(temporizador_, &QTimer::timeout, this, &DocumentoEnlazado::escribir);
    abiertos().insert(this);
    leer();
}

DocumentoEnlazado::~DocumentoEnlazado()
{
    abiertos().erase(this);
    temporizador_->stop();
    // Flushes what is pending before the object goes; a document held back by the condition is not
    // written.
    escribir();
}

void DocumentoEnlazado::guardarTodos()
{
    for (DocumentoEnlazado* enlace : abiertos())
        enlace->guardarYa();
}

void DocumentoEnlazado::leer()
{
    try {
        const auto registro = repositorio_.leer(id_);
        // A missing record is not an error: leido_ becomes true with no document.
        doc_ = registro ? std::optional(registro->datos) : std::nullopt;
        actualizado_ = registro ? registro->actualizado : QString();
        creado_ = registro ? registro->creado : QString();
        leido_ = true;
        errorLectura_.clear();
    } catch (const std::exception& error) {
        // Not shown as missing, since it may only be unreadable right now; the screen says why.
        leido_ = false;
        doc_.reset();
        errorLectura_ = QStringLiteral("No se pudo leer el documento: %1").arg(QString::fromUtf8(error.what()));
    }
    emit docCambiado();
}

QString DocumentoEnlazado::motivoSinGuardar() const
{
    return condicion_ && doc_ ? condicion_(*doc_) : QString();
}

void DocumentoEnlazado::cambiar(const nlohmann::ordered_json& documento, bool inmediato)
{
    doc_ = documento;
    pendiente_ = documento;
    emit docCambiado();
    if (!motivoSinGuardar().isEmpty()) {
        // Kept, not written: nothing typed meanwhile is lost.
        temporizador_->stop();
        fijarEstado(Estado::error);
        return;
    }
    fijarEstado(Estado::pendiente);
    // Starting the single-shot timer again restarts it, so with 600 ms, edits at 0 and 400 ms lead
    // to one write at about 1000 ms.
    if (inmediato)
        guardarYa();
    else
        temporizador_->start(espera_);
}

bool DocumentoEnlazado::guardarYa()
{
    temporizador_->stop();
    escribir();
    // Any document still pending after the attempt counts as unsaved: one held by the condition,
    // one whose write failed, or a newer edit that came in during the write.
    return !pendiente_;
}

void DocumentoEnlazado::descartar()
{
    temporizador_->stop();
    pendiente_.reset();
}

void DocumentoEnlazado::escribir()
{
    // A write in progress takes the newest document when it finishes, never an older one after it.
    if (!pendiente_ || escribiendo_ || (condicion_ && !condicion_(*pendiente_).isEmpty()))
        return;
    escribiendo_ = true;
    // The pending copy is taken before the write, so an edit made while the repository runs
    // becomes a new pending copy instead of being overwritten.
    const nlohmann::ordered_json documento = std::move(*pendiente_);
    pendiente_.reset();
    fijarEstado(Estado::guardando);
    try {
        repositorio_.guardar(id_, documento);
        actualizado_ = ahora();
        escribiendo_ = false;
        fijarEstado(pendiente_ ? Estado::pendiente : Estado::guardado);
    } catch (const std::exception& error) {
        escribiendo_ = false;
        // A failed write puts its document back for the next try, unless a newer edit has already
        // taken its place.
        if (!pendiente_)
            pendiente_ = documento;
        fijarEstado(Estado::error);
        Notificador::instancia().avisar(QStringLiteral("No se pudo guardar: %1").arg(QString::fromUtf8(error.what())),
                                        true);
    }
}

void DocumentoEnlazado::fijarEstado(Estado estado)
{
    if (estado == estado_)
        return;
    estado_ = estado;
    emit estadoCambiado();
}

QString DocumentoEnlazado::textoEstado(Estado estado, const QString& actualizado)
{
    switch (estado) {
    case Estado::pendiente:
        return QStringLiteral("Cambios sin guardar…");
    case Estado::guardando:
        return QStringLiteral("Guardando…");
    case Estado::error:
        return QStringLiteral("No se pudo guardar");
    case Estado::guardado:
        break;
    }
    // The time is read as UTC with milliseconds and shown in local time as the hour and a
    // two-digit minute, as in 9:05.
    const QDateTime momento = QDateTime::fromString(actualizado, Qt::ISODateWithMs);
    if (actualizado.isEmpty() || !momento.isValid())
        return QStringLiteral("Guardado");
    const QTime hora = momento.toLocalTime().time();
    return QStringLiteral("Guardado · %1:%2").arg(hora.hour()).arg(hora.minute(), 2, 10, QLatin1Char('0'));
}

} // namespace vellisca
