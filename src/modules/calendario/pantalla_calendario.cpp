/*
 * Builds the calendar screen: a header with a "new event" button, a navigation bar, a stacked
 * widget holding a month grid and a week row, and a side column with the selected day's card and a
 * legend. The state is the selected date as ISO text (`seleccionada_`), the view name (`vista_`)
 * and the agenda data read from the store (`datos_`). `recargar` reads the data again and then
 * calls `refrescar`, while navigation only changes the selection and calls `refrescar`, which
 * redraws every widget from those three values. Cells, columns and the day card emit signals that
 * come back to `seleccionar`, `nuevoEvento`, `abrirElemento` and `alternarTarea`. At most one
 * event dialog is open at a time, and closing it reloads the data. The window width decides
 * whether the side column sits beside the grid or under it.
 */
#include "modules/calendario/pantalla_calendario.h"

#include "base/enrutador.h"
#include "base/fechas.h"
#include "base/listas_por_id.h"
#include "models/evento.h"
#include "models/fechas_calendario.h"
#include "models/tarea.h"
#include "modules/calendario/celda_mes.h"
#include "modules/calendario/columna_semana.h"
#include "modules/calendario/dialogo_evento.h"
#include "modules/calendario/punto_tipo.h"
#include "modules/calendario/tarjeta_dia.h"
#include "shell/apariencia.h"
#include "shell/cabecera.h"
#include "shell/dialogo.h"
#include "shell/iconos.h"
#include "shell/intentar.h"
#include "shell/pestanas.h"
#include "shell/tarjeta.h"
#include "store/almacen.h"
#include "store/almacen_actual.h"
#include "store/colecciones.h"
#include "store/identificadores.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QToolButton>

namespace vellisca {

namespace {

// Rows of cells built once for the month grid: 6 × 7 = 42 cells are created up front, and
// `refrescar` hides the rows a shorter month does not use.
constexpr int semanasMaximas = 6;
// Below this width the day's card and the legend go under the grid instead of beside it.
constexpr int anchoDosColumnas = 1000;
// Fixed width of the side column when it sits beside the grid. In the stacked layout the width
// limits are cleared instead.
constexpr int anchoLateral = 330;

// An icon-only arrow button. The label is set as both the accessible name and the tooltip, so the
// button still has readable text.
QToolButton* botonFlecha(const QString& nombreIcono, const QString& etiqueta)
{
    auto* boton = new QToolButton;
    boton->setIcon(icono(nombreIcono, Rol::texto));
    boton->setAccessibleName(etiqueta);
    boton->setToolTip(etiqueta);
    boton->setCursor(Qt::PointingHandCursor);
    return boton;
}

// Only the page on screen counts for the height, so the week does not take the month's.
void mostrarPagina(QStackedWidget* paginas, int indice)
{
    for (int i = 0; i < paginas->count(); ++i)
        paginas->widget(i)->setSizePolicy(QSizePolicy::Preferred, i == indice ? QSizePolicy::Preferred
                                                                              : QSizePolicy::Ignored);
    // `updateGeometry` makes the parent layout ask for the size hint again, now that only the
    // shown page's policy counts.
    paginas->setCurrentIndex(indice);
    paginas->updateGeometry();
}

} // namespace

// The selection starts on today. The members used by `refrescar` are created in the steps below
// before `recargar` runs.
PantallaCalendario::PantallaCalendario(QWidget* padre) : PantallaModulo(padre), seleccionada_(hoy())
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(16);

    auto* cabecera = new Cabecera(QStringLiteral("Calendario"),
                                  QStringLiteral("Entregas, clases y exámenes. También muestra las fechas de entrega de "
                                                 "tus proyectos y las fechas límite de tus tareas."));
    auto* nuevo = new QPushButton(iconoPrimario(QStringLiteral("plus")), QStringLiteral("Nuevo evento"));
    nuevo->setObjectName(QStringLiteral("nuevo-evento"));
    nuevo->setProperty("primario", true);
    // The header button creates an event on the day selected when it is clicked, not on the day
    // selected when it was built.
    connect(nuevo, &QPushButton::clicked, this, [this] { nuevoEvento(seleccionada_); });
    cabecera->agregarAccion(nuevo);
    columna->addWidget(cabecera);
    // `crearBarra` creates `titulo_` and `pestanas_`, which `refrescar` and `setVista` use later.
    columna->addWidget(crearBarra());

