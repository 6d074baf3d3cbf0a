/*
 * Shows one view at a time inside a stacked layout: the panel editor for route `p` with an id, and
 * otherwise the panel list, with the new-panel dialog opened over the list for `nuevo`. Each call
 * to mostrar builds a fresh view, and poner swaps it in and schedules the old one for deletion.
 * Leaving the module, or moving within it, asks the open editor first. The document title comes
 * from the editor when one shows.
 */
#include "modules/paneles/pantalla_paneles.h"

#include "base/enrutador.h"
#include "modules/paneles/dialogo_nuevo_panel.h"
#include "modules/paneles/editor_panel.h"
#include "modules/paneles/lista_paneles.h"

#include <QStackedLayout>

namespace vellisca {

using namespace Qt::StringLiterals;

PantallaPaneles::PantallaPaneles(QWidget* padre)
    : PantallaModulo(padre)
    , pila_(new QStackedLayout(this))
{
}

void PantallaPaneles::mostrar(const QString& sub, const QString& id)
{
    // An empty id falls through to the list, so `p` alone never opens an editor.
    if (sub == u"p"_s && !id.isEmpty()) {
        poner(new EditorPanel(id, this));
        return;
    }
    poner(new ListaPaneles(this));
    if (sub == u"nuevo"_s) {
        auto* dialogo = new DialogoNuevoPanel(window());
        // Closing the dialog without creating anything leaves the plain list.
        connect(dialogo, &Dialogo::cerrado, this, [] {
            // Returns to the bare module route only while the route still says `nuevo`. If
            // navigation had already moved elsewhere when the dialog closed, that route is left as
            // it is.
            if (Enrutador::instancia().ruta().sub == u"nuevo"_s)
                irA(u"paneles"_s);
        });
        dialogo->abrir();
    }
}

EditorPanel* PantallaPaneles::editor() const
{
    // qobject_cast yields null while the list is showing or after vista_ has cleared, so callers
    // read null as no editor open.
    return qobject_cast<EditorPanel*>(vista_.data());
}

bool PantallaPaneles::antesDeSalir()
{
    EditorPanel* abierto = editor();
    // With no editor open, leaving is always allowed; otherwise the editor decides.
    return !abierto || abierto->antesDeSalir();
}

bool PantallaPaneles::antesDeMoverse(const QString& sub, const QString& id)
{
    Q_UNUSED(sub);
    Q_UNUSED(id);
    // Any move within the module, whatever the sub and id, replaces the current view, so it asks
    // exactly as if leaving.
    return antesDeSalir();
}

QString PantallaPaneles::tituloDocumento() const
{
    EditorPanel* abierto = editor();
    return abierto ? abierto->tituloDocumento() : QString();
}

void PantallaPaneles::poner(QWidget* vista)
{
    if (vista_) {
        pila_->removeWidget(vista_);
        // deleteLater defers destruction to the event loop. vista_ is reassigned right after, so
        // it never keeps pointing at the removed view.
        vista_->deleteLater();
    }
    vista_ = vista;
    pila_->addWidget(vista);
    pila_->setCurrentWidget(vista);
}

} // namespace vellisca
