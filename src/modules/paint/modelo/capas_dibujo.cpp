/*
 * Layer operations on a drawing; the ones that edit take it by const reference and return an
 * edited copy, leaving the input untouched.
 */
#include "modules/paint/modelo/capas_dibujo.h"

#include "base/error.h"

#include <QSet>

#include <algorithm>

namespace vellisca {

int elementosEnCapa(const Dibujo& dibujo, const QString& capaId)
{
    return int(std::count_if(dibujo.elementos.begin(), dibujo.elementos.end(),
                             [&](const ElementoDibujo& e) { return e.capa == capaId; }));
}

Dibujo nuevaCapa(const Dibujo& dibujo, QString* nuevaId)
{
    Dibujo d = dibujo;
    QSet<QString> usados;
    for (const CapaDibujo& c : d.capas)
        usados.insert(c.id);
    // Ids are tried from c{count + 1} upward past any in use: with layers c1 and c3, c3 is taken,
    // so the new layer gets c4 while its name is "Capa 3".
    int n = int(d.capas.size()) + 1;
    QString id;
    do
        id = QStringLiteral("c%1").arg(n++);
    while (usados.contains(id));
    CapaDibujo capa;
    capa.id = id;
    capa.nombre = QStringLiteral("Capa %1").arg(d.capas.size() + 1);
    d.capas.push_back(capa);
    if (nuevaId)
        *nuevaId = id;
    return d;
}

Dibujo eliminarCapa(const Dibujo& dibujo, const QString& capaId)
{
    if (dibujo.capas.size() <= 1)
        throw Error(QStringLiteral("El dibujo necesita al menos una capa."));
    Dibujo d = dibujo;
    std::erase_if(d.capas, [&](const CapaDibujo& c) { return c.id == capaId; });
    // Wall ids are gathered first so that openings hosted on those walls go too, even when an
    // opening sits on another layer.
    QSet<QString> murosQuitados;
    for (const ElementoDibujo& e : d.elementos)
        if (e.capa == capaId && e.tipo == TipoElemento::muro)
            murosQuitados.insert(e.id);
    std::erase_if(d.elementos, [&](const ElementoDibujo& e) {
        return e.capa == capaId || (e.tipo == TipoElemento::abertura && murosQuitados.contains(e.muro));
    });
    return d;
}

QString capaElegidaTrasEliminar(const QString& elegida, const QString& eliminada)
{
    return elegida == eliminada ? capaAutomatica : elegida;
}

Dibujo moverCapa(const Dibujo& dibujo, const QString& capaId, int sentido)
{
    Dibujo d = dibujo;
    const auto it = std::find_if(d.capas.begin(), d.capas.end(), [&](const CapaDibujo& c) { return c.id == capaId; });
    if (it == d.capas.end())
        return d;
    const auto i = std::distance(d.capas.begin(), it);
    // Any positive sentido moves one step up, zero or negative one step down; an unknown id or a
    // step past either end returns the copy unchanged.
    const auto j = i + (sentido > 0 ? 1 : -1);
    if (j < 0 || j >= qsizetype(d.capas.size()))
        return d;
    std::swap(d.capas[size_t(i)], d.capas[size_t(j)]);
    return d;
}

} // namespace vellisca
