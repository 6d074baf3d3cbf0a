#pragma once

#include "models/calibracion.h"
#include "store/repositorio_documentos.h"

#include <QPointF>
#include <QSize>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace vellisca {

enum class TipoMedicion { distancia, polilinea, area };

// A length, an open polyline or a closed area marked on the picture, in pixels of the full-size picture.
struct Medicion {
    QString id;
    TipoMedicion tipo = TipoMedicion::distancia;
    std::vector<QPointF> puntos;
};

// A plan picture that is measured, stored in `calibraciones` under its content id.
struct PlanoMedido {
    QString nombre;
    int ancho = 0;
    int alto = 0;
    std::optional<Calibracion> calibracion;
    std::vector<Medicion> mediciones;
    // What was read, so that keys this version does not know are written back as they were.
    nlohmann::ordered_json leido;
};

QString claveTipoMedicion(TipoMedicion tipo); // distancia, polilinea, area
std::optional<TipoMedicion> tipoMedicionDe(const QString& clave);
// How the list names a kind: "Distancia", "Longitud", "Área".
QString nombreTipoMedicion(TipoMedicion tipo);
// Points a kind needs at least: 2, 2 and 3.
int puntosMinimos(TipoMedicion tipo);

// Repairs what it reads: a missing name is empty, sizes are whole non-negative numbers, a calibration that gives
// no scale reads as none, and a measurement of unknown kind, with too few points or with a point that is not a
// pair of finite numbers is dropped (a distance keeps its first two). A missing or repeated measurement id gets
// one derived from its position, the same on every read.
PlanoMedido leerPlanoMedido(const nlohmann::ordered_json& datos);
// The stored form, keys in the order nombre, ancho, alto, calibracion, mediciones, after them the unknown ones.
nlohmann::ordered_json planoMedidoAJson(const PlanoMedido& plano);
// The collection's normaliser: read and written back.
nlohmann::ordered_json normalizarPlanoMedido(const nlohmann::ordered_json& datos);
RepositorioDocumentos repositorioPlanosMedidos();

// A measure's value as the list and the labels show it: "—" without a calibration, otherwise at most three
// decimals, a space and the unit ("2.35 m", "12.5 m²").
QString textoMedicion(const std::optional<Calibracion>& calibracion, const Medicion& medicion, const QString& unidad);

} // namespace vellisca
