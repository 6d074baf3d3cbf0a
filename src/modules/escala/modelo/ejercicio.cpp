/*
 * Generates random scale practice questions, checks typed answers, and produces hints and worked
 * steps. generateExercise draws four numbers from the injected source (scale, object, measure,
 * direction), so a test can pass a fixed sequence. The resulting Ejercicio is then used by
 * isCorrectAnswer, pistasRespuesta and pasosSolucion, which work from its stored solution, units
 * and tipo.
 */
#include "modules/escala/modelo/ejercicio.h"

#include "base/numeros.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vellisca {

using namespace Qt::StringLiterals;

namespace {

// Real-size range in metres of an object a question can mention, and the step its size is snapped
// to.
struct ObjetoEjercicio {
    QString nombre;
    double minimo;
    double maximo;
    double paso;
};

const std::vector<ObjetoEjercicio>& objetos()
{
    static const std::vector<ObjetoEjercicio> tabla = {
        {u"un muro"_s, 2, 12, 0.05},        {u"una puerta"_s, 0.7, 1.2, 0.05}, {u"un dormitorio"_s, 2.7, 4.5, 0.05},
        {u"una fachada"_s, 6, 30, 0.5},     {u"un terreno"_s, 10, 60, 1},      {u"una mesa"_s, 0.8, 2.4, 0.1},
    };
    return tabla;
}

// To the nearest multiple of the step, halves upwards, then through four decimals to drop the noise of the
// multiplication (2.35 stays 2.35).
double ajustar(double x, double paso)
{
    // Example: x = 2.37 with step 0.05 gives floor(47.4 + 0.5) = 47, times 0.05 = 2.35.
    return redondearA(std::floor(x / paso + 0.5) * paso, 4);
}

// A source that returns 1 or more would index past the tables.
std::size_t indice(double r, std::size_t cantidad)
{
    // Example: r = 0.99 over six entries gives floor(5.94) = 5; negative values clamp to 0.
    const auto i = static_cast<std::size_t>(std::max(0.0, std::floor(r * static_cast<double>(cantidad))));
    return std::min(i, cantidad - 1);
}

} // namespace

Ejercicio generateExercise(const FuenteAleatoria& aleatorio)
{
    const double n = presetScales()[indice(aleatorio(), presetScales().size())];
    const ObjetoEjercicio& objeto = objetos()[indice(aleatorio(), objetos().size())];
    const double v = ajustar(objeto.minimo + aleatorio() * (objeto.maximo - objeto.minimo), objeto.paso);
    const bool realAPlano = aleatorio() < 0.5;

    Ejercicio ejercicio;
    ejercicio.escala = makeScale(n);
    const QString denominador = numeroComoTexto(n);
    if (realAPlano) {
        // Upper-cases the first letter so "un muro" can open the sentence as "Un muro".
        const QString nombre = objeto.nombre.left(1).toUpper() + objeto.nombre.mid(1);
        ejercicio.tipo = u"real-plano"_s;
        ejercicio.valor = v;
        ejercicio.unidadDato = u"m"_s;
        ejercicio.unidadRespuesta = u"cm"_s;
        ejercicio.solucion = realToPlan(v, u"m"_s, ejercicio.escala, u"cm"_s);
        ejercicio.enunciado = u"%1 mide %2 m. ¿Cuántos centímetros mide dibujado a escala 1:%3?"_s.arg(
            nombre, formatearNumero(v, 2), denominador);
    } else {
        // The plan measure is snapped to half millimetres, as read on a ruler, and a result of 0
        // is raised to 0.5 so the question never gives zero; the solution is then computed from
        // this d, not from v.
        double d = ajustar(realToPlan(v, u"m"_s, ejercicio.escala, u"mm"_s), 0.5);
        if (d == 0)
            d = 0.5;
        ejercicio.tipo = u"plano-real"_s;
        ejercicio.valor = d;
        ejercicio.unidadDato = u"mm"_s;
        ejercicio.unidadRespuesta = u"m"_s;
        ejercicio.solucion = planToReal(d, u"mm"_s, ejercicio.escala, u"m"_s);
        ejercicio.enunciado = u"En un plano a escala 1:%1 mides %2 mm con la regla. ¿Cuántos metros mide en la realidad?"_s
                                  .arg(denominador, formatearNumero(d, 1));
    }
    return ejercicio;
}

FuenteAleatoria fuenteAleatoria()
{
    return [] { return QRandomGenerator::global()->generateDouble(); };
}

bool isCorrectAnswer(std::optional<double> respuesta, double solucion)
{
    if (!respuesta || !std::isfinite(*respuesta))
        return false;
    // For a solution of 20 the tolerance is 0.2; for 0.3 it would be 0.003, so the floor of 0.005
    // applies.
    const double tolerancia = std::max(std::fabs(solucion) * 0.01, 0.005);
    // Both sides trimmed: 0.2 − 0.195 is 0.0050000000000000044 in binary, which must still count as 0.005.
    return redondear(std::fabs(*respuesta - solucion)) <= redondear(tolerancia);
}

QStringList pistasRespuesta(double respuesta, double solucion)
{
    QStringList pistas;
    // A zero answer or solution gives infinity or NaN in these ratios, which never come within
    // 0.01 of 10, so no hint is added.
    if (std::fabs(respuesta / solucion - 10) < 0.01)
        pistas << u"Tu respuesta es 10 veces mayor: revisa la conversión entre mm, cm y m."_s;
    if (std::fabs(solucion / respuesta - 10) < 0.01)
        pistas << u"Tu respuesta es 10 veces menor: revisa la conversión entre mm, cm y m."_s;
    return pistas;
}

QStringList pasosSolucion(const Ejercicio& ejercicio)
{
    // Any tipo other than "real-plano" is explained as plan to reality.
    const Explicacion explicacion =
        ejercicio.tipo == u"real-plano"_s
            ? explainRealToPlan(ejercicio.valor, ejercicio.unidadDato, ejercicio.escala, ejercicio.unidadRespuesta)
            : explainPlanToReal(ejercicio.valor, ejercicio.unidadDato, ejercicio.escala, ejercicio.unidadRespuesta);
    return explicacion.pasos;
}

} // namespace vellisca
