#pragma once

#include <QByteArrayView>

#include <functional>
#include <string_view>

class QIODevice;

namespace vellisca {

// Standard Base64 (RFC 4648 alphabet, '=' padding) over data of any size, a piece at a time, so that neither
// side is ever held whole in memory.

// Reads the device to its end and writes its Base64 text. `avance` (optional) hears the bytes read so far.
// Throws Error when reading or writing fails.
void codificarBase64(QIODevice& origen, QIODevice& destino, const std::function<void(qint64 leidos)>& avance = {});

// Decodes strictly: only alphabet characters, a length that is a multiple of four, and at most two '=' at the
// very end. The bytes go to `salida` in pieces as they are decoded; false as soon as the text turns out not to
// be Base64 (pieces before that point may already have gone out).
bool decodificarBase64(std::string_view texto, const std::function<void(QByteArrayView bytes)>& salida);

} // namespace vellisca
