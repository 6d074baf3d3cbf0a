/*
 * Exports an annotated plan as a PNG, a PDF or a `.vepaint` project. Each public function first
 * asks for a destination through `elegirDestino` and returns quietly when none is chosen. It then
 * hands `TrabajoConProgreso` a lambda that captures copies of the plan, background and options and
 * receives a `Progreso`. When the job ends, the callback in `exportarEnSegundoPlano` shows the
 * outcome as a floating notice. Files are written with `escribirArchivoAtomico`, after all bytes
 * are built in memory.
 */
#include "modules/paint/exportar_anotacion.h"

#include "base/error.h"
#include "files/codificador_imagen.h"
#include "files/escritura_atomica.h"
#include "files/pdf_de_imagen.h"
#include "files/plataforma.h"
#include "files/plataforma_actual.h"
#include "modules/paint/modelo/exportacion_anotacion.h"
#include "modules/paint/modelo/fondo_anotacion.h"
#include "render/pintor_anotacion.h"
#include "shell/aviso_flotante.h"
#include "shell/trabajo_con_progreso.h"

#include <QBuffer>

namespace vellisca {

using namespace Qt::StringLiterals;

namespace {

std::optional<QString> elegirDestino(const QString& nombre, const FiltroArchivo& filtro)
{
    try {
        // A platform `Error` while choosing becomes an error notice and is treated like no choice,
        // so callers only need to test for an empty result.
        return plataforma().elegirRutaGuardar(nombre, {filtro});
    } catch (const Error& error) {
        avisar(u"No se pudo exportar: %1"_s.arg(error.mensaje()), TipoMensaje::error);
        return std::nullopt;
    }
}

void exportarEnSegundoPlano(QWidget* dueno, const QString& ruta, TrabajoConProgreso::Trabajo trabajo)
{
    // `ruta` is captured by value because the result callback runs after the calling function has
    // returned.
    TrabajoConProgreso::iniciar(dueno, u"Exportando…"_s, std::move(trabajo),
                                [ruta](const TrabajoConProgreso::Resultado& resultado) {
                                    // A cancelled job shows no notice at all.
                                    if (resultado.cancelado)
                                        return;
                                    if (resultado.ok)
                                        avisar(u"Exportado: %1"_s.arg(ruta));
                                    else
                                        avisar(u"No se pudo exportar: %1"_s.arg(resultado.error), TipoMensaje::error);
                                });
}

// Rows of the raster count for the first half of the work and encoding for the rest.
QByteArray pngDe(const PlanoAnotado& plano, const QImage& fondo, const OpcionesEtiqueta& opciones,
                 const Progreso& progreso)
{
    // Progress runs on a 0–100 scale: rasterizing moves it from 0 to 10, and encoding from 10 to
    // 90.
    avanzar(progreso, 0, 100);
    const QImage imagen = rasterPaint(plano, fondo, opciones);
    avanzar(progreso, 10, 100);
    return codificarImagen(imagen, FormatoImagen::png, [&](qint64 hecho, qint64 total) {
        // Encoding maps onto 10–90; halfway through, this gives 10 + 50·80/100 = 50. `std::max`
        // avoids dividing by zero when `total` is 0. A false answer from `progreso` stops the
        // encoder.
        return !progreso || progreso(10 + hecho * 80 / std::max<qint64>(total, 1), 100);
    });
}

} // namespace

void exportarPngAnotacion(QWidget* dueno, const PlanoAnotado& plano, const QImage& fondo,
                          const OpcionesEtiqueta& opciones)
{
    const auto ruta = elegirDestino(nombrePngAnotacion(plano.nombre), {u"Imagen PNG"_s, {u"png"_s}});
    if (!ruta)
        return;
    // The plan, background and options are copied into the job, so the caller's objects may change
    // or be destroyed while it runs.
    exportarEnSegundoPlano(dueno, *ruta, [plano, fondo, opciones, ruta = *ruta](const Progreso& progreso) {
        const QByteArray png = pngDe(plano, fondo, opciones, progreso);
        escribirArchivoAtomico(ruta, png);
    });
}

void exportarPdfAnotacion(QWidget* dueno, const PlanoAnotado& plano, const QImage& fondo,
                          const OpcionesEtiqueta& opciones)
{
    const auto ruta = elegirDestino(nombrePdfAnotacion(plano.nombre), {u"Documento PDF"_s, {u"pdf"_s}});
    if (!ruta)
        return;
    exportarEnSegundoPlano(dueno, *ruta, [plano, fondo, opciones, ruta = *ruta](const Progreso& progreso) {
        const QByteArray png = pngDe(plano, fondo, opciones, progreso);
        // The PDF is built from the PNG bytes, so it carries the same image as a PNG export; 95
        // marks the start of writing.
        const QByteArray pdf = pdfPaint(plano, png);
        avanzar(progreso, 95, 100);
        escribirArchivoAtomico(ruta, pdf);
    });
}

void exportarProyectoAnotacion(QWidget* dueno, const PlanoAnotado& plano, const QByteArray& fondo)
{
    // Without the background's bytes the file could never be opened again ("Al proyecto le falta la imagen de
    // fondo."): better said now than found out on the other computer.
    if (plano.fondo && fondo.isEmpty()) {
        // Refuses before any file dialog opens, so no empty or unusable file is created.
        avisar(u"No se pudo exportar: %1"_s.arg(mensajeFaltaFondo(plano.fondo->nombreOriginal)), TipoMensaje::error);
        return;
    }
    const auto ruta = elegirDestino(nombreProyectoAnotacion(plano.nombre), {u"Proyecto Vellisca Paint"_s, {u"vepaint"_s}});
    if (!ruta)
        return;
    // The check above has already returned when the plan has a background but no bytes. So this is
    // empty only for plans without a background, which are saved with no image, even if `fondo`
    // was passed.
    const std::optional<QByteArray> bytes = plano.fondo && !fondo.isEmpty() ? std::optional(fondo) : std::nullopt;
    exportarEnSegundoPlano(dueno, *ruta, [plano, bytes, ruta = *ruta](const Progreso& progreso) {
        // Two steps: 0 before serializing and 1 before writing.
        avanzar(progreso, 0, 2);
        const QByteArray proyecto = serializarProyectoPaint(plano.aJson(), bytes);
        avanzar(progreso, 1, 2);
        escribirArchivoAtomico(ruta, proyecto);
    });
}

} // namespace vellisca
