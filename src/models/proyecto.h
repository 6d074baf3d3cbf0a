#pragma once

#include "store/registro_almacenado.h"

#include <QDate>
#include <QString>

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <vector>

namespace vellisca {

// A student's project (collection `proyectos`): name, optional description, delivery date and folder, a state,
// the favourite flag, and lists of notes, references, imported files and linked annotated plans, newest first.
namespace proyecto {

inline const QString enCurso = QStringLiteral("en-curso");
inline const QString entregado = QStringLiteral("entregado");
inline const QString archivado = QStringLiteral("archivado");
inline const QString sinNombre = QStringLiteral("(sin nombre)");
inline const QString sinCategoria = QStringLiteral("(sin categoría)");

inline constexpr int maximoNombre = 120;
inline constexpr int maximoCategoria = 60;
inline constexpr qint64 maximoArchivo = 209715200; // bytes of one imported file

struct Opcion {
    QString valor;
    QString etiqueta;
};

// The three states in their order, with their labels.
const std::vector<Opcion>& estados();
QString etiquetaEstado(const QString& estado);

} // namespace proyecto

// Fills only what is missing (absent or null) with its default; every stored field stays as it is.
nlohmann::ordered_json normalizarProyecto(const nlohmann::ordered_json& datos);

// Field name → message, empty when valid. Takes a project or the new-project form alike.
std::map<QString, QString> validarProyecto(const nlohmann::ordered_json& proyecto);

// Whole days from today to the delivery date; nothing without a date or for one that is not a real day.
std::optional<int> diasHastaEntrega(const std::optional<QString>& entrega, const QDate& hoy);
// "Faltan 3 días", "Se entrega hoy", "Venció ayer"…
QString textoEntrega(std::optional<int> dias);

// An http or https address with a dot and no white space: the only references the program opens.
bool esUrl(const QString& texto);

struct FiltroProyectos {
    QString texto;
    QString categoria;                           // empty: all; "(sin categoría)": those without one
    QString estado = QStringLiteral("activos"); // activos: all but archived; empty: all
    bool favoritos = false;
};

std::vector<RegistroAlmacenado> filtrarProyectos(const std::vector<RegistroAlmacenado>& proyectos,
                                                 const FiltroProyectos& filtro);
// recientes, creacion, nombre or entrega (undated last, ties by name); a copy, stable.
std::vector<RegistroAlmacenado> ordenarProyectos(std::vector<RegistroAlmacenado> proyectos, const QString& orden);
// The distinct trimmed categories, in Spanish order.
QStringList categoriasDe(const std::vector<RegistroAlmacenado>& proyectos);

struct GrupoProyectos {
    QString categoria;
    std::vector<RegistroAlmacenado> proyectos;
};

// One group per folder in Spanish order, "(sin categoría)" last; each keeps the order it was given.
std::vector<GrupoProyectos> agruparPorCategoria(const std::vector<RegistroAlmacenado>& proyectos);

// Comparison of names as a Spanish reader orders them, ignoring case and accents.
int compararNombres(const QString& a, const QString& b);

} // namespace vellisca
