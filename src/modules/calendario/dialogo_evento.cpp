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
#include "shell/dialogo.h"
#include "shell/etiqueta_campo.h"
#include "shell/hoja_estilo.h"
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

#include <exception>
#include <memory>

namespace vellisca {

namespace {

using Json = nlohmann::ordered_json;

QLabel* mensaje(const QString& campo)
{
    QLabel* etiqueta = mensajeCampo();
    etiqueta->setObjectName(QStringLiteral("error-") + campo);
    return etiqueta;
}

std::optional<QDate> fechaDe(const QString& textoFecha)
{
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
    columna->addStretch(1);
    return columna;
}

} // namespace

Json eventoNuevo(const QString& fecha)
{
    return Json{{"titulo", ""}, {"inicio", fecha.toStdString()}, {"tipo", "entrega"}};
}

Dialogo* abrirDialogoEvento(QWidget* ventana, OpcionesDialogoEvento opciones)
{
    const bool nuevo = opciones.id.isEmpty();
    auto* dialogo = new Dialogo(nuevo ? QStringLiteral("Nuevo evento") : QStringLiteral("Editar evento"), ventana, 560);
    // What the dialog holds changes with every edit; it is stored only when saved.
    auto editado = std::make_shared<Json>(opciones.evento.is_object() ? opciones.evento : Json::object());
    // The last end of repetition, offered again when the repetition is switched back on.
    auto hastaAnterior = std::make_shared<QString>(textoCampo(*editado, "repetirHasta"));
    auto intentado = std::make_shared<bool>(false);
    const QString inicio = textoCampo(*editado, "inicio");

    auto* contenido = dialogo->contenido();

    auto* titulo = new QLineEdit(textoCampo(*editado, "titulo"));
    titulo->setObjectName(QStringLiteral("titulo-evento"));
    titulo->setMaxLength(120);
    titulo->setPlaceholderText(QStringLiteral("Ej.: Entrega de la lámina 2"));
    titulo->setAccessibleName(QStringLiteral("Título"));
    auto* errorTitulo = mensaje(QStringLiteral("titulo"));
    contenido->addWidget(etiquetaCampo(QStringLiteral("Título"), titulo));
    contenido->addWidget(titulo);
    contenido->addWidget(errorTitulo);

    auto* filaFecha = new QHBoxLayout;
    filaFecha->setSpacing(12);
    auto* fecha = new CampoFecha(QStringLiteral("Fecha"), fechaDe(inicio));
    fecha->setObjectName(QStringLiteral("fecha-evento"));
    const QString horaInicial = horaDe(inicio);
    auto* hora = new CampoHora(QStringLiteral("Hora (opcional)"),
                               horaInicial.isEmpty() ? std::nullopt : std::optional(horaInicial));
    hora->setObjectName(QStringLiteral("hora-evento"));
    const QString finInicial = textoCampo(*editado, "fin");
    auto* fin = new CampoHora(QStringLiteral("Hasta"), finInicial.isEmpty() ? std::nullopt : std::optional(finInicial));
    fin->setObjectName(QStringLiteral("fin-evento"));
    fin->setEnabled(!horaInicial.isEmpty());
    auto* errorInicio = mensaje(QStringLiteral("inicio"));
    auto* errorFin = mensaje(QStringLiteral("fin"));
    filaFecha->addLayout(conMensaje(fecha, errorInicio), 4);
    filaFecha->addLayout(conMensaje(hora, mensaje(QStringLiteral("hora"))), 3);
    filaFecha->addLayout(conMensaje(fin, errorFin), 3);
    contenido->addLayout(filaFecha);

    auto* filaTipo = new QHBoxLayout;
    filaTipo->setSpacing(12);
    std::vector<OpcionSeleccion> tipos;
    for (const evento::Tipo& tipo : evento::tipos())
        tipos.push_back({tipo.valor, tipo.etiqueta});
    auto* tipo = new CampoSeleccion(textoCampo(*editado, "tipo").isEmpty() ? QStringLiteral("otro") : textoCampo(*editado, "tipo"),
                                    tipos, QStringLiteral("Tipo"));
    tipo->setObjectName(QStringLiteral("tipo-evento"));
    std::vector<OpcionSeleccion> prioridades{{QString(), QStringLiteral("—")}};
    for (const tarea::Opcion& opcion : tarea::prioridades())
        prioridades.push_back({opcion.valor, opcion.etiqueta});
    auto* prioridad = new CampoSeleccion(textoCampo(*editado, "prioridad"), prioridades, QStringLiteral("Prioridad"));
    prioridad->setObjectName(QStringLiteral("prioridad-evento"));
    auto* columnaCurso = new QVBoxLayout;
    columnaCurso->setSpacing(4);
    auto* curso = new QLineEdit(textoCampo(*editado, "curso"));
    curso->setObjectName(QStringLiteral("curso-evento"));
    curso->setMaxLength(80);
    curso->setPlaceholderText(QStringLiteral("Ej.: Taller V"));
    curso->setAccessibleName(QStringLiteral("Curso"));
    columnaCurso->addWidget(etiquetaCampo(QStringLiteral("Curso"), curso));
    columnaCurso->addWidget(curso);
    filaTipo->addWidget(tipo, 1, Qt::AlignTop);
    filaTipo->addWidget(prioridad, 1, Qt::AlignTop);
    filaTipo->addLayout(columnaCurso, 2);
    contenido->addLayout(filaTipo);

    const QString proyectoInicial = textoCampo(*editado, "proyectoId");
    auto* proyecto = new SelectorProyecto(proyectoInicial.isEmpty() ? std::nullopt : std::optional(proyectoInicial),
                                          QStringLiteral("Proyecto (opcional)"));
    contenido->addWidget(proyecto);

    auto* filaRepetir = new QHBoxLayout;
    filaRepetir->setSpacing(12);
    auto* repetir = new QCheckBox(QStringLiteral("Repetir cada semana"));
    repetir->setObjectName(QStringLiteral("repetir-evento"));
    repetir->setChecked(textoCampo(*editado, "repetir") == evento::semanal);
    auto* hasta = new CampoFecha(QStringLiteral("Hasta el"), fechaDe(textoCampo(*editado, "repetirHasta")));
    hasta->setObjectName(QStringLiteral("repetir-hasta"));
    auto* errorHasta = mensaje(QStringLiteral("repetirHasta"));
    auto* bloqueHasta = new QWidget;
    auto* columnaHasta = new QVBoxLayout(bloqueHasta);
    columnaHasta->setContentsMargins(0, 0, 0, 0);
    columnaHasta->setSpacing(3);
    columnaHasta->addWidget(hasta);
    columnaHasta->addWidget(errorHasta);
    bloqueHasta->setVisible(repetir->isChecked());
    filaRepetir->addWidget(repetir, 1, Qt::AlignVCenter);
    filaRepetir->addWidget(bloqueHasta, 1);
    contenido->addLayout(filaRepetir);

    auto* notas = new QPlainTextEdit(textoCampo(*editado, "notas"));
    notas->setObjectName(QStringLiteral("notas-evento"));
    notas->setAccessibleName(QStringLiteral("Notas"));
    notas->setTabChangesFocus(true);
    notas->setFixedHeight(notas->fontMetrics().lineSpacing() * 2 + 20);
    contenido->addWidget(etiquetaCampo(QStringLiteral("Notas"), notas));
    contenido->addWidget(notas);

    auto* botones = new QHBoxLayout;
    if (!nuevo) {
        auto* eliminar = new QPushButton(QStringLiteral("Eliminar"));
        eliminar->setObjectName(QStringLiteral("eliminar-evento"));
        eliminar->setProperty("peligro", true);
        botones->addWidget(eliminar);
        QObject::connect(eliminar, &QPushButton::clicked, dialogo, [=] {
            const Json& original = opciones.evento;
            const QString nombre = textoCampo(original, "titulo");
            const QString pregunta =
                textoCampo(original, "repetir") == evento::semanal
                    ? QStringLiteral("¿Eliminar «%1» y todas sus repeticiones? Irá a la papelera.").arg(nombre)
                    : QStringLiteral("¿Eliminar «%1»? Irá a la papelera.").arg(nombre);
            if (!preguntar(pregunta, dialogo))
                return;
            try {
                almacen().eliminar(colecciones::eventos, opciones.id);
            } catch (const std::exception& fallo) {
                avisar(QString::fromUtf8(fallo.what()), TipoMensaje::error);
                return;
            }
            avisar(QStringLiteral("Evento enviado a la papelera."));
            dialogo->cerrar();
            if (opciones.alCambiar)
                opciones.alCambiar();
        });
    }
    botones->addStretch(1);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"));
    auto* enviar = new QPushButton(nuevo ? QStringLiteral("Crear evento") : QStringLiteral("Guardar cambios"));
    enviar->setObjectName(QStringLiteral("enviar-evento"));
    enviar->setProperty("primario", true);
    botones->addWidget(cancelar);
    botones->addWidget(enviar);
    contenido->addLayout(botones);

    // Messages appear only once the user has tried to save, and then follow every edit.
    auto mostrarErrores = [=] {
        const auto errores = *intentado ? validarEvento(*editado) : std::map<QString, QString>{};
        for (QLabel* etiqueta : {errorTitulo, errorInicio, errorFin, errorHasta}) {
            const QString campo = etiqueta->objectName().mid(6);
            const auto it = errores.find(campo);
            etiqueta->setText(it == errores.end() ? QString() : it->second);
            etiqueta->setVisible(it != errores.end());
        }
        titulo->setProperty("invalido", errores.count(QStringLiteral("titulo")) > 0);
        repulir(titulo);
    };

    auto rehacerInicio = [=] {
        const QString dia = fecha->texto();
        const auto horaElegida = hora->hora();
        fijarOQuitar(*editado, "inicio", dia.isEmpty() ? QString() : horaElegida ? dia + QLatin1Char('T') + *horaElegida : dia);
        if (!editado->contains("inicio"))
            (*editado)["inicio"] = "";
        if (!horaElegida) {
            editado->erase("fin");
            fin->setHora(std::nullopt);
        } else {
            fin->setPropuesta(QTime::fromString(*horaElegida, QStringLiteral("HH:mm")).addSecs(3600));
        }
        fin->setEnabled(horaElegida.has_value());
        mostrarErrores();
    };

    QObject::connect(titulo, &QLineEdit::textEdited, dialogo, [=](const QString& valor) {
        (*editado)["titulo"] = valor.toStdString();
        mostrarErrores();
    });
    QObject::connect(fecha, &CampoFecha::fechaCambiada, dialogo, rehacerInicio);
    QObject::connect(hora, &CampoHora::horaCambiada, dialogo, rehacerInicio);
    QObject::connect(fin, &CampoHora::horaCambiada, dialogo, [=](std::optional<QString> valor) {
        fijarOQuitar(*editado, "fin", valor.value_or(QString()));
        mostrarErrores();
    });
    QObject::connect(tipo, &CampoSeleccion::valorCambiado, dialogo,
                     [=](const QString& valor) { (*editado)["tipo"] = valor.toStdString(); });
    QObject::connect(prioridad, &CampoSeleccion::valorCambiado, dialogo,
                     [=](const QString& valor) { fijarOQuitar(*editado, "prioridad", valor); });
    QObject::connect(curso, &QLineEdit::textEdited, dialogo,
                     [=](const QString& valor) { fijarOQuitar(*editado, "curso", valor); });
    QObject::connect(proyecto, &SelectorProyecto::valorCambiado, dialogo,
                     [=](std::optional<QString> valor) { fijarOQuitar(*editado, "proyectoId", valor.value_or(QString())); });
    QObject::connect(notas, &QPlainTextEdit::textChanged, dialogo,
                     [=] { fijarOQuitar(*editado, "notas", notas->toPlainText()); });
    QObject::connect(repetir, &QCheckBox::toggled, dialogo, [=](bool activa) {
        if (activa) {
            QString propuesta = *hastaAnterior;
            if (propuesta.isEmpty()) {
                const QString desde = esFecha(textoCampo(*editado, "inicio")) ? textoCampo(*editado, "inicio").left(10) : hoy();
                propuesta = sumarDias(desde, evento::diasRepeticionPropuesta);
            }
            (*editado)["repetir"] = evento::semanal.toStdString();
            (*editado)["repetirHasta"] = propuesta.toStdString();
            hasta->setFecha(fechaDe(propuesta));
        } else {
            editado->erase("repetir");
            editado->erase("repetirHasta");
        }
        bloqueHasta->setVisible(activa);
        mostrarErrores();
    });
    QObject::connect(hasta, &CampoFecha::fechaCambiada, dialogo, [=](std::optional<QDate> valor) {
        if (!repetir->isChecked())
            return;
        *hastaAnterior = valor ? valor->toString(Qt::ISODate) : QString();
        fijarOQuitar(*editado, "repetirHasta", *hastaAnterior);
        mostrarErrores();
    });

    QObject::connect(cancelar, &QPushButton::clicked, dialogo, &Dialogo::cerrar);
    QObject::connect(enviar, &QPushButton::clicked, dialogo, [=] {
        *intentado = true;
        mostrarErrores();
        if (!validarEvento(*editado).empty())
            return;
        Json guardar = *editado;
        guardar["titulo"] = textoCampo(guardar, "titulo").trimmed().toStdString();
        // Absent and empty fields are left out of what is stored.
        for (auto it = guardar.begin(); it != guardar.end();) {
            if (it->is_null() || (it->is_string() && it->get<std::string>().empty()))
                it = guardar.erase(it);
            else
                ++it;
        }
        const QString id = nuevo ? idElemento(evento::prefijoId) : opciones.id;
        try {
            almacen().guardar(colecciones::eventos, id, guardar);
        } catch (const std::exception& fallo) {
            avisar(QString::fromUtf8(fallo.what()), TipoMensaje::error);
            return;
        }
        avisar(nuevo ? QStringLiteral("Evento creado.") : QStringLiteral("Evento actualizado."));
        dialogo->cerrar();
        if (opciones.alCambiar)
            opciones.alCambiar();
    });

    dialogo->abrir();
    return dialogo;
}

} // namespace vellisca
