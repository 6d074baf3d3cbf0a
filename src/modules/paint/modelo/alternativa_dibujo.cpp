/*
 * Names alternative versions of a drawing by appending a suffix and a capital letter to its base
 * name, and strips that suffix back off.
 */
#include "modules/paint/modelo/alternativa_dibujo.h"

#include "base/error.h"

#include <QSet>

namespace vellisca {

namespace {

const QString sufijo = QStringLiteral(" · alternativa ");

} // namespace

QString baseAlternativa(const QString& nombre)
{
    // The name must be exactly the suffix plus one letter: "Planta · alternativa C" has 22
    // characters, so corte = 22 − 15 − 1 = 6 and the base is "Planta".
    const qsizetype corte = nombre.size() - sufijo.size() - 1;
    if (corte >= 0 && nombre.mid(corte, sufijo.size()) == sufijo) {
        const QChar letra = nombre.back();
        if (letra >= QLatin1Char('A') && letra <= QLatin1Char('Z'))
            return nombre.left(corte);
    }
    return nombre;
}

QString nombreAlternativa(const QString& nombre, const QStringList& existentes)
{
    // An alternative of an alternative is named from the shared base, not nested.
    const QString base = baseAlternativa(nombre);
    const QSet<QString> usados(existentes.begin(), existentes.end());
    for (char letra = 'B'; letra <= 'V'; ++letra) {
        const QString candidato = base + sufijo + QLatin1Char(letra);
        if (!usados.contains(candidato))
            return candidato;
    }
    throw Error(QStringLiteral("Ya existen todas las alternativas de «%1» (de la B a la V). Elimina alguna para "
                               "crear otra.")
                    .arg(base));
}

} // namespace vellisca
