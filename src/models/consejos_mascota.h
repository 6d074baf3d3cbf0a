#pragma once

#include "base/ruta.h"
#include "models/recordatorio.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vellisca {

// The mascot's fixed, hand-written texts: tips about the tools and the greetings of the home screen.
struct AccionMascota {
    QString texto;
    Ruta ruta;
};

struct TemaConsejo {
    QString id;
    QString etiqueta;
};

struct Consejo {
    QString id;
    QString tema;
    QString pose;
    QStringList modulos; // where the tip matters most; empty for a general tip
    QString titulo;
    QString texto;
    std::optional<AccionMascota> accion;
};

struct Saludo {
    QString id; // "recordatorio" for the reminder slipped in after the welcome
    QString texto;
    std::optional<AccionMascota> accion;
};

// The five themes, in order.
const std::vector<TemaConsejo>& temasConsejos();
QString etiquetaTema(const QString& tema);

// The nineteen tips, in catalogue order.
const std::vector<Consejo>& consejos();

// The tips of a theme (all of them without one) for a module: those listing the module first, then the general
// ones, then the rest, each group in catalogue order.
std::vector<Consejo> ordenarConsejos(const QString& modulo, const QString& tema = {});

// The home greetings; with reminders, the first one's text (with "Ver") comes right after the welcome.
std::vector<Saludo> saludos(const std::vector<Recordatorio>& recordatorios);

// The mascot's picture for a pose, as a resource path; the front view for an unknown pose.
QString rutaPoseMascota(const QString& pose);

} // namespace vellisca
