#pragma once

#include <QString>
#include <Qt>

namespace vellisca {

enum class AccionTecla {
    ninguna,
    escribir,         // the character goes to the typed-length buffer
    borrarCaracter,
    girar,            // the selection +90°
    girarAtras,       // −90°
    espejar,
    invertir,         // the swing of selected openings
    girarSimbolo,     // the symbol about to be placed
    invertirAbertura, // the pending side of a door or window
    bisagraAbertura,  // its pending hinge
    herramienta,
};

struct EstadoTeclado {
    QString herramienta;
    bool operacion = false;   // a two-point or multi-point operation is under way
    bool bufferVacio = true;
    bool seleccion = false;
    bool interiorismo = false;
};

struct Tecla {
    AccionTecla accion = AccionTecla::ninguna;
    QString valor; // the character typed, or the tool chosen
};

// The letter and digit keys in order of precedence: the typed length while drawing, then what the key means in
// context (a selection, a symbol or an opening about to be placed), then the tools' own keys (never with Ctrl or Alt).
Tecla interpretarTecla(const EstadoTeclado& estado, int tecla, Qt::KeyboardModifiers modificadores, const QString& texto);

} // namespace vellisca
