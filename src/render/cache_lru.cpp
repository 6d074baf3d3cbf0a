/*
 * Keeps pictures in least-recently-used order. orden_ holds the entries from oldest to newest use,
 * indice_ maps each key to its list node, and total_ stays equal to the summed costo of the
 * entries. Every method holds the mutex for its whole body.
 */
#include "render/cache_lru.h"

namespace vellisca {

std::optional<QImage> CacheLru::obtener(const QString& clave)
{
    std::lock_guard bloqueo(cerrojo_);
    const auto it = indice_.find(clave);
    if (it == indice_.end())
        return std::nullopt;
    // splice relinks the node at the back without invalidating list iterators, so the index entry
    // stays valid.
    orden_.splice(orden_.end(), orden_, *it);
    return orden_.back().imagen;
}

void CacheLru::poner(const QString& clave, const QImage& imagen)
{
    std::lock_guard bloqueo(cerrojo_);
    // A replaced key is taken out first, so its old cost is not counted twice.
    if (const auto it = indice_.find(clave); it != indice_.end()) {
        total_ -= costo((*it)->imagen);
        orden_.erase(*it);
        indice_.erase(it);
    }
    orden_.push_back({clave, imagen});
    indice_.insert(clave, std::prev(orden_.end()));
    total_ += costo(imagen);
    // Eviction stops at one entry, so the newest stays even when it alone exceeds the limit.
    while (total_ > limite_ && orden_.size() > 1) {
        total_ -= costo(orden_.front().imagen);
        indice_.remove(orden_.front().clave);
        orden_.pop_front();
    }
}

void CacheLru::quitar(const QString& clave)
{
    std::lock_guard bloqueo(cerrojo_);
    if (const auto it = indice_.find(clave); it != indice_.end()) {
        total_ -= costo((*it)->imagen);
        orden_.erase(*it);
        indice_.erase(it);
    }
}

void CacheLru::vaciar()
{
    std::lock_guard bloqueo(cerrojo_);
    orden_.clear();
    indice_.clear();
    total_ = 0;
}

qint64 CacheLru::bytes() const
{
    std::lock_guard bloqueo(cerrojo_);
    return total_;
}

int CacheLru::cantidad() const
{
    std::lock_guard bloqueo(cerrojo_);
    return int(orden_.size());
}

QStringList CacheLru::claves() const
{
    std::lock_guard bloqueo(cerrojo_);
    QStringList resultado;
    for (const Entrada& entrada : orden_)
        resultado.append(entrada.clave);
    return resultado;
}

} // namespace vellisca
