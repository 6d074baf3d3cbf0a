/*
 * Turns a panel's JSON into a file on disk. formatosExportacion lists the formats the dialog
 * offers, and formatoExportacion looks one up by id. fuentesExportacion collects the pictures and
 * linked drawings on the window's thread before the export starts. exportarPanel then draws the
 * sheet to one raster, encodes it and writes it atomically, reporting each step on a 0–1000 bar
 * and throwing OperacionCancelada when the report answers false. After a successful write,
 * copiarAlProyecto can add the file to the project's list of files.
 */
#include "modules/paneles/exportar_panel.h"

#include "base/error.h"
#include "base/nombre_archivo.h"
#include "files/codificador_imagen.h"
#include "files/escritura_atomica.h"
#include "files/pdf_panel.h"
#include "models/dibujo.h"
#include "models/exportacion_panel.h"
#include "models/panel.h"
#include "models/repositorio_dibujos.h"
#include "models/repositorio_proyectos.h"
#include "render/imagenes_panel.h"
#include "render/lienzo_panel.h"

#include <QBuffer>

#include <atomic>
#include <cmath>

namespace vellisca {

namespace {

using Json = nlohmann::ordered_json;

// A missing key or a value that is not a string gives an empty QString instead of throwing.
QString texto(const Json& e, const char* clave)
{
    const auto it = e.find(clave);
    return it != e.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// The bar's share of each step: composing and encoding take nearly all the time.
constexpr qint64 totalBarra = 1000;
// Composing fills 0–550 of the bar and encoding fills 550–1000.
constexpr qint64 finComposicion = 550;

} // namespace

const std::vector<FormatoExportacion>& formatosExportacion()
{
    static const std::vector<FormatoExportacion> formatos = {
        {QStringLiteral("pdf"), QStringLiteral("PDF (tamaño real)"), {QStringLiteral("Documento PDF"), {QStringLiteral("pdf")}}},
        {QStringLiteral("png"), QStringLiteral("PNG"), {QStringLiteral("Imagen PNG"), {QStringLiteral("png")}}},
        {QStringLiteral("jpg"), QStringLiteral("JPG"),
         {QStringLiteral("Imagen JPG"), {QStringLiteral("jpg"), QStringLiteral("jpeg")}}},
    };
    return formatos;
}

const FormatoExportacion& formatoExportacion(const QString& id)
{
    for (const FormatoExportacion& f : formatosExportacion())
        if (f.id == id)
            return f;
    // An unknown id falls back to the first entry, PDF, so callers always get a real format and
    // extension.
    return formatosExportacion().front();
}

FuentesExportacion fuentesExportacion(const Json& panel)
{
    FuentesExportacion fuentes;
    const std::shared_ptr<ImagenesPanel> imagenes = imagenesPanel();
    // The lambda holds its own shared_ptr, so the picture source stays alive on the worker thread
    // after this function returns.
    fuentes.imagen = [imagenes](const QString& id, int lado) { return imagenes->paraExportar(id, lado); };
    const RepositorioDocumentos dibujos = repositorioDibujos();
    for (const QString& id : panelDrawingIds(panel)) {
        const auto registro = dibujos.leer(id);
        // Drawings no longer in the store are left out of `planos`.
        if (!registro)
            continue;
        EntradaPlano entrada{normalizarDibujo(registro->datos), registro->actualizado, std::nullopt};
        if (entrada.dibujo.referencia)
            entrada.referencia = imagenes->referencia(texto(entrada.dibujo.referencia->archivo, "id"));
        fuentes.planos.insert(id, std::move(entrada));
    }
    return fuentes;
}

QString nombreExportacion(const Json& panel, const QString& formato)
{
    return safeFileName(texto(panel, "nombre")) + u'.' + formatoExportacion(formato).id;
}

void exportarPanel(const Json& panel, int ppp, const QString& formato, const QString& ruta,
                   const FuentesExportacion& fuentes, const InformeExportacion& informe)
{
    // Every progress report goes through here. With no informe the export cannot be stopped.
    const auto paso = [&](const QString& linea, qint64 hecho) {
        if (informe && !informe(linea, hecho, totalBarra))
            throw OperacionCancelada();
    };
    // A sheet without size fields is taken as 594 × 841 mm.
    const double ancho = panel.value("ancho", 594.0), alto = panel.value("alto", 841.0);
    const TamanoExportacion tamano = exportPixelSize(ancho, alto, ppp);
    // The pixel size is checked before the raster is allocated, so an oversized request fails
    // early with the memory message.
    if (!tamano.cabe)
        throw Error(mensajeMemoriaLienzo);

    // Pictures are not loaded ahead: each one is decoded when its frame is drawn, at the size it is drawn.
    paso(QStringLiteral("Cargando imágenes a resolución completa…"), 0);
    const QString componiendo = QStringLiteral("Componiendo %1 × %2 px…").arg(tamano.ancho).arg(tamano.alto);
    paso(componiendo, 0);
    QImage lienzo;
    {
        OpcionesPanel opciones;
        opciones.pxPorMm = ppp / 25.4;
        opciones.planos = fuentes.planos;
        opciones.cargarImagen = fuentes.imagen;
        opciones.progreso = [&](qint64 hecho, qint64 total) {
            // For example, 30 of 60 units composed gives 30 × 550 / 60 = 275. A total of 0 reports
            // 0.
            paso(componiendo, total > 0 ? hecho * finComposicion / total : 0);
            return true;
        };
        lienzo = renderPanelToCanvas(panel, opciones);
    }

    const QString codificando = QStringLiteral("Codificando el archivo…");
    paso(codificando, finComposicion);
    const Progreso porFilas = [&](qint64 hecho, qint64 total) {
        // For example, half of the rows encoded gives 550 + 450 / 2 = 775.
        paso(codificando, finComposicion + (total > 0 ? hecho * (totalBarra - finComposicion) / total : 0));
        return true;
    };
    const QString id = formatoExportacion(formato).id;
    try {
        if (id == QLatin1String("pdf")) {
            // For a PDF, the JPEG is encoded to memory first and the raster is dropped before the
            // PDF is built, so the raster and the PDF bytes are not both held.
            QByteArray jpeg;
            {
                QBuffer buffer(&jpeg);
                buffer.open(QIODevice::WriteOnly);
                escribirJpeg(lienzo, buffer, calidadJpegPanel, porFilas);
            }
            lienzo = QImage();
            const QByteArray pdf = rasterToPdf(jpeg, ancho, alto, texto(panel, "nombre"));
            escribirArchivoAtomico(ruta, pdf);
        } else {
            // PNG and JPG are encoded straight into the atomic writer's device.
            escribirArchivoAtomico(ruta, [&](QIODevice& destino) {
                if (id == QLatin1String("png"))
                    escribirPng(lienzo, destino, porFilas);
                else
                    escribirJpeg(lienzo, destino, calidadJpegPanel, porFilas);
            });
        }
    } catch (const OperacionCancelada&) {
        // A stop is rethrown unchanged, so the caller can tell it apart from a failure.
        throw;
    } catch (const std::bad_alloc&) {
        // An allocation failure while encoding becomes the user's message about lowering the
        // resolution.
        throw Error(mensajeCodificacionPanel);
    } catch (const Error& error) {
        // The encoder's own failure is worded for an export; a failed write keeps its reason.
        if (error.mensaje().startsWith(QLatin1String("No se pudo generar")))
            throw Error(mensajeCodificacionPanel);
        throw;
    }
    // The last report fills the bar.
    paso(codificando, totalBarra);
}

std::optional<QString> copiarAlProyecto(const QString& proyectoId, const QString& ruta, const QString& nombre)
{
    // With no project id, nothing is copied and no notice sentence is returned.
    if (proyectoId.isEmpty())
        return std::nullopt;
    const auto registro = leerProyecto(proyectoId);
    if (!registro)
        return std::nullopt;
    const Json entrada = agregarArchivo(ruta, nombre);
    Json datos = registro->datos;
    // A missing or non-array "archivos" field starts a new empty list.
    Json archivos = datos.contains("archivos") && datos["archivos"].is_array() ? datos["archivos"] : Json::array();
    bool yaEstaba = false;
    for (const Json& a : archivos)
        yaEstaba = yaEstaba || (a.is_object() && a.value("id", std::string()) == entrada.value("id", std::string()));
    const QString proyecto = texto(datos, "nombre");
    // A file already listed leaves the project unsaved and only reports that it was already there.
    if (yaEstaba)
        return QStringLiteral(" La copia ya estaba en el proyecto «%1».").arg(proyecto);
    // New files go at the front of the list.
    archivos.insert(archivos.begin(), entrada);
    datos["archivos"] = archivos;
    guardarProyecto(proyectoId, datos);
    return QStringLiteral(" Copia guardada en el proyecto «%1».").arg(proyecto);
}

} // namespace vellisca
