/*
 * A card listing the selected day's agenda items. `mostrarDia` stores the date and title, empties
 * the list, and adds one row per item built by `fila`, or a placeholder line when there are none.
 * Each row is named after its item's key, which lets `marca`, `botonAbrir` and `textos` find and
 * read rows afterwards. Clicks become the `nuevoEvento`, `abrir` and `alternarTarea` signals, and
 * the card changes no data itself.
 */
#include "modules/calendario/tarjeta_dia.h"

#include "models/evento.h"
#include "models/fechas_calendario.h"
#include "models/tarea.h"
#include "modules/calendario/chip_agenda.h"
#include "modules/calendario/punto_tipo.h"
#include "shell/iconos.h"
#include "shell/vaciar_disposicion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace vellisca {

TarjetaDia::TarjetaDia(QWidget* padre) : Tarjeta(QString(), QStringLiteral("calendar-days"), padre)
{
    evento_ = new QPushButton(icono(QStringLiteral("plus"), Rol::texto), QStringLiteral("Evento"));
    evento_->setProperty("clase", "pequeno");
    agregarAccion(evento_);
    // Reads `fecha_` when clicked, so the button follows the day last shown. `fecha_` is empty
    // until `mostrarDia` has run.
    connect(evento_, &QPushButton::clicked, this, [this] { emit nuevoEvento(fecha_); });
    lista_ = new QWidget;
    auto* columna = new QVBoxLayout(lista_);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(10);
    contenido()->addWidget(lista_);
}

// Joins the kind, course and priority with " · ". For example, a task for course "Taller" with
// priority label "Alta" gives "Tarea · Taller · prioridad alta". An empty course or priority label
// is left out.
QString TarjetaDia::detalle(const ElementoAgenda& elemento)
{
    QString linea;
    if (elemento.origen == origen::tarea)
        linea = QStringLiteral("Tarea");
    else if (elemento.origen == origen::entregaProyecto)
        linea = QStringLiteral("Entrega del proyecto");
    else
        linea = evento::buscarTipo(elemento.tipo).etiqueta;
    if (!elemento.curso.isEmpty())
        linea += QStringLiteral(" · ") + elemento.curso;
    const QString prioridad = tarea::etiquetaPrioridad(elemento.prioridad);
    if (!prioridad.isEmpty())
        linea += QStringLiteral(" · prioridad ") + prioridad.toLower();
    return linea;
}

void TarjetaDia::mostrarDia(const QString& fecha, const std::vector<ElementoAgenda>& elementos)
{
    fecha_ = fecha;
    const PartesFecha partes = partesFecha(fecha);
    // The title is stored as well as shown, so `titulo()` returns the same "{d} de {mes}" text.
    titulo_ = QStringLiteral("%1 de %2").arg(partes.dia).arg(nombreMes(partes.mes));
    setTitulo(titulo_);

    // A tick that asked for this reload is still inside its click: rows go once their events are done.
    auto* columna = static_cast<QVBoxLayout*>(lista_->layout());
    vaciarDisposicion(columna);
    // An empty day gets a single placeholder label instead of rows. `textos` reports that label's
    // text.
    if (elementos.empty()) {
        auto* nada = new QLabel(
            QStringLiteral("Nada para este día. Doble clic en un día del mes para crear un evento."));
        nada->setProperty("clase", "tenue");
        nada->setWordWrap(true);
        columna->addWidget(nada);
        return;
    }
    for (const ElementoAgenda& elemento : elementos)
        columna->addWidget(fila(elemento));
}

