/*
 * Builds the new-diagram form and, in `crear`, turns it into a stored diagram. The diagram is
 * either generated from a stored programme's spaces or created blank, and gets the optional
 * project. After storing it, the dialog closes and the callback receives the new id. When any step
 * fails, `intentar` handles the failure and the dialog stays open.
 */
#include "modules/organigramas/dialogo_nuevo_diagrama.h"

#include "base/error.h"
#include "models/diagrama.h"
#include "models/repositorio_diagramas.h"
#include "models/repositorio_programas.h"
#include "shell/aviso_flotante.h"
#include "shell/campo_seleccion.h"
#include "shell/etiqueta_campo.h"
#include "shell/intentar.h"
#include "shell/selector_proyecto.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vellisca {

DialogoNuevoDiagrama::DialogoNuevoDiagrama(QWidget* ventana, AlCrear alCrear)
    : Dialogo(QStringLiteral("Nuevo diagrama"), ventana), alCrear_(std::move(alCrear))
{
    setObjectName(QStringLiteral("nuevo-diagrama"));
    nombre_ = new QLineEdit;
    nombre_->setObjectName(QStringLiteral("nombre"));
    nombre_->setMaxLength(120);
    nombre_->setPlaceholderText(QStringLiteral("Ej.: Organigrama de la biblioteca"));
    contenido()->addWidget(etiquetaCampo(QStringLiteral("Nombre"), nombre_));
    contenido()->addWidget(nombre_);
    std::vector<OpcionSeleccion> tipos;
    for (const TipoDiagrama& t : tiposDiagrama())
        tipos.push_back({t.id, t.titulo});
    // `front()` requires `tiposDiagrama()` to be non-empty; the first type is preselected.
    tipo_ = new CampoSeleccion(tiposDiagrama().front().id, tipos, QStringLiteral("Tipo"));
    contenido()->addWidget(tipo_);
    // The empty value stands for a blank diagram and is the default choice.
    std::vector<OpcionSeleccion> origenes = {{QString(), QStringLiteral("En blanco")}};
    // If listing programmes fails, `intentar` handles it and the form is still built with the
    // options added so far.
    intentar([&] {
        for (const RegistroAlmacenado& r : programas().listar())
            origenes.push_back({r.id, QStringLiteral("Desde el programa «%1»").arg(normalizeProgramme(r.datos).nombre)});
    });
    origen_ = new CampoSeleccion(QString(), origenes, QStringLiteral("Contenido inicial"));
    contenido()->addWidget(origen_);
    ayuda_ = new QLabel;
    ayuda_->setWordWrap(true);
    ayuda_->setProperty("clase", "mensaje-campo");
    contenido()->addWidget(ayuda_);
    // The hint shows only when a programme is chosen, and its text describes what the chosen type
    // generates.
    auto actualizarAyuda = [this] {
        ayuda_->setVisible(!origen_->valor().isEmpty());
        ayuda_->setText(tipo_->valor() == QLatin1String("burbujas")
                            ? QStringLiteral("Un círculo por ambiente, de área proporcional, con el color de su zona.")
                            : QStringLiteral("Un elemento por zona y sus ambientes debajo, con la leyenda de zonas."));
    };
    connect(tipo_, &CampoSeleccion::valorCambiado, this, actualizarAyuda);
    connect(origen_, &CampoSeleccion::valorCambiado, this, actualizarAyuda);
    actualizarAyuda();
    proyecto_ = new SelectorProyecto(std::nullopt, QStringLiteral("Proyecto (opcional)"));
    contenido()->addWidget(proyecto_);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"));
    connect(cancelar, &QPushButton::clicked, this, &Dialogo::cerrar);
    auto* crear = new QPushButton(QStringLiteral("Crear diagrama"));
    crear->setObjectName(QStringLiteral("crear"));
    crear->setProperty("primario", true);
    connect(crear, &QPushButton::clicked, this, &DialogoNuevoDiagrama::crear);
    botones->addWidget(cancelar);
    botones->addWidget(crear);
    contenido()->addLayout(botones);
}

// Returns false and keeps the dialog open when anything inside `intentar` throws, such as a
// programme without spaces.
bool DialogoNuevoDiagrama::crear()
{
    const QString tipo = tipo_->valor();
    const QString nombre = nombre_->text().trimmed();
    QString id;
    const bool hecho = intentar([&] {
        Diagrama d;
        if (const QString programaId = origen_->valor(); !programaId.isEmpty()) {
            const auto registro = programas().leer(programaId);
            // A programme that can no longer be read is normalized from empty JSON, has no spaces,
            // and so hits the error below.
            const Programa programa = normalizeProgramme(registro ? registro->datos : nlohmann::ordered_json());
            if (programa.ambientes.empty())
                throw Error(QStringLiteral("Ese programa no tiene ambientes."));
            // Only "burbujas" gets its own layout; every other type is generated as an
            // organigrama, and the chosen type is then written back into `d.tipo`.
            d = diagramaDesdePrograma(programa, tipo == QLatin1String("burbujas") ? tipo : QStringLiteral("organigrama"),
                                      programaId);
            d.tipo = tipo;
            if (!nombre.isEmpty())
                d.nombre = nombre;
        } else {
            // A blank name falls back to the type's title.
            d = nuevoDiagrama(nombre.isEmpty() ? tituloTipoDiagrama(tipo) : nombre, tipo);
        }
        if (const auto proyecto = proyecto_->valor())
            d.proyectoId = *proyecto;
        // Saved under an empty id; the id that `guardar` returns is the one passed to the
        // callback.
        id = diagramas().guardar(QString(), diagramaAJson(d));
    });
    if (!hecho)
        return false;
    // The callback is copied to a local before `cerrar()`, and it is called from that copy.
    const AlCrear alCrear = alCrear_;
    cerrar();
    if (alCrear)
        alCrear(id);
    return true;
}

} // namespace vellisca
