/*
 * Builds the graphic-scale card: the shared scale selector, two pickers for the number of segments
 * and the rough paper length of each, a preview drawing and a line that works out one segment.
 * actualizar recomputes the preview and that line from the shared scale and the two picker values
 * whenever any of the three changes. It also runs once in the constructor, so the card is filled
 * before any signal arrives. exportar reads the same three inputs again rather than reusing the
 * last preview, builds the SVG and hands it to the platform's save dialog inside intentar.
 */
#include "modules/escala/pestana_regla.h"

#include "base/error.h"
#include "base/numeros.h"
#include "files/plataforma.h"
#include "files/plataforma_actual.h"
#include "modules/escala/modelo/escala_actual.h"
#include "modules/escala/modelo/regla_grafica.h"
#include "modules/escala/piezas_escala.h"
#include "modules/escala/selector_escala.h"
#include "modules/escala/vista_regla_grafica.h"
#include "shell/aviso.h"
#include "shell/aviso_flotante.h"
#include "shell/campo_seleccion.h"
#include "shell/cuadro_formula.h"
#include "shell/iconos.h"
#include "shell/intentar.h"
#include "shell/tarjeta.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vellisca {

using namespace Qt::StringLiterals;

PestanaRegla::PestanaRegla(EscalaActual* escala, QWidget* padre) : QWidget(padre), escala_(escala)
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    auto* tarjeta = new Tarjeta(u"Regla gráfica (escala gráfica)"_s, u"ruler"_s);
    auto* exportar = new QPushButton(icono(u"download"_s), u"Exportar SVG"_s);
    exportar->setObjectName(u"exportarSvg"_s);
    // exportar is public, so the button and any outside caller go through the same path.
    connect(exportar, &QPushButton::clicked, this, &PestanaRegla::exportar);
    tarjeta->agregarAccion(exportar);
    columna->addWidget(tarjeta);
    columna->addStretch(1);

    tarjeta->contenido()->addWidget(new SelectorEscala(escala_));
    std::vector<OpcionSeleccion> tramos;
    // Key and shown text are the same number, so valor().toInt() in actualizar reads the count
    // straight back; the default "5" passed below is one of these keys.
    for (const int n : {3, 4, 5, 6, 8, 10})
        tramos.push_back({QString::number(n), QString::number(n)});
    tramos_ = new CampoSeleccion(u"5"_s, tramos, u"Número de tramos"_s);
    largo_ = new CampoSeleccion(u"20"_s,
                                std::vector<OpcionSeleccion>{{u"10"_s, u"≈ 10 mm"_s},
                                                             {u"20"_s, u"≈ 20 mm"_s},
                                                             {u"25"_s, u"≈ 25 mm"_s},
                                                             {u"50"_s, u"≈ 50 mm"_s}},
                                u"Largo aproximado de cada tramo"_s);
    auto* fila = new QHBoxLayout;
    fila->setSpacing(16);
    fila->addWidget(tramos_);
    fila->addWidget(largo_);
    fila->addStretch(1);
    tarjeta->contenido()->addLayout(fila);

    vista_ = new VistaReglaGrafica;
    tarjeta->contenido()->addWidget(vista_);
    formula_ = new CuadroFormula;
    formula_->setObjectName(u"formula"_s);
    tarjeta->contenido()->addWidget(formula_);
    tarjeta->contenido()->addWidget(new Aviso(
        TipoAviso::info,
        u"La regla gráfica sigue siendo válida aunque el plano se imprima ampliado o reducido, porque cambia de tamaño "
        "junto con el dibujo. El SVG exportado tiene medidas reales en milímetros: imprímelo al 100 % («tamaño real», "
        "sin «ajustar a la página»)."_s));

    connect(tramos_, &CampoSeleccion::valorCambiado, this, &PestanaRegla::actualizar);
    connect(largo_, &CampoSeleccion::valorCambiado, this, &PestanaRegla::actualizar);
    connect(escala_, &EscalaActual::cambiada, this, &PestanaRegla::actualizar);
    // Runs once so the preview and formula match the initial picks before any signal fires.
    actualizar();
}

void PestanaRegla::actualizar()
{
    const Scale& escala = escala_->escala();
    const int tramos = tramos_->valor().toInt();
    const double largo = largo_->valor().toDouble();
    // graphicScale chooses the segment from the scale, the count and the rough length; the result
    // carries both the real metres per segment and its paper millimetres.
    const ReglaGrafica regla = graphicScale(escala, tramos, largo);
    vista_->setDibujo(dibujoReglaGrafica(escala, regla));
    const double r = regla.tramoRealM;
    // %2 is used twice, so the product at the end repeats the paper length. For example, at 1:100
    // a 2 m segment reads "2 m reales … 20 mm (2000 mm × 0.01 = 20 mm)": r × 1000 gives the
    // millimetres and numerador/denominador gives the ratio, shown with up to 6 decimals.
    formula_->setText(u"Cada tramo representa %1 m reales y mide %2 mm en el papel (%3 mm × %4 = %2 mm)."_s.arg(
        formatearNumero(r, 3), formatearNumero(regla.tramoPapelMm, 2), formatearNumero(r * 1000, 2),
        formatearNumero(escala.numerador / escala.denominador, 6)));
}

void PestanaRegla::exportar()
{
    intentar([&] {
        const Scale& escala = escala_->escala();
        const ReglaGraficaSvg svg = graphicScaleSvg(escala, tramos_->valor().toInt(), largo_->valor().toDouble());
        // The notice appears only when guardarArchivo returns true; any other outcome shows
        // nothing here.
        if (plataforma().guardarArchivo(nombreArchivoReglaGrafica(escala), svg.svg, {{u"Imagen SVG"_s, {u"svg"_s}}}))
            avisar(u"Regla gráfica guardada."_s);
    });
}

} // namespace vellisca
