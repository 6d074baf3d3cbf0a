#pragma once

#include "models/dibujo.h"

#include <QString>

#include <optional>

namespace vellisca {

// Where "Enviar a Paneles" puts the sheet: a new panel of that format and orientation, or an existing one.
struct DestinoPanel {
    std::optional<QString> panelId; // none: a new panel
    QString formato = QStringLiteral("A1");
    QString orientacion = QStringLiteral("vertical");
    bool transparente = true;
};

struct EnvioPanel {
    QString panelId;
    QString mensaje;
};

// The format a new panel starts from: the drawing's, or A1 for a custom sheet.
QString formatoPanelPara(const Dibujo& dibujo);

// Adds to the panel a plan element linked to the drawing, showing its whole sheet at the drawing's scale or, when
// that does not fit, at the largest standard scale that does, centred; saves the panel. Throws Error "Elige un
// panel." when the chosen panel does not exist.
EnvioPanel enviarAPanel(const Dibujo& dibujo, const QString& dibujoId, const DestinoPanel& destino);

} // namespace vellisca
