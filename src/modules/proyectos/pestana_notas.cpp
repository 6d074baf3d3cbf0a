/*
 * Shows the project's notes under a form for a new one, with the list rebuilt from the project
 * held by the link. Every change copies the project from enlace_, changes its notes and hands the
 * copy back through cambiarProyecto. Adding and deleting pass true and rebuild the list
 * afterwards. An edit typed into a note passes false and does not rebuild, so the editor being
 * typed into stays in place.
 */
#include "modules/proyectos/pestana_notas.h"

#include "base/fechas.h"
#include "base/listas_por_id.h"
#include "modules/proyectos/modelo/enlace_proyecto.h"
#include "modules/proyectos/piezas_proyecto.h"
#include "shell/preguntar.h"
#include "shell/vaciar_disposicion.h"
#include "store/identificadores.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vellisca {

using namespace piezasProyecto;

namespace {

// Its height follows its lines: one more than it holds, between 2 and 10.
void ajustarAltura(QPlainTextEdit* editor)
{
    // Newlines plus two, kept within 2 to 10. For example, 3 newlines give 5 lines, and 12
    // newlines give 14, which is cut to 10. The 16 pixels added below match the new-note field's
    // padding.
    const int lineas = std::clamp(int(editor->toPlainText().count(QLatin1Char('\n'))) + 2, 2, 10);
    editor->setFixedHeight(QFontMetrics(editor->font()).lineSpacing() * lineas + 16);
}

} // namespace

PestanaNotas::PestanaNotas(EnlaceProyecto* enlace, QWidget* padre) : QWidget(padre), enlace_(enlace)
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(10);
    nueva_ = new QPlainTextEdit;
    nueva_->setObjectName(QStringLiteral("nueva-nota"));
    nueva_->setAccessibleName(QStringLiteral("Nueva nota"));
    nueva_->setPlaceholderText(QStringLiteral("Escribe una nota: correcciones del taller, ideas, pendientes…"));
    // Tab moves the focus to the next widget instead of typing a tab into the note.
    nueva_->setTabChangesFocus(true);
    // The new-note field has a fixed height of three lines, whatever it holds.
    nueva_->setFixedHeight(QFontMetrics(nueva_->font()).lineSpacing() * 3 + 16);
    columna->addWidget(nueva_);
    auto* fila = new QHBoxLayout;
    fila->addStretch(1);
    anadir_ = new QPushButton(iconoPrimario(QStringLiteral("plus")), QStringLiteral("Añadir nota"));
    anadir_->setProperty("primario", true);
    // Starts disabled, since the field starts empty; the textChanged handler below turns it on
    // once the trimmed text is not blank.
    anadir_->setEnabled(false);
    fila->addWidget(anadir_);
    columna->addLayout(fila);
    connect(nueva_, &QPlainTextEdit::textChanged, this,
            [this] { anadir_->setEnabled(!nueva_->toPlainText().trimmed().isEmpty()); });
    connect(anadir_, &QPushButton::clicked, this, &PestanaNotas::anadir);
    lista_ = new QVBoxLayout;
    lista_->setSpacing(12);
    columna->addLayout(lista_);
    columna->addStretch(1);
    reconstruir();
}

void PestanaNotas::reconstruir()
{
    vaciarDisposicion(lista_);
    // A copy of the notes, so the loop works on its own list and not on the project held by the
    // link.
    const std::vector<NotaProyecto> notas = enlace_->proyecto().notas;
    if (notas.empty()) {
        lista_->addWidget(etiqueta(QStringLiteral("Sin notas todavía.")));
        return;
    }
    for (const NotaProyecto& nota : notas) {
        // Copied so each lambda below holds the id by value after the loop has moved on.
        const QString id = nota.id;
        auto* caja = new QWidget;
        auto* columna = new QVBoxLayout(caja);
        columna->setContentsMargins(0, 0, 0, 0);
        columna->setSpacing(4);
        auto* editor = new QPlainTextEdit(nota.texto);
        editor->setAccessibleName(QStringLiteral("Editar nota"));
        editor->setTabChangesFocus(true);
        ajustarAltura(editor);
        // Each keystroke resizes the editor and saves its text at once, without rebuilding the
        // list.
        connect(editor, &QPlainTextEdit::textChanged, this, [this, editor, id] {
            ajustarAltura(editor);
            editar(id, editor->toPlainText());
        });
        columna->addWidget(editor);
        auto* pie = new QHBoxLayout;
        pie->addWidget(etiqueta(formatearFechaYHora(nota.fecha)), 1);
        auto* quitar = botonIcono(QStringLiteral("trash-2"), QStringLiteral("Borrar nota"));
        // Queued, so borrar, which rebuilds the list this button sits in, runs only after the
        // click signal has finished.
        connect(quitar, &QToolButton::clicked, this, [this, id] { borrar(id); }, Qt::QueuedConnection);
        pie->addWidget(quitar);
        columna->addLayout(pie);
        lista_->addWidget(caja);
    }
}

void PestanaNotas::anadir()
{
    // anadir is public, so it checks the trimmed text again instead of relying on the button being
    // disabled.
    const QString texto = nueva_->toPlainText().trimmed();
    if (texto.isEmpty())
        return;
    Proyecto proyecto = enlace_->proyecto();
    // The new note gets a fresh id with the prefix "nota-", the trimmed text and the current time;
    // its last field is left empty.
    ponerPrimero(proyecto.notas, NotaProyecto{nuevoIdAlmacen(QStringLiteral("nota-")), texto, ahora(), {}});
    // Clearing the field emits textChanged, which disables the add button again.
    nueva_->clear();
    enlace_->cambiarProyecto(proyecto, true);
    reconstruir();
}

void PestanaNotas::editar(const QString& id, const QString& texto)
{
    Proyecto proyecto = enlace_->proyecto();
    // Every note with that id gets the text; if none matches, the project is still handed back
    // unchanged.
    for (NotaProyecto& nota : proyecto.notas)
        if (nota.id == id)
            nota.texto = texto;
    enlace_->cambiarProyecto(proyecto, false);
}

void PestanaNotas::borrar(const QString& id)
{
    // If the question is declined, nothing is changed or rebuilt.
    if (!preguntar(QStringLiteral("¿Borrar esta nota?"), this))
        return;
    Proyecto proyecto = enlace_->proyecto();
    quitarPorId(proyecto.notas, id);
    enlace_->cambiarProyecto(proyecto, true);
    reconstruir();
}

} // namespace vellisca
