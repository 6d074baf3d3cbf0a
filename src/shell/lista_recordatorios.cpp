/*
 * Builds a column of reminder rows, each with a bell icon, a wrapping label with the reminder's
 * text and a "Ver" button. Pressing the button sends the reminder's module, sub and id to the
 * shared Enrutador, then calls the optional alElegir callback.
 */
#include "shell/lista_recordatorios.h"

#include "base/enrutador.h"
#include "shell/icono_vista.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vellisca {

ListaRecordatorios::ListaRecordatorios(const std::vector<Recordatorio>& recordatorios, std::function<void()> alElegir,
                                       QWidget* padre)
    : QWidget(padre)
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(6);
    for (const Recordatorio& r : recordatorios) {
        auto* fila = new QHBoxLayout;
        EstiloIcono estilo;
        // A negative dias means the reminder is past due, so its bell takes the error role; zero
        // or more days gets the dark yellow one.
        estilo.rol = r.dias < 0 ? Rol::error : Rol::amarilloOscuro;
        fila->addWidget(new IconoVista(QStringLiteral("bell"), 16, estilo, this), 0, Qt::AlignTop);
        auto* texto = new QLabel(r.texto, this);
        texto->setWordWrap(true);
        fila->addWidget(texto, 1);
        auto* ver = new QPushButton(QStringLiteral("Ver"), this);
        ver->setProperty("clase", "pequeno");
        // The route is copied into the lambda, so the button still works after the vector given to
        // the constructor is gone; alElegir runs only when it was set, after navigating.
        connect(ver, &QPushButton::clicked, this, [ruta = r.ruta, alElegir] {
            Enrutador::instancia().irA(ruta.modulo, ruta.sub, ruta.id);
            if (alElegir)
                alElegir();
        });
        fila->addWidget(ver, 0, Qt::AlignTop);
        columna->addLayout(fila);
    }
}

} // namespace vellisca
