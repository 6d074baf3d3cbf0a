/*
 * Sizes the PDF export of an annotated plan and names its export files. paginaPdfAnotacion takes
 * the page size from the first paper source it finds. pdfPaint then wraps the rendered PNG in a
 * single page of that size, titled with the plan's name.
 */
#include "modules/paint/modelo/exportacion_anotacion.h"

#include "base/campos_json.h"
#include "base/nombre_archivo.h"
#include "files/pdf_de_imagen.h"

namespace vellisca {

using namespace Qt::StringLiterals;

namespace {

// Reads the paper of a blank sheet from the plan's extra JSON fields. A missing or non-object
// papelMm gives nothing, and so does an absent field. A width or height that is not positive also
// gives nothing, and NaN fails too because the comparison is negated.
std::optional<QSizeF> papelDeHoja(const PlanoAnotado& plano)
{
    const auto it = plano.otros.find("papelMm");
    if (it == plano.otros.end() || !it->is_object())
        return std::nullopt;
    const auto ancho = numeroCampo(*it, "ancho");
    const auto alto = numeroCampo(*it, "alto");
    if (!ancho || !alto || !(*ancho > 0) || !(*alto > 0))
        return std::nullopt;
    return QSizeF(*ancho, *alto);
}

} // namespace

QSizeF paginaPdfAnotacion(const PlanoAnotado& plano)
{
    // The PDF page's own paper takes precedence over every other source.
    if (plano.fondo && plano.fondo->papelMm)
        return {milimetrosAPuntos(plano.fondo->papelMm->ancho), milimetrosAPuntos(plano.fondo->papelMm->alto)};
    if (const auto papel = papelDeHoja(plano))
        return {milimetrosAPuntos(papel->width()), milimetrosAPuntos(papel->height())};
    if (plano.fondo && plano.fondo->mmPapelPorPx)
        return {milimetrosAPuntos(plano.ancho * *plano.fondo->mmPapelPorPx),
                milimetrosAPuntos(plano.alto * *plano.fondo->mmPapelPorPx)};
    // As a last resort, pixels at 96 per inch become points at 72 per inch, so a 960 × 480 px plan
    // gives a 720 × 360 pt page.
    return {plano.ancho * 72 / 96, plano.alto * 72 / 96};
}

QByteArray pdfPaint(const PlanoAnotado& plano, const QByteArray& png)
{
    const QSizeF pagina = paginaPdfAnotacion(plano);
    PdfDeImagen pdf;
    pdf.anchoPt = pagina.width();
    pdf.altoPt = pagina.height();
    pdf.imagen = png;
    pdf.titulo = plano.nombre;
    pdf.creador = u"Vellisca Studio"_s;
    pdf.productor = u"Vellisca Studio"_s;
    return crearPdfDeImagen(pdf);
}

QString nombrePngAnotacion(const QString& nombre)
{
    return safeFileName(nombre) + u"-anotado.png"_s;
}

QString nombrePdfAnotacion(const QString& nombre)
{
    return safeFileName(nombre) + u"-anotado.pdf"_s;
}

QString nombreProyectoAnotacion(const QString& nombre)
{
    return safeFileName(nombre) + u".vepaint"_s;
}

} // namespace vellisca
