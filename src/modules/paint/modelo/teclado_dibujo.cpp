/*
 * Turns a key press into one editor action, trying in turn the typed length during an operation,
 * then context keys for a selection, a symbol or an opening, then the tools' letter keys. The
 * caller fills EstadoTeclado from the editor's state and acts on the returned Tecla; a default
 * Tecla means no action.
 */
#include "modules/paint/modelo/teclado_dibujo.h"

#include "modules/paint/modelo/herramientas_dibujo.h"
#include "modules/paint/modelo/longitud_tecleada.h"

namespace vellisca {

using namespace Qt::StringLiterals;

Tecla interpretarTecla(const EstadoTeclado& estado, int tecla, Qt::KeyboardModifiers mods, const QString& texto)
{
    const bool conCtrlAlt = mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Typing comes first, so a character the length buffer accepts never also picks a tool;
    // Backspace on an empty buffer falls through and yields no action.
    if (estado.operacion && !conCtrlAlt) {
        if (LongitudTecleada::acepta(texto, estado.bufferVacio))
            return {AccionTecla::escribir, texto};
        if (tecla == Qt::Key_Backspace && !estado.bufferVacio)
            return {AccionTecla::borrarCaracter, {}};
    }
    // Any Ctrl, Alt or Meta combination yields no action.
    if (conCtrlAlt)
        return {};
    const bool mayus = mods & Qt::ShiftModifier;
    if (estado.herramienta == u"seleccion"_s && estado.seleccion) {
        if (tecla == Qt::Key_R)
            return {mayus ? AccionTecla::girarAtras : AccionTecla::girar, {}};
        if (tecla == Qt::Key_M)
            return {AccionTecla::espejar, {}};
        if (tecla == Qt::Key_F)
            return {AccionTecla::invertir, {}};
    }
    if (estado.herramienta == u"simbolo"_s && tecla == Qt::Key_R)
        return {AccionTecla::girarSimbolo, {}};
    if (estado.herramienta == u"puerta"_s || estado.herramienta == u"ventana"_s) {
        if (tecla == Qt::Key_F)
            return {AccionTecla::invertirAbertura, {}};
        if (tecla == Qt::Key_M)
            return {AccionTecla::bisagraAbertura, {}};
    }
    if (tecla >= Qt::Key_A && tecla <= Qt::Key_Z) {
        // Qt's letter key codes run in order from Key_A, so Key_C gives 'C'; Shift plays no part
        // in choosing a tool.
        const QChar letra(u'A' + (tecla - Qt::Key_A));
        for (const Herramienta& h : herramientasDibujo())
            if (h.tecla == letra && (!estado.interiorismo || enInteriorismo(h.id)))
                return {AccionTecla::herramienta, h.id};
    }
    return {};
}

} // namespace vellisca
