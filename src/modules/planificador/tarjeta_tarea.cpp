/*
 * Builds one board card from a stored task record and turns its buttons and drags into signals or
 * drag data that carry the task id. The constructor decodes the record once and lays out the
 * title, an optional priority badge, notes, a project link and the due date. It also wires the
 * previous, next, edit and delete buttons, and the column index it receives decides which move
 * buttons are enabled against tarea::estados(). A left press records where a drag may start, and a
 * later move past the platform's drag distance starts a QDrag carrying the id under tipoArrastre.
 * The card never changes the store itself: the listeners of its signals, or the widget that
 * receives the drop, do.
 */
#include "modules/planificador/tarjeta_tarea.h"

#include "base/enrutador.h"
#include "base/fechas.h"
#include "models/tarea.h"
#include "shell/iconos.h"

#include <QApplication>
#include <QDrag>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vellisca {

namespace {


// Shared look for the four footer buttons: the icon is tinted with the secondary text role at 15
// px, with a tooltip and an accessible name. The accessible name may be empty.
QToolButton* boton(const QString& nombreIcono, const QString& ayuda, const QString& nombreAccesible)
{
    auto* b = new QToolButton;
    b->setIcon(icono(nombreIcono, Rol::texto2));
    b->setIconSize(QSize(15, 15));
    b->setToolTip(ayuda);
    b->setAccessibleName(nombreAccesible);
    return b;
}

} // namespace

TarjetaTarea::TarjetaTarea(const RegistroAlmacenado& registro, int columna, const QString& nombreProyecto,
                           const QDate& hoy, QWidget* padre)
    : QFrame(padre), id_(registro.id)
{
    // The record is decoded once here. hecha and vencida then drive the strike-through on the
    // title, the "vencida" property and the wording of the due date.
    const Tarea t = Tarea::desdeJson(registro.datos);
    const bool hecha = t.estaHecha();
    const bool vencida = t.vencida(hoy);
    setProperty("clase", "tarjeta-tarea");
    setProperty("vencida", vencida);
    setCursor(Qt::OpenHandCursor);
    setAccessibleName(t.titulo);

    auto* columnaTarjeta = new QVBoxLayout(this);
    columnaTarjeta->setContentsMargins(12, 10, 10, 8);
    columnaTarjeta->setSpacing(6);

    auto* cabeza = new QHBoxLayout;
    // Titles and notes are shown as the user wrote them, never as markup.
    auto* titulo = new QLabel(t.titulo);
    titulo->setTextFormat(Qt::PlainText);
    titulo->setWordWrap(true);
    titulo->setProperty("clase", "titulo-tarea");
    if (hecha) {
        QFont tachada = titulo->font();
        tachada.setStrikeOut(true);
        titulo->setFont(tachada);
    }
    cabeza->addWidget(titulo, 1);
    // The badge tone follows the priority: "alta" gives "error", "media" gives "marca", and any
    // other non-empty value gives "neutro". An empty priority shows no badge at all.
    const QString& prioridad = t.prioridad;
    if (!prioridad.isEmpty()) {
        auto* insignia = new QLabel(tarea::etiquetaPrioridad(prioridad));
        insignia->setProperty("clase", "insignia");
        insignia->setProperty("tono", prioridad == QLatin1String("alta")    ? "error"
                                      : prioridad == QLatin1String("media") ? "marca"
                                                                            : "neutro");
        cabeza->addWidget(insignia, 0, Qt::AlignTop);
    }
    columnaTarjeta->addLayout(cabeza);

    const QString& notas = t.notas;
    if (!notas.isEmpty()) {
        auto* etiquetaNotas = new QLabel;
        etiquetaNotas->setTextFormat(Qt::PlainText);
        etiquetaNotas->setProperty("clase", "tenue");
        etiquetaNotas->setWordWrap(true);
        // Two lines at most.
        const QFontMetrics medidas(etiquetaNotas->font());
        // simplified() collapses line breaks and runs of spaces, then the text is cut with an
        // ellipsis at 2 × 230 = 460 px in the label's font. With word wrap on, that makes about
        // two lines when the label is near 230 px wide.
        etiquetaNotas->setText(medidas.elidedText(notas.simplified(), Qt::ElideRight, 2 * 230));
        columnaTarjeta->addWidget(etiquetaNotas);
    }

    // The id is copied so the lambda below captures a value of its own rather than a member of the
    // local Tarea.
    const QString proyecto = t.proyectoId;
    if (!proyecto.isEmpty()) {
        // If the task names a project but the caller passed no name for it, the link still shows,
        // labelled "(proyecto eliminado)". It still navigates by id.
        auto* enlace = new QPushButton(nombreProyecto.isEmpty() ? QStringLiteral("(proyecto eliminado)") : nombreProyecto);
        enlace->setProperty("clase", "enlace");
        enlace->setToolTip(QStringLiteral("Abrir el proyecto"));
        enlace->setCursor(Qt::PointingHandCursor);
        connect(enlace, &QPushButton::clicked, this,
                [proyecto] { irA(QStringLiteral("proyectos"), QStringLiteral("p"), proyecto); });
        columnaTarjeta->addWidget(enlace, 0, Qt::AlignLeft);
    }

    auto* pie = new QHBoxLayout;
    // An empty fechaLimite() means the task has no due date, so the footer holds only the stretch
    // and the buttons.
    const QString limite = t.fechaLimite();
    if (!limite.isEmpty()) {
        auto* fecha = new QLabel(formatearFecha(limite) + (vencida ? QStringLiteral(" · vencida") : QString()));
        fecha->setProperty("clase", vencida ? "texto-error" : "tenue");
        pie->addWidget(fecha);
    }
    pie->addStretch(1);
    const auto& estados = tarea::estados();
    // Each accessible name uses the label of the neighbouring state in tarea::estados(). In the
    // first or last column there is no neighbour, so that name is empty and the button is disabled
    // below. Example: at column 0 of three states, anterior is disabled and siguiente reads "Mover
    // a" plus the label of state 1.
    anterior_ = boton(QStringLiteral("chevron-left"), QStringLiteral("Mover a la columna anterior"),
                      columna > 0 ? QStringLiteral("Mover a %1").arg(estados[columna - 1].etiqueta) : QString());
    siguiente_ = boton(QStringLiteral("chevron-right"), QStringLiteral("Mover a la columna siguiente"),
                       columna + 1 < int(estados.size())
                           ? QStringLiteral("Mover a %1").arg(estados[columna + 1].etiqueta)
                           : QString());
    anterior_->setEnabled(columna > 0);
    siguiente_->setEnabled(columna + 1 < int(estados.size()));
    auto* editar = boton(QStringLiteral("pencil"), QStringLiteral("Editar tarea"), QStringLiteral("Editar tarea"));
    auto* eliminar = boton(QStringLiteral("trash-2"), QStringLiteral("Eliminar tarea"), QStringLiteral("Eliminar tarea"));
    for (QToolButton* b : {anterior_, siguiente_, editar, eliminar})
        pie->addWidget(b);
    columnaTarjeta->addLayout(pie);

    // The offsets -1 and +1 are relative to the card's current column. The listener turns them
    // into the actual target state.
    connect(anterior_, &QToolButton::clicked, this, [this] { emit moverPedido(id_, -1); });
    connect(siguiente_, &QToolButton::clicked, this, [this] { emit moverPedido(id_, +1); });
    connect(editar, &QToolButton::clicked, this, [this] { emit editarPedido(id_); });
    connect(eliminar, &QToolButton::clicked, this, [this] { emit eliminarPedido(id_); });
}

