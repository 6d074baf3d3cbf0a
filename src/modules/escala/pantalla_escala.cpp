/*
 * Hosts the scale module's tabs: a header, a Pestanas bar and a body layout that holds one tab
 * widget at a time. Choosing a tab does not swap the widget itself; it calls irA with "escala" and
 * the tab's key. mostrar is where the visible tab is chosen, built by crearPestana and put in
 * place of the old one. The EscalaActual built in the constructor is passed to the calculator,
 * ruler and sheets tabs, so the scale outlives each tab widget as tabs are rebuilt.
 */
#include "modules/escala/pantalla_escala.h"

#include "base/enrutador.h"
#include "modules/escala/modelo/escala_actual.h"
#include "modules/escala/pestana_aprender.h"
#include "modules/escala/pestana_calculadora.h"
#include "modules/escala/pestana_comparar.h"
#include "modules/escala/pestana_conversor.h"
#include "modules/escala/pestana_laminas.h"
#include "modules/escala/pestana_medir.h"
#include "modules/escala/pestana_regla.h"
#include "shell/cabecera.h"
#include "shell/pestanas.h"
#include "store/colecciones.h"

#include <QVBoxLayout>

namespace vellisca {

using namespace Qt::StringLiterals;

const QStringList& PantallaEscala::subpantallas()
{
    // These keys must match the ones given to Pestanas in the constructor; mostrar treats any
    // other key as "calculadora".
    static const QStringList lista = {u"calculadora"_s, u"comparar"_s, u"regla"_s, u"laminas"_s,
                                      u"conversor"_s,   u"medir"_s,    u"aprender"_s};
    return lista;
}

PantallaEscala::PantallaEscala(double escalaPreferida, QWidget* padre)
    : PantallaModulo(padre), escala_(new EscalaActual(escalaInicial(escalaPreferida), this))
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(18);
    columna->addWidget(new Cabecera(u"Escala Fácil"_s,
                                    u"Calcula, comprueba y aprende a usar las escalas de los planos arquitectónicos."_s));
    pestanas_ = new Pestanas({{u"calculadora"_s, u"Calculadora"_s, {}},
                              {u"comparar"_s, u"Comparar escalas"_s, {}},
                              {u"regla"_s, u"Regla gráfica"_s, {}},
                              {u"laminas"_s, u"Láminas A0–A4"_s, {}},
                              {u"conversor"_s, u"Conversor de unidades"_s, {}},
                              {u"medir"_s, u"Medir plano"_s, {}},
                              {u"aprender"_s, u"Aprender y practicar"_s, {}}},
                             u"calculadora"_s);
    // The widget is not swapped here; the swap happens in mostrar.
    connect(pestanas_, &Pestanas::cambiada, this, [](const QString& sub) { irA(u"escala"_s, sub); });
    columna->addWidget(pestanas_);
    cuerpo_ = new QVBoxLayout;
    cuerpo_->setContentsMargins(0, 0, 0, 0);
    columna->addLayout(cuerpo_, 1);
}

bool PantallaEscala::dependeDe(const QString& coleccion) const
{
    // The screen depends only on the progreso collection; every other collection gives false.
    return coleccion == colecciones::progreso; // the exercises' score
}

void PantallaEscala::mostrar(const QString& sub, const QString& id)
{
    // An unknown or empty sub-route falls back to the calculator.
    const QString elegida = subpantallas().contains(sub) ? sub : u"calculadora"_s;
    pestanas_->setSeleccionada(elegida);
    // The same tab is kept, not rebuilt, so its state survives. Only the measure tab is passed the
    // new id; the other tabs ignore it.
    if (elegida == sub_ && actual_) {
        if (auto* medir = qobject_cast<PestanaMedir*>(actual_))
            medir->mostrarId(id);
        return;
    }
    sub_ = elegida;
    if (actual_) {
        // Later, not now: the route may have changed from inside the old tab.
        cuerpo_->removeWidget(actual_);
        actual_->hide();
        actual_->deleteLater();
    }
    // The id goes into the new tab, but only PestanaMedir takes it.
    actual_ = crearPestana(elegida, id);
    cuerpo_->addWidget(actual_);
}

QWidget* PantallaEscala::crearPestana(const QString& sub, const QString& id)
{
    if (sub == u"comparar"_s)
        return new PestanaComparar;
    if (sub == u"regla"_s)
        return new PestanaRegla(escala_);
    if (sub == u"laminas"_s)
        return new PestanaLaminas(escala_);
    if (sub == u"conversor"_s)
        return new PestanaConversor;
    if (sub == u"aprender"_s)
        return new PestanaAprender;
    if (sub == u"medir"_s)
        return new PestanaMedir(id);
    // Any key not matched above, including "calculadora", builds the calculator.
    return new PestanaCalculadora(escala_);
}

} // namespace vellisca
