#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace vellisca {

inline const QString nombreEsquemaPorDefecto = QStringLiteral("Esquema estructural");
inline const QString mensajeLuz = QStringLiteral("La luz debe estar entre 0,5 y 60 m.");
inline const QString mensajeSeparacionEjes = QStringLiteral("Los ejes deben estar separados al menos 0,5 m.");
inline const QString mensajeMinimoEjes = QStringLiteral("La retícula necesita al menos dos ejes en cada dirección.");
// A grid that reaches past the range a stored axis may take would be clamped and lose axes on the next read.
inline const QString mensajeRangoEjes = QStringLiteral("Los ejes deben estar entre −1000 y 1000 m.");

inline constexpr double limiteEjes = 1000;
inline constexpr double separacionMinimaEjes = 0.5;

struct EjeEstructural {
    QString id;
    QString nombre;
    double pos = 0;
    bool operator==(const EjeEstructural&) const = default;
};

struct NivelEstructural {
    QString id;
    QString nombre;
    double altura = 3;
    bool operator==(const NivelEstructural&) const = default;
};

struct PrismaComposicion {
    QString id;
    QString nombre = QStringLiteral("Volumen");
    double x = 0, y = 0; // north-west corner
    double ancho = 5, largo = 5, alto = 3, z = 0;
    QString operacion = QStringLiteral("adicion"); // or "sustraccion"
    QString color = QStringLiteral("#fad02c");
    bool operator==(const PrismaComposicion&) const = default;
};

// Centimetres.
struct SeccionElemento {
    double b = 30;
    double h = 30;
    bool manual = false;
    bool operator==(const SeccionElemento&) const = default;
};

struct SeccionLosa {
    double h = 20;
    bool manual = false;
    bool operator==(const SeccionLosa&) const = default;
};

struct SeccionesEsquema {
    SeccionElemento columna{30, 30};
    SeccionElemento vigaPrincipal{25, 50};
    SeccionElemento vigaSecundaria{25, 40};
    SeccionLosa losa{20};
    bool operator==(const SeccionesEsquema&) const = default;
};

struct Volados {
    double n = 0, s = 0, e = 0, o = 0;
    bool operator==(const Volados&) const = default;
};

struct EsquemaEstructural {
    QString nombre = nombreEsquemaPorDefecto;
    QString sistema = QStringLiteral("concreto");
    std::vector<EjeEstructural> ejesX; // constant x, numbered
    std::vector<EjeEstructural> ejesY; // constant y, lettered
    std::vector<NivelEstructural> niveles;
    QStringList columnasQuitadas;
    QStringList vigasQuitadas;
    QString tipoLosa = QStringLiteral("aligerada");
    QString direccionLosa = QStringLiteral("y");
    Volados volados;
    QString cimentacion = QStringLiteral("aisladas");
    SeccionesEsquema secciones;
    std::vector<PrismaComposicion> prismas;
    QString proyectoId;
    QString miniatura;
    bool operator==(const EsquemaEstructural&) const = default;
};

// Derived, never stored.
struct ColumnaEstructural {
    QString clave, ejeX, ejeY;
    double x = 0, y = 0;
};

struct VigaEstructural {
    QString clave;
    QString dir; // "y": on an X axis, north–south; "x": on a Y axis
    QString eje;
    double desde = 0, hasta = 0;
    bool principal = false;
};

struct RectanguloPlanta {
    double x = 0, y = 0, ancho = 0, largo = 0;
    bool operator==(const RectanguloPlanta&) const = default;
};

struct PanoLosa {
    double x = 0, y = 0, ancho = 0, largo = 0;
    bool volado = false;
};

// `eje-…`, `niv-…`, `pri-…`: the time in base 36 and a running counter with a random tail, so that ids made within
// one millisecond still differ.
QString nuevoIdEstructural(const QString& prefijo);

QString claveColumna(const QString& ejeX, const QString& ejeY);
QString claveViga(const QString& eje, const QString& desde, const QString& hasta);

// `dir` "x" names ejesX, anything else ejesY.
const std::vector<EjeEstructural>& ejesDe(const EsquemaEstructural& esquema, const QString& dir);
bool losaDosDirecciones(const EsquemaEstructural& esquema);

EsquemaEstructural newScheme(const QString& nombre, const std::vector<double>& lucesX = {6, 6, 6},
                             const std::vector<double>& lucesY = {5, 5}, int niveles = 3, double altura = 3,
                             const QString& sistema = QStringLiteral("concreto"));
QString axisName(int indice, bool letras);
std::vector<EjeEstructural> axesFromSpans(const std::vector<double>& luces, bool letras);
std::vector<double> spansOf(const std::vector<EjeEstructural>& ejes);
// Sorted by position; names that are empty or look automatic follow their new index, any other name stays.
std::vector<EjeEstructural> renumberAxes(std::vector<EjeEstructural> ejes, bool letras);

std::vector<ColumnaEstructural> schemeColumns(const EsquemaEstructural& esquema);
EsquemaEstructural toggleColumn(const EsquemaEstructural& esquema, const QString& ejeX, const QString& ejeY);
// With `incluirQuitadas` the removed stretches are listed too, as the editor shows them.
std::vector<VigaEstructural> schemeBeams(const EsquemaEstructural& esquema, bool incluirQuitadas = false);
EsquemaEstructural toggleBeam(const EsquemaEstructural& esquema, const QString& clave);

// These throw Error with the messages above and change nothing.
EsquemaEstructural setSpan(const EsquemaEstructural& esquema, const QString& dir, int indice, double valor);
EsquemaEstructural moveAxis(const EsquemaEstructural& esquema, const QString& dir, const QString& id, double pos);
EsquemaEstructural addAxis(const EsquemaEstructural& esquema, const QString& dir, double pos);
EsquemaEstructural removeAxis(const EsquemaEstructural& esquema, const QString& dir, const QString& id);
EsquemaEstructural renameAxis(const EsquemaEstructural& esquema, const QString& dir, const QString& id,
                              const QString& texto);

double maxBeamSpan(const EsquemaEstructural& esquema, bool principal);
double slabSpan(const EsquemaEstructural& esquema);
std::vector<PanoLosa> slabPanels(const EsquemaEstructural& esquema);
RectanguloPlanta schemeOutline(const EsquemaEstructural& esquema);
std::vector<double> levelElevations(const EsquemaEstructural& esquema);

PrismaComposicion newPrism(const EsquemaEstructural& esquema, const QString& operacion = QStringLiteral("adicion"));

// A valid scheme from any stored value: nothing is rejected, every broken part is repaired.
EsquemaEstructural normalizeScheme(const nlohmann::ordered_json& valor);
nlohmann::ordered_json esquemaAJson(const EsquemaEstructural& esquema);
nlohmann::ordered_json normalizarDatosEsquema(const nlohmann::ordered_json& valor);

} // namespace vellisca
