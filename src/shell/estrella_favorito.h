#pragma once

#include "base/ruta.h"
#include "shell/boton_icono.h"

#include <functional>

namespace vellisca {

// The top bar's star: marks the current screen as a favourite.
class EstrellaFavorito : public BotonIcono {
    Q_OBJECT

public:
    // The title of what is on screen when it gets starred.
    using Titulador = std::function<QString()>;

    explicit EstrellaFavorito(QWidget* padre = nullptr);

    void setRuta(const Ruta& ruta);
    void setTitulador(Titulador titulador) { titulador_ = std::move(titulador); }
    bool marcada() const { return marcada_; }

    // Title for a route when the screen offers none: the tool's title, else the module's.
    static QString tituloPredeterminado(const Ruta& ruta);

private:
    void releer();
    void alternar();

    Ruta ruta_;
    Titulador titulador_;
    bool marcada_ = false;
};

} // namespace vellisca
