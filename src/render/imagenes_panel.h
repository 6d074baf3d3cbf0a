#pragma once

#include "files/almacen_archivos.h"
#include "render/cache_lru.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace vellisca {

namespace imagenPanel {

inline constexpr qint64 bytesMaximos = 157'286'400;
inline constexpr int ladoPantalla = 3000;
inline constexpr int ladoMiniatura = 360;
// Bounded caches: a long session with many photos must not keep every copy it ever showed.
inline constexpr qint64 limitePantalla = 512LL << 20;
inline constexpr qint64 limiteMiniaturas = 64LL << 20;
inline const QString filtroDialogo = QStringLiteral("Imágenes (PNG, JPG, WebP)");
inline const QStringList extensiones = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                        QStringLiteral("webp")};

} // namespace imagenPanel

// The pictures of panels: imported into the stored files, and decoded at screen, thumbnail or full size. Screen
// and thumbnail copies are kept by content id, least recently used out first; a copy that was evicted is decoded
// again when asked for. A load that failed because the stored copy was missing is tried again once the copy is
// there; one that failed on stored bytes fails for good (stored content never changes). Safe from several threads.
class ImagenesPanel {
public:
    explicit ImagenesPanel(AlmacenArchivos archivos);

    // The file reference {id, nombre, ancho, alto}; throws Error with the message for the user, storing nothing,
    // when the file is over 150 MB, not a readable PNG/JPEG/WebP/GIF/BMP, or over 150 million pixels.
    nlohmann::ordered_json importar(const QByteArray& bytes, const QString& nombre);

    std::optional<QImage> pantalla(const QString& id);
    std::optional<QImage> miniatura(const QString& id);
    // The reference picture of a linked drawing, at screen size.
    std::optional<QImage> referencia(const QString& id) { return pantalla(id); }
    // Full size for an export, one after another, leaving out what cannot be read. Nothing is kept.
    std::vector<std::pair<QString, QImage>> completas(const QStringList& ids) const;
    // One picture for an export, reduced while decoding to `ladoMaximo` on its longer side when that is smaller
    // (0: whole). Nothing kept; nothing when it cannot be read.
    std::optional<QImage> paraExportar(const QString& id, int ladoMaximo = 0) const;

    CacheLru& cachePantalla() { return pantalla_; }
    CacheLru& cacheMiniaturas() { return miniaturas_; }
    const AlmacenArchivos& archivos() const { return archivos_; }

private:
    std::optional<QImage> cargar(CacheLru& cache, QHash<QString, bool>& fallos, const QString& id, int lado);

    AlmacenArchivos archivos_;
    CacheLru pantalla_{imagenPanel::limitePantalla};
    CacheLru miniaturas_{imagenPanel::limiteMiniaturas};
    std::mutex cerrojo_;
    // id → whether the stored copy existed when the load failed.
    QHash<QString, bool> fallosPantalla_;
    QHash<QString, bool> fallosMiniatura_;
};

// The pictures of the current data folder.
std::shared_ptr<ImagenesPanel> imagenesPanel();

// Imports into the current data folder.
nlohmann::ordered_json importImage(const QByteArray& bytes, const QString& nombre);

} // namespace vellisca
