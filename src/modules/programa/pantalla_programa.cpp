#include "modules/programa/pantalla_programa.h"

#include "modules/programa/editor_programa.h"
#include "modules/programa/lista_programas.h"

#include <QVBoxLayout>

namespace vellisca {

PantallaPrograma::PantallaPrograma(QWidget* padre) : PantallaModulo(padre)
{
    columna_ = new QVBoxLayout(this);
    columna_->setContentsMargins(0, 0, 0, 0);
}

void PantallaPrograma::colocar(QWidget* vista)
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

void PantallaPrograma::mostrar(const QString& sub, const QString& id)
{
    if (sub == QLatin1String("p") && !id.isEmpty()) {
        if (editor_ && editor_->id() == id)
            return;
        auto* editor = new EditorPrograma(id);
        colocar(editor);
        editor_ = editor;
        return;
    }
    if (!lista_) {
        auto* lista = new ListaProgramas;
        colocar(lista);
        lista_ = lista;
    }
    lista_->recargar();
    if (sub == QLatin1String("nuevo"))
        lista_->abrirNuevo();
}

bool PantallaPrograma::antesDeSalir()
{
    return !editor_ || editor_->puedeDejarse();
}

bool PantallaPrograma::antesDeMoverse(const QString& sub, const QString& id)
{
    if (!editor_ || (sub == QLatin1String("p") && id == editor_->id()))
        return true;
    return editor_->puedeDejarse();
}

QString PantallaPrograma::tituloDocumento() const
{
    return editor_ ? editor_->nombre() : QString();
}

} // namespace vellisca
