/*
 * Reloads the background of an annotated plan from the file store. It reads the stored bytes by
 * content id, then either renders the recorded PDF page or decodes the image. The bytes are kept
 * alongside the picture so a project file can carry them.
 */
#include "modules/paint/modelo/fondo_anotacion.h"

#include "base/error.h"
#include "files/almacen_archivos.h"
#include "files/decodificar_imagen.h"
#include "files/id_contenido.h"
#include "pdf/documento_pdf.h"

#include <QDebug>

namespace vellisca {

QString mensajeFaltaFondo(const QString& nombreOriginal)
{
    return QStringLiteral("Falta la copia del archivo «%1». Las anotaciones se conservan; vuelve a importar el original.")
        .arg(nombreOriginal);
}

std::optional<FondoCargado> cargarFondo(const PlanoAnotado& plano, const AlmacenArchivos& almacen)
{
    if (!plano.fondo)
        return std::nullopt;
    const FondoPlano& fondo = *plano.fondo;
    // The record may come from a project file: only a content id may name a stored file.
    const auto bytes = esIdContenido(fondo.archivoId) ? almacen.leerContenido(fondo.archivoId) : std::nullopt;
    // A non-content id and a missing stored file end the same way: with an Error whose message
    // names the original file.
    if (!bytes)
        throw Error(mensajeFaltaFondo(fondo.nombreOriginal));
    FondoCargado cargado;
    cargado.bytes = *bytes;
    if (fondo.esPdf()) {
        auto pdf = openPdf(*bytes);
        PaginaRenderizada pagina = pdf->renderizar(fondo.pagina, fondo.ppp);
        // The PDF is closed as soon as its one page is rendered.
        pdf->cerrar();
        // A page size that differs from the plan's, compared after rounding to whole pixels, is
        // only logged; the rendered page is still returned.
        if (pagina.ancho != qRound(plano.ancho) || pagina.alto != qRound(plano.alto))
            qInfo() << "La página" << fondo.pagina << "del PDF mide" << pagina.ancho << "x" << pagina.alto
                    << "px; el documento," << plano.ancho << "x" << plano.alto;
        cargado.imagen = std::move(pagina.imagen);
    } else {
        cargado.imagen = decodificarImagen(*bytes);
    }
    return cargado;
}

} // namespace vellisca
