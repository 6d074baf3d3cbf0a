#pragma once

#include <QObject>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

class QTimer;

namespace vellisca {

// The project screen's own autosave: every change replaces the project in memory and is written 600 ms after
// the last one (at once for changes marked immediate). While the name is not valid nothing is written, but the
// changes stay pending: they are written as soon as the name is valid again, and whoever leaves meanwhile is
// told (see hayCambiosSinGuardar).
class EnlaceProyecto : public QObject {
    Q_OBJECT

public:
    enum class Estado { guardado, pendiente, guardando, error };
    static constexpr int esperaMs = 600;

    explicit EnlaceProyecto(const QString& id, QObject* padre = nullptr);
    ~EnlaceProyecto() override;

    const QString& id() const { return id_; }
    bool leido() const { return leido_; }
    const QString& errorLectura() const { return errorLectura_; }
    // The normalised project; nothing when there is no such project.
    const std::optional<nlohmann::ordered_json>& doc() const { return doc_; }
    const QString& creado() const { return creado_; }
    const QString& actualizado() const { return actualizado_; }
    Estado estado() const { return estado_; }

    void cambiar(const nlohmann::ordered_json& documento, bool inmediato = false);
    // Writes what is pending now. False when something stays unsaved (an invalid name, or the write failed).
    bool guardarYa();
    void descartar();
    bool hayCambiosSinGuardar() const { return pendiente_.has_value(); }
    // The name's message while the name keeps the project from being saved, empty otherwise.
    QString mensajeNombre() const;

    // The badge's text: "Guardado · 09:05", "Cambios sin guardar…", "Guardando…", "Sin guardar".
    static QString textoEstado(Estado estado, const QString& actualizado);

signals:
    void docCambiado();
    void estadoCambiado();

private:
    void escribir();
    void fijarEstado(Estado estado);

    QString id_;
    bool leido_ = false;
    QString errorLectura_;
    std::optional<nlohmann::ordered_json> doc_;
    std::optional<nlohmann::ordered_json> pendiente_;
    QString creado_;
    QString actualizado_;
    Estado estado_ = Estado::guardado;
    QTimer* temporizador_;
    bool escribiendo_ = false;
};

} // namespace vellisca
