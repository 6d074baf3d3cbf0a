#include "modules/proyectos/modal_nuevo_proyecto.h"

#include "models/proyecto.h"
#include "models/repositorio_proyectos.h"
#include "shell/aviso_flotante.h"
#include "shell/campo_fecha.h"
#include "shell/dialogo.h"
#include "shell/etiqueta_campo.h"
#include "shell/hoja_estilo.h"

#include <QCompleter>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <memory>

namespace vellisca {

using Json = nlohmann::ordered_json;

namespace {

void mostrarMensaje(QLabel* etiqueta, const QString& texto)
{
    etiqueta->setText(texto);
    etiqueta->setVisible(!texto.isEmpty());
}

} // namespace

Dialogo* ModalNuevoProyecto::abrir(QWidget* ventana) const
{
    auto* dialogo = new Dialogo(QStringLiteral("Nuevo proyecto"), ventana);
    dialogo->setObjectName(QStringLiteral("nuevo-proyecto"));
    QVBoxLayout* contenido = dialogo->contenido();

    auto* nombre = new QLineEdit;
    nombre->setObjectName(QStringLiteral("nombre"));
    nombre->setMaxLength(proyecto::maximoNombre);
    nombre->setPlaceholderText(QStringLiteral("Ej.: Biblioteca municipal – Taller V"));
    auto* mensajeNombre = mensajeCampo();
    contenido->addWidget(etiquetaCampo(QStringLiteral("Nombre"), nombre));
    contenido->addWidget(nombre);
    contenido->addWidget(mensajeNombre);

    auto* categoria = new QLineEdit;
    categoria->setObjectName(QStringLiteral("categoria"));
    categoria->setMaxLength(proyecto::maximoCategoria);
    categoria->setPlaceholderText(QStringLiteral("Ej.: Taller V"));
    auto* sugerencias = new QCompleter(categorias, categoria);
    sugerencias->setCaseSensitivity(Qt::CaseInsensitive);
    sugerencias->setFilterMode(Qt::MatchContains);
    categoria->setCompleter(sugerencias);
    auto* mensajeCategoria = mensajeCampo();
    contenido->addWidget(etiquetaCampo(QStringLiteral("Carpeta o categoría (opcional)"), categoria));
    contenido->addWidget(categoria);
    contenido->addWidget(mensajeCategoria);

    auto* entrega = new CampoFecha(QStringLiteral("Fecha de entrega (opcional)"));
    entrega->setObjectName(QStringLiteral("entrega"));
    auto* mensajeEntrega = mensajeCampo();
    contenido->addWidget(entrega);
    contenido->addWidget(mensajeEntrega);

    auto* descripcion = new QPlainTextEdit;
    descripcion->setObjectName(QStringLiteral("descripcion"));
    descripcion->setTabChangesFocus(true);
    descripcion->setFixedHeight(QFontMetrics(descripcion->font()).lineSpacing() * 3 + 20);
    contenido->addWidget(etiquetaCampo(QStringLiteral("Descripción (opcional)"), descripcion));
    contenido->addWidget(descripcion);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"));
    auto* crear = new QPushButton(QStringLiteral("Crear proyecto"));
    crear->setObjectName(QStringLiteral("crear"));
    crear->setProperty("primario", true);
    crear->setDefault(true);
    botones->addWidget(cancelar);
    botones->addWidget(crear);
    contenido->addSpacing(6);
    contenido->addLayout(botones);

    // The name's message waits for the first attempt to create; the others show at once.
    auto intentado = std::make_shared<bool>(false);
    auto formulario = [=] {
        return Json{{"nombre", nombre->text().toStdString()},
                    {"categoria", categoria->text().toStdString()},
                    {"entrega", entrega->texto().toStdString()},
                    {"descripcion", descripcion->toPlainText().toStdString()}};
    };
    auto validar = [=] {
        const auto mensajes = validarProyecto(formulario());
        auto mensaje = [&](const char* campo) {
            const auto it = mensajes.find(QString::fromLatin1(campo));
            return it == mensajes.end() ? QString() : it->second;
        };
        mostrarMensaje(mensajeNombre, *intentado ? mensaje("nombre") : QString());
        nombre->setProperty("invalido", *intentado && !mensaje("nombre").isEmpty());
        repulir(nombre);
        mostrarMensaje(mensajeCategoria, mensaje("categoria"));
        mostrarMensaje(mensajeEntrega, mensaje("entrega"));
        return mensajes.empty();
    };
    QObject::connect(nombre, &QLineEdit::textChanged, dialogo, validar);
    QObject::connect(categoria, &QLineEdit::textChanged, dialogo, validar);
    QObject::connect(entrega, &CampoFecha::fechaCambiada, dialogo, validar);
    QObject::connect(cancelar, &QPushButton::clicked, dialogo, &Dialogo::cerrar);
    QObject::connect(nombre, &QLineEdit::returnPressed, crear, &QPushButton::click);
    const auto alCrearProyecto = alCrear;
    QObject::connect(crear, &QPushButton::clicked, dialogo, [=] {
        *intentado = true;
        if (!validar())
            return;
        try {
            const QString id = crearProyecto(formulario());
            dialogo->cerrar();
            if (alCrearProyecto)
                alCrearProyecto(id);
        } catch (const std::exception& error) {
            avisar(QString::fromUtf8(error.what()), TipoMensaje::error);
        }
    });
    if (alCerrar)
        QObject::connect(dialogo, &Dialogo::cerrado, dialogo, alCerrar);
    dialogo->abrir();
    return dialogo;
}

} // namespace vellisca
