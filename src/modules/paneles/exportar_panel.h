#pragma once

#include "files/servicios_nativos.h"
#include "render/pintor_panel.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <vector>

namespace vellisca {

// A panel drawn at a chosen resolution and written as PNG, JPEG or a PDF of the sheet's real size.

struct FormatoExportacion {
    QString id;     // pdf, png, jpg: also the file's extension
    QString titulo; // on the dialog's "Formato" row
    FiltroArchivo filtro;
};
// In the order the dialog offers them.
const std::vector<FormatoExportacion>& formatosExportacion();
const FormatoExportacion& formatoExportacion(const QString& id);

inline constexpr int calidadJpegPanel = 93;
inline const QString mensajeCodificacionPanel =
    QStringLiteral("No se pudo generar la imagen (memoria insuficiente). Prueba con menos resolución.");

// Where an export takes what the panel shows. Both are called on the export's worker thread.
struct FuentesExportacion {
    // A picture by file id, reduced while decoding to `ladoMaximo` on its longer side (0: whole).
    std::function<std::optional<QImage>(const QString& id, int ladoMaximo)> imagen;
    // The linked drawings present in the store; read before the export starts, as the store lives on the window's
    // thread.
    QHash<QString, EntradaPlano> planos;
};
// The current data folder's pictures and drawings for this panel.
FuentesExportacion fuentesExportacion(const nlohmann::ordered_json& panel);

// Hears which step runs (its line for the dialog) and how far the export has gone, out of `total`; answering false
// stops it with OperacionCancelada.
using InformeExportacion = std::function<bool(const QString& linea, qint64 hecho, qint64 total)>;

// The file's name as the save dialog suggests it and the project stores it.
QString nombreExportacion(const nlohmann::ordered_json& panel, const QString& formato);

// Draws the panel at `ppp` without placeholders and writes it to `ruta` whole or not at all: a failure or a stop at
// any step leaves no file. The raster is let go as soon as it is encoded. Throws Error with the user's message.
void exportarPanel(const nlohmann::ordered_json& panel, int ppp, const QString& formato, const QString& ruta,
                   const FuentesExportacion& fuentes, const InformeExportacion& informe = {});

// Adds an exported file to the project under `nombre` and returns the sentence for the notice, or nothing when
// the project no longer exists. A file the project already holds is not listed twice.
std::optional<QString> copiarAlProyecto(const QString& proyectoId, const QString& ruta, const QString& nombre);

} // namespace vellisca
