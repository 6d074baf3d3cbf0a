/*
 * Builds the beginner examples of the scale module, taking every quoted figure from the same
 * conversion functions the calculator uses rather than writing them by hand. Each example fills a
 * title plus any of paragraphs, formula steps or two-column rows, and they are appended in display
 * order.
 */
#include "modules/escala/modelo/ejemplos_escala.h"

#include "base/numeros.h"
#include "models/escalas.h"
#include "models/laminas.h"

namespace vellisca {

using namespace Qt::StringLiterals;

namespace {

// Height of a sheet format in portrait orientation, used only to compare two formats with each
// other.
double altoLamina(const QString& formato)
{
    return sheetSize(formato, Orientacion::vertical).alto;
}

} // namespace

std::vector<EjemploEscala> ejemplosPrincipiantes()
{
    std::vector<EjemploEscala> ejemplos;

    EjemploEscala significado;
    significado.titulo = u"1. ¿Qué significa 1:100?"_s;
    significado.parrafos << u"<b>Que 1 unidad en el papel representa 100 unidades iguales en la realidad:</b> 1 cm del "
                            "plano son 100 cm (1 m) reales."_s
                         << u"El primer número es el papel y el segundo la realidad. Cuanto mayor es el segundo, más "
                            "pequeño se dibuja todo."_s;
    ejemplos.push_back(significado);

    const Explicacion alPlano = explainRealToPlan(5, u"m"_s, makeScale(100), u"cm"_s);
    EjemploEscala realidadAPlano;
    realidadAPlano.titulo = u"2. De la realidad al plano"_s;
    // resumen is plain text while the paragraphs are shown as rich text, so it is escaped to keep
    // characters such as < or & literal.
    realidadAPlano.parrafos << alPlano.resumen.toHtmlEscaped();
    realidadAPlano.pasos = alPlano.pasos;
    ejemplos.push_back(realidadAPlano);

    const Explicacion aLaRealidad = explainPlanToReal(3.2, u"cm"_s, makeScale(50), u"m"_s);
    EjemploEscala planoARealidad;
    planoARealidad.titulo = u"3. Del plano a la realidad"_s;
    planoARealidad.parrafos << aLaRealidad.resumen.toHtmlEscaped();
    planoARealidad.pasos = aLaRealidad.pasos;
    ejemplos.push_back(planoARealidad);

    EjemploEscala unMetro;
    unMetro.titulo = u"4. Cuánto mide 1 metro en cada escala"_s;
    // One row per denominator; numeroComoTexto writes the denominator and the plan length is
    // rounded to two decimals.
    for (const double n : {20.0, 50.0, 100.0, 200.0})
        unMetro.filas.push_back({u"1:%1"_s.arg(numeroComoTexto(n)),
                                 u"1 m real = %1 cm en el papel"_s.arg(
                                     formatearNumero(realToPlan(1, u"m"_s, makeScale(n), u"cm"_s), 2))});
    ejemplos.push_back(unMetro);

    // Ratio of the A3 height to the A1 height; with f = 0.5 the text would read 50 % and 1:200,
    // since shrinking the print divides the effective scale by f.
    const double f = altoLamina(u"A3"_s) / altoLamina(u"A1"_s);
    EjemploEscala impresion;
    impresion.titulo = u"5. La escala no es el tamaño de impresión"_s;
    impresion.parrafos << u"Un plano dibujado a 1:100 para una lámina A1, si se imprime reducido en una A3, se reduce a "
                          "un %1 % de su tamaño. Medido con regla, ya no está a 1:100 sino aproximadamente a "
                          "<b>1:%2</b>."_s.arg(formatearNumero(f * 100, 1), formatearNumero(100 / f, 0))
                       << u"Por eso una regla gráfica es más fiable que la escala escrita cuando no sabes cómo se "
                          "imprimió el plano."_s;
    ejemplos.push_back(impresion);

    // Shorthand for metres to plan centimetres at 1:n; the 1:50 area is the product of the two
    // converted sides.
    const auto cm = [](double metros, double n) { return realToPlan(metros, u"m"_s, makeScale(n), u"cm"_s); };
    EjemploEscala areas;
    areas.titulo = u"6. Las áreas cambian con el cuadrado"_s;
    areas.parrafos << u"A 1:100, 1 cm del papel es 1 m real, así que <b>1 cm² del papel es 1 m² real</b> (100 × 100 = "
                      "10 000 veces más área)."_s
                   << u"Un ambiente de 4 × 3 m (12 m²) a 1:100 se dibuja de %1 × %2 cm = 12 cm² en el papel. A 1:50 "
                      "serían %3 cm²."_s.arg(formatearNumero(cm(4, 100), 2), formatearNumero(cm(3, 100), 2),
                                              formatearNumero(cm(4, 50) * cm(3, 50), 2));
    ejemplos.push_back(areas);
    return ejemplos;
}

} // namespace vellisca
