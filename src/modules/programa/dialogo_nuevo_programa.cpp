/*
 * Builds the new-programme dialog and stores what it produces. The constructor lays out the name
 * with its message line, a template choice starting at "vacio" and an optional project selector.
 * The create button or Return in the name runs crear. crear validates the name, builds the
 * programme from the template, stores it, closes the dialog and hands the new id to the callback.
 * Typing in the name clears any earlier error.
 */
#include "modules/programa/dialogo_nuevo_programa.h"

#include "models/programa.h"
#include "models/repositorio_programas.h"
#include "shell/campo_seleccion.h"
#include "shell/etiqueta_campo.h"
#include "shell/hoja_estilo.h"
#include "shell/intentar.h"
#include "shell/selector_proyecto.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vellisca {

DialogoNuevoPrograma::DialogoNuevoPrograma(QWidget* ventana, AlCrear alCrear)
    : Dialogo(QStringLiteral("Nuevo programa arquitectónico"), ventana), alCrear_(std::move(alCrear))
{
    setObjectName(QStringLiteral("nuevo-programa"));
    nombre_ = new QLineEdit;
    nombre_->setObjectName(QStringLiteral("nombre"));
    nombre_->setMaxLength(programa::maximoNombre);
    nombre_->setPlaceholderText(QStringLiteral("Ej.: Biblioteca municipal"));
    mensajeNombre_ = mensajeCampo();
    contenido()->addWidget(etiquetaCampo(QStringLiteral("Nombre"), nombre_));
    contenido()->addWidget(nombre_);
    contenido()->addWidget(mensajeNombre_);

    // Template choices follow programmeTemplates order, using each id as the value and its title
    // as the text.
    std::vector<OpcionSeleccion> opciones;
    for (const PlantillaPrograma& p : programmeTemplates())
        opciones.push_back({p.id, p.titulo});
    plantilla_ = new CampoSeleccion(QStringLiteral("vacio"), opciones, QStringLiteral("Empezar con"));
    plantilla_->setObjectName(QStringLiteral("plantilla"));
    contenido()->addWidget(plantilla_);
    auto* ayuda = new QLabel(QStringLiteral("Las plantillas solo traen zonas y nombres de ambientes. Las áreas las "
                                            "defines tú según tu curso y la normativa."));
    ayuda->setWordWrap(true);
    ayuda->setProperty("clase", "mensaje-campo");
    contenido()->addWidget(ayuda);

    proyecto_ = new SelectorProyecto(std::nullopt, QStringLiteral("Proyecto (opcional)"));
    contenido()->addWidget(proyecto_);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"));
    connect(cancelar, &QPushButton::clicked, this, &Dialogo::cerrar);
    crear_ = new QPushButton(QStringLiteral("Crear programa"));
    crear_->setObjectName(QStringLiteral("crear"));
    crear_->setProperty("primario", true);
    connect(crear_, &QPushButton::clicked, this, &DialogoNuevoPrograma::crear);
    connect(nombre_, &QLineEdit::returnPressed, this, &DialogoNuevoPrograma::crear);
    // textEdited fires only on user edits, so the error line is cleared when the user types but
    // not when the text is set from code.
    connect(nombre_, &QLineEdit::textEdited, this, [this] {
        mensajeNombre_->clear();
        mensajeNombre_->setProperty("invalido", false);
        repulir(mensajeNombre_);
    });
    botones->addWidget(cancelar);
    botones->addWidget(crear_);
    contenido()->addLayout(botones);
}

bool DialogoNuevoPrograma::crear()
{
    // A name of only spaces counts as empty; the trimmed name is what gets stored.
    const QString nombre = nombre_->text().trimmed();
    if (nombre.isEmpty()) {
        mensajeNombre_->setText(QStringLiteral("Escribe un nombre."));
        mensajeNombre_->setProperty("invalido", true);
        repulir(mensajeNombre_);
        nombre_->setFocus();
        return false;
    }
    Programa programa = programmeFromTemplate(plantilla_->valor(), nombre);
    // With no project chosen, an empty project id is stored.
    programa.proyectoId = proyecto_->valor().value_or(QString());
    QString id;
    // The id returned by guardar is what the callback receives. If storing fails, crear returns
    // false and the dialog stays open with its input.
    if (!intentar([&] { id = programas().guardar(QString(), programaAJson(programa)); }))
        return false;
    // The callback is copied before cerrar, so the call below does not rely on a member of a
    // dialog that has just closed.
    const AlCrear alCrear = alCrear_;
    cerrar();
    if (alCrear)
        alCrear(id);
    return true;
}

} // namespace vellisca
