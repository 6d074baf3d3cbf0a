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

// Every entry below keeps the JSON it was read from (`leido`), so keys of other versions and stored values of an
// unexpected kind are written back as they came. A new entry leaves it empty.

// A note: `texto` and its creation time `fecha`; ids made by nuevoIdAlmacen("nota-").
struct NotaProyecto {
    QString id;
    QString texto;
    QString fecha;
    nlohmann::ordered_json leido;

    static NotaProyecto desdeJson(const nlohmann::ordered_json& datos);
    nlohmann::ordered_json aJson() const;
    bool operator==(const NotaProyecto&) const = default;
};

// A reference: `titulo`, optional `url` and `nota` (empty: absent), `fecha`; ids made by nuevoIdAlmacen("ref-").
struct ReferenciaProyecto {
    QString id;
    QString titulo;
    QString url;
    QString nota;
    QString fecha;
    nlohmann::ordered_json leido;

    static ReferenciaProyecto desdeJson(const nlohmann::ordered_json& datos);
    nlohmann::ordered_json aJson() const;
    bool operator==(const ReferenciaProyecto&) const = default;
};

// An imported file: `id` is the content id of its bytes in the file store; `tipo` imagen, pdf or otro.
struct ArchivoProyecto {
    QString id;
    QString nombre;
    QString tipo;
    qint64 tamano = 0;
    QString agregado;
    nlohmann::ordered_json leido;

    static ArchivoProyecto desdeJson(const nlohmann::ordered_json& datos);
    nlohmann::ordered_json aJson() const;
    bool operator==(const ArchivoProyecto&) const = default;
};

// A project document as the screens and models use it. Lists hold only the entries that are objects (plans: the
// ids that are texts); a list left as it was read is written back exactly as stored.
struct Proyecto {
    QString nombre = proyecto::sinNombre;
    QString descripcion; // empty: absent, as for entrega and categoria
    QString entrega;
    QString categoria;
    QString estado = proyecto::enCurso;
    bool favorito = false;
    std::vector<NotaProyecto> notas;
    std::vector<ReferenciaProyecto> referencias;
    std::vector<ArchivoProyecto> archivos;
    std::vector<QString> planos;
    nlohmann::ordered_json leido;

    // Missing (absent or null) fields take their defaults; a stored value of another kind reads as empty.
    static Proyecto desdeJson(const nlohmann::ordered_json& datos);
    // The document as read with the changed fields written over it; new fields go at the end in the order
    // nombre, descripcion, entrega, categoria, estado, favorito, notas, referencias, archivos, planos.
    nlohmann::ordered_json aJson() const;
    bool operator==(const Proyecto&) const = default;
};

// The name a project is shown by: its name, or "(sin nombre)" when it has none (missing, not a text, or blank).
QString nombreVisible(const Proyecto& proyecto);
// The same for a stored record read without normalising it.
QString nombreVisibleProyecto(const nlohmann::ordered_json& datos);

// Fills only what is missing (absent or null) with its default; every stored field stays as it is.
nlohmann::ordered_json normalizarProyecto(const nlohmann::ordered_json& datos);

// Field name → message, empty when valid. Takes a project or the new-project form alike.
std::map<QString, QString> validarProyecto(const Proyecto& proyecto);
// The same for a document as it is about to be written, where a missing name is no name at all.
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
