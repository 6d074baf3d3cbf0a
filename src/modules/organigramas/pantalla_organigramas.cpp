#include "modules/organigramas/pantalla_organigramas.h"

#include "modules/organigramas/editor_diagrama.h"
#include "modules/organigramas/lista_diagramas.h"

#include <QVBoxLayout>

namespace vellisca {

PantallaOrganigramas::PantallaOrganigramas(QWidget* padre) : PantallaModulo(padre)
{
    columna_ = new QVBoxLayout(this);
    columna_->setContentsMargins(0, 0, 0, 0);
}

void PantallaOrganigramas::colocar(QWidget* vista)
{
    // The view being replaced may hold the button whose click asked for the change, so it goes once that is over.
    for (QWidget* anterior : {static_cast<QWidget*>(lista_), static_cast<QWidget*>(editor_)}) {
        if (!anterior || anterior == vista)
            continue;
        anterior->hide();
        columna_->removeWidget(anterior);
        anterior->deleteLater();
    }
    if (lista_ && lista_ != vista)
        lista_ = nullptr;
    if (editor_ && editor_ != vista)
        editor_ = nullptr;
    columna_->addWidget(vista);
    // Shown now rather than on the layout's next pass, so the new view answers at once.
    vista->show();
}

void PantallaOrganigramas::mostrar(const QString& sub, const QString& id)
{
    if (sub == QLatin1String("d") && !id.isEmpty()) {
        if (editor_ && editor_->id() == id)
            return;
        auto* editor = new EditorDiagrama(id);
        colocar(editor);
        editor_ = editor;
        return;
    }
    if (!lista_) {
        auto* lista = new ListaDiagramas;
        colocar(lista);
        lista_ = lista;
    }
    lista_->recargar();
    if (sub == QLatin1String("nuevo"))
        lista_->abrirNuevo();
}

bool PantallaOrganigramas::antesDeSalir()
{
    return !editor_ || editor_->puedeDejarse();
}

bool PantallaOrganigramas::antesDeMoverse(const QString& sub, const QString& id)
{
    if (!editor_ || (sub == QLatin1String("d") && id == editor_->id()))
        return true;
    return editor_->puedeDejarse();
}

QString PantallaOrganigramas::tituloDocumento() const
{
    return editor_ ? editor_->nombre() : QString();
}

} // namespace vellisca
