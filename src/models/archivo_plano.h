#pragma once

#include "models/dibujo.h"

#include <QByteArray>

#include <optional>

namespace vellisca {

// The `.veplano` file: a drawing with its reference picture's bytes, so that it opens on another computer.
struct ArchivoPlano {
    Dibujo dibujo;
    std::optional<QByteArray> referencia;
};

// UTF-8 JSON: formato, version, the drawing without its thumbnail, and the picture in Base64 or null.
QByteArray serializarPlano(const Dibujo& dibujo, const std::optional<QByteArray>& referencia);
// Throws Error with the message for the user when the text is not such a file. A reference whose bytes are
// missing or unreadable is removed, and so is a thumbnail too long to have been made by this program.
ArchivoPlano leerPlano(const QByteArray& texto);

} // namespace vellisca
