#pragma once

#include "base/tema.h"

#include <QObject>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

namespace vellisca {

// The user's preferences: the defaults overlaid with the stored record (fields this version does not know are
// kept), rewritten whole on every change.
class Ajustes : public QObject {
    Q_OBJECT

public:
    using Registro = nlohmann::ordered_json;
    using Lector = std::function<std::optional<Registro>()>; // nothing when no record is stored; throws on failure
    using Escritor = std::function<void(const Registro&)>;   // throws on failure

    static Ajustes& instancia();
    static Registro predeterminados();

    // Where the record is read from and written to.
    void setAlmacenamiento(Lector lector, Escritor escritor);
    // Reads the stored record; a failed read keeps the defaults. Either way the settings count as loaded.
    void cargar();
    bool cargado() const { return cargado_; }

    // Applies the partial settings at once and saves the whole record.
    void cambiar(const Registro& parcial);

    const Registro& registro() const { return registro_; }
    QString nombre() const;
    NombreTema tema() const;
    TamanoInterfaz tamano() const;
    bool lateralPlegada() const;
    double escalaPreferida() const;
    bool mascotaVisible() const;
    bool mascotaAnimada() const;
    bool mascotaRecordatorios() const;

signals:
    void cambiados();
    // A save that failed: the change stays in memory and the user must be told.
    void guardadoFallido(const QString& mensaje);

private:
    Ajustes();

    Registro registro_;
    Lector lector_;
    Escritor escritor_;
    bool cargado_ = false;
};

} // namespace vellisca
