#pragma once

#include "base/ruta.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace vellisca {

// One entry of the global search list.
struct ResultadoBusqueda {
    QString titulo;
    QString detalle;
    QString tipo; // módulo, herramienta, proyecto, tarea, evento, recurso, documento, norma
    Ruta ruta;

    friend bool operator==(const ResultadoBusqueda&, const ResultadoBusqueda&) = default;
};

// Lower case, accents removed, trimmed: "Área" and "area" compare equal.
QString normalizarBusqueda(const QString& texto);

// Every word of the query occurs in the fields joined by spaces. A query without words matches everything.
bool coincide(const QString& consulta, const QStringList& campos);

// Modules and their tools that match, in registry order; nothing for a blank query.
std::vector<ResultadoBusqueda> buscarModulos(const QString& consulta);

// The icon of a result's kind in the list.
QString iconoTipoResultado(const QString& tipo);

} // namespace vellisca
