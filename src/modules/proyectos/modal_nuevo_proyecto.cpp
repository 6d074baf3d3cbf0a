/*
 * Builds and runs the new-project dialog, with fields for the name, a category with suggestions
 * from existing categories, an optional due date and a description. Each edit to the name,
 * category or date runs validarProyecto on the form again and updates the messages under the
 * fields. The name's message only appears after a first attempt to create. crear validates,
 * creates the project, closes the dialog and passes the new id to the callback.
 */
#include "modules/proyectos/modal_nuevo_proyecto.h"

#include "models/proyecto.h"
#include "models/repositorio_proyectos.h"
#include "shell/campo_fecha.h"
#include "shell/etiqueta_campo.h"
#include "shell/hoja_estilo.h"
#include "shell/intentar.h"

#include <QCompleter>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vellisca {

namespace {

void mostrarMensaje(QLabel* etiqueta, const QString& texto)
{
    etiqueta->setText(texto);
    // An empty text hides the label, so mensaje can tell a shown message from no message.
    etiqueta->setVisible(!texto.isEmpty());
}

} // namespace

ModalNuevoProyecto* ModalNuevoProyecto::abrirCon(QWidget* ventana, const QStringList& categorias, AlCrear alCrear)
{
    // The dialog is opened at once, and the caller keeps the returned pointer.
    auto* dialogo = new ModalNuevoProyecto(ventana, categorias, std::move(alCrear));
    dialogo->abrir();
    return dialogo;
}

ModalNuevoProyecto::ModalNuevoProyecto(QWidget* ventana, const QStringList& categorias, AlCrear alCrear)
    : Dialogo(QStringLiteral("Nuevo proyecto"), ventana), alCrear_(std::move(alCrear))
{
    setObjectName(QStringLiteral("nuevo-proyecto"));
    construirFormulario(categorias);
    construirBotones();
    conectarCampos();
}

void ModalNuevoProyecto::construirFormulario(const QStringList& categorias)
{
    nombre_ = new QLineEdit;
    nombre_->setObjectName(QStringLiteral("nombre"));
    nombre_->setMaxLength(proyecto::maximoNombre);
    nombre_->setPlaceholderText(QStringLiteral("Ej.: Biblioteca municipal – Taller V"));
    mensajeNombre_ = mensajeCampo();
    contenido()->addWidget(etiquetaCampo(QStringLiteral("Nombre"), nombre_));
    contenido()->addWidget(nombre_);
    contenido()->addWidget(mensajeNombre_);

    categoria_ = new QLineEdit;
    categoria_->setObjectName(QStringLiteral("categoria"));
    categoria_->setMaxLength(proyecto::maximoCategoria);
    categoria_->setPlaceholderText(QStringLiteral("Ej.: Taller V"));
    // Suggestions ignore case and match anywhere in a category, so typing "taller" offers "Taller
    // V".
    auto* sugerencias = new QCompleter(categorias, categoria_);
    sugerencias->setCaseSensitivity(Qt::CaseInsensitive);
    sugerencias->setFilterMode(Qt::MatchContains);
    categoria_->setCompleter(sugerencias);
    mensajeCategoria_ = mensajeCampo();
    contenido()->addWidget(etiquetaCampo(QStringLiteral("Carpeta o categoría (opcional)"), categoria_));
    contenido()->addWidget(categoria_);
    contenido()->addWidget(mensajeCategoria_);

    entrega_ = new CampoFecha(QStringLiteral("Fecha de entrega (opcional)"));
    entrega_->setObjectName(QStringLiteral("entrega"));
    mensajeEntrega_ = mensajeCampo();
    contenido()->addWidget(entrega_);
    contenido()->addWidget(mensajeEntrega_);

    descripcion_ = new QPlainTextEdit;
    descripcion_->setObjectName(QStringLiteral("descripcion"));
    // Tab moves to the next field instead of typing a tab character.
    descripcion_->setTabChangesFocus(true);
    // About three lines tall plus 20 px: with 17 px line spacing this is 71 px.
    descripcion_->setFixedHeight(QFontMetrics(descripcion_->font()).lineSpacing() * 3 + 20);
    contenido()->addWidget(etiquetaCampo(QStringLiteral("Descripción (opcional)"), descripcion_));
    contenido()->addWidget(descripcion_);
}

