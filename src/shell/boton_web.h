#pragma once

#include "models/enlaces_vellisca.h"

#include <QPushButton>

namespace vellisca {

// One of the maker's web pages as a button: its icon, title in bold, detail in small type and an outward arrow.
// A click opens the address in the system browser.
class BotonWeb : public QPushButton {
    Q_OBJECT

public:
    BotonWeb(const EnlaceWeb& enlace, const QString& icono, QWidget* padre = nullptr);

    const QString& direccion() const { return direccion_; }

private:
    QString direccion_;
};

} // namespace vellisca
