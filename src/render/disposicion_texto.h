#pragma once

#include <QFont>
#include <QPainterPath>
#include <QString>

#include <nlohmann/json.hpp>

#include <vector>

class QPainter;

namespace vellisca {

struct LineaTexto {
    QString texto;
    bool finParrafo = false;
};

// A panel text laid out in millimetres of paper: its wrapped lines, the same lines cut into columns, the height it
// needs and the width of one column. Measured on unhinted outlines at a fixed reference size and scaled, so the
// result never depends on the zoom, the screen or the device.
struct DisposicionTexto {
    std::vector<LineaTexto> lineas;
    std::vector<std::vector<LineaTexto>> columnas;
    double alto = 0;
    double anchoColumna = 0;
    double tamano = 0;    // em size M, mm
    double espaciado = 0; // between characters, mm
    double medianil = 0;  // between columns, mm
};

// How one piece of panel text is set: the families of its stack, weight, italics and em size in mm.
struct FuentePanel {
    QStringList familias;
    int peso = 400;
    bool cursiva = false;
    double tamano = 1;

    static FuentePanel deElemento(const nlohmann::ordered_json& elemento);
    // The Montserrat stack the graphics use.
    static FuentePanel graficos(int peso, double tamano);

    QFont referencia() const;
    // The width in mm of the text as drawn: with letter spacing, the sum of each character's advance plus the
    // spacing between characters, exactly what dibujar advances by.
    double ancho(const QString& texto, double espaciado = 0) const;
    // The outline of the text with its alphabetic baseline starting at `origen` (mm).
    QPainterPath camino(const QString& texto, const QPointF& origen, double espaciado = 0) const;
};

DisposicionTexto layoutText(const nlohmann::ordered_json& elemento);
// The element with `alto` set to its laid-out height.
nlohmann::ordered_json fitTextHeight(const nlohmann::ordered_json& elemento);
nlohmann::ordered_json fitAllTextHeights(const nlohmann::ordered_json& panel);

// The text a text element shows: in capitals by Spanish rules when `mayusculas`.
QString textoMostrado(const nlohmann::ordered_json& elemento);

} // namespace vellisca
