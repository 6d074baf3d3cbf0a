/*
 * Shows one view at a time in a stacked layout: a drawing editor for "dibujo", an annotation
 * editor for "doc", and the home view for anything else. Replacing the view takes the old one out
 * of the stack and deletes it later. Leaving the screen or moving within it first asks the open
 * editor to flush; the home view is not an editor, so leaving it is always allowed. The drawing
 * editor's export and send-to-panels signals open dialogs over its window, but only once the
 * drawing has loaded.
 */
#include "modules/paint/pantalla_paint.h"

#include "modules/paint/editor_anotacion.h"
#include "modules/paint/editor_dibujo.h"
#include "modules/paint/vista_editor.h"
#include "modules/paint/dialogo_enviar_paneles.h"
#include "modules/paint/dialogo_exportar_dibujo.h"
#include "modules/paint/dialogo_pagina_pdf.h"
#include "modules/paint/inicio_paint.h"
#include "modules/paint/modelo/importaciones_paint.h"
#include "files/plataforma_actual.h"
#include "files/almacen_archivos.h"
#include "shell/anotar_archivo.h"

#include <QStackedLayout>
#include <QTimer>

namespace vellisca {

namespace {

// Registered when the program starts, so that "Anotar" works before the Paint screen was ever opened.
[[maybe_unused]] const bool anotadorRegistrado = (PantallaPaint::registrarAnotador(), true);

} // namespace

PantallaPaint::PantallaPaint(QWidget* padre)
    : PantallaModulo(padre)
    , pila_(new QStackedLayout(this))
{
}

void PantallaPaint::registrarAnotador()
{
    // A project's "Anotar" makes the plan here, with the page question shown over the project's screen.
    establecerAnotadorArchivos([](QWidget* sobre, const QString& archivoId, const QString& nombre) {
        // The page question appears over the widget passed in as `sobre`, and it receives the page
        // count that `abrirParaAnotarGuardado` hands to the callback.
        return abrirParaAnotarGuardado(archivoId, nombre,
                                       [sobre](int paginas) { return preguntarPaginaAnotar(sobre, paginas); },
                                       almacenArchivos());
    });
}

void PantallaPaint::mostrar(const QString& sub, const QString& id)
{
    if (sub == QLatin1String("dibujo"))
        poner(crearEditorDibujo(id));
    else if (sub == QLatin1String("doc"))
        poner(crearEditorAnotacion(id));
    else {
        poner(crearInicio());
        // The quick action "Nuevo dibujo arquitectónico" lands here: the dialog opens over the home at once.
        if (sub == QLatin1String("nuevo"))
            if (auto* inicio = qobject_cast<InicioPaint*>(vista_.data()))
                QTimer::singleShot(0, inicio, &InicioPaint::abrirNuevoDibujo);
    }
}

bool PantallaPaint::antesDeSalir()
{
    VistaEditor* abierto = editor();
    // With no view, or a view that is not a VistaEditor, leaving is allowed; otherwise the editor
    // decides.
    return !abierto || abierto->antesDeSalir();
}

bool PantallaPaint::antesDeMoverse(const QString& sub, const QString& id)
{
    Q_UNUSED(sub);
    Q_UNUSED(id);
    // Any move counts as leaving, whatever its target, because `poner` will replace the current
    // view.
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
        // `deleteLater` defers destruction to the event loop, so a call that came from the old
        // view can return before that view is gone.
        vista_->deleteLater();
    }
    vista_ = vista;
    pila_->addWidget(vista);
    pila_->setCurrentWidget(vista);
}

QWidget* PantallaPaint::crearEditorDibujo(const QString& id)
{
    auto* editor = new EditorDibujo(id, this);
    // The editor is the connection context, so these handlers go away with it; before the drawing
    // loads they do nothing.
    connect(editor, &EditorDibujo::exportar, editor, [editor] {
        if (!editor->cargado())
            return;
        auto* dialogo = new DialogoExportarDibujo(editor->dibujo(), editor->referencia(),
                                                  [editor](const Dibujo& d) { editor->aplicar(d); }, editor->window());
        dialogo->abrir();
    });
    connect(editor, &EditorDibujo::enviarAPaneles, editor, [editor, id] {
        if (!editor->cargado())
            return;
        auto* dialogo = new DialogoEnviarPaneles(editor->dibujo(), id, editor->window());
        dialogo->abrir();
    });
    return editor;
}

QWidget* PantallaPaint::crearEditorAnotacion(const QString& id)
{
    return new EditorAnotacion(id, this);
}

QWidget* PantallaPaint::crearInicio()
{
    return new InicioPaint(this);
}

} // namespace vellisca