    // Kept as a member so `resizeEvent` can switch it between side-by-side and stacked.
    cuerpo_ = new QBoxLayout(QBoxLayout::LeftToRight);
    cuerpo_->setSpacing(16);
    vistas_ = new QStackedWidget;
    vistas_->addWidget(crearMes());
    vistas_->addWidget(crearSemana());
    // A stretch of 1 gives the grid all spare width. The side column below is added with 0, so it
    // keeps its own width.
    cuerpo_->addWidget(vistas_, 1, Qt::AlignTop);

    lateral_ = new QWidget;
    auto* columnaLateral = new QVBoxLayout(lateral_);
    columnaLateral->setContentsMargins(0, 0, 0, 0);
    columnaLateral->setSpacing(16);
    tarjetaDia_ = new TarjetaDia;
    // The day card's requests are handled by the same slots the grid uses, so a row and a cell act
    // alike.
    connect(tarjetaDia_, &TarjetaDia::nuevoEvento, this, &PantallaCalendario::nuevoEvento);
    connect(tarjetaDia_, &TarjetaDia::abrir, this, &PantallaCalendario::abrirElemento);
    connect(tarjetaDia_, &TarjetaDia::alternarTarea, this, &PantallaCalendario::alternarTarea);
    columnaLateral->addWidget(tarjetaDia_);
    columnaLateral->addWidget(crearLeyenda());
    columnaLateral->addStretch(1);
    cuerpo_->addWidget(lateral_, 0);
    columna->addLayout(cuerpo_);

    // This must run last, because `refrescar` writes to the title, the cells, the columns and the
    // day card created above.
    recargar();
}

QWidget* PantallaCalendario::crearBarra()
{
    auto* barra = new QWidget;
    auto* fila = new QHBoxLayout(barra);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(8);
    auto* previo = botonFlecha(QStringLiteral("chevron-left"), QStringLiteral("Anterior"));
    previo->setObjectName(QStringLiteral("anterior"));
    auto* hoyBoton = new QPushButton(QStringLiteral("Hoy"));
    hoyBoton->setObjectName(QStringLiteral("hoy"));
    auto* proximo = botonFlecha(QStringLiteral("chevron-right"), QStringLiteral("Siguiente"));
    proximo->setObjectName(QStringLiteral("siguiente"));
    connect(previo, &QToolButton::clicked, this, &PantallaCalendario::anterior);
    connect(hoyBoton, &QPushButton::clicked, this, &PantallaCalendario::irAHoy);
    connect(proximo, &QToolButton::clicked, this, &PantallaCalendario::siguiente);
    titulo_ = new QLabel;
    titulo_->setProperty("clase", "subtitulo");
    fila->addWidget(previo);
    fila->addWidget(hoyBoton);
    fila->addWidget(proximo);
    fila->addSpacing(6);
    fila->addWidget(titulo_);
    fila->addStretch(1);
    // The tabs start on `vista_` (month by default). A tab change goes through `setVista`, which
    // redraws.
    pestanas_ = new Pestanas({{vistaMes, QStringLiteral("Mes"), QStringLiteral("calendar-days")},
                              {vistaSemana, QStringLiteral("Semana"), QStringLiteral("columns-3")}},
                             vista_);
    connect(pestanas_, &Pestanas::cambiada, this, &PantallaCalendario::setVista);
    fila->addWidget(pestanas_);
    return barra;
}

