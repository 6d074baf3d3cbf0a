/*
 * Keeps one process-wide cache of decoded thumbnails, keyed by content id, side and optional pixel
 * limit, and decodes new ones on a pool of a single thread. pedir counts the request in
 * pendientes_, decodes on the pool and, through a watcher owned by the caller, stores the result
 * and calls back on the watcher's thread unless cancelled. guardada only reads the cache and never
 * starts decoding.
 */
#include "shell/miniaturas_archivos.h"

#include "models/miniatura.h"

#include <QFutureWatcher>
#include <QtConcurrent>

namespace vellisca {

std::atomic<int> MiniaturasArchivos::pendientes_{0};

MiniaturasArchivos& MiniaturasArchivos::instancia()
{
    static MiniaturasArchivos unica;
    return unica;
}

MiniaturasArchivos::MiniaturasArchivos()
{
    trabajadores_.setMaxThreadCount(1);
}

QString MiniaturasArchivos::clave(const QString& id, int lado, qint64 pixelesMaximos)
{
    // A lower limit may leave a picture without a thumbnail that the usual one gives: kept apart.
    const QString base = id + QLatin1Char('@') + QString::number(lado);
    // An id "abc" at side 128 gives "abc@128"; with a limit of 4000000, "abc@128/4000000".
    return pixelesMaximos > 0 ? base + QLatin1Char('/') + QString::number(pixelesMaximos) : base;
}

std::optional<QImage> MiniaturasArchivos::guardada(const QString& id, int lado, qint64 pixelesMaximos) const
{
    if (const QImage* imagen = cache_.object(clave(id, lado, pixelesMaximos)))
        return *imagen;
    return std::nullopt;
}

void MiniaturasArchivos::pedir(const QString& id, const QString& ruta, int lado, QObject* dueno,
                               std::shared_ptr<const std::atomic<bool>> cancelado,
                               std::function<void(const QImage&)> listo, qint64 pixelesMaximos)
{
    ++pendientes_;
    // The watcher belongs to the one who asked: if it goes away, so does the answer.
    auto* vigilante = new QFutureWatcher<std::optional<QImage>>(dueno);
    QObject::connect(vigilante, &QFutureWatcherBase::finished, vigilante, [=, this] {
        const std::optional<QImage> imagen = vigilante->result();
        vigilante->deleteLater();
        // An empty optional comes only from a request cancelled before decoding, and is not
        // cached, so a later request decodes it; a null image from an unreadable file is cached.
        if (!imagen)
            return;
        // Cost in KiB, at least 1: a 256 × 256 ARGB thumbnail costs 256, so the 32768 limit holds
        // about 128 of those.
        cache_.insert(clave(id, lado, pixelesMaximos), new QImage(*imagen), std::max<qsizetype>(1, imagen->sizeInBytes() / 1024));
        // The thumbnail is kept even when cancelled, so a later request finds it.
        if (!cancelado->load())
            listo(*imagen);
    });
    vigilante->setFuture(QtConcurrent::run(&trabajadores_, [ruta, lado, cancelado, pixelesMaximos]() -> std::optional<QImage> {
        std::optional<QImage> imagen;
        if (!cancelado->load())
            imagen = pixelesMaximos > 0 ? leerMiniatura(ruta, lado, pixelesMaximos) : leerMiniatura(ruta, lado);
        // Decremented on the worker once decoding is done or skipped, before the callback runs on
        // the window's thread.
        --pendientes_;
        return imagen;
    }));
}

} // namespace vellisca
