/*
 * Shows and edits one project's tasks. The form at the top adds a task, and each row below has a
 * tick box to mark the task done or pending and a button to delete it. Every change is written to
 * the store inside intentar, and recargar then rebuilds the whole list and the "done/total" title
 * from the store. tareas_ is the copy of the records that marcar reads from.
 */
#include "modules/proyectos/tarjeta_tareas.h"

#include "base/fechas.h"
#include "models/repositorio_proyectos.h"
#include "models/tarea.h"
#include "modules/proyectos/piezas_proyecto.h"
#include "shell/campo_fecha.h"
#include "shell/intentar.h"
#include "shell/vaciar_disposicion.h"
#include "store/identificadores.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vellisca {

using namespace piezasProyecto;

TarjetaTareas::TarjetaTareas(const QString& proyectoId, QWidget* padre)
    : Tarjeta(QStringLiteral("Tareas"), QStringLiteral("list-checks"), padre), proyectoId_(proyectoId)
{
    auto* formulario = new QHBoxLayout;
    formulario->setSpacing(6);
    titulo_ = new QLineEdit;
    titulo_->setObjectName(QStringLiteral("nueva-tarea"));
    titulo_->setPlaceholderText(QStringLiteral("Nueva tarea"));
    titulo_->setAccessibleName(QStringLiteral("Nueva tarea"));
    // Titles are capped at 160 characters.
    titulo_->setMaxLength(160);
    limite_ = new CampoFecha(QString());
    limite_->setAccessibleName(QStringLiteral("Fecha límite"));
    limite_->editor()->setAccessibleName(QStringLiteral("Fecha límite"));
    agregar_ = new QPushButton(icono(QStringLiteral("plus"), Rol::texto), QString());
    agregar_->setToolTip(QStringLiteral("Añadir tarea"));
    agregar_->setAccessibleName(QStringLiteral("Añadir tarea"));
    // Disabled until the title has text other than spaces. agregar checks again, because Return in
    // the field reaches it even when the button is off.
    agregar_->setEnabled(false);
    formulario->addWidget(titulo_, 1);
    formulario->addWidget(agregar_);
    contenido()->addLayout(formulario);
    contenido()->addWidget(limite_);
    connect(titulo_, &QLineEdit::textChanged, this,
            [this](const QString& texto) { agregar_->setEnabled(!texto.trimmed().isEmpty()); });
    connect(titulo_, &QLineEdit::returnPressed, this, &TarjetaTareas::agregar);
    connect(agregar_, &QPushButton::clicked, this, &TarjetaTareas::agregar);

    lista_ = new QVBoxLayout;
    lista_->setSpacing(2);
    contenido()->addLayout(lista_);
    recargar();
}

void TarjetaTareas::recargar()
{
    // tareas_ is replaced only when the read succeeds. Otherwise the rows are rebuilt from the
    // records already held.
    intentar([this] { tareas_ = tareasDeProyecto(proyectoId_); });
    vaciarDisposicion(lista_);
    int hechas = 0;
    for (const RegistroAlmacenado& registro : tareas_) {
        const Tarea tarea = Tarea::desdeJson(registro.datos);
        const QString& tituloTarea = tarea.titulo;
        const bool hecha = tarea.estaHecha();
        // A done task adds 1 and a pending one adds 0, giving the count for the title.
        hechas += hecha;
        auto* fila = new QWidget;
        auto* disposicion = new QHBoxLayout(fila);
        disposicion->setContentsMargins(0, 2, 0, 2);
        auto* caja = new QCheckBox(tituloTarea);
        caja->setObjectName(registro.id);
        caja->setChecked(hecha);
        caja->setAccessibleName(QStringLiteral("Hecha: %1").arg(tituloTarea));
        QFont fuente = caja->font();
        fuente.setStrikeOut(hecha);
        caja->setFont(fuente);
        // Queued so that the reload marcar triggers runs only after this box's signal has
        // finished. That reload empties the list the box sits in.
        connect(caja, &QCheckBox::toggled, this, [this, id = registro.id](bool marcada) { marcar(id, marcada); },
                Qt::QueuedConnection);
        disposicion->addWidget(caja, 1);
        const QString limite = tarea.fechaLimite();
        if (!limite.isEmpty())
            disposicion->addWidget(etiqueta(formatearFecha(limite)));
        auto* quitar = botonIcono(QStringLiteral("trash-2"), QStringLiteral("Borrar tarea"));
        connect(quitar, &QToolButton::clicked, this, [this, id = registro.id] { borrar(id); }, Qt::QueuedConnection);
        disposicion->addWidget(quitar);
        lista_->addWidget(fila);
    }
    // For example, 2 of 5 tasks done gives "Tareas (2/5)". With no tasks, the count is left out.
    setTitulo(tareas_.empty() ? QStringLiteral("Tareas")
                              : QStringLiteral("Tareas (%1/%2)").arg(hechas).arg(tareas_.size()));
}

void TarjetaTareas::agregar()
{
    const QString texto = titulo_->text().trimmed();
    if (texto.isEmpty())
        return;
    Tarea nueva;
    nueva.titulo = texto;
    nueva.limite = limite_->texto();
    nueva.proyectoId = proyectoId_;
    // The form is cleared only after the save succeeds, so a failed save keeps what was typed.
    intentar([&] {
        guardarTarea({}, nueva.aJson());
        titulo_->clear();
        limite_->setFecha(std::nullopt);
    });
    recargar();
}

void TarjetaTareas::marcar(const QString& id, bool hecha)
{
    // The stored data for this id is looked up in tareas_. An id that is no longer there saves
    // nothing, but the list is still reloaded.
    for (const RegistroAlmacenado& registro : tareas_)
        if (registro.id == id) {
            // Through the one state change of the program, so `hecha` carries the moment it was done.
            intentar([&] {
                guardarTarea(id, cambiarEstadoTarea(registro.datos, hecha ? tarea::hecha : tarea::pendiente, ahora()));
            });
            break;
        }
    recargar();
}

void TarjetaTareas::borrar(const QString& id)
{
    intentar([&] { eliminarTarea(id); });
    recargar();
}

} // namespace vellisca
