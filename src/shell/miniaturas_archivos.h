#pragma once

#include <QCache>
#include <QImage>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace vellisca {

// Thumbnails of the pictures stored with projects, decoded on a worker of their own and kept by content id (the
// bytes behind an id never change), so neither opening a project nor adding a file waits for a photo.
class MiniaturasArchivos {
public:
    static MiniaturasArchivos& instancia();

    // The thumbnail made before for this content at this size: an image, a null image when the file could not be
    // read as a picture, or nothing when it has not been made yet.
    std::optional<QImage> guardada(const QString& id, int lado, qint64 pixelesMaximos = 0) const;

    // Reads the picture on the worker. `listo` runs on the window's thread with the thumbnail (null when it cannot
    // be read), unless `dueno` has gone away or `cancelado` was set meanwhile: then the answer is dropped, and a
    // request that has not started yet is not decoded at all.
    // `pixelesMaximos` (0: the program's limit) leaves larger pictures without a thumbnail.
    void pedir(const QString& id, const QString& ruta, int lado, QObject* dueno,
               std::shared_ptr<const std::atomic<bool>> cancelado, std::function<void(const QImage&)> listo,
               qint64 pixelesMaximos = 0);

    // Requests whose decoding has not finished yet (tests wait for it).
    static int pendientes() { return pendientes_.load(); }
    // For tests: forgets every thumbnail, as at program start.
    void vaciar() { cache_.clear(); }

private:
    MiniaturasArchivos();

    static QString clave(const QString& id, int lado, qint64 pixelesMaximos);

    // Cost in KiB: a few thousand thumbnails.
    QCache<QString, QImage> cache_{32 * 1024};
    // One picture at a time: a large photo may need a few hundred MB while it is decoded, and the window keeps
    // the other core.
    QThreadPool trabajadores_;
    static std::atomic<int> pendientes_;
};

} // namespace vellisca
