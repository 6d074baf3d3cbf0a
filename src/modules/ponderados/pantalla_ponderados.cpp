#include "modules/ponderados/pantalla_ponderados.h"

#include "modules/ponderados/editor_matriz.h"
#include "modules/ponderados/lista_matrices.h"

#include <QVBoxLayout>

namespace vellisca {

PantallaPonderados::PantallaPonderados(QWidget* padre) : PantallaModulo(padre)
{
    columna_ = new QVBoxLayout(this);
    columna_->setContentsMargins(0, 0, 0, 0);
}

void PantallaPonderados::colocar(QWidget* vista)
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

void PantallaPonderados::mostrar(const QString& sub, const QString& id)
{
    if (sub == QLatin1String("m") && !id.isEmpty()) {
        if (editor_ && editor_->id() == id)
            return;
        auto* editor = new EditorMatriz(id);
        colocar(editor);
        editor_ = editor;
        return;
    }
    if (!lista_) {
        auto* lista = new ListaMatrices;
        colocar(lista);
        lista_ = lista;
    }
    lista_->recargar();
    if (sub == QLatin1String("nuevo"))
        lista_->abrirNuevo();
}

bool PantallaPonderados::antesDeSalir()
{
    return !editor_ || editor_->puedeDejarse();
}

bool PantallaPonderados::antesDeMoverse(const QString& sub, const QString& id)
{
    if (!editor_ || (sub == QLatin1String("m") && id == editor_->id()))
        return true;
    return editor_->puedeDejarse();
}

QString PantallaPonderados::tituloDocumento() const
{
    return editor_ ? editor_->nombre() : QString();
}

} // namespace vellisca
