#pragma once

#include <QWidget>

namespace vellisca {

// A module's screen inside the frame. The frame creates it when the module is entered and keeps it while only
// the route's sub-screen or id change. Left for another module, it is kept hidden for a fast return (a few
// screens, the oldest freed first).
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

    // Whether the screen shows documents of that collection. A kept screen is brought up to date on return only
    // when one of its collections changed while it was hidden.
    virtual bool dependeDe(const QString& coleccion) const
    {
        Q_UNUSED(coleccion);
        return true;
    }

    // A kept screen coming back after one of its collections changed updates what it shows here. False (the
    // default) has the frame build the screen again instead.
    virtual bool ponerseAlDia() { return false; }

    // The open document's editable title, used when the screen is starred; empty when the screen has none.
    virtual QString tituloDocumento() const { return {}; }
};

} // namespace vellisca
