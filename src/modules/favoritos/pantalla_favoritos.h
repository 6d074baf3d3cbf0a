/*
 * Declares the favourites screen. Its constructor builds the page, recargar rebuilds the lists,
 * llenarSelector fills the add-a-tool box, and anadirElegida stars the chosen tool. mostrar
 * ignores its route.
 */
#pragma once

#include "shell/pantalla_modulo.h"
#include "store/favoritos.h"

#include <vector>

class QComboBox;
class QPushButton;
class QVBoxLayout;

namespace vellisca {

// Everything the user starred: screens and documents, projects, regulations and library resources.
class PantallaFavoritos : public PantallaModulo {
    Q_OBJECT

public:
    explicit PantallaFavoritos(QWidget* padre = nullptr);
    void mostrar(const QString&, const QString&) override {}

    // Gives outside code access to the tool selector and the Add button.
    QComboBox* selectorHerramienta() const { return selector_; }
    QPushButton* botonAnadir() const { return anadir_; }

private:
    void recargar();
    void llenarSelector(const std::vector<FavoritoRuta>& existentes);
    void anadirElegida();

    QComboBox* selector_;
    QPushButton* anadir_;
    QVBoxLayout* listas_;
};

} // namespace vellisca
