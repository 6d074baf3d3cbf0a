#pragma once

#include "render/pintor_panel.h"

#include <QImage>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace vellisca {

class CargadorImagenes;
class ImagenesPanel;

// A panel drawn small, `alto` logical pixels high and as wide as the sheet's proportion gives, sharp on any screen:
// drawn at alto / the sheet's height pixels per mm times the device pixel ratio, with the thumbnail copies of its
// pictures, which load off the window's thread. It draws again when the panel, the height, the pictures or the
// drawings change, and only then.
class MiniaturaPanel : public QWidget {
    Q_OBJECT

public:
    MiniaturaPanel(const nlohmann::ordered_json& panel, int alto, bool marcadores = false, QWidget* padre = nullptr,
                   std::shared_ptr<ImagenesPanel> imagenes = nullptr);

    void setPanel(const nlohmann::ordered_json& panel);
    void setAlto(int alto);
    // The linked drawings; nothing while they load (their frames say so when placeholders are on).
    void setPlanos(std::optional<QHash<QString, EntradaPlano>> planos);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // What was last drawn, at device pixels (tests read it).
    const QImage& imagen() const { return imagen_; }
    // How many times the panel was drawn (tests read it).
    int dibujos() const { return dibujos_; }

signals:
    void imagenesListas();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void invalidar();

    nlohmann::ordered_json panel_;
    int alto_;
    bool marcadores_;
    std::optional<QHash<QString, EntradaPlano>> planos_;
    CargadorImagenes* cargador_;
    QImage imagen_;
    bool sucio_ = true;
    int dibujos_ = 0;
};

} // namespace vellisca
