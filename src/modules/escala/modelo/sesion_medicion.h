#pragma once

#include "models/calibracion.h"
#include "modules/escala/modelo/plano_medido.h"

#include <QPointF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace vellisca {

enum class HerramientaMedir { mano, calibrar, comprobar, distancia, polilinea, area };

struct DatosHerramienta {
    HerramientaMedir herramienta;
    QString id;
    QString titulo;
    bool necesitaCalibracion;
    QString ayuda;
};

// The tools in toolbar order.
const std::vector<DatosHerramienta>& herramientasMedir();
const DatosHerramienta& datosHerramienta(HerramientaMedir herramienta);

// A line just marked for the known-length dialog.
struct ReferenciaPendiente {
    bool comprobacion = false;
    QPointF p1;
    QPointF p2;
    double pixeles = 0;
};

// What a click or a finish did.
struct ResultadoMedir {
    bool agregada = false;                       // a measurement was added
    std::optional<ReferenciaPendiente> referencia; // the dialog is to be asked
    QString error;                               // for an error toast
};

// The measuring screen without its widgets: the plan shown, the active tool, the points of the measure in
// progress and the pointer. Every change of the plan record is announced through alCambiarPlano, so the screen
// saves it.
class SesionMedicion {
public:
    static constexpr double pixelesCancelar = 1;     // image pixels
    static constexpr double pantallaTerminar = 6;    // screen pixels from the last point
    static constexpr double pantallaCerrar = 8;      // screen pixels from the first point

    std::function<void()> alCambiarPlano;

    // Shows a plan: the points in progress go, and the tool is `distancia` when it is calibrated, `calibrar`
    // otherwise.
    void abrir(PlanoMedido plano);
    void cerrar();
    bool hayPlano() const { return plano_.has_value(); }
    const PlanoMedido& plano() const { return *plano_; }
    bool calibrado() const { return plano_ && plano_->calibracion.has_value(); }
    // The assessment of the current calibration with the default tolerance.
    EvaluacionCalibracion evaluacion() const;

    HerramientaMedir herramienta() const { return herramienta_; }
    // Whether the tool can be chosen now: the ones that measure wait for a calibration.
    bool disponible(HerramientaMedir herramienta) const;
    // Choosing a tool discards the points in progress. False, and nothing changes, for an unavailable tool.
    bool elegir(HerramientaMedir herramienta);

    const std::vector<QPointF>& enCurso() const { return enCurso_; }
    const std::optional<QPointF>& puntero() const { return puntero_; }
    const QString& unidad() const { return unidad_; }
    void setUnidad(const QString& unidad) { unidad_ = unidad; }

    // A primary press on the picture, in image pixels, at the view's zoom (screen pixels per image pixel).
    ResultadoMedir clic(QPointF punto, bool mayus, double zoom);
    // Enter: finishes the measure in progress; with too few points, or another tool, only discards them.
    ResultadoMedir terminar();
    bool quitarUltimoPunto();
    void descartar();
    void mover(QPointF punto, bool mayus);

    // The known length of a marked line: the reference (keeping the check) or the check (keeping the reference).
    // Throws Error, with the calibration unchanged, when the line gives no scale.
    void aceptarReferencia(const ReferenciaPendiente& pendiente, double longitud, const QString& unidad);
    // The same reference without its check, dated now.
    void quitarComprobacion();
    bool eliminar(const QString& id);
    bool deshacerUltima();
    void borrarTodas();

    // The running length of the measure in progress with the pointer, for its label; empty when none is shown.
    QString textoEnCurso() const;

private:
    void agregar(TipoMedicion tipo, std::vector<QPointF> puntos);
    void cambiado();
    QPointF ajustado(QPointF punto, bool mayus) const;

    std::optional<PlanoMedido> plano_;
    HerramientaMedir herramienta_ = HerramientaMedir::calibrar;
    std::vector<QPointF> enCurso_;
    std::optional<QPointF> puntero_;
    QString unidad_ = QStringLiteral("m");
};

} // namespace vellisca
