#pragma once

#include <QWidget>

namespace vellisca {

// A module's screen inside the frame. The frame creates it when the module is entered and keeps it while only
// the route's sub-screen or id change.
class PantallaModulo : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    // The route's sub-screen and id, at creation and at every later change within the module.
    virtual void mostrar(const QString& sub, const QString& id) = 0;

    // Called before the frame leaves this screen: flush pending edits, or ask about them. False keeps the user here.
    virtual bool antesDeSalir() { return true; }

    // Called before the route moves to another sub-screen or id of this same module (the screen stays):
    // a screen showing one document flushes or asks about it here. False keeps the user where they are.
    virtual bool antesDeMoverse(const QString& sub, const QString& id)
    {
        Q_UNUSED(sub);
        Q_UNUSED(id);
        return true;
    }

    // The open document's editable title, used when the screen is starred; empty when the screen has none.
    virtual QString tituloDocumento() const { return {}; }
};

} // namespace vellisca
