#pragma once

#include "shell/pantalla_modulo.h"

#include <QPointer>
#include <QVBoxLayout>

namespace vellisca {

// A module made of a list of documents (with its new-document dialog on `nuevo`) and an editor of one document
// on `{sub}`/id, one of the two shown at a time. `Lista` has recargar() and abrirNuevo(); `Editor` is built from
// an id and has id(), nombre() and puedeDejarse().
template <class Lista, class Editor>
class PantallaListaEditor : public PantallaModulo {
public:
    PantallaListaEditor(QLatin1String subEditor, QWidget* padre)
        : PantallaModulo(padre)
        , subEditor_(subEditor)
        , columna_(new QVBoxLayout(this))
    {
        columna_->setContentsMargins(0, 0, 0, 0);
    }

    void mostrar(const QString& sub, const QString& id) override
    {
        if (sub == subEditor_ && !id.isEmpty()) {
            if (editor_ && editor_->id() == id)
                return;
            auto* editor = new Editor(id);
            colocar(editor);
            editor_ = editor;
            return;
        }
        if (!lista_) {
            auto* lista = new Lista;
            colocar(lista);
            lista_ = lista;
        }
        lista_->recargar();
        if (sub == QLatin1String("nuevo"))
            lista_->abrirNuevo();
    }

    bool antesDeSalir() override { return !editor_ || editor_->puedeDejarse(); }

    bool antesDeMoverse(const QString& sub, const QString& id) override
    {
        if (!editor_ || (sub == subEditor_ && id == editor_->id()))
            return true;
        return editor_->puedeDejarse();
    }

    QString tituloDocumento() const override { return editor_ ? editor_->nombre() : QString(); }

    Lista* lista() const { return lista_; }
    Editor* editor() const { return editor_; }

private:
    void colocar(QWidget* vista)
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

    QLatin1String subEditor_;
    QVBoxLayout* columna_;
    QPointer<Lista> lista_;
    QPointer<Editor> editor_;
};

} // namespace vellisca
