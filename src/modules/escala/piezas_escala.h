#pragma once

#include "shell/etiqueta_campo.h"

#include <QString>
#include <QStringList>

#include <optional>

class QVBoxLayout;
class QLabel;
class QLayout;
class QWidget;

namespace vellisca {

class CampoNumero;
class CampoSeleccion;

// Small pieces the scale tabs build their cards from.

QLabel* parrafo(const QString& texto, const QString& clase = {});
QLabel* parrafoRico(const QString& html, const QString& clase = {});

// A unit picker that shows the unit keys themselves.
CampoSeleccion* selectorUnidad(const QStringList& claves, const QString& inicial, const QString& etiqueta = {});

// A label over a number field (built without a label of its own) with its unit picker beside it. The label
// names the field for assistive technology too.
QVBoxLayout* campoConUnidad(QLabel* etiqueta, CampoNumero* campo, QWidget* unidad);

} // namespace vellisca
