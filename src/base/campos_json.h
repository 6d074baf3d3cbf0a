#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace vellisca {

// A text field of a stored document; empty when the document is not an object or the field is not a text.
QString textoCampo(const nlohmann::ordered_json& datos, const char* clave);

// A true/false field; false when absent or of another kind.
bool marcaCampo(const nlohmann::ordered_json& datos, const char* clave);

// Stores a text field, or removes it when the text is empty: optional fields are left out rather than kept empty.
void fijarOQuitar(nlohmann::ordered_json& datos, const char* clave, const QString& valor);

// A number field, integer or not; nothing when absent, of another kind, or not finite.
std::optional<double> numeroCampo(const nlohmann::ordered_json& datos, const char* clave);

// `datos` with its keys in the order `como` has them, followed by the keys `como` lacks in their own order. A record
// saved again this way keeps its fields where they stood, and the ones added since go at the end.
nlohmann::ordered_json enOrdenDe(const nlohmann::ordered_json& datos, const nlohmann::ordered_json& como);

// A name as it is shown: the name itself, or the stand-in when the name is blank (a missing name reads as blank).
QString nombreOPorDefecto(const QString& nombre, const QString& sinNombre);

// Writes the fields of a typed document back over the JSON it was read from, so that nothing this version does not
// understand is lost: a field that still reads as it did keeps its stored value (kind and form included) and place,
// a changed field is replaced where it stands, a field that was not there goes at the end, and keys no one writes
// stay as they were.
class EscritorCampos {
public:
    explicit EscritorCampos(const nlohmann::ordered_json& leido);

    // `igual`: the field reads as it did, and then stays as stored, even missing. A new document (not read from an
    // object) gets every field; with `nuloFalta`, for fields that take a default, a missing or null one is filled.
    void poner(const char* clave, nlohmann::ordered_json valor, bool igual, bool nuloFalta = false);
    // An optional text: an empty one removes the field.
    void ponerOQuitar(const char* clave, const QString& valor, bool igual);

    nlohmann::ordered_json tomar() && { return std::move(datos_); }

private:
    nlohmann::ordered_json datos_;
    bool nuevo_;
};

} // namespace vellisca
