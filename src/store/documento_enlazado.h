#pragma once

#include "store/repositorio_documentos.h"

#include <QObject>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

class QTimer;

namespace vellisca {

// One stored document bound to an editor: every edit replaces it in memory, and it is written 600 ms (or the
// editor's own delay) after the last edit (at once for structural edits). Writes are made one after another, so an older version never lands
// after a newer one; whatever is pending is written when the binding goes away or the window closes.
class DocumentoEnlazado : public QObject {
    Q_OBJECT

public:
    enum class Estado { guardado, pendiente, guardando, error };
    static constexpr int esperaMs = 600;

    DocumentoEnlazado(RepositorioDocumentos repositorio, const QString& id, QObject* padre = nullptr);
    ~DocumentoEnlazado() override;

    // False while the document has not been read (or its read failed).
    bool leido() const { return leido_; }
    // Why the document could not be read, empty otherwise: the screen shows it instead of waiting for ever.
    const QString& errorLectura() const { return errorLectura_; }
    // The normalised document; nothing when there is no such record.
    const std::optional<nlohmann::ordered_json>& doc() const { return doc_; }
    const QString& id() const { return id_; }
    Estado estado() const { return estado_; }
    const QString& actualizado() const { return actualizado_; }
    const QString& creado() const { return creado_; }
    bool hayPendiente() const { return pendiente_.has_value(); }
    // The pause after the last edit before it is written; an editor with a delay of its own sets it.
    void setEsperaMs(int espera) { espera_ = espera; }
    int espera() const { return espera_; }

    // A document that must not reach the store yet (a project without a valid name) is kept pending: edits go on
    // in memory, the state reads as an error, and it is written as soon as the condition lets it. The condition
    // answers why it may not be written, or nothing.
    using CondicionEscritura = std::function<QString(const nlohmann::ordered_json& documento)>;
    void setCondicionEscritura(CondicionEscritura condicion) { condicion_ = std::move(condicion); }
    // Why the document in memory cannot be written now; empty when it can.
    QString motivoSinGuardar() const;

    // An immediate change is written before this returns (files attached, items removed); others wait for a pause.
    void cambiar(const nlohmann::ordered_json& documento, bool inmediato = false);
    // Writes what is pending now. False when something stays unsaved (held by the condition, or the write failed).
    bool guardarYa();
    void descartar();

    // Writes every pending document of every open binding (the window is closing).
    static void guardarTodos();

    // The badge text for a state ("Guardado · 9:05", "Cambios sin guardar…", …).
    static QString textoEstado(Estado estado, const QString& actualizado);

signals:
    void docCambiado();
    void estadoCambiado();

private:
    void leer();
    void escribir();
    void fijarEstado(Estado estado);

    RepositorioDocumentos repositorio_;
    QString id_;
    bool leido_ = false;
    QString errorLectura_;
    std::optional<nlohmann::ordered_json> doc_;
    std::optional<nlohmann::ordered_json> pendiente_;
    Estado estado_ = Estado::guardado;
    QString actualizado_;
    QString creado_;
    CondicionEscritura condicion_;
    QTimer* temporizador_;
    int espera_ = esperaMs;
    bool escribiendo_ = false;
};

} // namespace vellisca
