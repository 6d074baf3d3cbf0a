#include "modules/paint/pantalla_paint.h"

#include "modules/paint/editor_anotacion.h"
#include "modules/paint/editor_dibujo.h"
#include "modules/paint/vista_editor.h"
#include "shell/vacio.h"

#include <QStackedLayout>

namespace vellisca {

PantallaPaint::PantallaPaint(QWidget* padre)
    : PantallaModulo(padre)
    , pila_(new QStackedLayout(this))
{
}

void PantallaPaint::mostrar(const QString& sub, const QString& id)
{
    if (sub == QLatin1String("dibujo"))
        poner(crearEditorDibujo(id));
    else if (sub == QLatin1String("doc"))
        poner(crearEditorAnotacion(id));
    else
        poner(crearInicio());
}

bool PantallaPaint::antesDeSalir()
{
    VistaEditor* abierto = editor();
    return !abierto || abierto->antesDeSalir();
}

bool PantallaPaint::antesDeMoverse(const QString& sub, const QString& id)
{
    Q_UNUSED(sub);
    Q_UNUSED(id);
    return antesDeSalir();
}

QString PantallaPaint::tituloDocumento() const
{
    VistaEditor* abierto = editor();
    return abierto ? abierto->tituloDocumento() : QString();
}

VistaEditor* PantallaPaint::editor() const
{
    return qobject_cast<VistaEditor*>(vista_.data());
}

void PantallaPaint::poner(QWidget* vista)
{
    if (vista_) {
        pila_->removeWidget(vista_);
        vista_->deleteLater();
    }
    vista_ = vista;
    pila_->addWidget(vista);
    pila_->setCurrentWidget(vista);
}

QWidget* PantallaPaint::crearEditorDibujo(const QString& id)
{
    return new EditorDibujo(id, this);
}

QWidget* PantallaPaint::crearEditorAnotacion(const QString& id)
{
    return new EditorAnotacion(id, this);
}

QWidget* PantallaPaint::crearInicio()
{
    return new Vacio(QStringLiteral("pen-tool"), QStringLiteral("Tus dibujos y planos anotados estarán disponibles en una próxima versión."), this);
}

} // namespace vellisca
