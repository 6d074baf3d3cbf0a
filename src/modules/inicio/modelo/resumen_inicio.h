#pragma once

#include "base/ruta.h"
#include "models/agenda.h"
#include "models/recordatorio.h"
#include "store/registro_almacenado.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <vector>

namespace vellisca {

// One of the home screen's direct links to a tool.
struct AccesoRapido {
    QString titulo;
    QString detalle;
    QString icono;
    QString modulo;
    QString sub;
};

const std::vector<AccesoRapido>& accesosRapidos();

// What the home screen summarises, read once when it opens.
struct ResumenInicio {
    std::vector<RegistroAlmacenado> proyectos; // the 5 most recently updated
    std::vector<ElementoAgenda> proximas;      // deliveries and events of the next 60 days but classes, the first 6
    std::vector<RegistroAlmacenado> tareas;    // the first 6 tasks not done, in the planner's order
    std::vector<RegistroAlmacenado> recientes; // the 6 newest visits
};

inline constexpr int diasProximas = 60;

ResumenInicio resumirInicio(const DatosAgenda& datos, std::vector<RegistroAlmacenado> recientes, const QString& hoy);
// The same from the current store. Throws Error when it cannot be read.
ResumenInicio leerResumenInicio(const QString& hoy);

// "Buenos días", "Buenas tardes" from 12:00, "Buenas noches" from 19:00, then ", {nombre}" when there is one.
QString saludoDelDia(const QTime& hora, const QString& nombre);
// "Viernes, 7 de marzo de 2025".
QString fechaConDiaSemana(const QDate& dia);
// "7 mar." for a YYYY-MM-DD date or a timestamp (its local day); empty when it reads as neither.
QString fechaCorta(const QString& texto);
// The first reminder's sentence, then " Y {n} más." when there are others.
QString textoAvisoRecordatorios(const std::vector<Recordatorio>& recordatorios);

// Where an item of "Próximas entregas" opens: the project for a delivery, else the calendar's day.
Ruta rutaProxima(const ElementoAgenda& elemento);

} // namespace vellisca
