#pragma once

#include "models/elemento_agenda.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <map>
#include <vector>

namespace vellisca {

// The student's own calendar events (collection `eventos`, ids made by idElemento("ev")): titulo, inicio
// (YYYY-MM-DD or YYYY-MM-DDTHH:MM, local), tipo, and optional proyectoId, fin (HH:MM), curso, prioridad, notas,
// repetir ("semanal") with repetirHasta (YYYY-MM-DD).
namespace evento {

inline const QString prefijoId = QStringLiteral("ev");
inline const QString semanal = QStringLiteral("semanal");

// How a kind is shown: its label, the chip's border colour and the chip's background (empty: the page's own).
struct Tipo {
    QString valor;
    QString etiqueta;
    QString borde;
    QString fondo;
};

// entrega, examen, clase, otro, in the order the dialog and the legend list them.
const std::vector<Tipo>& tipos();
// The look of task items, which share the chips and the legend with the kinds.
const Tipo& tipoTarea();
// The kind with that value (task items included), or `otro`.
const Tipo& buscarTipo(const QString& valor);

// A repetition may span at most this many days from the start.
inline constexpr int diasMaximosRepeticion = 366;
// The end a new repetition proposes: fifteen weeks after the start.
inline constexpr int diasRepeticionPropuesta = 105;

} // namespace evento

// An event as the screens and models use it. Optional fields are empty when absent.
struct Evento {
    QString titulo = QStringLiteral("Evento");
    QString inicio;
    QString tipo = QStringLiteral("otro");
    QString proyectoId;
    QString fin;
    QString curso;
    QString prioridad;
    QString notas;
    QString repetir; // "semanal" or empty
    QString repetirHasta;
    nlohmann::ordered_json otros = nlohmann::ordered_json::object(); // fields of other versions, in their order

    // Repairs what was read: a text title ("Evento" when missing), a start in local time cut to 16 characters (a
    // start stored with Z or an offset is moved to the local date and time), a known kind, optional fields only in
    // their valid forms, and a weekly repetition only together with its last date. Unknown fields are kept.
    static Evento desdeJson(const nlohmann::ordered_json& datos);
    // The fields in the order above, the optional ones only when present, then the fields of other versions.
    nlohmann::ordered_json aJson() const;
    bool operator==(const Evento&) const = default;
};

nlohmann::ordered_json normalizarEvento(const nlohmann::ordered_json& datos);

// Field → message for everything that keeps the event from being saved; empty when it may be saved.
std::map<QString, QString> validarEvento(const Evento& evento);

// The agenda items of an event's occurrences between two dates, both included.
std::vector<ElementoAgenda> ocurrencias(const QString& id, const Evento& evento, const QString& desde,
                                        const QString& hasta);

} // namespace vellisca
