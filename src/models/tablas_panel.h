#pragma once

#include <QString>

#include <vector>

namespace vellisca {

// The fixed lists every panel screen, the renderer and the normaliser share.

struct OpcionPanel {
    QString id;
    QString titulo;
};

// A0 … A4 and `personalizado` ("Personalizado"), in that order.
const std::vector<OpcionPanel>& panelFormats();

struct ModoFusion {
    QString id;
    QString titulo;
    QString composicion; // the standard blend it draws with: source-over, multiply, screen, …
};
const std::vector<ModoFusion>& blendModes();

const std::vector<OpcionPanel>& panelFonts();
// The font families an id is drawn with, most wanted first, as a CSS-like list.
QString fontStack(const QString& fuente);

const std::vector<QString>& panelPalette();

struct TipoTextura {
    QString id;
    QString titulo;
    bool material; // own opaque tones; otherwise one ink colour on transparency
};
const std::vector<TipoTextura>& textureKinds();
bool esTipoTextura(const QString& id);

// Scale denominators, ascending.
const std::vector<double>& standardScales();

} // namespace vellisca
