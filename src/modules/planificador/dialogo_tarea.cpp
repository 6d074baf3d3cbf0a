/*
 * Builds and runs the dialog for creating or editing a task. The dialog has a title field with an
 * error line, a row with state, due date and priority, a project selector, notes, and cancel and
 * submit buttons. The task passed in is copied twice: original_ keeps the field order used when
 * saving, and editada_ follows state changes as they happen. On submit, guardar checks the title,
 * assembles the task from the widgets and writes it to the task collection under a new or existing
 * id. It then closes and calls the save callback, while closing without a successful save calls
 * the other callback.
 */
#include "modules/planificador/dialogo_tarea.h"

#include "base/campos_json.h"
#include "models/tarea.h"
#include "shell/aviso_flotante.h"
#include "shell/campo_fecha.h"
#include "shell/campo_seleccion.h"
#include "shell/etiqueta_campo.h"
#include "shell/hoja_estilo.h"
#include "shell/intentar.h"
#include "shell/selector_proyecto.h"
#include "store/almacen.h"
#include "store/almacen_actual.h"
#include "store/colecciones.h"
#include "store/identificadores.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vellisca {

namespace {

using Json = nlohmann::ordered_json;

// Turns task options into selector options. With conNinguna, a first entry with an empty value and
// a dash lets the field hold no choice, so two priorities become three entries.
std::vector<OpcionSeleccion> opciones(const std::vector<tarea::Opcion>& lista, bool conNinguna)
{
    std::vector<OpcionSeleccion> resultado;
    if (conNinguna)
        resultado.push_back({QString(), QStringLiteral("—")});
    for (const tarea::Opcion& opcion : lista)
        resultado.push_back({opcion.valor, opcion.etiqueta});
    return resultado;
}

} // namespace

DialogoTarea* DialogoTarea::abrirTarea(QWidget* ventana, const QString& id, const Tarea& tarea, AlGuardar alGuardar,
                                       std::function<void()> alCerrarSinGuardar)
{
    // abrir is called only after the constructor has built and connected every field.
    auto* dialogo = new DialogoTarea(ventana, id, tarea, std::move(alGuardar), std::move(alCerrarSinGuardar));
    dialogo->abrir();
    return dialogo;
}

DialogoTarea::DialogoTarea(QWidget* ventana, const QString& id, const Tarea& tarea, AlGuardar alGuardar,
                           std::function<void()> alCerrarSinGuardar)
    : Dialogo(id.isEmpty() ? QStringLiteral("Nueva tarea") : QStringLiteral("Editar tarea"), ventana),
      id_(id),
      original_(tarea),
      alGuardar_(std::move(alGuardar)),
      editada_(tarea)
{
    construirFormulario();
    conectarCampos();
    // The close hook is connected only when a callback was given.
    if (alCerrarSinGuardar)
        connect(this, &Dialogo::cerrado, this, [this, alCerrar = std::move(alCerrarSinGuardar)] {
            // guardar sets guardada_ before calling cerrar, so a successful save never reaches
            // this callback.
            if (!guardada_)
                alCerrar();
        });
}

void DialogoTarea::construirFormulario()
{
    contenido()->addWidget(etiquetaCampo(QStringLiteral("Tarea")));
    titulo_ = new QLineEdit(editada_.titulo);
    titulo_->setObjectName(QStringLiteral("titulo-tarea"));
    titulo_->setMaxLength(160);
    titulo_->setPlaceholderText(QStringLiteral("Ej.: Dibujar el corte A-A"));
    titulo_->setAccessibleName(QStringLiteral("Tarea"));
    contenido()->addWidget(titulo_);
    error_ = mensajeCampo();
    contenido()->addWidget(error_);

    construirFila();

    const QString& proyecto = editada_.proyectoId;
    // An empty project id becomes nullopt, so the selector starts with no project.
    proyecto_ = new SelectorProyecto(proyecto.isEmpty() ? std::nullopt : std::optional(proyecto),
                                     QStringLiteral("Proyecto (opcional)"));
    contenido()->addWidget(proyecto_);

    contenido()->addWidget(etiquetaCampo(QStringLiteral("Notas")));
    notas_ = new QPlainTextEdit(editada_.notas);
    notas_->setAccessibleName(QStringLiteral("Notas"));
    // The height is three text lines plus 20 pixels; a line spacing of 16 gives 68.
    notas_->setFixedHeight(notas_->fontMetrics().lineSpacing() * 3 + 20);
    contenido()->addWidget(notas_);

    construirBotones();
}