void TarjetaTarea::mousePressEvent(QMouseEvent* evento)
{
    // Only a left press sets the drag origin that mouseMoveEvent measures from.
    if (evento->button() == Qt::LeftButton)
        inicioArrastre_ = evento->position().toPoint();
    QFrame::mousePressEvent(evento);
}

void TarjetaTarea::mouseMoveEvent(QMouseEvent* evento)
{
    // A move is ignored if the left button is not held, or if the Manhattan distance from the
    // press point is below startDragDistance. This lets plain clicks on the card and its buttons
    // through without starting a drag.
    if (!(evento->buttons() & Qt::LeftButton) ||
        (evento->position().toPoint() - inicioArrastre_).manhattanLength() < QApplication::startDragDistance())
        return;
    auto* datos = new QMimeData;
    // The payload is only the task id, UTF-8 encoded under the custom MIME type. A drop target
    // must accept tipoArrastre and decode the id from it.
    datos->setData(tipoArrastre, id_.toUtf8());
    auto* arrastre = new QDrag(this);
    arrastre->setMimeData(datos);
    // The drag image is a snapshot of the card scaled to at most 260 px wide. The 20,20 hot spot
    // keeps the cursor near its top-left corner.
    arrastre->setPixmap(grab().scaledToWidth(std::min(width(), 260), Qt::SmoothTransformation));
    arrastre->setHotSpot(QPoint(20, 20));
    // exec() runs its own event loop until the drop or cancel. Its result is not used, so any
    // change of state comes from the drop target.
    arrastre->exec(Qt::MoveAction);
}

} // namespace vellisca
