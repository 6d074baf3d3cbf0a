#pragma once

#include "render/imagenes_panel.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QStringList>

#include <memory>

namespace vellisca {

// Loads the pictures of a set of ids off the GUI thread for a view. Asking for another set starts again; the answer
// for an older set, or one arriving after the view closed, is dropped.
class CargadorImagenes : public QObject {
    Q_OBJECT
public:
    enum class Tamano { pantalla, miniatura };

    CargadorImagenes(std::shared_ptr<ImagenesPanel> imagenes, Tamano tamano, QObject* padre = nullptr);

    // Nothing new is loaded when the set is the one already asked for.
    void pedir(const QStringList& ids);
    const QHash<QString, QImage>& imagenes() const { return imagenes_; }
    // The ids that could not be loaded: missing or undecodable stored copies.
    const QStringList& faltan() const { return faltan_; }

signals:
    void listo();

private:
    std::shared_ptr<ImagenesPanel> fuente_;
    Tamano tamano_;
    QStringList pedidos_;
    quint64 generacion_ = 0;
    QHash<QString, QImage> imagenes_;
    QStringList faltan_;
};

} // namespace vellisca
