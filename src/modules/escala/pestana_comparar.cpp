/*
 * Shows one real length at every preset scale, giving its size on paper and a bar proportional to
 * the largest of those sizes. A change to the measure or its unit rebuilds the table; an empty,
 * zero or negative measure leaves it empty, and a model `Error` is shown as a notice.
 */
#include "modules/escala/pestana_comparar.h"

#include "base/error.h"
#include "base/numeros.h"
#include "models/escalas.h"
#include "models/unidades.h"
#include "modules/escala/barra_proporcion.h"
#include "modules/escala/piezas_escala.h"
#include "modules/escala/tabla_escala.h"
#include "shell/aviso.h"
#include "shell/campo_numero.h"
#include "shell/campo_seleccion.h"
#include "shell/tarjeta.h"
#include "shell/vaciar_disposicion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace vellisca {

using namespace Qt::StringLiterals;

PestanaComparar::PestanaComparar(QWidget* padre) : QWidget(padre)
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    auto* tarjeta = new Tarjeta(u"Comparar una medida en distintas escalas"_s, u"ruler"_s);
    columna->addWidget(tarjeta);
    columna->addStretch(1);

    OpcionesCampoNumero opciones;
    opciones.minimo = 0;
    opciones.id = u"medida"_s;
    medida_ = new CampoNumero({}, 6.0, opciones);
    unidad_ = selectorUnidad(scaleUnits(), u"m"_s);
    auto* fila = new QHBoxLayout;
    fila->addLayout(campoConUnidad(etiquetaCampo(u"Medida real"_s), medida_, unidad_), 1);
    fila->addStretch(2);
    tarjeta->contenido()->addLayout(fila);
    tarjeta->contenido()->addWidget(parrafo(u"Cuanto mayor es el denominador (1:500), más pequeño se dibuja el objeto y "
                                            "menos detalle cabe."_s,
                                            u"descripcion"_s));

    auto* contenedor = new QWidget;
    resultado_ = new QVBoxLayout(contenedor);
    resultado_->setContentsMargins(0, 0, 0, 0);
    resultado_->setSpacing(12);
    tarjeta->contenido()->addWidget(contenedor);

    connect(medida_, &CampoNumero::valorCambiado, this, &PestanaComparar::calcular);
    connect(unidad_, &CampoSeleccion::valorCambiado, this, &PestanaComparar::calcular);
    calcular();
}

void PestanaComparar::calcular()
{
    vaciarDisposicion(resultado_);
    const auto valor = medida_->valor();
    if (!valor || *valor <= 0)
        return;
    try {
        std::vector<double> milimetros;
        // Every preset is converted to millimetres, so all rows share one unit for the bars.
        for (const double n : presetScales())
            milimetros.push_back(realToPlan(*valor, unidad_->valor(), makeScale(n), u"mm"_s));
        const double mayor = *std::max_element(milimetros.begin(), milimetros.end());
        // The bars are scaled to the largest paper length, but to at least 1 mm: if the largest is
        // 0.5 mm, its bar reaches 50 % rather than full width.
        const double base = mayor < 1 ? 1 : mayor;

        auto* tabla = new TablaEscala({u"Escala"_s, u"En el papel"_s, u"Longitud relativa"_s}, {1, 1, 3});
        tabla->setObjectName(u"comparacion"_s);
        for (std::size_t i = 0; i < milimetros.size(); ++i) {
            const double mm = milimetros[i];
            // 10 mm or more is shown in cm, so 60 mm becomes 6 cm, while 4 mm stays in mm.
            const QString papel =
                mm >= 10 ? formatearNumero(mm / 10, 2) + u" cm"_s : formatearNumero(mm, 2) + u" mm"_s;
            // `presetScales()[i]` matches `milimetros[i]`, since both follow the same order.
            auto* escala = new QLabel(u"1:"_s + numeroComoTexto(presetScales()[i]));
            auto* enPapel = new QLabel(papel);
            // Bars never go below 0.4 %: with a base of 120 mm, 1.2 mm gives 1 %, but 0.3 mm would
            // give 0.25 % and is raised to 0.4.
            tabla->agregarFila({escala, enPapel, new BarraProporcion(std::max(mm / base * 100, 0.4))});
        }
        resultado_->addWidget(tabla);
        resultado_->addWidget(new Aviso(TipoAviso::info,
                                        u"Las barras muestran la proporción entre escalas, no el tamaño real en la "
                                        "pantalla: el tamaño en pantalla depende del monitor y del zoom."_s));
    } catch (const Error& error) {
        vaciarDisposicion(resultado_);
        resultado_->addWidget(new Aviso(TipoAviso::error, error.mensaje()));
    }
}

} // namespace vellisca