QWidget* TarjetaDia::fila(const ElementoAgenda& elemento)
{
    auto* fila = new QWidget;
    // The key becomes the row's object name, which `filaActual` searches for.
    fila->setObjectName(elemento.clave);
    auto* disposicion = new QHBoxLayout(fila);
    disposicion->setContentsMargins(0, 0, 0, 0);
    disposicion->setSpacing(10);

    // Tasks get a tick button instead of a kind dot. The id and done state are copied into the
    // lambda when the row is built, and a click asks for the opposite state.
    if (elemento.origen == origen::tarea) {
        auto* marca = new QToolButton;
        marca->setObjectName(QStringLiteral("marca"));
        const QString etiqueta =
            elemento.hecha ? QStringLiteral("Marcar como pendiente") : QStringLiteral("Marcar como hecha");
        marca->setIcon(icono(elemento.hecha ? QStringLiteral("circle-check") : QStringLiteral("circle"),
                             elemento.hecha ? Rol::ok : Rol::texto3));
        marca->setAccessibleName(etiqueta);
        marca->setToolTip(etiqueta);
        connect(marca, &QToolButton::clicked, this,
                [this, id = elemento.id, hecha = elemento.hecha] { emit alternarTarea(id, !hecha); });
        disposicion->addWidget(marca, 0, Qt::AlignTop);
    } else {
        // The dot is wrapped in a widget with margins so it lines up with the first text line.
        auto* punto = new QWidget;
        auto* centro = new QVBoxLayout(punto);
        centro->setContentsMargins(7, 6, 7, 0);
        centro->addWidget(new PuntoTipo(elemento.tipo));
        disposicion->addWidget(punto, 0, Qt::AlignTop);
    }

    auto* textos = new QVBoxLayout;
    textos->setSpacing(1);
    const QString horas = textoHoras(elemento);
    // The time is bold and the title is HTML-escaped because the label renders rich text. Done
    // items are struck through and dimmed.
    QString principal = horas.isEmpty() ? QString() : QStringLiteral("<b>%1</b> ").arg(horas);
    principal += elemento.titulo.toHtmlEscaped();
    if (elemento.hecha)
        principal = QStringLiteral("<s>%1</s>").arg(principal);
    auto* linea = new QLabel(principal);
    linea->setObjectName(QStringLiteral("principal"));
    linea->setTextFormat(Qt::RichText);
    linea->setWordWrap(true);
    if (elemento.hecha)
        linea->setProperty("clase", "tenue");
    auto* pequena = new QLabel(detalle(elemento));
    pequena->setObjectName(QStringLiteral("detalle"));
    // The detail line is plain text, so course names are shown as written without escaping.
    pequena->setTextFormat(Qt::PlainText);
    pequena->setProperty("clase", "detalle-resultado");
    pequena->setWordWrap(true);
    textos->addWidget(linea);
    textos->addWidget(pequena);
    disposicion->addLayout(textos, 1);

    // The button text matches where `abrirElemento` sends the item: "Editar" for events,
    // "Proyecto" for items with a project, "Ver" otherwise.
    QString accion = QStringLiteral("Ver");
    if (elemento.origen == origen::evento)
        accion = QStringLiteral("Editar");
    else if (!elemento.proyectoId.isEmpty())
        accion = QStringLiteral("Proyecto");
    auto* abrirBoton = new QPushButton(accion);
    abrirBoton->setObjectName(QStringLiteral("abrir"));
    abrirBoton->setProperty("clase", "pequeno");
    connect(abrirBoton, &QPushButton::clicked, this, [this, elemento] { emit abrir(elemento); });
    disposicion->addWidget(abrirBoton, 0, Qt::AlignTop);
    return fila;
}

namespace {

// The row of an item (rows of an earlier reload have already left the tree).
QWidget* filaActual(QWidget* lista, const QString& clave)
{
    // Only direct children of the list are searched, so only rows, not widgets nested inside them,
    // can match a key.
    return lista->findChild<QWidget*>(clave, Qt::FindDirectChildrenOnly);
}

} // namespace

QToolButton* TarjetaDia::marca(const QString& clave) const
{
    QWidget* fila = filaActual(lista_, clave);
    return fila ? fila->findChild<QToolButton*>(QStringLiteral("marca")) : nullptr;
}

QPushButton* TarjetaDia::botonAbrir(const QString& clave) const
{
    QWidget* fila = filaActual(lista_, clave);
    return fila ? fila->findChild<QPushButton*>(QStringLiteral("abrir")) : nullptr;
}

// Placeholder labels give their text as is. Item rows give the main line converted from HTML to
// plain text, then " | ", then the detail line.
QStringList TarjetaDia::textos() const
{
    QStringList resultado;
    auto* columna = lista_->layout();
    for (int i = 0; i < columna->count(); ++i) {
        QWidget* w = columna->itemAt(i)->widget();
        if (auto* nada = qobject_cast<QLabel*>(w)) {
            resultado << nada->text();
            continue;
        }
        if (!w)
            continue;
        const auto* principal = w->findChild<QLabel*>(QStringLiteral("principal"));
        const auto* detalle = w->findChild<QLabel*>(QStringLiteral("detalle"));
        QTextDocument documento;
        documento.setHtml(principal->text());
        resultado << documento.toPlainText() + QStringLiteral(" | ") + detalle->text();
    }
    return resultado;
}

} // namespace vellisca
