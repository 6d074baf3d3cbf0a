#pragma once

#include "base/ruta.h"
#include "shell/area_contenido.h"

#include <QWidget>

namespace vellisca {

class AsistenteMascota;
class BarraLateral;
class BarraSuperior;
class EstrellaFavorito;

// The application frame: sidebar, top bar and the content area, with the frame's keyboard shortcuts.
class Marco : public QWidget {
    Q_OBJECT

public:
    // With `esperarPrimerCuadro` the first screen is built after the window's first frame (program start).
    explicit Marco(AreaContenido::Fabrica fabrica, bool esperarPrimerCuadro = false, QWidget* padre = nullptr);
    ~Marco() override;

    BarraLateral* lateral() const { return lateral_; }
    BarraSuperior* barra() const { return barra_; }
    AreaContenido* area() const { return area_; }
    AsistenteMascota* asistente() const { return asistente_; }
    EstrellaFavorito* estrella() const { return estrella_; }
    QString tituloPantallaActual() const;

    void mostrarRuta(const Ruta& ruta);
    void alternarPantallaCompleta();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void instalarAtajos();
    void aplicarAjustes();
    void mostrarAsistente(const QString& modulo);

    BarraLateral* lateral_;
    BarraSuperior* barra_;
    AreaContenido* area_;
    EstrellaFavorito* estrella_;
    AsistenteMascota* asistente_ = nullptr;
};

} // namespace vellisca
