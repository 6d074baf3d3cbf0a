#pragma once

#include "modules/paint/modelo/referencia_dibujo.h"

#include <QByteArray>
#include <QSizeF>
#include <QString>

#include <optional>

namespace vellisca {

class AlmacenArchivos;

// The documents the Paint home creates. Everything read from a picked file is untrusted: stored file ids come from
// hashing the bytes carried, never from the file's own fields, and an import that fails leaves nothing behind (the
// bytes it had just stored are discarded).

// A new drawing saved under a new id (a custom sheet only for `personalizado`, kept within 50…5000 mm), and its
// recent entry. Returns the id.
QString crearDibujo(const QString& nombre, const QString& formato, const QString& orientacion, double escala,
                    const std::optional<QSizeF>& hojaMm = std::nullopt);

// A `.veplano` file saved as a new drawing. A carried reference picture that is not a picture within the pixel
// limit is dropped as if it were missing.
QString importarPlano(const QByteArray& texto, const AlmacenArchivos& almacen);

// A new annotated plan over a picture or a PDF page (the whole PDF is kept). Nothing when the page question is
// cancelled; then nothing is stored.
std::optional<QString> abrirParaAnotar(const QString& nombre, const QByteArray& bytes,
                                       const PreguntarPagina& preguntarPagina, const AlmacenArchivos& almacen);

// The same for a file already in the file store (a project's file): its bytes are read from there.
std::optional<QString> abrirParaAnotarGuardado(const QString& archivoId, const QString& nombre,
                                               const PreguntarPagina& preguntarPagina,
                                               const AlmacenArchivos& almacen);

// A blank A4 or A3 sheet at 150 ppp that remembers its paper size, so that its PDF prints at that size.
QString lienzoEnBlanco(const QString& formato, const QString& orientacion);

// A `.vepaint` project saved as a new annotated plan. Its background must be there and readable.
QString importarProyectoPaint(const QByteArray& texto, const AlmacenArchivos& almacen);

} // namespace vellisca
