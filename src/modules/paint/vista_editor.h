#pragma once

#include <QWidget>

namespace vellisca {

// One open document of the Paint module (a drawing or an annotated plan). The module screen asks it to flush
// before the student leaves it, whichever way they leave.
class VistaEditor : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    // Writes pending edits and refreshes what depends on them (a thumbnail). False keeps the student here.
    virtual bool antesDeSalir() { return true; }

    // The document's name, for the favourites star.
    virtual QString tituloDocumento() const { return {}; }
};

} // namespace vellisca
