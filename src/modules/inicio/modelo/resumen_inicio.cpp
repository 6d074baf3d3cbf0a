/*
 * Builds the home screen's summary from agenda data and recent visits, and formats the texts the
 * home screen shows. resumirInicio works only on its arguments: it orders and caps the projects,
 * upcoming items, open tasks and recents. leerResumenInicio feeds it from the current store. The
 * other functions turn times, dates and reminders into Spanish text, and rutaProxima picks where
 * an upcoming item opens.
 */
#include "modules/inicio/modelo/resumen_inicio.h"

#include "base/fechas.h"
#include "models/fechas_calendario.h"
#include "models/tarea.h"
#include "store/almacen.h"
#include "store/almacen_actual.h"
#include "store/colecciones.h"

#include <QLocale>

#include <algorithm>
#include <array>

namespace vellisca {

using namespace Qt::StringLiterals;

const std::vector<AccesoRapido>& accesosRapidos()
{
    // Built once on first call. Each entry holds title, detail, icon, module and sub; an empty sub
    // opens the module itself.
    static const std::vector<AccesoRapido> tabla = {
        {u"Calculadora de escalas"_s, u"Real ↔ plano con fórmula"_s, u"ruler"_s, u"escala"_s, u"calculadora"_s},
        {u"Medir un plano"_s, u"Calibra una imagen y mide"_s, u"scan-line"_s, u"escala"_s, u"medir"_s},
        {u"Vellisca Paint"_s, u"Dibuja plantas y anota planos"_s, u"pen-tool"_s, u"paint"_s, {}},
        {u"Normativa RNE"_s, u"Consulta el RNE"_s, u"book-open"_s, u"normativa"_s, {}},
        {u"Programa arquitectónico"_s, u"Cuadro de áreas"_s, u"table-properties"_s, u"programa"_s, {}},
        {u"Organigramas"_s, u"Burbujas y relaciones"_s, u"network"_s, u"organigramas"_s, {}},
        {u"Formatos de lámina"_s, u"¿Cabe mi dibujo en A1?"_s, u"file-image"_s, u"escala"_s, u"laminas"_s},
        {u"Calculadoras"_s, u"Áreas, pendientes, escaleras"_s, u"calculator"_s, u"calculadoras"_s, {}},
    };
    return tabla;
}

namespace {

constexpr size_t maximoProyectos = 5;
constexpr size_t maximoLista = 6;

// Keeps only the first maximo items; a list that is not longer than that is left untouched.
template <typename T>
void recortar(std::vector<T>& lista, size_t maximo)
{
    if (lista.size() > maximo)
        lista.erase(lista.begin() + static_cast<std::ptrdiff_t>(maximo), lista.end());
}

} // namespace

ResumenInicio resumirInicio(const DatosAgenda& datos, std::vector<RegistroAlmacenado> recientes, const QString& hoy)
{
    ResumenInicio resumen;

    resumen.proyectos = datos.proyectos;
    // Newest actualizado first; the stable sort keeps store order among projects with equal
    // values.
    std::stable_sort(resumen.proyectos.begin(), resumen.proyectos.end(),
                     [](const RegistroAlmacenado& a, const RegistroAlmacenado& b) { return a.actualizado > b.actualizado; });
    recortar(resumen.proyectos, maximoProyectos);

    // Deliveries and events only: a task's due date belongs to "Tareas pendientes".
    const DatosAgenda sinTareas{datos.eventos, datos.proyectos, {}};
    // The window runs from hoy to 60 days later.
    for (ElementoAgenda& elemento : agenda(sinTareas, hoy, sumarDias(hoy, diasProximas), false)) {
        // Items of type "clase" are skipped before counting, so six other items can still be
        // collected past them.
        if (elemento.tipo == "clase"_L1)
            continue;
        resumen.proximas.push_back(std::move(elemento));
        if (resumen.proximas.size() == maximoLista)
            break;
    }

    std::vector<RegistroAlmacenado> abiertas;
    for (const RegistroAlmacenado& registro : datos.tareas)
        if (Tarea::desdeJson(registro.datos).estado != tarea::hecha)
            abiertas.push_back(registro);
    resumen.tareas = ordenarTareas(std::move(abiertas));
    recortar(resumen.tareas, maximoLista);

    resumen.recientes = std::move(recientes);
    recortar(resumen.recientes, maximoLista);
    return resumen;
}

ResumenInicio leerResumenInicio(const QString& hoy)
{
    return resumirInicio(leerDatosAgenda(), almacen().listar(colecciones::recientes), hoy);
}

QString saludoDelDia(const QTime& hora, const QString& nombre)
{
    // Example: 11:59 gives "Buenos días", 12:00 "Buenas tardes", and 19:00 "Buenas noches".
    const QString saludo = hora.hour() < 12   ? u"Buenos días"_s
                           : hora.hour() < 19 ? u"Buenas tardes"_s
                                              : u"Buenas noches"_s;
    const QString limpio = nombre.trimmed();
    return limpio.isEmpty() ? saludo : saludo + u", "_s + limpio;
}

QString fechaConDiaSemana(const QDate& dia)
{
    // The calendar's month names, so a date reads the same on the home and in the calendar.
    static const std::array<QString, 7> diasSemana = {u"lunes"_s,   u"martes"_s, u"miércoles"_s, u"jueves"_s,
                                                      u"viernes"_s, u"sábado"_s, u"domingo"_s};
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday), so subtracting 1 indexes the array.
    const QString texto = u"%1, %2 de %3 de %4"_s.arg(diasSemana[size_t(dia.dayOfWeek() - 1)])
                              .arg(dia.day())
                              .arg(nombreMes(dia.month()))
                              .arg(dia.year());
    // Only the first letter is raised: "viernes, 7 de marzo de 2025" becomes "Viernes, 7 de marzo
    // de 2025".
    return texto.left(1).toUpper() + texto.mid(1);
}

QString fechaCorta(const QString& texto)
{
    const std::optional<QDate> dia = leerFechaLocal(texto);
    if (!dia)
        return {};
    // The day number, a space, then the month's abbreviation.
    return u"%1 %2"_s.arg(dia->day()).arg(mesAbreviado(dia->month()));
}

QString textoAvisoRecordatorios(const std::vector<Recordatorio>& recordatorios)
{
    if (recordatorios.empty())
        return {};
    QString texto = recordatorios.front().texto;
    // Example: three reminders give the first one's sentence followed by " Y 2 más.".
    if (recordatorios.size() > 1)
        texto += u" Y %1 más."_s.arg(recordatorios.size() - 1);
    return texto;
}

Ruta rutaProxima(const ElementoAgenda& elemento)
{
    // Any other origin opens the calendar on the item's date.
    if (elemento.origen == origen::entregaProyecto)
        return Ruta{u"proyectos"_s, u"p"_s, elemento.id};
    return Ruta{u"calendario"_s, u"dia"_s, elemento.fecha};
}

} // namespace vellisca
