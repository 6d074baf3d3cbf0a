/*
 * Helpers for form labels and error lines; each returns a new QLabel without a parent, which the
 * caller must put into a layout or widget.
 */
#include "shell/etiqueta_campo.h"

#include <QLabel>

namespace vellisca {

QLabel* etiquetaCampo(const QString& texto, QWidget* campo)
{
    auto* etiqueta = new QLabel(texto);
    // Plain text, so the label's text is never read as rich text.
    etiqueta->setTextFormat(Qt::PlainText);
    etiqueta->setProperty("clase", "etiqueta-campo");
    if (campo) {
        etiqueta->setBuddy(campo);
        if (campo->accessibleName().isEmpty())
            campo->setAccessibleName(texto);
    }
    return etiqueta;
}

QLabel* mensajeCampo()
{
    auto* mensaje = new QLabel;
    // Messages quote what was typed.
    mensaje->setTextFormat(Qt::PlainText);
    mensaje->setProperty("clase", "mensaje-campo");
    mensaje->setProperty("invalido", true);
    mensaje->setWordWrap(true);
    mensaje->hide();
    return mensaje;
}

} // namespace vellisca
