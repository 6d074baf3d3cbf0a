#pragma once

#include <QHash>
#include <QImage>
#include <QString>

#include <list>
#include <mutex>
#include <optional>

namespace vellisca {

// Pictures by key, bounded by the bytes of their pixels: the least recently used goes first once the total
// exceeds the limit, but the newest entry always stays, however large. Safe to use from several threads.
class CacheLru {
public:
    explicit CacheLru(qint64 limiteBytes) : limite_(limiteBytes) {}

    // A found entry becomes the most recently used.
    std::optional<QImage> obtener(const QString& clave);
    void poner(const QString& clave, const QImage& imagen);
    void quitar(const QString& clave);
    void vaciar();

    qint64 bytes() const;
    int cantidad() const;
    qint64 limite() const { return limite_; }
    // Least recently used first.
    QStringList claves() const;

    // Four bytes a pixel, as the limit counts them.
    static qint64 costo(const QImage& imagen) { return qint64(imagen.width()) * imagen.height() * 4; }

private:
    struct Entrada {
        QString clave;
        QImage imagen;
    };
    mutable std::mutex cerrojo_;
    std::list<Entrada> orden_; // least recently used at the front
    QHash<QString, std::list<Entrada>::iterator> indice_;
    qint64 limite_;
    qint64 total_ = 0;
};

} // namespace vellisca
