/*
 * Reads, repairs, writes, validates and expands the student's calendar events. desdeJson accepts
 * any JSON value and fills an Evento whose fields hold only valid forms, keeping unrecognized keys
 * in `otros`. aJson writes the known fields and then those kept keys, and normalizarEvento is the
 * round trip of the two. validarEvento checks what reading does not enforce: a non-blank title, a
 * real start date, an end after the start, and the repetition span. ocurrencias expands one event
 * into agenda items within a date range, stepping by weeks for weekly events. Dates are compared
 * as YYYY-MM-DD text, which sorts in date order.
 */
#include "models/evento.h"

#include "base/campos_json.h"
#include "models/fechas_calendario.h"
#include "models/tarea.h"

#include <QDateTime>
#include <QRegularExpression>

namespace vellisca {

using Json = nlohmann::ordered_json;

namespace evento {

// The last entry, `otro`, is the fallback buscarTipo returns, so it must remain last.
const std::vector<Tipo>& tipos()
{
    static const std::vector<Tipo> lista = {
        {QStringLiteral("entrega"), QStringLiteral("Entrega"), QStringLiteral("#e5b800"), QStringLiteral("#fff3bf")},
        {QStringLiteral("examen"), QStringLiteral("Examen"), QStringLiteral("#c4312a"), QStringLiteral("#fde8e6")},
        {QStringLiteral("clase"), QStringLiteral("Clase"), QStringLiteral("#111"), QStringLiteral("#ececec")},
        {QStringLiteral("otro"), QStringLiteral("Otro"), QStringLiteral("#8e8e8e"), QString()},
    };
    return lista;
}

const Tipo& tipoTarea()
{
    static const Tipo tarea{QStringLiteral("tarea"), QStringLiteral("Tarea"), QStringLiteral("#1e7f46"),
                            QStringLiteral("#e4f4ea")};
    return tarea;
}

const Tipo& buscarTipo(const QString& valor)
{
    // `tarea` is checked separately because it is not in tipos().
    if (valor == tipoTarea().valor)
        return tipoTarea();
    for (const Tipo& tipo : tipos())
        if (tipo.valor == valor)
            return tipo;
    return tipos().back();
}

} // namespace evento

namespace {

// A stored value read as text the way it would print; nothing for a missing value or a structure.
std::optional<QString> comoTexto(const Json& datos, const char* clave)
{
    // A non-object `datos` yields nothing for every key. Non-text scalars come back as their JSON
    // spelling, for example 42 as "42" and true as "true".
    const auto it = datos.is_object() ? datos.find(clave) : datos.end();
    if (it == datos.end() || it->is_null() || it->is_structured())
        return std::nullopt;
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    return QString::fromStdString(it->dump());
}

// Only the four event kinds pass, so an event can never be stored with the task kind.
bool esTipoEvento(const QString& valor)
{
    for (const evento::Tipo& tipo : evento::tipos())
        if (tipo.valor == valor)
            return true;
    return false;
}

// A start written with its zone (…Z or …±HH:MM) becomes the local date and time it names, so an event entered on
// another computer or by another program shows at the hour it happens here.
QString inicioLocal(const QString& inicio)
{
    // Matches only a trailing zone, either Z/z or ±HH:MM.
    static const QRegularExpression conDesfase(QStringLiteral(R"((Z|z|[+-]\d{2}:\d{2})\z)"));
    QString resultado = inicio;
    if (conDesfase.match(inicio).hasMatch()) {
        QDateTime momento = QDateTime::fromString(inicio, Qt::ISODateWithMs);
        // Tries the form with milliseconds first, then the plain ISO form.
        if (!momento.isValid())
            momento = QDateTime::fromString(inicio, Qt::ISODate);
        if (momento.isValid())
            resultado = momento.toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm"));
    }
    // Text that does not begin with a date yields an empty start. A zoned text that fails to parse
    // is kept as written and then cut to its first 16 characters.
    if (!esFecha(resultado))
        return {};
    return resultado.left(16);
}

bool esHora(const QString& texto)
{
    // Checks the shape only, two digits, a colon and two digits, with nothing before or after.
    static const QRegularExpression forma(QStringLiteral(R"(\A\d{2}:\d{2}\z)"));
    return forma.match(texto).hasMatch();
}

// Keys listed here are rebuilt from Evento's fields, and every other key goes to `otros`. A field
// added to aJson must also be listed here; otherwise its stored value would be read into `otros`
// and written over the field.
const char* const camposConocidos[] = {"titulo", "inicio",    "tipo",  "proyectoId",  "fin",
                                       "curso",  "prioridad", "notas", "repetir", "repetirHasta"};

bool esCampoConocido(const std::string& clave)
{
    for (const char* campo : camposConocidos)
        if (clave == campo)
            return true;
    return false;
}

} // namespace

Evento Evento::desdeJson(const Json& datos)
{
    Evento e;
    // The title goes through comoTexto, so a numeric title becomes its text rather than the
    // default.
    e.titulo = comoTexto(datos, "titulo").value_or(QStringLiteral("Evento"));
    e.inicio = inicioLocal(textoCampo(datos, "inicio"));
    const QString tipo = textoCampo(datos, "tipo");
    e.tipo = esTipoEvento(tipo) ? tipo : QStringLiteral("otro");
    e.proyectoId = textoCampo(datos, "proyectoId");
    if (const QString fin = textoCampo(datos, "fin"); esHora(fin))
        e.fin = fin;
    e.curso = textoCampo(datos, "curso");
    if (const QString prioridad = textoCampo(datos, "prioridad"); !tarea::etiquetaPrioridad(prioridad).isEmpty())
        e.prioridad = prioridad;
    e.notas = textoCampo(datos, "notas");
    const QString hasta = textoCampo(datos, "repetirHasta");
    // A weekly repetition survives only together with a valid last date, cut to YYYY-MM-DD. Any
    // other value drops both fields.
    if (textoCampo(datos, "repetir") == evento::semanal && esFecha(hasta)) {
        e.repetir = evento::semanal;
        e.repetirHasta = hasta.left(10);
    }
    if (datos.is_object())
        for (const auto& [clave, valor] : datos.items())
            if (!esCampoConocido(clave))
                e.otros[clave] = valor;
    return e;
}

Json Evento::aJson() const
{
    Json datos = Json::object();
    datos["titulo"] = titulo.toStdString();
    datos["inicio"] = inicio.toStdString();
    datos["tipo"] = tipo.toStdString();
    // The optional fields are written in this order.
    const std::pair<const char*, const QString*> opcionales[] = {
        {"proyectoId", &proyectoId}, {"fin", &fin},         {"curso", &curso},
        {"prioridad", &prioridad},   {"notas", &notas},     {"repetir", &repetir},
        {"repetirHasta", &repetirHasta}};
    for (const auto& [clave, valor] : opcionales)
        fijarOQuitar(datos, clave, *valor);
    // Fields of later versions travel along untouched.
    for (const auto& [clave, valor] : otros.items())
        datos[clave] = valor;
    return datos;
}

Json normalizarEvento(const Json& datos)
{
    return Evento::desdeJson(datos).aJson();
}

std::map<QString, QString> validarEvento(const Evento& e)
{
    std::map<QString, QString> errores;
    // A title made only of spaces counts as missing.
    if (e.titulo.trimmed().isEmpty())
        errores[QStringLiteral("titulo")] = QStringLiteral("Escribe un título.");
    const bool inicioValido = esFecha(e.inicio);
    if (!inicioValido)
        errores[QStringLiteral("inicio")] = QStringLiteral("Elige una fecha válida.");
    const QString horaInicio = horaDe(e.inicio);
    // Compares HH:MM texts directly, which works because both are zero-padded. Skipped when the
    // start has no time.
    if (!e.fin.isEmpty() && !horaInicio.isEmpty() && e.fin <= horaInicio)
        errores[QStringLiteral("fin")] = QStringLiteral("La hora de fin debe ser posterior a la de inicio.");
    if (e.repetir == evento::semanal) {
        if (!esFecha(e.repetirHasta))
            errores[QStringLiteral("repetirHasta")] = QStringLiteral("Indica hasta cuándo se repite.");
        else if (inicioValido) {
            // Example: a start of 2025-01-10 and an end of 2026-01-12 give 367 days, which exceeds
            // 366 and is rejected.
            const int dias = diasEntre(e.inicio.left(10), e.repetirHasta.left(10));
            if (dias < 0)
                errores[QStringLiteral("repetirHasta")] = QStringLiteral("La fecha final debe ser posterior al inicio.");
            else if (dias > evento::diasMaximosRepeticion)
                errores[QStringLiteral("repetirHasta")] = QStringLiteral("La repetición no puede pasar de un año.");
        }
    }
    return errores;
}

std::vector<ElementoAgenda> ocurrencias(const QString& id, const Evento& evento, const QString& desde,
                                        const QString& hasta)
{
    if (!esFecha(evento.inicio))
        return {};
    const QString primero = evento.inicio.left(10);
    // Follows the same rule as desdeJson: weekly only with a valid last date.
    const bool semanal = evento.repetir == evento::semanal && esFecha(evento.repetirHasta);
    const QString ultimo = semanal ? evento.repetirHasta.left(10) : primero;

    QString actual = primero;
    if (semanal && primero < desde) {
        // The first repetition on or after the start of the range.
        const int dias = diasEntre(primero, desde);
        // Rounds up to whole weeks. Example: a start of 2025-03-03 and a range beginning
        // 2025-03-12 give 9 days, so 2 weeks, landing on 2025-03-17.
        const int semanas = dias > 0 ? (dias + 6) / 7 : -(-dias / 7);
        actual = sumarDias(primero, semanas * 7);
    }

    ElementoAgenda plantilla;
    plantilla.hora = horaDe(evento.inicio);
    plantilla.fin = evento.fin;
    plantilla.titulo = evento.titulo;
    // An empty kind is shown as `otro`.
    plantilla.tipo = evento.tipo.isEmpty() ? QStringLiteral("otro") : evento.tipo;
    plantilla.origen = origen::evento;
    plantilla.id = id;
    plantilla.proyectoId = evento.proyectoId;
    plantilla.prioridad = evento.prioridad;
    plantilla.curso = evento.curso;

    std::vector<ElementoAgenda> elementos;
    // Stops at whichever comes first: the last repetition or the end of the range.
    while (actual <= ultimo && actual <= hasta) {
        if (actual >= desde) {
            ElementoAgenda elemento = plantilla;
            // The date is part of the key, so every occurrence of the same event gets a distinct
            // key.
            elemento.clave = QStringLiteral("ev-%1-%2").arg(id, actual);
            elemento.fecha = actual;
            elementos.push_back(std::move(elemento));
        }
        // A single event yields at most one item.
        if (!semanal)
            break;
        actual = sumarDias(actual, 7);
    }
    return elementos;
}

} // namespace vellisca
