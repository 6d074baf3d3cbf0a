#pragma once

#include "models/dibujo.h"

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QSize>

#include <functional>
#include <optional>

namespace vellisca {

class AlmacenArchivos;

// Asked with the page count of a PDF of several pages; nothing cancels.
using PreguntarPagina = std::function<std::optional<int>(int paginas)>;

inline constexpr double pppReferencia = 200;

// "El formato de «{nombre}» no es compatible. Usa PNG, JPG, WEBP, GIF, BMP o PDF."
QString mensajeFormatoNoCompatible(const QString& nombre);

// A picture laid over the sheet: 80 % of its width, 10 % from the left, centred from top to bottom (never above
// it), at opacity 0.55.
ReferenciaDibujo situarReferencia(const Dibujo& dibujo, const nlohmann::ordered_json& archivo, const QSize& px,
                                  const std::optional<QSizeF>& papelMm = std::nullopt);

struct ReferenciaColocada {
    ReferenciaDibujo referencia;
    QImage imagen; // decoded, ready to draw
};

// A picture, or one page of a PDF rendered at 200 ppp and kept as PNG, stored in the file store under the hash of
// the stored bytes and placed with situarReferencia. Nothing when the page question is cancelled. Throws Error
// with the message for the user when the file is of another kind or cannot be read; then nothing is stored.
std::optional<ReferenciaColocada> colocarReferencia(const QString& nombre, const QByteArray& bytes,
                                                    const Dibujo& dibujo, const PreguntarPagina& preguntarPagina,
                                                    const AlmacenArchivos& almacen);

// Scales the picture by real / |b − a| about the first point `a`, so what lies under `a` stays put. Throws Error
// when the two points coincide or the real length is not positive.
ReferenciaDibujo calibrarReferencia(const ReferenciaDibujo& referencia, const QPointF& a, const QPointF& b,
                                    double real);

// A PDF page printed at 1:escala: its paper width at that scale, in metres. Unchanged without a paper size.
ReferenciaDibujo referenciaAEscala(const ReferenciaDibujo& referencia, double escala);

} // namespace vellisca
