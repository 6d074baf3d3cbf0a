#include "files/contenido_entrante.h"

#include "base/error.h"
#include "base/fallo_sistema.h"
#include "files/almacen_archivos.h"

#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <unistd.h>

namespace vellisca {

namespace {

[[noreturn]] void fallaEscritura(const QFileDevice& archivo)
{
    throw Error(QStringLiteral("No se pudo escribir el archivo: %1")
                    .arg(fallo_sistema::desdeArchivo(archivo, errno, AccesoArchivo::escritura)));
}

} // namespace

ContenidoEntrante::ContenidoEntrante(const AlmacenArchivos& almacen)
    : carpeta_(almacen.carpeta()),
      temporal_(std::make_unique<QTemporaryFile>(almacen.carpeta() + QStringLiteral("/entrante-XXXXXX")))
{
    if (!temporal_->open())
        fallaEscritura(*temporal_);
}

ContenidoEntrante::~ContenidoEntrante() = default;

void ContenidoEntrante::escribir(QByteArrayView bytes)
{
    resumen_.agregar(bytes);
    if (temporal_->write(bytes.data(), bytes.size()) != bytes.size())
        fallaEscritura(*temporal_);
    tamano_ += bytes.size();
}

QString ContenidoEntrante::terminar()
{
    // On disk before it can be renamed: content under an identifier is never written again, so a copy cut short
    // by a power failure would stay wrong for good.
    if (!temporal_->flush() || ::fsync(temporal_->handle()) != 0)
        fallaEscritura(*temporal_);
    id_ = QString::fromLatin1(resumen_.resultado().toHex());
    return id_;
}

QString ContenidoEntrante::destino() const
{
    return carpeta_ + QLatin1Char('/') + id_;
}

bool ContenidoEntrante::guardar()
{
    if (QFileInfo::exists(destino()))
        return false;
    temporal_->close();
    if (!temporal_->rename(destino())) {
        // Someone stored the same content in the meantime: that is just as good.
        if (QFileInfo::exists(destino()))
            return false;
        fallaEscritura(*temporal_);
    }
    temporal_->setAutoRemove(false);
    return true;
}

} // namespace vellisca