void ModalNuevoProyecto::construirBotones()
{
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    cancelar_ = new QPushButton(QStringLiteral("Cancelar"));
    crear_ = new QPushButton(QStringLiteral("Crear proyecto"));
    crear_->setObjectName(QStringLiteral("crear"));
    crear_->setProperty("primario", true);
    crear_->setDefault(true);
    botones->addWidget(cancelar_);
    botones->addWidget(crear_);
    contenido()->addSpacing(6);
    contenido()->addLayout(botones);
}

void ModalNuevoProyecto::conectarCampos()
{
    connect(nombre_, &QLineEdit::textChanged, this, &ModalNuevoProyecto::validar);
    connect(categoria_, &QLineEdit::textChanged, this, &ModalNuevoProyecto::validar);
    connect(entrega_, &CampoFecha::fechaCambiada, this, &ModalNuevoProyecto::validar);
    connect(cancelar_, &QPushButton::clicked, this, &Dialogo::cerrar);
    // Pressing Return in the name field acts as a click on "Crear proyecto".
    connect(nombre_, &QLineEdit::returnPressed, crear_, &QPushButton::click);
    connect(crear_, &QPushButton::clicked, this, &ModalNuevoProyecto::crear);
}

Proyecto ModalNuevoProyecto::formulario() const
{
    Proyecto proyecto;
    proyecto.nombre = nombre_->text();
    proyecto.categoria = categoria_->text();
    proyecto.entrega = entrega_->texto();
    proyecto.descripcion = descripcion_->toPlainText();
    return proyecto;
}

bool ModalNuevoProyecto::validar()
{
    const auto mensajes = validarProyecto(formulario());
    // Looks up one field's message, and gives an empty string when validarProyecto reported none
    // for that field.
    auto mensajeDelCampo = [&](const char* campo) {
        const auto it = mensajes.find(QString::fromLatin1(campo));
        return it == mensajes.end() ? QString() : it->second;
    };
    // The name's message and invalid state wait for intentado_, so an empty name is not flagged
    // before the user tries to create. The category and date messages show at once.
    mostrarMensaje(mensajeNombre_, intentado_ ? mensajeDelCampo("nombre") : QString());
    nombre_->setProperty("invalido", intentado_ && !mensajeDelCampo("nombre").isEmpty());
    repulir(nombre_);
    mostrarMensaje(mensajeCategoria_, mensajeDelCampo("categoria"));
    mostrarMensaje(mensajeEntrega_, mensajeDelCampo("entrega"));
    // The form is valid only when no field has a message, whether that message is shown or not.
    return mensajes.empty();
}

QString ModalNuevoProyecto::mensaje(const QString& campo) const
{
    const QLabel* etiqueta = campo == QLatin1String("nombre")      ? mensajeNombre_
                             : campo == QLatin1String("categoria") ? mensajeCategoria_
                             : campo == QLatin1String("entrega")   ? mensajeEntrega_
                                                                   : nullptr;
    // Unknown fields and hidden labels give an empty string.
    return etiqueta && !etiqueta->isHidden() ? etiqueta->text() : QString();
}

bool ModalNuevoProyecto::crear()
{
    // Set first, so validar shows the name's message from now on, even if this attempt fails.
    intentado_ = true;
    if (!validar())
        return false;
    // Returns false when creation throws; intentar handles the error and the dialog stays open. On
    // success the dialog closes before the callback receives the new id.
    return intentar([this] {
        const QString id = crearProyecto(formulario());
        cerrar();
        if (alCrear_)
            alCrear_(id);
    });
}

} // namespace vellisca
