/*
 * A label that shows a bound document's save state. On each estadoCambiado it rereads the state
 * and update time, sets the text through the wording function, and maps the state to an "aspecto"
 * property for the style sheet.
 */
#include "shell/indicador_guardado.h"

#include "shell/hoja_estilo.h"

namespace vellisca {

IndicadorGuardado::IndicadorGuardado(DocumentoEnlazado* documento, Textos textos, QWidget* padre)
    : QLabel(padre), documento_(documento), textos_(std::move(textos))
{
    setProperty("clase", "indicador-guardado");
    connect(documento_, &DocumentoEnlazado::estadoCambiado, this, &IndicadorGuardado::actualizar);
    actualizar();
}

void IndicadorGuardado::actualizar()
{
    using Estado = DocumentoEnlazado::Estado;
    const Estado estado = documento_->estado();
    setText(textos_(estado, documento_->actualizado()));
    const char* aspecto = estado == Estado::error ? "error" : estado == Estado::guardado ? "ok" : "neutro";
    // Repolishing only when the aspect really changes keeps repeated state signals from restyling
    // the label each time.
    if (property("aspecto").toString() != QLatin1String(aspecto)) {
        setProperty("aspecto", aspecto);
        repulir(this);
    }
}

} // namespace vellisca
