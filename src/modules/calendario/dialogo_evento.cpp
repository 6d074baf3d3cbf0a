/*
 * Implements the dialog for creating or editing an event. `construirFormulario` builds the fields
 * in a fixed order, each seeded from `editado_`, and `conectarCampos` then wires each field to
 * write its changes back into `editado_`, the working copy. `original_` keeps the event as opened,
 * for the field order on saving and for the delete question. `validarEvento` on `editado_` gives
 * the messages, but they show only once `intentado_` is set by a save attempt. `guardar` and
 * `eliminar` both end in `terminar`, which closes the dialog and then runs `alCambiar_`.
 */
#include "modules/calendario/dialogo_evento.h"

#include "base/campos_json.h"
#include "base/fechas.h"
#include "models/evento.h"
#include "models/fechas_calendario.h"
#include "models/tarea.h"
#include "shell/aviso_flotante.h"
#include "shell/campo_fecha.h"
#include "shell/campo_hora.h"
#include "shell/campo_seleccion.h"
#include "shell/etiqueta_campo.h"
#include "shell/hoja_estilo.h"
#include "shell/intentar.h"
#include "shell/preguntar.h"
#include "shell/selector_proyecto.h"
#include "store/almacen.h"
#include "store/almacen_actual.h"
#include "store/colecciones.h"
#include "store/identificadores.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <map>

