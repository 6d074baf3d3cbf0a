/*
 * Builds the panel record that receives a drawing. It loads the chosen panel, or creates one in
 * the chosen format and orientation. It fits the drawing's sheet into the panel through
 * colocarEnPanel, appends one plan element centred on the panel, saves the panel through the panel
 * repository and composes the status message. formatoPanelPara supplies the format offered for a
 * new panel.
 */
#include "modules/paint/modelo/envio_paneles.h"

#include "base/error.h"
#include "base/numeros.h"
#include "models/escala_plano.h"
#include "models/panel.h"
#include "models/repositorio_paneles.h"
#include "modules/paint/modelo/encaje_panel.h"

namespace vellisca {

using Json = nlohmann::ordered_json;

QString formatoPanelPara(const Dibujo& dibujo)
{
    // Any format other than "personalizado" passes through unchanged.
    return dibujo.formato == QLatin1String("personalizado") ? QStringLiteral("A1") : dibujo.formato;
}

EnvioPanel enviarAPanel(const Dibujo& dibujo, const QString& dibujoId, const DestinoPanel& destino)
{
    Json panel;
    if (destino.panelId) {
        const auto registro = paneles().leer(*destino.panelId);
        // A panel id that the repository cannot read is reported as an Error, and nothing is
        // saved.
        if (!registro)
            throw Error(QStringLiteral("Elige un panel."));
        panel = registro->datos;
    } else {
        panel = createPanel(dibujo.nombre, destino.formato, destino.orientacion);
        // A new panel is tied to the drawing's project only when the drawing has one.
        if (!dibujo.proyectoId.isEmpty())
            panel["proyectoId"] = dibujo.proyectoId.toStdString();
    }
    // Panel size in millimetres, read from the JSON record; 594 × 841 is used for either field the
    // record lacks.
    const QSizeF panelMm(panel.value("ancho", 594.0), panel.value("alto", 841.0));
    const ColocacionEnPanel colocacion = colocarEnPanel(dibujo, panelMm);
    const QSizeF real = tamanoReal(dibujo);
    const QRectF region(0, 0, real.width(), real.height());
    // The box is the drawing's real size scaled by colocacion.escala and centred on the panel's
    // middle point. The source rectangle below spans the whole real size from the origin, so the
    // entire sheet is shown.
    const QRectF caja = placeRegionAtScale(region, colocacion.escala,
                                           QPointF(panelMm.width() / 2, panelMm.height() / 2));
    Json elemento = newPlanElement(caja.x(), caja.y(), caja.width(), caja.height(), dibujoId,
                                   Json{{"x", 0}, {"y", 0}, {"ancho", real.width()}, {"alto", real.height()}},
                                   dibujo.nombre);
    elemento["transparente"] = destino.transparente;
    elemento["referencia"] = dibujo.referencia.has_value();
    panel["elementos"].push_back(elemento);
    EnvioPanel envio;
    // A new panel is saved under an empty id; the id that guardar returns is handed back to the
    // caller.
    envio.panelId = paneles().guardar(destino.panelId.value_or(QString()), panel);
    const QString escala = formatearNumero(dibujo.escala, 0);
    // When reducida is set, the drawing's own scale did not fit, so the message names both the
    // scale used and the drawing's scale, each rounded to a whole number.
    envio.mensaje = colocacion.encaje.reducida
                        ? QStringLiteral("Plano añadido al panel a 1:%1 (a 1:%2 no cabía). Queda vinculado al dibujo.")
                              .arg(formatearNumero(colocacion.escala, 0), escala)
                        : QStringLiteral("Plano añadido al panel a escala real 1:%1. Queda vinculado al dibujo.").arg(escala);
    return envio;
}

} // namespace vellisca
