#include "modules/calculadoras/modelo/escalera.h"

#include "base/error.h"
#include "base/numeros.h"

#include <cmath>
#include <numbers>

namespace vellisca {

Escalera stairOf(const DatosEscalera& datos)
{
    const double alto = datos.altura;
    const double maximo = datos.contrapasoMaximo;
    const double objetivo = datos.objetivoBlondel;
    if (!(alto > 0) || !(maximo > 0) || !(objetivo > 0))
        throw Error(QStringLiteral("Todas las medidas deben ser mayores que cero."));

    // Trimming before the ceiling keeps an exact division exact: 270 ÷ 18 is 15 risers, not 16.
    const double n = std::ceil(redondear(alto / maximo));
    const double c = redondear(alto / n);
    const double p = redondear(objetivo - 2 * c);
    if (p <= 0)
        throw Error(QStringLiteral(
            "Con esos valores el paso sería negativo: aumenta el objetivo de Blondel o reduce el contrapaso."));

    Escalera escalera;
    escalera.contrapasos = n;
    escalera.pasos = n - 1; // the last riser lands on the upper floor
    escalera.contrapaso = c;
    escalera.paso = p;
    escalera.blondel = redondear(2 * c + p);
    escalera.longitudHorizontal = redondear((n - 1) * p);
    escalera.angulo = redondear(std::atan(c / p) * 180.0 / std::numbers::pi);
    // Plain decimal notation, the way the student would write it by hand, not the display format.
    escalera.formula = QStringLiteral("n = ⌈%1 ÷ %2⌉ = %3 contrapasos · c = %1 ÷ %3 = %4 cm · "
                                      "p = %5 − 2 × %4 = %6 cm")
                           .arg(numeroComoTexto(alto), numeroComoTexto(maximo), numeroComoTexto(n),
                                numeroComoTexto(c), numeroComoTexto(objetivo), numeroComoTexto(p));
    return escalera;
}

} // namespace vellisca