// State, due date and priority side by side.
void DialogoTarea::construirFila()
{
    auto* fila = new QHBoxLayout;
    fila->setSpacing(12);
    // A task with no state opens showing pendiente.
    const QString estadoActual = editada_.estado.isEmpty() ? tarea::pendiente : editada_.estado;
    estado_ = new CampoSeleccion(estadoActual, opciones(tarea::estados(), false), QStringLiteral("Estado"));
    const QString& limite = editada_.limite;
    limite_ = new CampoFecha(QStringLiteral("Fecha límite"),
                             limite.isEmpty() ? std::nullopt
                                              : std::optional(QDate::fromString(limite.left(10), Qt::ISODate)));
    // Priority offers the empty choice; state does not.
    prioridad_ = new CampoSeleccion(editada_.prioridad, opciones(tarea::prioridades(), true),
                                    QStringLiteral("Prioridad"));
    fila->addWidget(estado_);
    fila->addWidget(limite_);
    fila->addWidget(prioridad_);
    contenido()->addLayout(fila);
}

void DialogoTarea::construirBotones()
{
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    cancelar_ = new QPushButton(QStringLiteral("Cancelar"));
    enviar_ = new QPushButton(esNueva() ? QStringLiteral("Crear tarea") : QStringLiteral("Guardar cambios"));
    enviar_->setObjectName(QStringLiteral("enviar-tarea"));
    enviar_->setProperty("primario", true);
    botones->addWidget(cancelar_);
    botones->addWidget(enviar_);
    contenido()->addLayout(botones);
}

void DialogoTarea::conectarCampos()
{
    // Editing the title hides a shown error at once.
    connect(titulo_, &QLineEdit::textEdited, error_, [this] { error_->hide(); });
    // Through the one state change of the program, so `hecha` carries the moment it was done.
    connect(estado_, &CampoSeleccion::valorCambiado, this,
            [this](const QString& valor) { editada_.cambiarEstado(valor, ahora()); });
    connect(cancelar_, &QPushButton::clicked, this, &Dialogo::cerrar);
    connect(enviar_, &QPushButton::clicked, this, &DialogoTarea::guardar);
    // Enter in the title saves, as in the other dialogs with one line to fill.
    connect(titulo_, &QLineEdit::returnPressed, enviar_, &QPushButton::click);
}

QString DialogoTarea::mensaje() const
{
    // A hidden label counts as no message, even if text from an earlier error remains in it.
    return error_->isHidden() ? QString() : error_->text();
}

void DialogoTarea::mostrarError(const QString& texto)
{
    error_->setText(texto);
    error_->show();
    repulir(error_);
}

Tarea DialogoTarea::aGuardar(const QString& tituloLimpio) const
{
    Tarea guardar = editada_;
    guardar.titulo = tituloLimpio;
    // A new task whose state was never changed still has an empty state in editada_, so it takes
    // the selector's initial value. Once the state has changed, cambiarEstado has already set it.
    if (guardar.estado.isEmpty())
        guardar.estado = estado_->valor();
    guardar.limite = limite_->texto();
    guardar.prioridad = prioridad_->valor();
    // When no project is chosen, an empty id is stored.
    guardar.proyectoId = proyecto_->valor().value_or(QString());
    guardar.notas = notas_->toPlainText();
    return guardar;
}

bool DialogoTarea::guardar()
{
    const QString tituloLimpio = titulo_->text().trimmed();
    // A title of only whitespace counts as empty, and nothing is stored.
    if (tituloLimpio.isEmpty()) {
        mostrarError(QStringLiteral("Escribe la tarea."));
        return false;
    }
    // The fields keep the places they had in the task as opened; the ones added here follow.
    const Json documento = enOrdenDe(aGuardar(tituloLimpio).aJson(), original_.aJson());
    // A new id is drawn only at save time, so a dialog that is cancelled uses none.
    const QString id = esNueva() ? idElemento(QStringLiteral("tarea")) : id_;
    // When intentar reports failure, the dialog stays open, guardada_ stays false and no callback
    // runs.
    if (!intentar([&] { almacen().guardar(colecciones::tareas, id, documento); }))
        return false;
    guardada_ = true;
    avisar(esNueva() ? QStringLiteral("Tarea creada.") : QStringLiteral("Tarea actualizada."));
    // cerrar comes before alGuardar_, so the close hook already sees guardada_ true, and the save
    // callback runs after the dialog was asked to close.
    cerrar();
    if (alGuardar_)
        alGuardar_(id);
    return true;
}

} // namespace vellisca