QWidget* PantallaCalendario::crearMes()
{
    auto* marco = new QFrame;
    marco->setProperty("clase", "rejilla-calendario");
    rejilla_ = new QGridLayout(marco);
    rejilla_->setContentsMargins(1, 1, 1, 1);
    rejilla_->setSpacing(0);
    // Row 0 holds the short weekday names. Equal column stretch keeps all seven columns the same
    // width.
    for (int dia = 0; dia < 7; ++dia) {
        auto* cabeza = new QLabel(diasSemanaCortos()[dia]);
        cabeza->setProperty("clase", "cabeza-dia");
        cabeza->setAlignment(Qt::AlignCenter);
        rejilla_->addWidget(cabeza, 0, dia);
        rejilla_->setColumnStretch(dia, 1);
    }
    // Cells fill rows 1 to 6 under the header. `celdas_` is in row order, so cell `semana * 7 +
    // dia` is what `refrescar` indexes.
    for (int semana = 0; semana < semanasMaximas; ++semana)
        for (int dia = 0; dia < 7; ++dia) {
            auto* celda = new CeldaMes;
            connect(celda, &CeldaMes::pulsada, this, &PantallaCalendario::seleccionar);
            // A double click selects the day first, so the day card shows it, and then opens a new
            // event for that date.
            connect(celda, &CeldaMes::dobleClic, this, [this](const QString& fecha) {
                seleccionar(fecha);
                nuevoEvento(fecha);
            });
            rejilla_->addWidget(celda, semana + 1, dia);
            celdas_.push_back(celda);
        }
    return marco;
}

QWidget* PantallaCalendario::crearSemana()
{
    auto* marco = new QWidget;
    auto* fila = new QHBoxLayout(marco);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(8);
    // One column per weekday with equal stretch. `columnas_[dia]` is shown as Monday plus `dia`
    // days in `refrescar`.
    for (int dia = 0; dia < 7; ++dia) {
        auto* columna = new ColumnaSemana;
        connect(columna, &ColumnaSemana::pulsada, this, &PantallaCalendario::seleccionar);
        connect(columna, &ColumnaSemana::abrir, this, &PantallaCalendario::abrirElemento);
        fila->addWidget(columna, 1);
        columnas_.push_back(columna);
    }
    return marco;
}

QWidget* PantallaCalendario::crearLeyenda()
{
    auto* leyenda = new Tarjeta;
    leyenda->setObjectName(QStringLiteral("leyenda"));
    auto* rejilla = new QGridLayout;
    rejilla->setHorizontalSpacing(14);
    rejilla->setVerticalSpacing(8);
    // The legend lists every event kind plus the task kind, three per row. For example, entry 4
    // goes to row 4/3 = 1, column 4%3 = 1.
    std::vector<evento::Tipo> tipos = evento::tipos();
    tipos.push_back(evento::tipoTarea());
    for (size_t i = 0; i < tipos.size(); ++i) {
        auto* item = new QWidget;
        auto* fila = new QHBoxLayout(item);
        fila->setContentsMargins(0, 0, 0, 0);
        fila->setSpacing(6);
        fila->addWidget(new PuntoTipo(tipos[i].valor));
        auto* etiqueta = new QLabel(tipos[i].etiqueta);
        etiqueta->setProperty("clase", "leyenda");
        fila->addWidget(etiqueta);
        fila->addStretch(1);
        rejilla->addWidget(item, static_cast<int>(i / 3), static_cast<int>(i % 3));
    }
    leyenda->contenido()->addLayout(rejilla);
    return leyenda;
}

void PantallaCalendario::mostrar(const QString& sub, const QString& id)
{
    // A day named by the route, rolled into a real date; anything else is today.
    seleccionada_ = sub == QLatin1String("dia") && esFecha(id) ? sumarDias(id, 0) : hoy();
    // The view is left as it was; only the selected day changes before the redraw.
    refrescar();
}

void PantallaCalendario::setVista(const QString& vista)
{
    // Any name other than the week view falls back to the month view. Setting the tabs here keeps
    // them in step when the view is changed from code rather than by a tab.
    vista_ = vista == vistaSemana ? vistaSemana : vistaMes;
    pestanas_->setSeleccionada(vista_);
    refrescar();
}

