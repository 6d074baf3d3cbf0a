#pragma once

#include "models/dibujo.h"

#include <QPointF>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace vellisca {

struct Herramienta {
    QString id;
    QString grupo;
    QChar tecla; // null: none
    QString titulo;
    QString ayuda;
};

// The 22 tools in their groups and order.
const std::vector<Herramienta>& herramientasDibujo();
const Herramienta* buscarHerramienta(const QString& id);
// The subset the `interiorismo` mode shows.
bool enInteriorismo(const QString& id);
// "Título (K)\nAyuda", without the key part for a tool without one.
QString ayudaHerramienta(const Herramienta& herramienta);

bool esDosPuntos(const QString& herramienta);  // linea, flecha, cota, rect, circulo, habitacion
bool esMultiPunto(const QString& herramienta); // muro, polilinea, ambiente
bool esBoceto(const QString& herramienta);     // lapiz, pluma, marcador, pincel

// The tool options, kept while the editor is open.
struct OpcionesHerramienta {
    QString color = QStringLiteral("#111111");
    double grosor = 0.35;
    std::map<QString, double> grosorTrazo; // per brush; missing: the brush's own
    double suavizado = 0.35;
    bool dedoDibuja = false;
    double radioBorrador = 10;
    bool borrarTodo = false;
    QString capa = QStringLiteral("auto");
    double espesorMuro = 0.15;
    bool muroExterior = true;
    QString formaHabitacion = QStringLiteral("rect");
    bool crearAmbiente = true;
    QString tipoPuerta = QStringLiteral("puerta-simple");
    double anchoPuerta = 0.9;
    QString tipoVentana = QStringLiteral("ventana-simple");
    double anchoVentana = 1.2;
    QString simbolo = QStringLiteral("cama-2");
    std::optional<QString> relleno;
    std::optional<QString> piso;
    QString trama = QStringLiteral("ninguna");
    double tamanoTexto = 3.5;
    bool discontinua = false;
    std::optional<QString> rellenoForma;
};

// The layer a new element of that kind goes to: the chosen one when it exists, else the kind's, else the last.
QString capaNueva(const Dibujo& dibujo, TipoElemento tipo, const QString& elegida);

// What completing an operation did: the new document when it changed, the status line, an error to show and
// what becomes selected.
struct ResultadoHerramienta {
    std::optional<Dibujo> dibujo;
    QString estado;
    QString error;
    std::vector<QString> seleccion;
};

// The element a two-point tool makes from a to b (also its preview); nothing when the points coincide.
std::vector<ElementoDibujo> elementosDosPuntos(const Dibujo& dibujo, const QString& herramienta, const QPointF& a,
                                               const QPointF& b, const OpcionesHerramienta& opciones);
ResultadoHerramienta completarDosPuntos(const Dibujo& dibujo, const QString& herramienta, const QPointF& a,
                                        const QPointF& b, const OpcionesHerramienta& opciones);
// Consecutive points closer than 0.1 mm are merged first.
std::vector<ElementoDibujo> elementosMultiPunto(const Dibujo& dibujo, const QString& herramienta,
                                                std::vector<QPointF> puntos, bool cerrada,
                                                const OpcionesHerramienta& opciones);
ResultadoHerramienta completarMultiPunto(const Dibujo& dibujo, const QString& herramienta,
                                         const std::vector<QPointF>& puntos, bool cerrada,
                                         const OpcionesHerramienta& opciones);
ElementoDibujo elementoArco(const Dibujo& dibujo, const QPointF& centro, const QPointF& inicio, const QPointF& fin,
                            const OpcionesHerramienta& opciones);

// The door or window a pointer at p would place, with the pending flip (F) and hinge (M) flags; nothing away
// from any usable wall.
std::optional<ElementoDibujo> candidatoAbertura(const Dibujo& dibujo, const QString& herramienta, const QPointF& p,
                                                double zoom, const OpcionesHerramienta& opciones, bool invertir,
                                                bool espejo);
ResultadoHerramienta colocarAbertura(const Dibujo& dibujo, const QString& herramienta, const QPointF& p, double zoom,
                                     const OpcionesHerramienta& opciones, bool invertir, bool espejo);
std::optional<ElementoDibujo> elementoSimbolo(const Dibujo& dibujo, const QPointF& p, double rot,
                                              const OpcionesHerramienta& opciones);

} // namespace vellisca
