/*
 * Keeps the user's preferences as one ordered JSON record in a single never-deleted instance.
 * cargar rebuilds the record from the defaults, overlaying any stored object key by key, so
 * unknown keys survive. cambiar merges a partial object, emits cambiados, then hands the whole
 * record to the writer. The getters read the record with type checks and fall back to each default
 * when a key is missing or has the wrong type.
 */
#include "base/ajustes.h"

#include "base/campos_json.h"

#include <QDebug>

#include <exception>

namespace vellisca {

Ajustes& Ajustes::instancia()
{
    // Built on first use and never destroyed.
    static Ajustes* unico = new Ajustes;
    return *unico;
}

Ajustes::Ajustes() : registro_(predeterminados()) {}

Ajustes::Registro Ajustes::predeterminados()
{
    return Registro{
        {"nombre", ""},
        {"tema", "claro"},
        {"tamano", "normal"},
        {"lateralPlegada", false},
        {"escalaPreferida", 100},
        {"mascotaVisible", true},
        {"mascotaAnimada", true},
        {"mascotaRecordatorios", true},
    };
}

void Ajustes::setAlmacenamiento(Lector lector, Escritor escritor)
{
    lector_ = std::move(lector);
    escritor_ = std::move(escritor);
}

void Ajustes::cargar()
{
    Registro nuevo = predeterminados();
    try {
        if (lector_) {
            // Only a stored object is overlaid. An absent record or a non-object keeps the
            // defaults.
            if (const auto guardado = lector_(); guardado && guardado->is_object())
                for (const auto& [clave, valor] : guardado->items())
                    nuevo[clave] = valor;
        }
    } catch (const std::exception& error) {
        qWarning().noquote() << "No se pudieron cargar los ajustes:" << error.what();
        // An exception partway through discards any keys already overlaid.
        nuevo = predeterminados();
    }
    registro_ = std::move(nuevo);
    // Counts as loaded and signals even after a failed read.
    cargado_ = true;
    emit cambiados();
}

void Ajustes::cambiar(const Registro& parcial)
{
    // A non-object partial is ignored, without a signal or a save.
    if (!parcial.is_object())
        return;
    for (const auto& [clave, valor] : parcial.items())
        registro_[clave] = valor;
    // Emitted before saving, so the interface follows the change even when the write then fails.
    emit cambiados();
    if (!escritor_)
        return;
    try {
        escritor_(registro_);
    } catch (const std::exception& error) {
        qWarning().noquote() << "No se pudieron guardar los ajustes:" << error.what();
        emit guardadoFallido(QString::fromUtf8(error.what()));
    }
}

namespace {

QString texto(const Ajustes::Registro& registro, const char* clave, const char* predeterminado)
{
    const auto it = registro.find(clave);
    // A value of the wrong type gives the default. For example, "tema": 3 reads as "claro".
    return it != registro.end() && it->is_string() ? QString::fromStdString(it->get<std::string>())
                                                   : QString::fromUtf8(predeterminado);
}

bool booleano(const Ajustes::Registro& registro, const char* clave, bool predeterminado)
{
    const auto it = registro.find(clave);
    return it != registro.end() && it->is_boolean() ? it->get<bool>() : predeterminado;
}

} // namespace

QString Ajustes::nombre() const
{
    return texto(registro_, "nombre", "");
}

NombreTema Ajustes::tema() const
{
    return leerNombreTema(texto(registro_, "tema", "claro"));
}

TamanoInterfaz Ajustes::tamano() const
{
    return leerTamanoInterfaz(texto(registro_, "tamano", "normal"));
}

bool Ajustes::lateralPlegada() const
{
    return booleano(registro_, "lateralPlegada", false);
}

double Ajustes::escalaPreferida() const
{
    const auto valor = numeroCampo(registro_, "escalaPreferida");
    // Zero, negative, non-finite or non-numeric values give 100.
    return valor && *valor > 0 ? *valor : 100;
}

bool Ajustes::mascotaVisible() const
{
    return booleano(registro_, "mascotaVisible", true);
}

bool Ajustes::mascotaAnimada() const
{
    return booleano(registro_, "mascotaAnimada", true);
}

bool Ajustes::mascotaRecordatorios() const
{
    return booleano(registro_, "mascotaRecordatorios", true);
}

} // namespace vellisca
