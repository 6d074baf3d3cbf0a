/*
 * Holds the measuring screen's state with no widgets. clic and terminar turn presses into points
 * of the measure in progress, following the active tool. The result is a new measurement on the
 * open plan, a ReferenciaPendiente for the known-length dialog, or an error text.
 * aceptarReferencia takes the dialog's answer back into the plan's calibration. Every change to
 * the plan goes through cambiado, which calls alCambiarPlano when it is set. elegir refuses
 * measuring tools until a calibration exists, and abrir and cerrar reset the points, the pointer
 * and the tool.
 */
#include "modules/escala/modelo/sesion_medicion.h"

#include "base/numeros.h"
#include "models/geometria.h"
#include "store/identificadores.h"

namespace vellisca {

using namespace Qt::StringLiterals;

const std::vector<DatosHerramienta>& herramientasMedir()
{
    // Built once, on first use. Only mano and calibrar work without a calibration.
    static const std::vector<DatosHerramienta> lista = {
        {HerramientaMedir::mano, u"mano"_s, u"Mover"_s, false,
         u"Arrastra para desplazar. También: botón central o barra espaciadora."_s},
        {HerramientaMedir::calibrar, u"calibrar"_s, u"Calibrar"_s, false,
         u"Marca los dos extremos de una medida conocida (una cota, un muro). Mayús: ángulos de 45°."_s},
        {HerramientaMedir::comprobar, u"comprobar"_s, u"Comprobar"_s, true,
         u"Marca otra medida conocida en dirección perpendicular para detectar deformación."_s},
        {HerramientaMedir::distancia, u"distancia"_s, u"Distancia"_s, true,
         u"Dos clics: inicio y fin. Mayús: ángulos de 45°."_s},
        {HerramientaMedir::polilinea, u"polilinea"_s, u"Longitud / perímetro"_s, true,
         u"Clic en cada vértice; clic de nuevo en el último punto o Intro para terminar. Retroceso borra el último."_s},
        {HerramientaMedir::area, u"area"_s, u"Área"_s, true,
         u"Clic en cada vértice del contorno; clic en el primer punto o Intro para cerrar."_s},
    };
    return lista;
}

const DatosHerramienta& datosHerramienta(HerramientaMedir herramienta)
{
    for (const DatosHerramienta& datos : herramientasMedir())
        if (datos.herramienta == herramienta)
            return datos;
    // A value with no entry falls back to the first one, mano.
    return herramientasMedir().front();
}

void SesionMedicion::abrir(PlanoMedido plano)
{
    plano_ = std::move(plano);
    enCurso_.clear();
    puntero_.reset();
    herramienta_ = plano_->calibracion ? HerramientaMedir::distancia : HerramientaMedir::calibrar;
}

void SesionMedicion::cerrar()
{
    plano_.reset();
    enCurso_.clear();
    puntero_.reset();
    herramienta_ = HerramientaMedir::calibrar;
}

EvaluacionCalibracion SesionMedicion::evaluacion() const
{
    // With no plan open the assessment gets nullopt, the same as an uncalibrated plan.
    const std::optional<Calibracion> calibracion = plano_ ? plano_->calibracion : std::nullopt;
    try {
        return assessCalibration(calibracion);
    } catch (const std::exception&) {
        // Only a check that gives no scale gets here, and a stored one is dropped when read: judged without it.
        Calibracion sinComprobacion = *calibracion;
        sinComprobacion.comprobacion.reset();
        return assessCalibration(sinComprobacion);
    }
}

bool SesionMedicion::disponible(HerramientaMedir herramienta) const
{
    // Tools that need no calibration are always available; the rest need an open, calibrated plan.
    return !datosHerramienta(herramienta).necesitaCalibracion || calibrado();
}

bool SesionMedicion::elegir(HerramientaMedir herramienta)
{
    if (!disponible(herramienta))
        return false;
    herramienta_ = herramienta;
    enCurso_.clear();
    return true;
}

QPointF SesionMedicion::ajustado(QPointF punto, bool mayus) const
{
    // Shift snaps only relative to the last point in progress, so the first point of a measure is
    // never snapped.
    return mayus && !enCurso_.empty() ? snap45(enCurso_.back(), punto) : punto;
}

ResultadoMedir SesionMedicion::clic(QPointF punto, bool mayus, double zoom)
{
    ResultadoMedir resultado;
    // With no plan, or the hand tool, a press does nothing and gives an empty result.
    if (!plano_ || herramienta_ == HerramientaMedir::mano)
        return resultado;
    punto = ajustado(punto, mayus);
    switch (herramienta_) {
    case HerramientaMedir::calibrar:
    case HerramientaMedir::comprobar:
    case HerramientaMedir::distancia: {
        if (enCurso_.empty()) {
            enCurso_.push_back(punto);
            break;
        }
        // The points are cleared before the line is judged, so both a cancelled and a completed
        // line start fresh on the next press.
        const QPointF primero = enCurso_.front();
        enCurso_.clear();
        const double pixeles = distance(primero, punto);
        // A second press less than one image pixel from the first cancels the line with no result,
        // so a repeated click on one spot makes no zero-length line.
        if (pixeles < pixelesCancelar)
            break;
        if (herramienta_ == HerramientaMedir::distancia) {
            agregar(TipoMedicion::distancia, {primero, punto});
            resultado.agregada = true;
        } else {
            // Calibrating or checking leaves the plan as it is. Only the pixel length goes back to
            // the caller, and the plan changes when aceptarReferencia is called.
            resultado.referencia =
                ReferenciaPendiente{herramienta_ == HerramientaMedir::comprobar, primero, punto, pixeles};
        }
        break;
    }
    case HerramientaMedir::polilinea:
    case HerramientaMedir::area: {
        // Image distances are multiplied by the zoom to compare in screen pixels. At zoom 2, a
        // press 2.5 image pixels from the last point is 5 screen pixels (under 6) and finishes the
        // measure. An area closes only with at least three points, and the finishing press itself
        // is never added.
        const bool cercaDelUltimo = !enCurso_.empty() && distance(punto, enCurso_.back()) * zoom < pantallaTerminar;
        const bool cierra = herramienta_ == HerramientaMedir::area && enCurso_.size() >= 3 &&
                            distance(punto, enCurso_.front()) * zoom < pantallaCerrar;
        if (cercaDelUltimo || cierra)
            return terminar();
        enCurso_.push_back(punto);
        break;
    }
    case HerramientaMedir::mano:
        break;
    }
    return resultado;
}

ResultadoMedir SesionMedicion::terminar()
{
    ResultadoMedir resultado;
    // clear() leaves the moved-from vector in a known, empty state.
    std::vector<QPointF> puntos = std::move(enCurso_);
    enCurso_.clear();
    // With too few points, or a tool other than these two, the points are simply dropped and the
    // result stays empty.
    if (herramienta_ == HerramientaMedir::polilinea && puntos.size() >= 2) {
        agregar(TipoMedicion::polilinea, std::move(puntos));
        resultado.agregada = true;
    } else if (herramienta_ == HerramientaMedir::area && puntos.size() >= 3) {
        // A self-crossing outline is also discarded and reported, so the user redraws it from
        // scratch.
        if (selfIntersects(puntos)) {
            resultado.error = u"El polígono se cruza consigo mismo: su área no es válida. Dibújalo siguiendo el contorno."_s;
        } else {
            agregar(TipoMedicion::area, std::move(puntos));
            resultado.agregada = true;
        }
    }
    return resultado;
}

bool SesionMedicion::quitarUltimoPunto()
{
    if (enCurso_.empty())
        return false;
    enCurso_.pop_back();
    return true;
}

void SesionMedicion::descartar()
{
    enCurso_.clear();
}

void SesionMedicion::mover(QPointF punto, bool mayus)
{
    puntero_ = ajustado(punto, mayus);
}

void SesionMedicion::aceptarReferencia(const ReferenciaPendiente& pendiente, double longitud, const QString& unidad)
{
    if (!plano_)
        return;
    // The new calibration is built fully before it is assigned. If createCalibration or
    // referenceMmPerPx throws, the plan, the tool and the points in progress stay as they were.
    const ReferenciaCalibracion nueva{pendiente.p1, pendiente.p2, longitud, unidad};
    const std::optional<Calibracion>& actual = plano_->calibracion;
    Calibracion calibracion;
    if (pendiente.comprobacion) {
        if (!actual)
            return; // the check tool is not offered without a calibration
        calibracion = createCalibration(actual->referencia, nueva);
        // The check itself must give a scale, or the assessment could not judge it.
        referenceMmPerPx(nueva);
    } else {
        // A new reference keeps the existing check, if there is one.
        calibracion = createCalibration(nueva, actual ? actual->comprobacion : std::nullopt);
    }
    plano_->calibracion = std::move(calibracion);
    // After a calibration the session goes straight to measuring distances.
    herramienta_ = HerramientaMedir::distancia;
    enCurso_.clear();
    cambiado();
}

void SesionMedicion::quitarComprobacion()
{
    if (!plano_ || !plano_->calibracion || !plano_->calibracion->comprobacion)
        return;
    plano_->calibracion = createCalibration(plano_->calibracion->referencia);
    cambiado();
}

void SesionMedicion::agregar(TipoMedicion tipo, std::vector<QPointF> puntos)
{
    // Callers reach this only with a plan open: clic returns early without one, and cerrar empties
    // the points that terminar would use.
    plano_->mediciones.push_back({nuevoIdAlmacen(), tipo, std::move(puntos)});
    cambiado();
}

bool SesionMedicion::eliminar(const QString& id)
{
    if (!plano_)
        return false;
    // Every measurement with that id is removed. With no match there is no change and no
    // notification.
    const auto quitadas = std::erase_if(plano_->mediciones, [&](const Medicion& m) { return m.id == id; });
    if (quitadas == 0)
        return false;
    cambiado();
    return true;
}

bool SesionMedicion::deshacerUltima()
{
    if (!plano_ || plano_->mediciones.empty())
        return false;
    // agregar appends, so the last entry is the most recently added measurement.
    plano_->mediciones.pop_back();
    cambiado();
    return true;
}

void SesionMedicion::borrarTodas()
{
    // An empty list gives no notification.
    if (!plano_ || plano_->mediciones.empty())
        return;
    plano_->mediciones.clear();
    cambiado();
}

QString SesionMedicion::textoEnCurso() const
{
    if (!calibrado() || enCurso_.empty() || !puntero_ ||
        (herramienta_ != HerramientaMedir::distancia && herramienta_ != HerramientaMedir::polilinea))
        return {};
    // The pointer is added as a provisional last point: with points A and B and the pointer at P,
    // the label shows the length of A→B→P.
    std::vector<QPointF> camino = enCurso_;
    camino.push_back(*puntero_);
    return formatearNumero(measuredLength(*plano_->calibracion, camino, false, unidad_), 3) + u' ' + unidad_;
}

void SesionMedicion::cambiado()
{
    // The callback is optional; with none set, changes stay in memory.
    if (alCambiarPlano)
        alCambiarPlano();
}

} // namespace vellisca
