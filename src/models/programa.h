#pragma once

#include "files/programa_a_pdf.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <vector>

namespace vellisca {

// An architectural programme (collection `programas`): zones, and the rooms each must hold with their quantity and
// unit area, from which the net area and the allowances for circulation and walls give the gross area.
struct ZonaPrograma {
    QString id;
    QString nombre;
    QString color;
    bool operator==(const ZonaPrograma&) const = default;
};

struct AmbientePrograma {
    QString id;
    QString zonaId;
    QString nombre;
    double cantidad = 1;
    double areaUnitaria = 0;
    std::optional<double> usuarios;
    QString notas;
    bool operator==(const AmbientePrograma&) const = default;
};

struct Programa {
    QString nombre;
    QString descripcion;
    QString proyectoId;
    std::vector<ZonaPrograma> zonas;
    std::vector<AmbientePrograma> ambientes;
    double circulacion = 0;
    double muros = 0;
    bool operator==(const Programa&) const = default;
};

namespace programa {
inline const QString sinNombre = QStringLiteral("Programa sin nombre");
inline const QString sinZona = QStringLiteral("Sin zona");
inline const QString ambienteSinNombre = QStringLiteral("(sin nombre)");
inline constexpr int maximoNombre = 120;
} // namespace programa

// The eight zone colours, taken in turn by index.
const std::array<QString, 8>& zonePalette();
const QString& colorDeZona(std::size_t indice);

struct PlantillaPrograma {
    QString id;
    QString titulo;
    struct Zona {
        QString nombre;
        QStringList ambientes;
    };
    std::vector<Zona> zonas;
};
const std::vector<PlantillaPrograma>& programmeTemplates();

Programa newProgramme(const QString& nombre);
// An unknown template id gives an empty programme.
Programa programmeFromTemplate(const QString& plantillaId, const QString& nombre);

// Repairs whatever was stored; a zone colour that is not a colour takes its palette entry.
Programa normalizeProgramme(const nlohmann::ordered_json& datos);
// The record in its fixed key order, followed by the keys of `leido` (the record it was read from) that this
// version does not write, so that a newer version's fields survive an edit here.
nlohmann::ordered_json programaAJson(const Programa& programa, const nlohmann::ordered_json& leido = {});

// Appends to `escrito` the top-level keys of `leido` that are not among `propias` (the keys the writer owns, even
// when it leaves an optional one out), in their order.
void agregarClavesAjenas(nlohmann::ordered_json& escrito, const nlohmann::ordered_json& leido,
                         std::initializer_list<const char*> propias);
// Both at once, for the repository.
nlohmann::ordered_json normalizarProgramaJson(const nlohmann::ordered_json& datos);

struct GrupoTotales {
    std::optional<ZonaPrograma> zona; // nothing for "Sin zona"
    std::vector<AmbientePrograma> ambientes;
    std::vector<double> subtotales; // one per room, in the same order
    double subtotal = 0;
    double porcentaje = 0;

    QString nombre() const { return zona ? zona->nombre : programa::sinZona; }
};

struct TotalesPrograma {
    std::vector<GrupoTotales> zonas;
    double numAmbientes = 0;
    double areaNeta = 0;
    double areaCirculacion = 0;
    double areaMuros = 0;
    double areaTotal = 0;
};

TotalesPrograma programmeTotals(const Programa& programa);
QStringList validateProgramme(const Programa& programa);

// The area table for a spreadsheet: UTF-8 with a byte-order mark, ";" between cells, CR LF after every line.
QString programmeCsv(const Programa& programa);

// The rows programaAPDF prints for the programme.
CuadroAreas cuadroAreas(const Programa& programa);

} // namespace vellisca
