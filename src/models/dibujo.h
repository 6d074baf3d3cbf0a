#pragma once

#include "models/elemento_dibujo.h"

#include <QSizeF>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace vellisca {

// A 2D plan drawn in real metres and printed on a sheet at 1:escala (collection `dibujos`). y grows downward.
struct CapaDibujo {
    QString id;
    QString nombre = QStringLiteral("Capa");
    bool visible = true;
    bool bloqueada = false;
    nlohmann::ordered_json otros = nlohmann::ordered_json::object();
    bool operator==(const CapaDibujo&) const = default;
};

// A guide: the vertical line x = pos (`v`) or the horizontal line y = pos (`h`).
struct GuiaDibujo {
    QString id;
    QString orientacion = QStringLiteral("v");
    double pos = 0;
    nlohmann::ordered_json otros = nlohmann::ordered_json::object();
    bool operator==(const GuiaDibujo&) const = default;
};

// The picture traced over: its stored file (kept as stored), its top-left corner and width in metres.
struct ReferenciaDibujo {
    nlohmann::ordered_json archivo;
    double x = 0;
    double y = 0;
    double ancho = 10;
    double opacidad = 0.6;
    bool visible = true;
    bool bloqueada = false;
    std::optional<QSizeF> papelMm; // only for a PDF page, both positive
    nlohmann::ordered_json otros = nlohmann::ordered_json::object();

    QString archivoId() const;
    bool operator==(const ReferenciaDibujo&) const = default;
};

struct Dibujo {
    QString nombre = QStringLiteral("Dibujo");
    QString formato = QStringLiteral("A3");
    QString orientacion = QStringLiteral("horizontal");
    QSizeF hojaMm{420, 297};
    double escala = 100;
    QString fondo = QStringLiteral("blanco");
    double cuadricula = 0.5;
    bool iman = true;
    QString unidad = QStringLiteral("m");
    std::vector<CapaDibujo> capas;
    std::vector<ElementoDibujo> elementos;
    std::vector<GuiaDibujo> guias;
    std::optional<ReferenciaDibujo> referencia;
    QString proyectoId; // empty: none
    QString miniatura;  // empty: none
    nlohmann::ordered_json otros = nlohmann::ordered_json::object();

    const CapaDibujo* capa(const QString& id) const;
    const ElementoDibujo* elemento(const QString& id) const;
    bool operator==(const Dibujo&) const = default;
};

// The vocabulary of drawings.
struct FormatoHoja {
    QString clave;
    double ancho; // landscape, mm
    double alto;
};
const std::vector<FormatoHoja>& formatosHoja(); // A4, A3, A2, A1

struct TipoAbertura {
    QString clave;
    QString titulo;
    bool puerta;
    double ancho; // default width, m
};
const std::vector<TipoAbertura>& tiposAbertura();
const TipoAbertura* buscarTipoAbertura(const QString& clave);

struct TramaPiso {
    QString clave;
    QString titulo;
};
const std::vector<TramaPiso>& tramasPiso();

const std::vector<double>& escalasDibujo(); // the standard denominators
const std::vector<CapaDibujo>& capasPredeterminadas();

// A new drawing: the trimmed name given, or "Dibujo sin título"; the default layers; nothing drawn.
Dibujo nuevoDibujo(const QString& nombre, const QString& formato = QStringLiteral("A3"),
                   const QString& orientacion = QStringLiteral("horizontal"), double escala = 100);

// Never fails: bad values take their defaults, bad entries are dropped, what is not an object is an empty drawing
// named "Dibujo". Missing or repeated ids are replaced by ids made from their position, so that two reads agree.
// Openings are fitted to their walls last, so that normalising what this returns changes nothing.
Dibujo normalizarDibujo(const nlohmann::ordered_json& valor);
// The document in its stored key order; keys this version does not know follow the known ones.
nlohmann::ordered_json dibujoAJson(const Dibujo& dibujo);
// For the store: both of the above.
nlohmann::ordered_json normalizarDatosDibujo(const nlohmann::ordered_json& valor);

// The sheet in mm, as laid (vertical swaps the landscape sizes; personalizado uses hojaMm as stored).
QSizeF tamanoHoja(const Dibujo& dibujo);
// The sheet in real metres.
QSizeF tamanoReal(const Dibujo& dibujo);
// Metres of the drawing that one paper size in mm stands for.
inline double papelAMetros(double mm, double escala)
{
    return mm / 1000 * escala;
}

// "100.5 cm", "123 mm", "12,345.68 m" (cm one decimal, mm none, m two; Peruvian number form).
QString formatoLongitud(double metros, const QString& unidad);
// "3,5", "350 cm", " -2 ", "3500mm" → metres; nothing unless the whole text is one number with an optional unit.
std::optional<double> leerLongitud(const QString& texto, const QString& unidadPredeterminada);

} // namespace vellisca
