#pragma once

#include <QColor>
#include <QSet>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace vellisca {

// One finding of the print and composition check of a panel.
struct AvisoRevision {
    QString nivel; // importante, sugerencia
    QString mensaje;
    QStringList ids;

    friend bool operator==(const AvisoRevision&, const AvisoRevision&) = default;
};

struct OpcionesRevision {
    double tamanoMinimo = 8;
    // The drawings that exist, once they are known; plans linked to others are reported.
    std::optional<QSet<QString>> dibujos;
};

// Over the visible elements: small, too many and unstyled text sizes, too many fonts, low contrast, images printed
// below 150 ppp, empty frames, lost drawings, plan scales that are not standard, elements past the margins and
// elements off the paper, in that order.
std::vector<AvisoRevision> reviewPanel(const nlohmann::ordered_json& panel, const OpcionesRevision& opciones = {});

// The contrast ratio of two opaque colours, from 1 to 21.
double razonContraste(const QColor& a, const QColor& b);

} // namespace vellisca
