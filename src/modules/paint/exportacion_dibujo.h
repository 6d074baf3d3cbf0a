#pragma once

#include "models/dibujo.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <optional>

namespace vellisca {

enum class FormatoExportacionDibujo { png, jpg, pdf, veplano };

// The resolutions offered, in dots per inch.
const std::vector<int>& resolucionesExportacion();

// Whether the whole sheet at that resolution is a raster the program may allocate.
bool cabeRaster(const Dibujo& dibujo, double ppp);

// "{ancho} × {alto} px · hoja {formato} ({w} × {h} mm) a escala 1:{escala}".
QString lineaTamanoExportacion(const Dibujo& dibujo, double ppp);

// "png", "jpg", "pdf", "veplano".
QString extensionExportacion(FormatoExportacionDibujo formato);
// The drawing's name made safe for any file system, with the format's extension.
QString nombreExportacion(const QString& nombre, FormatoExportacionDibujo formato);

// What is being done, for the progress line.
enum class FaseExportacion { bandas, codificacion, escritura };
// Hears the phase and how far it has gone; answering false stops the job (OperacionCancelada).
using AvisoExportacion = std::function<bool(FaseExportacion fase, qint64 hecho, qint64 total)>;

struct PedidoExportacion {
    Dibujo dibujo;
    FormatoExportacionDibujo formato = FormatoExportacionDibujo::png;
    double ppp = 150;
    bool transparente = false; // PNG only
    bool rotulo = false;
    std::optional<QImage> referencia; // the decoded reference, when it is to be included
    QString fecha;                    // empty: today
};

// The PNG, JPEG or PDF bytes of the sheet. The raster is painted in bands of rows and released before the PDF is
// made; the job asks `aviso` between bands, rows and pieces, so a stop lands well within a second.
QByteArray generarExportacion(const PedidoExportacion& pedido, const AvisoExportacion& aviso = {});

// Texts of the messages shown when an export ends well.
QString textoExportada(const Dibujo& dibujo, FormatoExportacionDibujo formato);

} // namespace vellisca
