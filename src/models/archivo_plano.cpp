/*
 * Writes and reads the .veplano JSON wrapper around a drawing. serializarPlano drops the thumbnail
 * and embeds the reference picture as Base64. leerPlano checks the "formato" marker, normalises
 * the drawing and restores the picture bytes, unlinking the reference when no bytes can be
 * recovered.
 */
#include "models/archivo_plano.h"

#include "base/error.h"
#include "base/json_externo.h"
#include "store/almacen.h"

namespace vellisca {

using Json = nlohmann::ordered_json;

namespace {

const char* const formatoPlano = "vellisca-plano";
// Thumbnails are made under this length; a longer one did not come from this program.
constexpr qsizetype largoMaximoMiniatura = 120000;

} // namespace

QByteArray serializarPlano(const Dibujo& dibujo, const std::optional<QByteArray>& referencia)
{
    Dibujo sinMiniatura = dibujo;
    sinMiniatura.miniatura.clear();
    Json archivo = Json::object();
    archivo["formato"] = formatoPlano;
    archivo["version"] = 1;
    archivo["dibujo"] = dibujoAJson(sinMiniatura);
    archivo["referenciaBase64"] = referencia ? Json(referencia->toBase64().toStdString()) : Json();
    // Compact output, non-ASCII kept as UTF-8, and invalid UTF-8 replaced instead of throwing.
    return QByteArray::fromStdString(archivo.dump(-1, ' ', false, Json::error_handler_t::replace));
}

ArchivoPlano leerPlano(const QByteArray& texto)
{
    const Json archivo =
        leerJsonExterno(texto, Almacen::profundidadMaximaImportada,
                        QStringLiteral("El archivo no es un plano de Vellisca Paint (no es JSON válido)."));
    // Only "formato" is checked; "version" is not read.
    if (!archivo.is_object() || archivo.value("formato", Json()) != formatoPlano)
        throw Error(QStringLiteral("El archivo no es un plano de Vellisca Paint (.veplano)."));
    ArchivoPlano leido{normalizarDibujo(archivo.value("dibujo", Json())), std::nullopt};
    const auto base64 = archivo.find("referenciaBase64");
    if (base64 != archivo.end() && base64->is_string()) {
        // AbortOnBase64DecodingErrors makes malformed Base64 fail instead of returning partial
        // bytes; an empty result is treated as no picture.
        auto decodificado = QByteArray::fromBase64Encoding(QByteArray::fromStdString(base64->get<std::string>()),
                                                           QByteArray::AbortOnBase64DecodingErrors);
        if (decodificado && !decodificado.decoded.isEmpty())
            leido.referencia = std::move(decodificado.decoded);
    }
    if (!leido.referencia)
        leido.dibujo.referencia.reset();
    if (leido.dibujo.miniatura.size() >= largoMaximoMiniatura)
        leido.dibujo.miniatura.clear();
    return leido;
}

} // namespace vellisca