namespace vellisca {

namespace {

using Json = nlohmann::ordered_json;

QLabel* etiquetaMensaje(const QString& campo)
{
    QLabel* etiqueta = mensajeCampo();
    // `mostrarErrores` and `mensaje` recover the field from this name: "error-" is six characters,
    // so `mid(6)` of "error-titulo" gives "titulo".
    etiqueta->setObjectName(QStringLiteral("error-") + campo);
    return etiqueta;
}

std::optional<QDate> fechaDe(const QString& textoFecha)
{
    // Only the first ten characters are read, i.e. the date part of a start that carries a "T" and
    // a time. An empty or unreadable text gives nullopt.
    const QDate fecha = QDate::fromString(textoFecha.left(10), Qt::ISODate);
    return fecha.isValid() ? std::optional(fecha) : std::nullopt;
}

// A field and its message under it, as one column of a row.
QVBoxLayout* conMensaje(QWidget* campo, QLabel* mensajeCampo)
{
    auto* columna = new QVBoxLayout;
    columna->setSpacing(3);
    columna->addWidget(campo);
    columna->addWidget(mensajeCampo);
    // The stretch keeps the field and its message at the top when columns in the row differ in
    // height.
    columna->addStretch(1);
    return columna;
}

} // namespace

Evento eventoNuevo(const QString& fecha)
{
    Evento nuevo;
    nuevo.titulo.clear();
    nuevo.inicio = fecha;
    // A new event starts with kind `entrega`, while an edited event with no kind is shown as
    // `otro` in the kind field.
    nuevo.tipo = QStringLiteral("entrega");
    return nuevo;
}

DialogoEvento* DialogoEvento::abrirNuevo(QWidget* ventana, const QString& fecha, std::function<void()> alCambiar)
{
    // The empty id is what makes the dialog treat the event as new, both for its title and for
    // saving under a fresh id.
    auto* dialogo = new DialogoEvento(ventana, QString(), eventoNuevo(fecha), std::move(alCambiar));
    dialogo->abrir();
    return dialogo;
}

DialogoEvento* DialogoEvento::abrirEdicion(QWidget* ventana, const QString& id, const Evento& evento,
                                           std::function<void()> alCambiar)
{
    auto* dialogo = new DialogoEvento(ventana, id, evento, std::move(alCambiar));
    dialogo->abrir();
    return dialogo;
}

DialogoEvento::DialogoEvento(QWidget* ventana, const QString& id, const Evento& evento, std::function<void()> alCambiar)
    : Dialogo(id.isEmpty() ? QStringLiteral("Nuevo evento") : QStringLiteral("Editar evento"), ventana, 560),
      id_(id),
      original_(evento),
      alCambiar_(std::move(alCambiar)),
      editado_(evento),
      hastaAnterior_(evento.repetirHasta)
{
    // The fields are built before their signals are connected, so setting their starting values
    // runs none of the handlers.
    construirFormulario();
    conectarCampos();
}

void DialogoEvento::construirFormulario()
{
    construirTitulo();
    construirFechaYHoras();
    construirTipoYCurso();
    const QString proyectoInicial = editado_.proyectoId;
    // An empty project id opens the selector with no project.
    proyecto_ = new SelectorProyecto(proyectoInicial.isEmpty() ? std::nullopt : std::optional(proyectoInicial),
                                     QStringLiteral("Proyecto (opcional)"));
    contenido()->addWidget(proyecto_);
    construirRepeticion();
    construirNotas();
    construirBotones();
}

void DialogoEvento::construirTitulo()
{
    titulo_ = new QLineEdit(editado_.titulo);
    titulo_->setObjectName(QStringLiteral("titulo-evento"));
    titulo_->setMaxLength(120);
    titulo_->setPlaceholderText(QStringLiteral("Ej.: Entrega de la lámina 2"));
    titulo_->setAccessibleName(QStringLiteral("Título"));
    errorTitulo_ = etiquetaMensaje(QStringLiteral("titulo"));
    contenido()->addWidget(etiquetaCampo(QStringLiteral("Título"), titulo_));
    contenido()->addWidget(titulo_);
    contenido()->addWidget(errorTitulo_);
}

void DialogoEvento::construirFechaYHoras()
{
    const QString& inicio = editado_.inicio;
    auto* fila = new QHBoxLayout;
    fila->setSpacing(12);
    fecha_ = new CampoFecha(QStringLiteral("Fecha"), fechaDe(inicio));
    fecha_->setObjectName(QStringLiteral("fecha-evento"));
    const QString horaInicial = horaDe(inicio);
    hora_ = new CampoHora(QStringLiteral("Hora (opcional)"),
                          horaInicial.isEmpty() ? std::nullopt : std::optional(horaInicial));
    hora_->setObjectName(QStringLiteral("hora-evento"));
    const QString& finInicial = editado_.fin;
    fin_ = new CampoHora(QStringLiteral("Hasta"), finInicial.isEmpty() ? std::nullopt : std::optional(finInicial));
    fin_->setObjectName(QStringLiteral("fin-evento"));
    // "Hasta" stays disabled while the event has no start time. `rehacerInicio` keeps it in step
    // afterwards.
    fin_->setEnabled(!horaInicial.isEmpty());
    errorInicio_ = etiquetaMensaje(QStringLiteral("inicio"));
    errorFin_ = etiquetaMensaje(QStringLiteral("fin"));
    fila->addLayout(conMensaje(fecha_, errorInicio_), 4);
    fila->addLayout(conMensaje(hora_, etiquetaMensaje(QStringLiteral("hora"))), 3);
    fila->addLayout(conMensaje(fin_, errorFin_), 3);
    contenido()->addLayout(fila);
}

void DialogoEvento::construirTipoYCurso()
{
    auto* fila = new QHBoxLayout;
    fila->setSpacing(12);
    std::vector<OpcionSeleccion> tipos;
    for (const evento::Tipo& tipo : evento::tipos())
        tipos.push_back({tipo.valor, tipo.etiqueta});
    const QString& tipoInicial = editado_.tipo;
    // An event without a kind shows as `otro`.
    tipo_ = new CampoSeleccion(tipoInicial.isEmpty() ? QStringLiteral("otro") : tipoInicial, tipos, QStringLiteral("Tipo"));
    tipo_->setObjectName(QStringLiteral("tipo-evento"));
    // The first priority option has an empty value, shown as "—", which stands for no priority.
    std::vector<OpcionSeleccion> prioridades{{QString(), QStringLiteral("—")}};
    for (const tarea::Opcion& opcion : tarea::prioridades())
        prioridades.push_back({opcion.valor, opcion.etiqueta});
    prioridad_ = new CampoSeleccion(editado_.prioridad, prioridades, QStringLiteral("Prioridad"));
    prioridad_->setObjectName(QStringLiteral("prioridad-evento"));
    auto* columnaCurso = new QVBoxLayout;
    columnaCurso->setSpacing(4);
    curso_ = new QLineEdit(editado_.curso);
    curso_->setObjectName(QStringLiteral("curso-evento"));
    curso_->setMaxLength(80);
    curso_->setPlaceholderText(QStringLiteral("Ej.: Taller V"));
    curso_->setAccessibleName(QStringLiteral("Curso"));
    columnaCurso->addWidget(etiquetaCampo(QStringLiteral("Curso"), curso_));
    columnaCurso->addWidget(curso_);
    fila->addWidget(tipo_, 1, Qt::AlignTop);
    fila->addWidget(prioridad_, 1, Qt::AlignTop);
    fila->addLayout(columnaCurso, 2);
    contenido()->addLayout(fila);
}

void DialogoEvento::construirRepeticion()
{
    auto* fila = new QHBoxLayout;
    fila->setSpacing(12);
    repetir_ = new QCheckBox(QStringLiteral("Repetir cada semana"));
    repetir_->setObjectName(QStringLiteral("repetir-evento"));
    // The box is checked only when `repetir` equals `evento::semanal`.
    repetir_->setChecked(editado_.repetir == evento::semanal);
    hasta_ = new CampoFecha(QStringLiteral("Hasta el"), fechaDe(editado_.repetirHasta));
    hasta_->setObjectName(QStringLiteral("repetir-hasta"));
    errorHasta_ = etiquetaMensaje(QStringLiteral("repetirHasta"));
    bloqueHasta_ = new QWidget;
    auto* columnaHasta = new QVBoxLayout(bloqueHasta_);
    columnaHasta->setContentsMargins(0, 0, 0, 0);
    columnaHasta->setSpacing(3);
    columnaHasta->addWidget(hasta_);
    columnaHasta->addWidget(errorHasta_);
    // The "Hasta el" block is visible only while repetition is on.
    bloqueHasta_->setVisible(repetir_->isChecked());
    fila->addWidget(repetir_, 1, Qt::AlignVCenter);
    fila->addWidget(bloqueHasta_, 1);
    contenido()->addLayout(fila);
}

void DialogoEvento::construirNotas()
{
    notas_ = new QPlainTextEdit(editado_.notas);
    notas_->setObjectName(QStringLiteral("notas-evento"));
    notas_->setAccessibleName(QStringLiteral("Notas"));
    notas_->setTabChangesFocus(true);
    // The notes box is sized to two lines of text plus 20 px.
    notas_->setFixedHeight(notas_->fontMetrics().lineSpacing() * 2 + 20);
    contenido()->addWidget(etiquetaCampo(QStringLiteral("Notas"), notas_));
    contenido()->addWidget(notas_);
}

void DialogoEvento::construirBotones()
{
    auto* botones = new QHBoxLayout;
    // The delete button exists only for an existing event. For a new one `eliminar_` stays null,
    // which is checked again when connecting.
    if (!esNuevo()) {
        eliminar_ = new QPushButton(QStringLiteral("Eliminar"));
        eliminar_->setObjectName(QStringLiteral("eliminar-evento"));
        eliminar_->setProperty("peligro", true);
        botones->addWidget(eliminar_);
    }
    botones->addStretch(1);
    cancelar_ = new QPushButton(QStringLiteral("Cancelar"));
    enviar_ = new QPushButton(esNuevo() ? QStringLiteral("Crear evento") : QStringLiteral("Guardar cambios"));
    enviar_->setObjectName(QStringLiteral("enviar-evento"));
    enviar_->setProperty("primario", true);
    botones->addWidget(cancelar_);
    botones->addWidget(enviar_);
    contenido()->addLayout(botones);
}

void DialogoEvento::conectarCampos()
{
    // `textEdited` fires only on the user's typing, not on programmatic `setText`.
    connect(titulo_, &QLineEdit::textEdited, this, [this](const QString& valor) {
        editado_.titulo = valor;
        mostrarErrores();
    });
    connect(fecha_, &CampoFecha::fechaCambiada, this, &DialogoEvento::rehacerInicio);
    connect(hora_, &CampoHora::horaCambiada, this, &DialogoEvento::rehacerInicio);
    connect(fin_, &CampoHora::horaCambiada, this, [this](std::optional<QString> valor) {
        // Clearing the end field gives nullopt, which is stored as an empty end.
        editado_.fin = valor.value_or(QString());
        mostrarErrores();
    });
    connect(tipo_, &CampoSeleccion::valorCambiado, this,
            [this](const QString& valor) { editado_.tipo = valor; });
    connect(prioridad_, &CampoSeleccion::valorCambiado, this, [this](const QString& valor) { editado_.prioridad = valor; });
    connect(curso_, &QLineEdit::textEdited, this, [this](const QString& valor) { editado_.curso = valor; });
    connect(proyecto_, &SelectorProyecto::valorCambiado, this,
            [this](std::optional<QString> valor) { editado_.proyectoId = valor.value_or(QString()); });
    // The notes are copied on every change to the text.
    connect(notas_, &QPlainTextEdit::textChanged, this, [this] { editado_.notas = notas_->toPlainText(); });
    connect(repetir_, &QCheckBox::toggled, this, &DialogoEvento::alternarRepeticion);
    connect(hasta_, &CampoFecha::fechaCambiada, this, [this](std::optional<QDate> valor) {
        // Changes to the end date while repetition is off are not recorded. Clearing the field
        // stores an empty end and an empty remembered value.
        if (!repetir_->isChecked())
            return;
        hastaAnterior_ = valor ? valor->toString(Qt::ISODate) : QString();
        editado_.repetirHasta = hastaAnterior_;
        mostrarErrores();
    });

    if (eliminar_)
        connect(eliminar_, &QPushButton::clicked, this, &DialogoEvento::eliminar);
    connect(cancelar_, &QPushButton::clicked, this, &Dialogo::cerrar);
    connect(enviar_, &QPushButton::clicked, this, &DialogoEvento::guardar);
}

void DialogoEvento::rehacerInicio()
{
    const QString dia = fecha_->texto();
    const auto horaElegida = hora_->hora();
    // With no date the start is empty, whatever the hour. With a date and "09:30" it becomes the
    // date + "T09:30", and with no hour just the date.
    editado_.inicio = dia.isEmpty() ? QString() : horaElegida ? dia + QLatin1Char('T') + *horaElegida : dia;
    if (!horaElegida) {
        editado_.fin.clear();
        // With no start time the end is cleared both in `editado_` and in its field, so no end is
        // ever left without a start.
        fin_->setHora(std::nullopt);
    } else {
        // The proposed end is one hour after the start: "09:30" proposes 10:30, and "23:30" wraps
        // past midnight to 00:30, since QTime counts within one day.
        fin_->setPropuesta(QTime::fromString(*horaElegida, QStringLiteral("HH:mm")).addSecs(3600));
    }
    fin_->setEnabled(horaElegida.has_value());
    mostrarErrores();
}

void DialogoEvento::alternarRepeticion(bool activa)
{
    if (activa) {
        // The end of repetition that was last chosen is offered again. Failing that, the offer is
        // `diasRepeticionPropuesta` days after the event's date, or after today when the start is
        // not a date.
        QString propuesta = hastaAnterior_;
        if (propuesta.isEmpty()) {
            const QString desde = esFecha(editado_.inicio) ? editado_.inicio.left(10) : hoy();
            propuesta = sumarDias(desde, evento::diasRepeticionPropuesta);
        }
        editado_.repetir = evento::semanal;
        editado_.repetirHasta = propuesta;
        hasta_->setFecha(fechaDe(propuesta));
    } else {
        // Switching off clears both fields in `editado_` but keeps `hastaAnterior_`, so switching
        // back on restores the earlier end.
        editado_.repetir.clear();
        editado_.repetirHasta.clear();
    }
    bloqueHasta_->setVisible(activa);
    mostrarErrores();
}

// Messages appear only once the user has tried to save, and then follow every edit.
void DialogoEvento::mostrarErrores()
{
    // Before the first save attempt the map is empty, so every message label is emptied and
    // hidden.
    const auto errores = intentado_ ? validarEvento(editado_) : std::map<QString, QString>{};
    for (QLabel* etiqueta : {errorTitulo_, errorInicio_, errorFin_, errorHasta_}) {
        const QString campo = etiqueta->objectName().mid(6);
        const auto it = errores.find(campo);
        etiqueta->setText(it == errores.end() ? QString() : it->second);
        etiqueta->setVisible(it != errores.end());
    }
    // Only the title field is marked `invalido`, for the style sheet. The other fields show just
    // their message.
    titulo_->setProperty("invalido", errores.count(QStringLiteral("titulo")) > 0);
    repulir(titulo_);
}

QString DialogoEvento::mensaje(const QString& campo) const
{
    const auto* etiqueta = findChild<QLabel*>(QStringLiteral("error-") + campo);
    // `isHidden` is used rather than `isVisible`, so a shown message is reported even while the
    // dialog itself is not on screen.
    return etiqueta && !etiqueta->isHidden() ? etiqueta->text() : QString();
}

Evento DialogoEvento::aGuardar() const
{
    Evento guardar = editado_;
    // The title is trimmed only in the copy that is stored, never in the field or in `editado_`.
    guardar.titulo = guardar.titulo.trimmed();
    // Absent and empty fields are left out of what is stored, those of other versions too.
    for (auto it = guardar.otros.begin(); it != guardar.otros.end();) {
        if (it->is_null() || (it->is_string() && it->get<std::string>().empty()))
            it = guardar.otros.erase(it);
        else
            ++it;
    }
    return guardar;
}

bool DialogoEvento::guardar()
{
    // The flag is set first, so this call and every later edit show the messages.
    intentado_ = true;
    mostrarErrores();
    if (!validarEvento(editado_).empty())
        return false;
    // The fields keep the places they had in the event as opened; the ones added here follow.
    const Json documento = enOrdenDe(aGuardar().aJson(), original_.aJson());
    // A new event gets a fresh id built from the event prefix, while an edited one keeps its id.
    const QString id = esNuevo() ? idElemento(evento::prefijoId) : id_;
    // If storing fails, the method returns false without closing, so the user's edits stay in the
    // dialog.
    if (!intentar([&] { almacen().guardar(colecciones::eventos, id, documento); }))
        return false;
    avisar(esNuevo() ? QStringLiteral("Evento creado.") : QStringLiteral("Evento actualizado."));
    terminar();
    return true;
}

bool DialogoEvento::eliminar()
{
    // A new event has nothing stored to delete.
    if (esNuevo())
        return false;
    const QString& nombre = original_.titulo;
    // The question mentions the repetitions when the stored event repeats weekly, judged from
    // `original_` and not from the current edits.
    const QString pregunta = original_.repetir == evento::semanal
                                 ? QStringLiteral("¿Eliminar «%1» y todas sus repeticiones? Irá a la papelera.").arg(nombre)
                                 : QStringLiteral("¿Eliminar «%1»? Irá a la papelera.").arg(nombre);
    if (!preguntar(pregunta, this))
        return false;
    if (!intentar([this] { almacen().eliminar(colecciones::eventos, id_); }))
        return false;
    avisar(QStringLiteral("Evento enviado a la papelera."));
    terminar();
    return true;
}

void DialogoEvento::terminar()
{
    // The dialog is closed before `alCambiar_` runs.
    cerrar();
    if (alCambiar_)
        alCambiar_();
}

} // namespace vellisca
