#pragma once

#include "models/diagrama.h"
#include "models/programa.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <map>
#include <vector>

namespace vellisca {

// A weighted relationship matrix (collection `matrices`): rooms, a rating per pair on a scale of levels, and from
// them each room's weight and rank.
struct AmbienteMatriz {
    QString id;
    QString nombre;
    QString color = QStringLiteral("#fff3bf");
    bool operator==(const AmbienteMatriz&) const = default;
};

struct NivelMatriz {
    int valor = 0;
    QString nombre;
    double grosor = 0;
    QString estilo = QStringLiteral("continua");
    bool operator==(const NivelMatriz&) const = default;
};

struct Matriz {
    QString nombre = QStringLiteral("Matriz de relaciones");
    std::vector<AmbienteMatriz> ambientes;
    std::map<QString, int> valores; // by pair key, only positive ratings
    std::vector<NivelMatriz> niveles;
    QString proyectoId;
    QString programaId;
    bool operator==(const Matriz&) const = default;
};

struct FilaPonderacion {
    AmbienteMatriz ambiente;
    int total = 0;
    int relaciones = 0;
    int puesto = 0;
};

const std::vector<NivelMatriz>& nivelesPorDefecto();

Matriz nuevaMatriz(const QString& nombre);
// Ratings survive only between two different rooms of the matrix, whole and within the levels; a level list needs
// two levels with a whole value to be used.
Matriz normalizarMatriz(const nlohmann::ordered_json& datos);
// Keys of `leido` this version does not write are kept after its own.
nlohmann::ordered_json matrizAJson(const Matriz& matriz, const nlohmann::ordered_json& leido = {});
nlohmann::ordered_json normalizarMatrizJson(const nlohmann::ordered_json& datos);

// The two ids joined by "|", the smaller first, so one key serves both orders.
QString clavePar(const QString& a, const QString& b);
int valorPar(const Matriz& matriz, const QString& a, const QString& b);
Matriz fijarValor(const Matriz& matriz, const QString& a, const QString& b, int valor);
int siguienteNivel(const Matriz& matriz, int valor);
int nivelMaximo(const Matriz& matriz);
Matriz quitarAmbiente(const Matriz& matriz, const QString& id);
std::vector<FilaPonderacion> ponderacion(const Matriz& matriz);
std::optional<NivelMatriz> nivelDe(const Matriz& matriz, int valor);
// A new room id: "m-", the time in base 36, "-", five random characters.
QString nuevoIdAmbienteMatriz();

// The radial diagram of the ranked rooms with a line per rating in its level's style.
Diagrama diagramaPonderado(const Matriz& matriz);
Matriz matrizDesdePrograma(const Programa& programa, const QString& programaId);
QString matrizCsv(const Matriz& matriz);

} // namespace vellisca
