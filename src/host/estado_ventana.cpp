/*
 * Turns the window's saved placement into JSON and back, and checks whether a placement can still
 * be reached on the current screens. Reading tolerates bad input. Unparsable text, a missing or
 * out-of-range coordinate, or a size of zero or less gives nothing. A missing or non-boolean flag
 * just reads as false. A positive size below the program's minimum is raised to that minimum.
 * Writing keeps the key order and indents by two spaces, so each save lays out the file the same
 * way.
 */
#include "host/estado_ventana.h"

#include "base/identidad.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace vellisca {

namespace {

// Bound on every coordinate and size read back, exclusive at both ends.
constexpr int limiteCoordenada = 100000;

std::optional<int> entero(const nlohmann::json& objeto, const char* clave)
{
    const auto it = objeto.find(clave);
    if (it == objeto.end() || !it->is_number())
        return std::nullopt;
    // Read as double so any JSON number is accepted; a fractional 12.7 is truncated to 12, and
    // 100000 itself fails the exclusive test below.
    const double valor = it->get<double>();
    if (!(valor > -limiteCoordenada && valor < limiteCoordenada))
        return std::nullopt;
    return static_cast<int>(valor);
}

bool booleano(const nlohmann::json& objeto, const char* clave)
{
    const auto it = objeto.find(clave);
    // Only a real JSON boolean counts; the string "true" or the number 1 reads as false.
    return it != objeto.end() && it->is_boolean() && it->get<bool>();
}

} // namespace

std::optional<EstadoVentana> leerEstadoVentana(const QByteArray& json)
{
    const auto objeto = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (objeto.is_discarded() || !objeto.is_object())
        return std::nullopt;
    const auto x = entero(objeto, "x");
    const auto y = entero(objeto, "y");
    const auto ancho = entero(objeto, "ancho");
    const auto alto = entero(objeto, "alto");
    // A zero or negative size rejects the whole state, whereas a small positive size is widened
    // below instead of rejected.
    if (!x || !y || !ancho || !alto || *ancho <= 0 || *alto <= 0)
        return std::nullopt;
    EstadoVentana estado;
    estado.geometria = QRect(*x, *y, std::max(*ancho, identidad::tamanoMinimo.width()),
                             std::max(*alto, identidad::tamanoMinimo.height()));
    estado.maximizada = booleano(objeto, "maximizada");
    estado.pantallaCompleta = booleano(objeto, "pantallaCompleta");
    return estado;
}

QByteArray escribirEstadoVentana(const EstadoVentana& estado)
{
    const nlohmann::ordered_json objeto = {
        {"x", estado.geometria.x()},
        {"y", estado.geometria.y()},
        {"ancho", estado.geometria.width()},
        {"alto", estado.geometria.height()},
        {"maximizada", estado.maximizada},
        {"pantallaCompleta", estado.pantallaCompleta},
    };
    return QByteArray::fromStdString(objeto.dump(2));
}

bool estaEnPantalla(const QRect& geometria, const QList<QRect>& pantallas)
{
    // The top of the window must be reachable to grab it, and enough of it visible to recognise it.
    return std::any_of(pantallas.begin(), pantallas.end(), [&](const QRect& pantalla) {
        const QRect comun = pantalla.intersected(geometria);
        // Example: screen 0,0 1920x1080 and window -300,50 800x600 share 500x600 with centre x
        // 249, and 249,50 lies on the screen, so it passes; moved to x 1850, only 70 pixels
        // overlap and it fails.
        return comun.width() >= 120 && comun.height() >= 80 && pantalla.contains(QPoint(comun.center().x(), geometria.top()));
    });
}

} // namespace vellisca
