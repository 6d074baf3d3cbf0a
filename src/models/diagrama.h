#pragma once

#include "models/programa.h"

#include <QRectF>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>
#include <set>
#include <vector>

namespace vellisca {

// A schematic diagram (collection `diagramas`): elements joined by styled connections, with a colour legend.
// Units are the diagram's own; x and y are an element's centre.
struct NodoDiagrama {
    QString id;
    QString texto;
    double x = 0;
    double y = 0;
    double ancho = 150;
    double alto = 64;
    QString forma = QStringLiteral("redondeado"); // rect, redondeado, circulo, elipse
    QString relleno = QStringLiteral("#ffffff");
    QString borde = QStringLiteral("#111111");
    QString detalle; // empty: none
    bool operator==(const NodoDiagrama&) const = default;
};

struct ConexionDiagrama {
    QString id;
    QString de;
    QString a;
    QString estilo = QStringLiteral("continua"); // continua, discontinua, punteada
    QString flecha = QStringLiteral("ninguna");  // ninguna, fin, ambas
    double grosor = 2;
    QString color = QStringLiteral("#111111");
    QString etiqueta; // empty: none
    bool operator==(const ConexionDiagrama&) const = default;
};

struct ItemLeyenda {
    QString id;
    QString color;
    QString texto;
    QString tipo = QStringLiteral("relleno"); // relleno, linea
    QString estilo;                            // for lines; empty: none stored
    bool operator==(const ItemLeyenda&) const = default;
};

struct Diagrama {
    QString nombre = QStringLiteral("Diagrama");
    QString tipo = QStringLiteral("organigrama");
    std::vector<NodoDiagrama> nodos;
    std::vector<ConexionDiagrama> conexiones;
    std::vector<ItemLeyenda> leyenda;
    QString proyectoId;
    QString programaId;
    bool operator==(const Diagrama&) const = default;
};

struct TipoDiagrama {
    QString id;
    QString titulo;
};
const std::vector<TipoDiagrama>& tiposDiagrama();
QString tituloTipoDiagrama(const QString& tipo);

// Fills, outlines and connections are picked from these.
const std::vector<QString>& paletaDiagrama();

Diagrama nuevoDiagrama(const QString& nombre, const QString& tipo);
NodoDiagrama nuevoNodo(double x, double y, const QString& texto = QStringLiteral("Ambiente"),
                       const QString& forma = QStringLiteral("redondeado"), const QString& relleno = QStringLiteral("#fff3bf"));
ConexionDiagrama nuevaConexion(const QString& de, const QString& a, const QString& estilo = QStringLiteral("continua"),
                               const QString& flecha = QStringLiteral("ninguna"), double grosor = 2,
                               const QString& color = QStringLiteral("#111111"));

// Repairs what was stored: connections whose ends are missing or equal are dropped, and every colour that is not
// one takes its default, since all of them reach the SVG and the PDF.
Diagrama normalizarDiagrama(const nlohmann::ordered_json& datos);
// Keys of `leido` this version does not write are kept after its own.
nlohmann::ordered_json diagramaAJson(const Diagrama& diagrama, const nlohmann::ordered_json& leido = {});
nlohmann::ordered_json normalizarDiagramaJson(const nlohmann::ordered_json& datos);

bool conectados(const Diagrama& diagrama, const QString& p, const QString& q);
Diagrama quitarDelDiagrama(const Diagrama& diagrama, const std::set<QString>& ids);

// An org chart or a bubble diagram of the programme's zones and rooms.
Diagrama diagramaDesdePrograma(const Programa& programa, const QString& tipo, const QString& programaId);

// The elements' boxes grown by the margin; {0, 0, 800, 500} without elements.
QRectF limitesDiagrama(const Diagrama& diagrama, double margen = 40);
QRectF limitesConLeyenda(const Diagrama& diagrama);

// Dark text on a light six-digit fill, white on a dark one; dark for anything else.
QString colorTexto(const QString& relleno);
double ladoBurbuja(double area, double mayor, double base = 120, double minimo = 50);

// What lies under a point, in diagram units: the last element whose box holds it, or the topmost connection
// within half the hit width (at least 14 units in all) of its centre line. Nothing when there is none.
std::optional<QString> nodoEn(const Diagrama& diagrama, QPointF punto);
std::optional<QString> conexionEn(const Diagrama& diagrama, QPointF punto, double anchoMinimo = 14);

// The lines an element's text is drawn in: greedy words within the width's character count, long words cut with a
// hyphen, explicit breaks kept, at most six lines.
QStringList lineasNodo(const QString& texto, double ancho);

} // namespace vellisca
