#pragma once

#include "files/resumen_sha256.h"

#include <QByteArrayView>
#include <QString>

#include <memory>

class QTemporaryFile;

namespace vellisca {

class AlmacenArchivos;

// Content that arrives in pieces and whose identifier is known only once it is complete: written to a temporary
// file beside the stored ones while it is hashed, then put under its identifier, or dropped. Until `guardar` it is
// invisible to the store, and it leaves nothing behind when it is destroyed unsaved.
class ContenidoEntrante {
public:
    // The store's folder must exist. Throws Error when the temporary file cannot be made.
    explicit ContenidoEntrante(const AlmacenArchivos& almacen);
    ~ContenidoEntrante();
    ContenidoEntrante(const ContenidoEntrante&) = delete;
    ContenidoEntrante& operator=(const ContenidoEntrante&) = delete;

    // Throws Error when writing fails.
    void escribir(QByteArrayView bytes);
    // Puts the bytes on disk and returns their content identifier; nothing may be written afterwards.
    QString terminar();
    // Moves the finished content under its identifier, unless that content is there already (this copy is then
    // dropped). True when it added new content.
    bool guardar();

    qint64 tamano() const { return tamano_; }

private:
    QString destino() const;

    QString carpeta_;
    std::unique_ptr<QTemporaryFile> temporal_;
    ResumenSha256 resumen_;
    QString id_;
    qint64 tamano_ = 0;
};

} // namespace vellisca
