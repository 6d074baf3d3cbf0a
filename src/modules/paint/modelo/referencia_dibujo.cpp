/*
 * Turns an image file or one page of a PDF into a reference picture laid over a drawing, then
 * rescales it on request. colocarReferencia decodes or renders the input and stores the kept bytes
 * in the file store under their content id. It then hands the pixel size, plus the paper size in
 * millimetres for a PDF, to situarReferencia for the first placement. calibrarReferencia rescales
 * a placed reference from two marked points and a real length. referenciaAEscala rescales it from
 * a drawing scale and the stored paper width.
 */
#include "modules/paint/modelo/referencia_dibujo.h"

#include "base/error.h"
#include "files/almacen_archivos.h"
#include "files/codificador_imagen.h"
#include "files/decodificar_imagen.h"
#include "files/id_contenido.h"
#include "files/tipo_archivo.h"
#include "pdf/documento_pdf.h"

#include <algorithm>
#include <cmath>

namespace vellisca {

using Json = nlohmann::ordered_json;

QString mensajeFormatoNoCompatible(const QString& nombre)
{
    return QStringLiteral("El formato de «%1» no es compatible. Usa PNG, JPG, WEBP, GIF, BMP o PDF.").arg(nombre);
}

ReferenciaDibujo situarReferencia(const Dibujo& dibujo, const Json& archivo, const QSize& px,
                                  const std::optional<QSizeF>& papelMm)
{
    const QSizeF hoja = tamanoReal(dibujo);
    ReferenciaDibujo r;
    r.archivo = archivo;
    r.ancho = hoja.width() * 0.8;
    // Height follows the pixel aspect ratio so the picture can be centred vertically. For example,
    // a sheet 10 m wide gives ancho 8, and a 1000×500 px image then gives alto 4. A zero pixel
    // width gives 0 instead of dividing by zero.
    const double alto = px.width() > 0 ? r.ancho * px.height() / px.width() : 0;
    r.x = hoja.width() * 0.1;
    r.y = std::max(0.0, (hoja.height() - alto) / 2);
    r.opacidad = 0.55;
    r.visible = true;
    r.bloqueada = false;
    r.papelMm = papelMm;
    return r;
}

std::optional<ReferenciaColocada> colocarReferencia(const QString& nombre, const QByteArray& bytes,
                                                    const Dibujo& dibujo, const PreguntarPagina& preguntarPagina,
                                                    const AlmacenArchivos& almacen)
{
    const QString tipo = tipoArchivo(nombre);
    QByteArray guardar;
    QImage imagen;
    std::optional<QSizeF> papel;
    if (tipo == QLatin1String("imagen")) {
        imagen = decodificarImagen(bytes);
        guardar = bytes;
    } else if (tipo == QLatin1String("pdf")) {
        const auto pdf = openPdf(bytes);
        int pagina = 1;
        // A single-page PDF skips the question and uses page 1. Without a callback, a PDF of
        // several pages counts as cancelled.
        if (pdf->numPaginas() > 1) {
            const std::optional<int> elegida = preguntarPagina ? preguntarPagina(pdf->numPaginas()) : std::nullopt;
            if (!elegida)
                return std::nullopt;
            pagina = *elegida;
        }
        const PaginaRenderizada render = pdf->renderizar(pagina, pppReferencia);
        pdf->cerrar();
        // Cancellation passes through unchanged; any other Error from the encoder becomes the same
        // message for the user.
        try {
            guardar = codificarImagen(render.imagen, FormatoImagen::png);
        } catch (const OperacionCancelada&) {
            throw;
        } catch (const Error&) {
            throw Error(QStringLiteral("No se pudo convertir la página del PDF en imagen."));
        }
        if (guardar.isEmpty())
            throw Error(QStringLiteral("No se pudo convertir la página del PDF en imagen."));
        imagen = render.imagen;
        papel = QSizeF(render.anchoMm, render.altoMm);
    } else {
        throw Error(mensajeFormatoNoCompatible(nombre));
    }
    // The id comes from the kept bytes: the original file for an image, the PNG for a PDF page.
    // Storing only happens once decoding or rendering has succeeded.
    const QString id = idContenido(guardar);
    almacen.guardarContenido(id, guardar);
    const Json archivo{{"id", id.toStdString()},
                       {"nombre", nombre.toStdString()},
                       {"ancho", imagen.width()},
                       {"alto", imagen.height()}};
    return ReferenciaColocada{situarReferencia(dibujo, archivo, imagen.size(), papel), imagen};
}

ReferenciaDibujo calibrarReferencia(const ReferenciaDibujo& referencia, const QPointF& a, const QPointF& b,
                                    double real)
{
    const double marcada = std::hypot(b.x() - a.x(), b.y() - a.y());
    if (!(marcada > 0) || !std::isfinite(marcada))
        throw Error(QStringLiteral("Los dos puntos de referencia no pueden coincidir."));
    if (!(real > 0) || !std::isfinite(real))
        throw Error(QStringLiteral("Escribe una medida válida, por ejemplo 3.5 o 350 cm."));
    // Worked example: points 2 m apart with a real length of 3.5 give k = 1.75. A reference at x =
    // 1 with a at x = 3 moves to 3 − 2 × 1.75 = −0.5, and its width grows by the same factor.
    const double k = real / marcada;
    ReferenciaDibujo r = referencia;
    r.ancho = referencia.ancho * k;
    r.x = a.x() - (a.x() - referencia.x) * k;
    r.y = a.y() - (a.y() - referencia.y) * k;
    return r;
}

ReferenciaDibujo referenciaAEscala(const ReferenciaDibujo& referencia, double escala)
{
    ReferenciaDibujo r = referencia;
    if (r.papelMm && escala > 0 && std::isfinite(escala))
        r.ancho = r.papelMm->width() / 1000 * escala;
    return r;
}

} // namespace vellisca
