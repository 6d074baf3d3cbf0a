#pragma once

#include <QPointF>
#include <QSet>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace vellisca {

enum class TipoElemento {
    trazo,
    linea,
    flecha,
    polilinea,
    rect,
    circulo,
    arco,
    texto,
    cota,
    muro,
    abertura,
    simbolo,
    ambiente,
};

// The stored `tipo` of a kind, and the kind a stored text names (nothing for an unknown one).
QString claveTipo(TipoElemento tipo);
std::optional<TipoElemento> tipoDeClave(const QString& clave);

// A point of an outline or a stroke; `p` is the pen pressure and only strokes store it.
struct PuntoElemento {
    double x = 0;
    double y = 0;
    double p = 0.5;

    QPointF punto() const { return {x, y}; }
    bool operator==(const PuntoElemento&) const = default;
};

// One element of a drawing. Every kind shares the first fields; the rest are read and written only for the kinds
// that own them (see the writer), so a field of another kind keeps its default. Positions and lengths are metres,
// `grosor` and `tamano` paper millimetres, angles radians.
struct ElementoDibujo {
    QString id;
    TipoElemento tipo = TipoElemento::linea;
    QString capa;
    QString color = QStringLiteral("#111111");
    double grosor = 0.35;
    double opacidad = 1;
    QString grupo; // empty: none

    QPointF a;
    QPointF b;
    QPointF c; // circle and arc centre
    QPointF p; // text anchor, symbol centre
    std::vector<PuntoElemento> puntos;
    QString herramienta = QStringLiteral("lapiz");
    bool discontinua = false;
    bool cerrada = false;
    std::optional<QString> relleno; // also a room's floor colour (`piso`)
    double r = 1;
    double desde = 0;
    double hasta = 1.5707963267948966;
    QString texto;
    double tamano = 3.5;
    double rot = 0;
    double desplazamiento = 0.5;
    double espesor = 0.15;
    bool exterior = false;
    QString muro;
    double distancia = 1;
    double ancho = 1; // opening width, symbol size along its x
    QString abertura = QStringLiteral("puerta-simple");
    bool invertir = false;
    bool espejo = false;
    QString simbolo;
    double largo = 1;
    QString nombre = QStringLiteral("Ambiente");
    QString trama = QStringLiteral("ninguna");
    bool mostrarArea = true;
    // Keys this version does not know for the kind, in their stored order: written back after the known ones.
    nlohmann::ordered_json otros = nlohmann::ordered_json::object();

    std::vector<QPointF> puntosPlanos() const;
    bool operator==(const ElementoDibujo&) const = default;
};

// The element in its stored form, or nothing for a value that is not one (an unknown kind, a stroke without
// points, a polyline under 2 points, a room under 3, an opening without a wall id, a symbol without a catalogue
// id). Every field is read by one rule: a value that is not a finite number takes its default and is then clamped.
// An element on a layer that is not in `capas` moves to its kind's layer, or to `capaRespaldo` when that one is
// missing too. A missing id is left empty: the document gives it one.
std::optional<ElementoDibujo> normalizarElemento(const nlohmann::ordered_json& valor, const QSet<QString>& capas,
                                                 const QString& capaRespaldo);

// id, tipo, capa, color, grosor, opacidad, grupo when set, the kind's own fields, then the unknown keys.
nlohmann::ordered_json elementoAJson(const ElementoDibujo& elemento);

// prefix-time-counter+random, all in base 36: unique within a session and unlikely to collide across them.
QString nuevoId(const QString& prefijo = QStringLiteral("d"));

// The default layer of a kind.
QString capaPorTipo(TipoElemento tipo);

// A stored colour of a drawing: '#' and exactly six hexadecimal digits, any case.
bool esColorDibujo(const QString& texto);

} // namespace vellisca
