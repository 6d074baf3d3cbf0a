#pragma once

#include "models/documento_paint.h"

#include <QByteArray>
#include <QImage>

#include <optional>

namespace vellisca {

class AlmacenArchivos;

// The picture under an annotated plan, with the stored file's bytes (a project file carries them).
struct FondoCargado {
    QImage imagen;
    QByteArray bytes;
};

// Nothing for a blank sheet. A picture is decoded; a PDF page is rendered again at its stored page and resolution.
// Throws Error "Falta la copia del archivo «…»…" when the stored copy is missing (or the document names no stored
// file at all), and the decoder's or the PDF reader's own message when it cannot be read. Slow: call it off the
// window's thread.
std::optional<FondoCargado> cargarFondo(const PlanoAnotado& plano, const AlmacenArchivos& almacen);

QString mensajeFaltaFondo(const QString& nombreOriginal);

} // namespace vellisca
