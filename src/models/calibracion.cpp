/*
 * Turns either a marked pixel segment or a PDF drawing scale into a millimetres-per-pixel factor,
 * judges how far that factor can be trusted, turns pixel geometry into real measures with it, and
 * writes it to and reads it from JSON. referenceMmPerPx is the one place where a reference's scale
 * is computed, and createCalibration, assessCalibration and leerReferencia all call it, so its two
 * rejections also decide which stored references survive a read. assessCalibration runs its checks
 * in a fixed order, and each check can only make the level worse. It returns early for a missing
 * calibration, a PDF scale or a missing check. leerCalibracion reads back what calibracionAJson
 * writes, with every optional key allowed to be absent.
 */
#include "models/calibracion.h"

#include "base/campos_json.h"
#include "base/error.h"
#include "base/json_externo.h"
#include "base/numeros.h"
#include "models/geometria.h"
#include "models/unidades.h"

#include <QDateTime>

#include <cmath>

namespace vellisca {

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

QString nombreNivel(NivelCalibracion nivel)
{
    switch (nivel) {
    case NivelCalibracion::ok: return u"ok"_s;
    case NivelCalibracion::info: return u"info"_s;
    case NivelCalibracion::advertencia: return u"advertencia"_s;
    case NivelCalibracion::error: return u"error"_s;
    }
    // Reached only when nivel holds a value outside the four enumerators; such a value is named as
    // the worst level.
    return u"error"_s;
}

double referenceMmPerPx(const ReferenciaCalibracion& referencia)
{
    const double pixeles = distance(referencia.p1, referencia.p2);
    // The comparison is negated so that NaN fails too: !(NaN > 0) is true, so a NaN distance
    // throws instead of yielding a NaN scale.
    if (!(pixeles > 0))
        throw Error(u"Los dos puntos de referencia no pueden coincidir."_s);
    if (!(referencia.longitud > 0))
        throw Error(u"La medida conocida debe ser mayor que cero."_s);
    // The real length in millimetres over the pixel span. For example, a 2 m reference spanning
    // 400 px gives 2000 / 400 = 5 mm per pixel.
    return convertLength(referencia.longitud, referencia.unidad, u"mm"_s) / pixeles;
}

namespace {

QString ahora()
{
    // Same form as the fecha field: ISO 8601 in UTC with milliseconds.
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

} // namespace

Calibracion createCalibration(const ReferenciaCalibracion& referencia,
                              const std::optional<ReferenciaCalibracion>& comprobacion, const QString& fecha)
{
    Calibracion calibracion;
    calibracion.referencia = referencia;
    calibracion.comprobacion = comprobacion;
    calibracion.mmPorPx = referenceMmPerPx(referencia);
    calibracion.fecha = fecha.isEmpty() ? ahora() : fecha;
    return calibracion;
}

Calibracion calibrationFromPdfScale(double mmPapelPorPx, double numerador, double denominador, const QString& fecha)
{
    // A single loop covers all three inputs, and the negated test rejects zero, negatives, NaN and
    // infinities alike.
    for (const double valor : {mmPapelPorPx, numerador, denominador})
        if (!(std::isfinite(valor) && valor > 0))
            throw Error(u"Escala no válida."_s);
    // Paper millimetres per pixel scaled up by the drawing ratio. A page at 0.25 paper mm per px
    // drawn at 1:100 gives 0.25 · 100 / 1 = 25 real mm per px.
    const double mm = mmPapelPorPx * denominador / numerador;
    Calibracion calibracion;
    // A synthetic reference 1000 px long on the x axis whose length is mm · 1000 millimetres, so
    // referenceMmPerPx returns mm again from it. At 25 mm/px it is 25000 mm, which lets
    // leerReferencia accept it and leerCalibracion rebuild the factor from it.
    calibracion.referencia = {QPointF(0, 0), QPointF(1000, 0), mm * 1000, u"mm"_s};
    calibracion.mmPorPx = mm;
    calibracion.fecha = fecha.isEmpty() ? ahora() : fecha;
    // This marker is what sends assessCalibration down its PDF branch instead of the pixel checks.
    calibracion.origen = u"escala-pdf"_s;
    calibracion.escalaDibujo = numeroComoTexto(numerador) + u':' + numeroComoTexto(denominador);
    return calibracion;
}

namespace {

// Rounded to a whole number for a sentence: 40 px, 10°.
QString entero(double x)
{
    return formatearNumero(redondearA(x, 0), 0);
}

// Only lifts ok to info; an advertencia or error set by an earlier check is kept.
void rebajarAInfo(EvaluacionCalibracion& evaluacion)
{
    if (evaluacion.nivel == NivelCalibracion::ok)
        evaluacion.nivel = NivelCalibracion::info;
}

} // namespace

EvaluacionCalibracion assessCalibration(const std::optional<Calibracion>& calibracion, double tolerancia)
{
    EvaluacionCalibracion evaluacion;
    if (!calibracion) {
        evaluacion.nivel = NivelCalibracion::error;
        evaluacion.mensajes << u"La imagen no está calibrada: las medidas en píxeles no corresponden a medidas reales."_s;
        return evaluacion;
    }
    // Returns before the pixel-length and check tests, because the synthetic 1000 px reference
    // would always pass them.
    if (calibracion->origen == u"escala-pdf"_s) {
        evaluacion.nivel = NivelCalibracion::info;
        evaluacion.mensajes << u"Calibrada con la escala %1 del dibujo y el tamaño de papel del PDF. Solo es correcta si "
                               "el PDF se exportó a tamaño real (100 %) y la escala indicada es la del dibujo. "
                               "Compruébala midiendo una cota conocida."_s.arg(
                                   recortarCita(calibracion->escalaDibujo.value_or(QString())));
        return evaluacion;
    }
    const ReferenciaCalibracion& referencia = calibracion->referencia;
    const double pixeles = distance(referencia.p1, referencia.p2);
    // Unlike the cases above, this does not return, so the messages from later checks are added
    // after this warning.
    if (pixeles < 50) {
        evaluacion.nivel = NivelCalibracion::advertencia;
        evaluacion.mensajes << u"La referencia mide solo %1 px. Usa una dimensión más larga para reducir el error."_s.arg(
            entero(pixeles));
    }
    if (!calibracion->comprobacion) {
        rebajarAInfo(evaluacion);
        evaluacion.mensajes << u"Calibrada con una sola referencia. No se puede verificar si la imagen está estirada; "
                               "añade una segunda medida conocida en dirección perpendicular para comprobarlo."_s;
        return evaluacion;
    }
    const ReferenciaCalibracion& comprobacion = *calibracion->comprobacion;
    // The angle test and the scale comparison both run even when the references are nearly
    // parallel. Only the message and the level change.
    const double angulo = angleBetween(referencia.p1, referencia.p2, comprobacion.p1, comprobacion.p2);
    const double mmComprobacion = referenceMmPerPx(comprobacion);
    const double diferencia =
        redondear(std::fabs(mmComprobacion - calibracion->mmPorPx) / calibracion->mmPorPx);
    if (angulo < 30) {
        rebajarAInfo(evaluacion);
        evaluacion.mensajes << u"Las dos referencias son casi paralelas (%1°). Para detectar deformación deben estar en "
                               "direcciones distintas (idealmente a 90°)."_s.arg(entero(angulo));
    }
    // One decimal with a point, whatever the size: 0.5, 12.0.
    const QString porcentaje = QString::number(redondearA(diferencia * 100, 1), 'f', 1);
    // The test is strict, so a difference exactly at the tolerance (0.02 with the default) still
    // counts as matching.
    if (diferencia > tolerancia) {
        evaluacion.nivel = NivelCalibracion::error;
        evaluacion.mensajes << u"Las dos referencias no coinciden (diferencia %1 %). La imagen puede estar deformada o "
                               "una de las medidas es incorrecta: la escala no es verificable."_s.arg(porcentaje);
    } else {
        evaluacion.mensajes << u"Las dos referencias coinciden (diferencia %1 %)."_s.arg(porcentaje);
    }
    // Set only when a check exists; the earlier returns leave diferencia empty.
    evaluacion.diferencia = diferencia;
    return evaluacion;
}

double measuredDistance(const Calibracion& calibracion, const QPointF& p1, const QPointF& p2, const QString& unidad)
{
    // The pixel distance times mm per pixel gives millimetres, which are then converted to the
    // requested unit.
    return convertLength(distance(p1, p2) * calibracion.mmPorPx, u"mm"_s, unidad);
}

double measuredLength(const Calibracion& calibracion, const std::vector<QPointF>& puntos, bool cerrada,
                      const QString& unidad)
{
    return convertLength(polylineLength(puntos, cerrada) * calibracion.mmPorPx, u"mm"_s, unidad);
}

double measuredArea(const Calibracion& calibracion, const std::vector<QPointF>& puntos)
{
    // Pixel area times the squared factor gives mm², and dividing by 10⁶ gives m². For example,
    // 10000 px² at 5 mm/px gives 250000 mm², which is 0.25 m².
    return redondear(polygonArea(puntos) * calibracion.mmPorPx * calibracion.mmPorPx / 1000000);
}

namespace {

Json referenciaAJson(const ReferenciaCalibracion& referencia)
{
    Json valor;
    // Each point is written as an {x, y} object, the shape leerPunto expects back.
    valor["p1"] = {{"x", referencia.p1.x()}, {"y", referencia.p1.y()}};
    valor["p2"] = {{"x", referencia.p2.x()}, {"y", referencia.p2.y()}};
    valor["longitud"] = referencia.longitud;
    valor["unidad"] = referencia.unidad.toStdString();
    return valor;
}

std::optional<QPointF> leerPunto(const Json& objeto, const char* clave)
{
    const auto it = objeto.find(clave);
    // A missing key, or one whose value is not an object, gives no point rather than an error.
    if (it == objeto.end() || !it->is_object())
        return std::nullopt;
    const auto x = numeroCampo(*it, "x");
    const auto y = numeroCampo(*it, "y");
    if (!x || !y)
        return std::nullopt;
    return QPointF(*x, *y);
}

std::optional<QString> textoDe(const Json& objeto, const char* clave)
{
    const auto it = objeto.find(clave);
    if (it == objeto.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

// A reference is usable only when it gives a scale: distinct points, a positive length, a scale unit.
std::optional<ReferenciaCalibracion> leerReferencia(const Json& objeto, const char* clave)
{
    const auto it = objeto.find(clave);
    if (it == objeto.end() || !it->is_object())
        return std::nullopt;
    const auto p1 = leerPunto(*it, "p1");
    const auto p2 = leerPunto(*it, "p2");
    const auto longitud = numeroCampo(*it, "longitud");
    const auto unidad = textoDe(*it, "unidad");
    // The unit must be one of scaleUnits; any other text drops the whole reference.
    if (!p1 || !p2 || !longitud || !unidad || !scaleUnits().contains(*unidad))
        return std::nullopt;
    const ReferenciaCalibracion referencia{*p1, *p2, *longitud, *unidad};
    try {
        // Called only as a validator and its value is discarded. Coincident points or a
        // non-positive length turn the reference into nothing instead of letting the error escape
        // the read.
        referenceMmPerPx(referencia);
    } catch (const Error&) {
        return std::nullopt;
    }
    return referencia;
}

} // namespace

Json calibracionAJson(const Calibracion& calibracion)
{
    Json valor;
    valor["referencia"] = referenciaAJson(calibracion.referencia);
    // Optional fields are written only when present, so after a round trip an absent key reads
    // back as nullopt.
    if (calibracion.comprobacion)
        valor["comprobacion"] = referenciaAJson(*calibracion.comprobacion);
    valor["mmPorPx"] = calibracion.mmPorPx;
    valor["fecha"] = calibracion.fecha.toStdString();
    if (calibracion.origen)
        valor["origen"] = calibracion.origen->toStdString();
    if (calibracion.escalaDibujo)
        valor["escalaDibujo"] = calibracion.escalaDibujo->toStdString();
    return valor;
}

std::optional<Calibracion> leerCalibracion(const Json& valor)
{
    if (!valor.is_object())
        return std::nullopt;
    const auto referencia = leerReferencia(valor, "referencia");
    // Without a usable main reference the whole calibration is rejected, even if mmPorPx itself is
    // stored.
    if (!referencia)
        return std::nullopt;
    Calibracion calibracion;
    calibracion.referencia = *referencia;
    calibracion.comprobacion = leerReferencia(valor, "comprobacion");
    const auto mmPorPx = numeroCampo(valor, "mmPorPx");
    calibracion.mmPorPx = mmPorPx && *mmPorPx > 0 ? *mmPorPx : referenceMmPerPx(*referencia);
    // A missing date reads as an empty string here; it is not replaced by the current time as
    // createCalibration does.
    calibracion.fecha = textoDe(valor, "fecha").value_or(QString());
    calibracion.origen = textoDe(valor, "origen");
    calibracion.escalaDibujo = textoDe(valor, "escalaDibujo");
    return calibracion;
}

} // namespace vellisca
