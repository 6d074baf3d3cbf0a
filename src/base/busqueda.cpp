/*
 * Matches search queries against the module registry after folding case and accents.
 * normalizarBusqueda lowercases, decomposes and drops combining marks. coincide requires every
 * query word to occur as a substring of the joined fields. buscarModulos walks modules() in order,
 * testing each module and then each of its tools. iconoTipoResultado maps a result kind to an icon
 * name.
 */
#include "base/busqueda.h"

#include "base/registro_modulos.h"

#include <QRegularExpression>

namespace vellisca {

QString normalizarBusqueda(const QString& texto)
{
    // Lowering and then decomposing turns "Área" into "a" plus a combining accent followed by
    // "rea". The loop drops U+0300–U+036F, which leaves "area".
    const QString descompuesto = texto.toLower().normalized(QString::NormalizationForm_D);
    QString limpio;
    limpio.reserve(descompuesto.size());
    for (const QChar c : descompuesto)
        if (c.unicode() < 0x0300 || c.unicode() > 0x036f)
            limpio += c;
    return limpio.trimmed();
}

bool coincide(const QString& consulta, const QStringList& campos)
{
    static const QRegularExpression espacios(QStringLiteral("\\s+"));
    // A query without words leaves the list empty, so the loop never fails and everything matches.
    const QStringList palabras = normalizarBusqueda(consulta).split(espacios, Qt::SkipEmptyParts);
    QStringList presentes;
    for (const QString& campo : campos)
        if (!campo.isEmpty())
            presentes.append(campo);
    const QString texto = normalizarBusqueda(presentes.join(QLatin1Char(' ')));
    // Plain substring matching in any order: "dorm" matches "dormitorio". Words contain no spaces,
    // so each word has to fit within a single field.
    for (const QString& palabra : palabras)
        if (!texto.contains(palabra))
            return false;
    return true;
}

std::vector<ResultadoBusqueda> buscarModulos(const QString& consulta)
{
    std::vector<ResultadoBusqueda> resultados;
    if (consulta.trimmed().isEmpty())
        return resultados;
    for (const Modulo& modulo : modulos()) {
        if (coincide(consulta, QStringList{modulo.titulo, modulo.descripcion} + modulo.claves))
            resultados.push_back({modulo.titulo, modulo.descripcion, QStringLiteral("módulo"), {modulo.id, {}, {}}});
        // Tools also match on their module's title, so a query naming a module lists all of that
        // module's tools.
        for (const Herramienta& herramienta : modulo.herramientas)
            if (coincide(consulta, QStringList{herramienta.titulo, modulo.titulo} + herramienta.claves))
                resultados.push_back({herramienta.titulo, modulo.titulo, QStringLiteral("herramienta"),
                                      {modulo.id, herramienta.sub, {}}});
    }
    return resultados;
}

QString iconoTipoResultado(const QString& tipo)
{
    if (tipo == QStringLiteral("módulo")) // not Latin-1: the source is UTF-8
        return QStringLiteral("layout-grid");
    if (tipo == QLatin1String("herramienta"))
        return QStringLiteral("wrench");
    if (tipo == QLatin1String("proyecto"))
        return QStringLiteral("folder-kanban");
    if (tipo == QLatin1String("evento"))
        return QStringLiteral("calendar-days");
    if (tipo == QLatin1String("tarea"))
        return QStringLiteral("list-checks");
    // Any other kind, including those not listed above, gets "file-text".
    return QStringLiteral("file-text");
}

} // namespace vellisca