void PantallaCalendario::seleccionar(const QString& fecha)
{
    // Text that is not a date is ignored, and the selection and screen stay as they were.
    if (!esFecha(fecha))
        return;
    seleccionada_ = fecha;
    refrescar();
}

void PantallaCalendario::anterior()
{
    // The week view moves 7 days and keeps the weekday. The month view jumps to day 1 of the
    // adjacent month, so 2024-03-31 becomes fechaISO(2024, 2, 1) and never lands on a 31st that
    // February lacks.
    if (vista_ == vistaSemana) {
        seleccionar(sumarDias(seleccionada_, -7));
        return;
    }
    const PartesFecha partes = partesFecha(seleccionada_);
    seleccionar(fechaISO(partes.anio, partes.mes - 1, 1));
}

void PantallaCalendario::siguiente()
{
    if (vista_ == vistaSemana) {
        seleccionar(sumarDias(seleccionada_, 7));
        return;
    }
    const PartesFecha partes = partesFecha(seleccionada_);
    seleccionar(fechaISO(partes.anio, partes.mes + 1, 1));
}

void PantallaCalendario::irAHoy()
{
    seleccionar(hoy());
}

QString PantallaCalendario::tituloPeriodo() const
{
    // The week title uses that week's Monday. For example, Thursday 2024-05-09 gives Monday the
    // 6th: "Semana del 6 de mayo".
    if (vista_ == vistaSemana) {
        const PartesFecha lunes = partesFecha(lunesDe(seleccionada_));
        return QStringLiteral("Semana del %1 de %2").arg(lunes.dia).arg(nombreMes(lunes.mes));
    }
    const PartesFecha partes = partesFecha(seleccionada_);
    return QStringLiteral("%1 de %2").arg(nombreMes(partes.mes)).arg(partes.anio);
}

bool PantallaCalendario::dependeDe(const QString& coleccion) const
{
    // Events, and the deliveries and deadlines of projects and tasks.
    return coleccion == colecciones::eventos || coleccion == colecciones::tareas || coleccion == colecciones::proyectos;
}

// Always reports success after reading the data again and redrawing.
bool PantallaCalendario::ponerseAlDia()
{
    recargar();
    return true;
}

void PantallaCalendario::recargar()
{
    // A failed read is caught by `intentar`, so `datos_` keeps its last contents and the redraw
    // still runs.
    intentar([this] { datos_ = leerDatosAgenda(); });
    refrescar();
}

void PantallaCalendario::refrescar()
{
    const QString hoyTexto = hoy();
    const PartesFecha partes = partesFecha(seleccionada_);
    titulo_->setText(tituloPeriodo());

    // Both views cover the selected day, so the day card takes its items from the period's groups.
    std::map<QString, std::vector<ElementoAgenda>> grupos;
    if (vista_ == vistaMes) {
        // The agenda covers the whole span of displayed weeks, from the first cell to the last.
        // Leading and trailing days of the adjacent months therefore also show their items.
        const auto semanas = semanasDelMes(partes.anio, partes.mes);
        grupos = agruparPorFecha(agenda(datos_, semanas.front().front(), semanas.back().back(), true));
        // The first seven characters of the ISO date ("YYYY-MM", for example "2024-05") mark which
        // cells belong to the shown month.
        const QString prefijoMes = fechaISO(partes.anio, partes.mes, 1).left(7);
        for (int semana = 0; semana < semanasMaximas; ++semana)
            for (int dia = 0; dia < 7; ++dia) {
                CeldaMes* celda = celdas_[semana * 7 + dia];
                // Rows beyond the weeks this month needs are hidden, which is also how `celda`
                // tells them apart.
                if (semana >= static_cast<int>(semanas.size())) {
                    celda->hide();
                    continue;
                }
                const QString& fecha = semanas[semana][dia];
                const auto it = grupos.find(fecha);
                celda->setDia(fecha, fecha.startsWith(prefijoMes), fecha == hoyTexto, fecha == seleccionada_,
                              it == grupos.end() ? std::vector<ElementoAgenda>{} : it->second);
                celda->show();
            }
        mostrarPagina(vistas_, 0);
    } else {
        // The week runs from Monday to Monday plus 6 days, one column each.
        const QString lunes = lunesDe(seleccionada_);
        grupos = agruparPorFecha(agenda(datos_, lunes, sumarDias(lunes, 6), true));
        for (int dia = 0; dia < 7; ++dia) {
            const QString fecha = sumarDias(lunes, dia);
            const auto it = grupos.find(fecha);
            columnas_[dia]->setDia(fecha, fecha == hoyTexto, fecha == seleccionada_,
                                   it == grupos.end() ? std::vector<ElementoAgenda>{} : it->second);
        }
        mostrarPagina(vistas_, 1);
    }
    // The selected day always lies inside the period just grouped, so its items come from `grupos`
    // without a second query.
    const auto delDia = grupos.find(seleccionada_);
    tarjetaDia_->mostrarDia(seleccionada_, delDia == grupos.end() ? std::vector<ElementoAgenda>{} : delDia->second);
}

