/*
 * Imports panel pictures into the content store and hands them back decoded at screen, thumbnail
 * or full size. `importar` checks and decodes the bytes, stores them under their content id and
 * primes the screen cache with the decoded copy. `pantalla` and `miniatura` share `cargar`, which
 * reads the cache, then a failure map, then the store, and records each outcome. Export reads
 * decode from the store every time and keep nothing. `imagenesPanel` keeps one instance per data
 * folder.
 */
#include "render/imagenes_panel.h"

#include "base/error.h"
#include "files/decodificar_imagen.h"
#include "files/id_contenido.h"
#include "files/plataforma_actual.h"
#include "models/panel.h"

#include <algorithm>

namespace vellisca {

using Json = nlohmann::ordered_json;
using namespace Qt::StringLiterals;

ImagenesPanel::ImagenesPanel(AlmacenArchivos archivos) : archivos_(std::move(archivos)) {}

Json ImagenesPanel::importar(const QByteArray& bytes, const QString& nombre)
{
    // The size is checked before any decoding, so an oversized file costs no decode work.
    if (bytes.size() > imagenPanel::bytesMaximos)
        throw Error(u"«%1» supera 150 MB."_s.arg(nombre));
    // The decode for the check is at screen size, and that same image is later cached, so the
    // first display needs no second decode.
    LecturaImagen lectura = leerImagen(bytes, imagenPanel::ladoPantalla);
    if (lectura.fallo == LecturaImagen::Fallo::demasiadoGrande)
        throw Error(u"«%1» es demasiado grande (%2 × %3 píxeles)."_s.arg(nombre)
                        .arg(lectura.tamano.width())
                        .arg(lectura.tamano.height()));
    if (lectura.fallo != LecturaImagen::Fallo::ninguno)
        throw Error(u"No se pudo leer «%1». Usa PNG, JPG o WebP."_s.arg(nombre));

    // The id comes from the bytes themselves, so importing the same picture twice stores it under
    // the same id.
    const QString id = idContenido(bytes);
    archivos_.guardarContenido(id, bytes);
    {
        // Earlier failures for this id are cleared, so a load that failed while the content was
        // missing works at once after this import.
        std::lock_guard bloqueo(cerrojo_);
        fallosPantalla_.remove(id);
        fallosMiniatura_.remove(id);
    }
    pantalla_.poner(id, lectura.imagen);
    return *normalizeFileRef(Json{{"id", id.toStdString()},
                                  {"nombre", nombre.toStdString()},
                                  {"ancho", lectura.tamano.width()},
                                  {"alto", lectura.tamano.height()}});
}

std::optional<QImage> ImagenesPanel::cargar(CacheLru& cache, QHash<QString, bool>& fallos, const QString& id, int lado)
{
    // A cache hit answers without taking the lock or touching the store.
    if (auto guardada = cache.obtener(id))
        return guardada;
    // Ids that are not content ids are never looked up in the store.
    if (!esIdContenido(id))
        return std::nullopt;
    {
        std::lock_guard bloqueo(cerrojo_);
        const auto fallo = fallos.constFind(id);
        // A recorded failure blocks the load for good when the bytes had existed (true). When they
        // had been missing (false), it blocks only while they are still missing.
        if (fallo != fallos.constEnd() && (*fallo || !archivos_.existeContenido(id)))
            return std::nullopt;
    }
    // The lock is not held while reading and decoding, so two threads may decode the same id at
    // once; the cache then holds whichever copy is put last.
    const auto bytes = archivos_.leerContenido(id);
    LecturaImagen lectura = bytes ? leerImagen(*bytes, lado) : LecturaImagen{LecturaImagen::Fallo::ilegible};
    if (lectura.fallo != LecturaImagen::Fallo::ninguno) {
        std::lock_guard bloqueo(cerrojo_);
        // The stored flag records whether bytes were read, which is the rule the check above
        // applies.
        fallos.insert(id, bytes.has_value());
        return std::nullopt;
    }
    {
        std::lock_guard bloqueo(cerrojo_);
        fallos.remove(id);
    }
    cache.poner(id, lectura.imagen);
    return std::move(lectura.imagen);
}

std::optional<QImage> ImagenesPanel::pantalla(const QString& id)
{
    return cargar(pantalla_, fallosPantalla_, id, imagenPanel::ladoPantalla);
}

std::optional<QImage> ImagenesPanel::miniatura(const QString& id)
{
    return cargar(miniaturas_, fallosMiniatura_, id, imagenPanel::ladoMiniatura);
}

std::vector<std::pair<QString, QImage>> ImagenesPanel::completas(const QStringList& ids) const
{
    std::vector<std::pair<QString, QImage>> resultado;
    // Each picture is decoded at full size (ladoMaximo 0) in turn, and ids that fail are dropped
    // from the result without an error.
    for (const QString& id : ids)
        if (auto imagen = paraExportar(id))
            resultado.emplace_back(id, std::move(*imagen));
    return resultado;
}

std::optional<QImage> ImagenesPanel::paraExportar(const QString& id, int ladoMaximo) const
{
    if (!esIdContenido(id))
        return std::nullopt;
    const auto bytes = archivos_.leerContenido(id);
    if (!bytes)
        return std::nullopt;
    // A negative limit is clamped to 0, which decodes the whole picture.
    LecturaImagen lectura = leerImagen(*bytes, std::max(0, ladoMaximo));
    // A null image is treated as a failed read, just like a decode error.
    if (lectura.fallo != LecturaImagen::Fallo::ninguno || lectura.imagen.isNull())
        return std::nullopt;
    return std::move(lectura.imagen);
}

std::shared_ptr<ImagenesPanel> imagenesPanel()
{
    static std::mutex cerrojo;
    static std::shared_ptr<ImagenesPanel> actual;
    // The folder is read before taking the lock; the lock guards only the shared instance.
    const AlmacenArchivos archivos = almacenArchivos();
    std::lock_guard bloqueo(cerrojo);
    // When the data folder changes, a fresh instance with empty caches and failure maps replaces
    // the old one. Callers still holding the old pointer keep their copy.
    if (!actual || actual->archivos().carpeta() != archivos.carpeta())
        actual = std::make_shared<ImagenesPanel>(archivos);
    return actual;
}

Json importImage(const QByteArray& bytes, const QString& nombre)
{
    return imagenesPanel()->importar(bytes, nombre);
}

} // namespace vellisca
