#include "modules/planificador/dialogo_tarea.h"

#include "base/campos_json.h"
#include "models/tarea.h"
#include "shell/aviso_flotante.h"
#include "shell/campo_fecha.h"
#include "shell/campo_seleccion.h"
#include "shell/dialogo.h"
#include "shell/etiqueta_campo.h"
#include "shell/hoja_estilo.h"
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

#include <exception>
#include <memory>

namespace vellisca {

namespace {

using Json = nlohmann::ordered_json;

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

Dialogo* abrirDialogoTarea(QWidget* ventana, OpcionesDialogoTarea opcionesDialogo)
{
    const bool nueva = opcionesDialogo.id.isEmpty();
    auto* dialogo = new Dialogo(nueva ? QStringLiteral("Nueva tarea") : QStringLiteral("Editar tarea"), ventana);
    // The task in the dialog changes as the user edits; it is stored only on submit.
    auto tareaEditada = std::make_shared<Json>(opcionesDialogo.tarea.is_object() ? opcionesDialogo.tarea : Json::object());
    auto guardada = std::make_shared<bool>(false);

    auto* contenido = dialogo->contenido();
    contenido->addWidget(etiquetaCampo(QStringLiteral("Tarea")));
    auto* titulo = new QLineEdit(textoCampo(*tareaEditada, "titulo"));
    titulo->setObjectName(QStringLiteral("titulo-tarea"));
    titulo->setMaxLength(160);
    titulo->setPlaceholderText(QStringLiteral("Ej.: Dibujar el corte A-A"));
    titulo->setAccessibleName(QStringLiteral("Tarea"));
    contenido->addWidget(titulo);
    QLabel* error = mensajeCampo();
    contenido->addWidget(error);

    auto* fila = new QHBoxLayout;
    fila->setSpacing(12);
    const QString estadoActual = textoCampo(*tareaEditada, "estado").isEmpty() ? tarea::pendiente : textoCampo(*tareaEditada, "estado");
    auto* estado = new CampoSeleccion(estadoActual, opciones(tarea::estados(), false), QStringLiteral("Estado"));
    auto* fecha = new CampoFecha(QStringLiteral("Fecha límite"),
                                 textoCampo(*tareaEditada, "limite").isEmpty()
                                     ? std::nullopt
                                     : std::optional(QDate::fromString(textoCampo(*tareaEditada, "limite").left(10), Qt::ISODate)));
    auto* prioridad = new CampoSeleccion(textoCampo(*tareaEditada, "prioridad"), opciones(tarea::prioridades(), true),
                                         QStringLiteral("Prioridad"));
    fila->addWidget(estado);
    fila->addWidget(fecha);
    fila->addWidget(prioridad);
    contenido->addLayout(fila);

    const QString proyecto = textoCampo(*tareaEditada, "proyectoId");
    auto* selector = new SelectorProyecto(proyecto.isEmpty() ? std::nullopt : std::optional(proyecto),
                                          QStringLiteral("Proyecto (opcional)"));
    contenido->addWidget(selector);

    contenido->addWidget(etiquetaCampo(QStringLiteral("Notas")));
    auto* notas = new QPlainTextEdit(textoCampo(*tareaEditada, "notas"));
    notas->setAccessibleName(QStringLiteral("Notas"));
    notas->setFixedHeight(notas->fontMetrics().lineSpacing() * 3 + 20);
    contenido->addWidget(notas);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"));
    auto* enviar = new QPushButton(nueva ? QStringLiteral("Crear tarea") : QStringLiteral("Guardar cambios"));
    enviar->setObjectName(QStringLiteral("enviar-tarea"));
    enviar->setProperty("primario", true);
    botones->addWidget(cancelar);
    botones->addWidget(enviar);
    contenido->addLayout(botones);

    QObject::connect(titulo, &QLineEdit::textEdited, error, [error] { error->hide(); });
    QObject::connect(estado, &CampoSeleccion::valorCambiado, dialogo, [tareaEditada](const QString& valor) {
        *tareaEditada = cambiarEstadoTarea(*tareaEditada, valor, ahora());
    });
    QObject::connect(cancelar, &QPushButton::clicked, dialogo, &Dialogo::cerrar);
    QObject::connect(dialogo, &Dialogo::cerrado, dialogo, [guardada, alCerrar = opcionesDialogo.alCerrarSinGuardar] {
        if (!*guardada && alCerrar)
            alCerrar();
    });
    QObject::connect(enviar, &QPushButton::clicked, dialogo, [=] {
        const QString tituloLimpio = titulo->text().trimmed();
        if (tituloLimpio.isEmpty()) {
            error->setText(QStringLiteral("Escribe la tarea."));
            error->show();
            repulir(error);
            return;
        }
        Json guardar = *tareaEditada;
        guardar["titulo"] = tituloLimpio.toStdString();
        if (!guardar.contains("estado"))
            guardar["estado"] = estado->valor().toStdString();
        fijarOQuitar(guardar, "limite", fecha->texto());
        fijarOQuitar(guardar, "prioridad", prioridad->valor());
        fijarOQuitar(guardar, "proyectoId", selector->valor().value_or(QString()));
        fijarOQuitar(guardar, "notas", notas->toPlainText());
        const QString id = nueva ? idElemento(QStringLiteral("tarea")) : opcionesDialogo.id;
        try {
            almacen().guardar(colecciones::tareas, id, guardar);
        } catch (const std::exception& fallo) {
            avisar(QString::fromUtf8(fallo.what()), TipoMensaje::error);
            return;
        }
        *guardada = true;
        avisar(nueva ? QStringLiteral("Tarea creada.") : QStringLiteral("Tarea actualizada."));
        dialogo->cerrar();
        if (opcionesDialogo.alGuardar)
            opcionesDialogo.alGuardar(id);
    });
    dialogo->abrir();
    return dialogo;
}

} // namespace vellisca
