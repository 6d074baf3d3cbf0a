#include "files/decodificar_imagen.h"

#include "base/error.h"

#include <QBuffer>
#include <QImageReader>

#include <cmath>

namespace vellisca {

namespace {

const QString mensajeIlegible = QStringLiteral(
    "No se pudo leer la imagen. Puede estar dañada o en un formato no compatible (usa PNG, JPG o WEBP).");

// The decoder's own ceiling in MiB, for the rare reader that cannot tell its size before decoding: four bytes
// per pixel at the largest size we accept.
constexpr int limiteAsignacionMb = int((pixelesMaximosImagen * 4 + (1 << 20) - 1) >> 20);

Error demasiadoGrande(qint64 ancho, qint64 alto)
{
    return Error(QStringLiteral("La imagen es demasiado grande (%1 × %2 píxeles); el máximo es de %3 millones de "
                                "píxeles.")
                     .arg(ancho)
                     .arg(alto)
                     .arg(pixelesMaximosImagen / 1'000'000));
}

bool excede(const QSize& tamano)
{
    return qint64(tamano.width()) * tamano.height() > pixelesMaximosImagen;
}

// The decoder fills a JPEG that stops early with grey and calls it a success; its end-of-image marker tells.
bool jpegCompleto(const QByteArray& bytes)
{
    return bytes.lastIndexOf(QByteArray("\xff\xd9", 2)) > 2;
}

QSize derecho(const QSize& guardado, QImageIOHandler::Transformations giro)
{
    return giro & QImageIOHandler::TransformationRotate90 ? guardado.transposed() : guardado;
}

} // namespace

LecturaImagen leerImagen(const QByteArray& bytes, int ladoMaximo)
{
    LecturaImagen lectura;
    QBuffer origen;
    origen.setData(bytes);
    origen.open(QIODevice::ReadOnly);
    QImageReader lector(&origen);
    lector.setAllocationLimit(limiteAsignacionMb);
    lector.setAutoTransform(true);

    // The header is trusted for nothing but this check: a few bytes can claim any size.
    const QSize guardado = lector.size();
    const QByteArray formato = lector.format();
    if (!guardado.isValid() || guardado.isEmpty()) {
        lectura.fallo = LecturaImagen::Fallo::ilegible;
        return lectura;
    }
    lectura.tamano = derecho(guardado, lector.transformation());
    if (excede(guardado)) {
        lectura.fallo = LecturaImagen::Fallo::demasiadoGrande;
        return lectura;
    }
    if (formato == "jpeg" && !jpegCompleto(bytes)) {
        lectura.fallo = LecturaImagen::Fallo::ilegible;
        return lectura;
    }

    const int lado = std::max(guardado.width(), guardado.height());
    QSize reducido;
    if (ladoMaximo > 0 && lado > ladoMaximo) {
        const double f = double(ladoMaximo) / lado;
        reducido = QSize(std::max(1, int(std::floor(guardado.width() * f + 0.5))),
                         std::max(1, int(std::floor(guardado.height() * f + 0.5))));
        // Only the JPEG decoder reduces as it reads; the others decode whole and are reduced below with care.
        if (formato == "jpeg")
            lector.setScaledSize(reducido);
    }

    QImage imagen;
    if (!lector.read(&imagen) || imagen.isNull()) {
        lectura.fallo = LecturaImagen::Fallo::ilegible;
        return lectura;
    }
    if (excede(imagen.size())) {
        lectura.tamano = imagen.size();
        lectura.fallo = LecturaImagen::Fallo::demasiadoGrande;
        return lectura;
    }
    if (reducido.isValid()) {
        const QSize derechoReducido = derecho(reducido, lector.transformation());
        if (imagen.size() != derechoReducido)
            imagen = imagen.scaled(derechoReducido, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    lectura.imagen = std::move(imagen);
    return lectura;
}

QImage decodificarImagen(const QByteArray& bytes)
{
    LecturaImagen lectura = leerImagen(bytes);
    switch (lectura.fallo) {
    case LecturaImagen::Fallo::ninguno:
        return std::move(lectura.imagen);
    case LecturaImagen::Fallo::demasiadoGrande:
        throw demasiadoGrande(lectura.tamano.width(), lectura.tamano.height());
    case LecturaImagen::Fallo::ilegible:
        break;
    }
    throw Error(mensajeIlegible);
}

} // namespace vellisca