CeldaMes* PantallaCalendario::celda(const QString& fecha) const
{
    // Returns null in the week view and skips hidden cells, so only a visible cell of the month
    // can match.
    if (vista_ != vistaMes)
        return nullptr;
    for (CeldaMes* celda : celdas_)
        if (!celda->isHidden() && celda->fecha() == fecha)
            return celda;
    return nullptr;
}

ColumnaSemana* PantallaCalendario::columna(const QString& fecha) const
{
    if (vista_ != vistaSemana)
        return nullptr;
    for (ColumnaSemana* columna : columnas_)
        if (columna->fecha() == fecha)
            return columna;
    return nullptr;
}

void PantallaCalendario::nuevoEvento(const QString& fecha)
{
    // `dialogo_` is a `QPointer`, so it becomes null once the dialog is destroyed and the next
    // request can open a new one. While a dialog is open, later requests are dropped.
    if (dialogo_)
        return;
    // Text that is not a date falls back to today. The callback reloads the data so the new event
    // appears.
    dialogo_ = DialogoEvento::abrirNuevo(this, esFecha(fecha) ? fecha : hoy(), [this] { recargar(); });
}

void PantallaCalendario::abrirElemento(const ElementoAgenda& elemento)
{
    // Events open in the edit dialog, but only if their id is still in `datos_`; otherwise nothing
    // happens. Other items navigate away: to the project page when they carry a project id,
    // otherwise to the planner.
    if (elemento.origen == origen::evento) {
        if (dialogo_)
            return;
        if (const RegistroAlmacenado* registro = buscarPorId(datos_.eventos, elemento.id))
            dialogo_ = DialogoEvento::abrirEdicion(this, registro->id, Evento::desdeJson(registro->datos),
                                                   [this] { recargar(); });
        return;
    }
    if (!elemento.proyectoId.isEmpty())
        irA(QStringLiteral("proyectos"), QStringLiteral("p"), elemento.proyectoId);
    else
        irA(QStringLiteral("planificador"));
}

void PantallaCalendario::alternarTarea(const QString& id, bool hecha)
{
    // The task is read again from the store rather than from `datos_`, and a missing id saves
    // nothing. The reload after it runs either way.
    intentar([&] {
        const auto registro = almacen().obtener(colecciones::tareas, id);
        if (registro)
            almacen().guardar(colecciones::tareas, id,
                              cambiarEstadoTarea(registro->datos, hecha ? tarea::hecha : tarea::pendiente, ahora()));
    });
    recargar();
}

void PantallaCalendario::resizeEvent(QResizeEvent* evento)
{
    PantallaModulo::resizeEvent(evento);
    // At 1000 px or wider the side column sits beside the grid at 330 px. Narrower, it goes below,
    // and both width limits set by `setFixedWidth` are cleared so it spans the full width.
    const bool ancha = evento->size().width() >= anchoDosColumnas;
    cuerpo_->setDirection(ancha ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (ancha)
        lateral_->setFixedWidth(anchoLateral);
    else {
        lateral_->setMinimumWidth(0);
        lateral_->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

} // namespace vellisca
