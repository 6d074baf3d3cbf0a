/*
 * Two cards side by side, one for length and one for area. Each has a value field, a unit
 * selector, and a table with one row per unit. Any change refills the value column of every row.
 * Rows are created once, in the order of `lengthUnits()` or `areaUnits()`, and the converters use
 * that same order to index them, so the table rows and the unit lists must stay aligned.
 */
#include "modules/escala/pestana_conversor.h"

#include "base/numeros.h"
#include "models/unidades.h"
#include "modules/escala/piezas_escala.h"
#include "modules/escala/tabla_escala.h"
#include "shell/campo_numero.h"
#include "shell/campo_seleccion.h"
#include "shell/tarjeta.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vellisca {

using namespace Qt::StringLiterals;

PestanaConversor::PestanaConversor(QWidget* padre) : QWidget(padre)
{
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(16);
    fila->addWidget(crearLongitud(), 1, Qt::AlignTop);
    fila->addWidget(crearArea(), 1, Qt::AlignTop);
    // Fills both tables once at start from the defaults, 1 m and 1 m2.
    convertirLongitud();
    convertirArea();
}

Tarjeta* PestanaConversor::crearLongitud()
{
    auto* tarjeta = new Tarjeta(u"Longitud"_s, u"ruler"_s);
    OpcionesCampoNumero opciones;
    opciones.minimo = 0;
    opciones.id = u"valorLongitud"_s;
    longitud_ = new CampoNumero({}, 1.0, opciones);
    std::vector<OpcionSeleccion> unidades;
    for (const UnidadLongitud& unidad : lengthUnits())
        unidades.push_back({unidad.clave, unidad.clave});
    unidadLongitud_ = new CampoSeleccion(u"m"_s, unidades);
    unidadLongitud_->combo()->setAccessibleName(u"Unidad"_s);
    tarjeta->contenido()->addLayout(campoConUnidad(etiquetaCampo(u"Valor"_s), longitud_, unidadLongitud_));

    tablaLongitud_ = new TablaEscala({QString(), QString(), QString()}, {3, 3, 1});
    tablaLongitud_->setObjectName(u"tablaLongitud"_s);
    for (const UnidadLongitud& unidad : lengthUnits()) {
        auto* clave = new QLabel(unidad.clave);
        clave->setProperty("clase", "tenue");
        // Column 1 holds an empty label that `convertirLongitud` fills in; `celdaValor` depends on
        // it being a `QLabel`.
        tablaLongitud_->agregarFila({new QLabel(unidad.nombre), new QLabel, clave});
    }
    tarjeta->contenido()->addWidget(tablaLongitud_);

    connect(longitud_, &CampoNumero::valorCambiado, this, &PestanaConversor::convertirLongitud);
    connect(unidadLongitud_, &CampoSeleccion::valorCambiado, this, &PestanaConversor::convertirLongitud);
    return tarjeta;
}

Tarjeta* PestanaConversor::crearArea()
{
    auto* tarjeta = new Tarjeta(u"Área"_s, u"layout-grid"_s);
    OpcionesCampoNumero opciones;
    opciones.minimo = 0;
    opciones.id = u"valorArea"_s;
    area_ = new CampoNumero({}, 1.0, opciones);
    std::vector<OpcionSeleccion> unidades;
    for (const UnidadArea& unidad : areaUnits())
        unidades.push_back({unidad.clave, unidad.etiqueta});
    unidadArea_ = new CampoSeleccion(u"m2"_s, unidades);
    unidadArea_->combo()->setAccessibleName(u"Unidad"_s);
    tarjeta->contenido()->addLayout(campoConUnidad(etiquetaCampo(u"Valor"_s), area_, unidadArea_));

    tablaArea_ = new TablaEscala({QString(), QString()}, {1, 1});
    tablaArea_->setObjectName(u"tablaArea"_s);
    for (const UnidadArea& unidad : areaUnits())
        tablaArea_->agregarFila({new QLabel(unidad.etiqueta), new QLabel});
    tarjeta->contenido()->addWidget(tablaArea_);
    tarjeta->contenido()->addWidget(parrafo(u"Recuerda: las áreas se convierten con el cuadrado del factor (1 m = 100 cm, "
                                            "pero 1 m² = 10 000 cm²)."_s,
                                            u"tenue"_s));

    connect(area_, &CampoNumero::valorCambiado, this, &PestanaConversor::convertirArea);
    connect(unidadArea_, &CampoSeleccion::valorCambiado, this, &PestanaConversor::convertirArea);
    return tarjeta;
}

namespace {

// Returns the value column of a row; the cast expects the `QLabel` placed there when the table was
// built.
QLabel* celdaValor(TablaEscala* tabla, int fila)
{
    return qobject_cast<QLabel*>(tabla->celda(fila, 1));
}

} // namespace

void PestanaConversor::convertirLongitud()
{
    const auto valor = longitud_->valor();
    const QString desde = unidadLongitud_->valor();
    const auto& unidades = lengthUnits();
    for (int i = 0; i < static_cast<int>(unidades.size()); ++i) {
        // An empty or invalid field shows a dash in every row instead of a number.
        celdaValor(tablaLongitud_, i)->setText(valor ? formatearNumero(convertLength(*valor, desde, unidades[i].clave), 6)
                                                     : u"—"_s);
        // The row of the source unit is marked on every refill, so the highlight follows the
        // selected unit.
        if (unidades[i].clave == desde)
            tablaLongitud_->resaltarFila(i);
    }
}

void PestanaConversor::convertirArea()
{
    const auto valor = area_->valor();
    const QString desde = unidadArea_->valor();
    const auto& unidades = areaUnits();
    for (int i = 0; i < static_cast<int>(unidades.size()); ++i) {
        // Same as for lengths; areas are converted through `convertArea`, which `convertirArea`
        // calls for each unit in `areaUnits()` order.
        celdaValor(tablaArea_, i)->setText(valor ? formatearNumero(convertArea(*valor, desde, unidades[i].clave), 6)
                                                 : u"—"_s);
        if (unidades[i].clave == desde)
            tablaArea_->resaltarFila(i);
    }
}

} // namespace vellisca
