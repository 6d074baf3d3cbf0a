/*
 * Collects a name, a source for the rooms and an optional project, creates a relationship matrix
 * in the matrices repository and passes the new id to a callback. The constructor offers every
 * stored programme as a source, after a default entry with an empty value that means the rooms
 * will be typed later. crear() builds the Matriz from the chosen programme or as an empty one,
 * then stores it. It closes the dialog before calling alCrear_ with the id.
 */
#include "modules/ponderados/dialogo_nueva_matriz.h"

#include "base/error.h"
#include "models/matriz.h"
#include "models/repositorio_matrices.h"
#include "models/repositorio_programas.h"
#include "shell/campo_seleccion.h"
#include "shell/etiqueta_campo.h"
#include "shell/intentar.h"
#include "shell/selector_proyecto.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vellisca {

DialogoNuevaMatriz::DialogoNuevaMatriz(QWidget* ventana, AlCrear alCrear)
    : Dialogo(QStringLiteral("Nueva matriz de relaciones"), ventana), alCrear_(std::move(alCrear))
{
    setObjectName(QStringLiteral("nueva-matriz"));
    nombre_ = new QLineEdit;
    nombre_->setObjectName(QStringLiteral("nombre"));
    nombre_->setMaxLength(120);
    nombre_->setPlaceholderText(QStringLiteral("Ej.: Relaciones de la vivienda"));
    contenido()->addWidget(etiquetaCampo(QStringLiteral("Nombre"), nombre_));
    contenido()->addWidget(nombre_);
    // The empty value marks the "typed by the user" case, which crear() detects with isEmpty(). If
    // listing programmes fails inside intentar, the choice keeps this option plus any added before
    // the failure.
    std::vector<OpcionSeleccion> origenes = {{QString(), QStringLiteral("Los escribiré yo")}};
    intentar([&] {
        for (const RegistroAlmacenado& r : programas().listar()) {
            const Programa p = normalizeProgramme(r.datos);
            origenes.push_back({r.id, QStringLiteral("Del programa «%1» (%2)").arg(p.nombre).arg(p.ambientes.size())});
        }
    });
    origen_ = new CampoSeleccion(QString(), origenes, QStringLiteral("Ambientes"));
    contenido()->addWidget(origen_);
    proyecto_ = new SelectorProyecto(std::nullopt, QStringLiteral("Proyecto (opcional)"));
    contenido()->addWidget(proyecto_);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"));
    connect(cancelar, &QPushButton::clicked, this, &Dialogo::cerrar);
    auto* crear = new QPushButton(QStringLiteral("Crear matriz"));
    crear->setObjectName(QStringLiteral("crear"));
    crear->setProperty("primario", true);
    connect(crear, &QPushButton::clicked, this, &DialogoNuevaMatriz::crear);
    botones->addWidget(cancelar);
    botones->addWidget(crear);
    contenido()->addLayout(botones);
}

bool DialogoNuevaMatriz::crear()
{
    // The name is trimmed, so a name of only spaces counts as empty. It then falls back to the
    // programme's matrix name or "Matriz de relaciones".
    const QString nombre = nombre_->text().trimmed();
    QString id;
    const bool hecho = intentar([&] {
        Matriz m;
        if (const QString programaId = origen_->valor(); !programaId.isEmpty()) {
            const auto registro = programas().leer(programaId);
            // If the programme record no longer exists, it is normalized from an empty JSON value.
            // It then fails the two-room check below.
            const Programa programa = normalizeProgramme(registro ? registro->datos : nlohmann::ordered_json());
            // Fewer than two rooms leave no pair to rate, so creation is refused. intentar catches
            // the throw, which makes hecho false and keeps the dialog open.
            if (programa.ambientes.size() < 2)
                throw Error(QStringLiteral("Ese programa tiene menos de dos ambientes."));
            m = matrizDesdePrograma(programa, programaId);
            if (!nombre.isEmpty())
                m.nombre = nombre;
        } else {
            m = nuevaMatriz(nombre.isEmpty() ? QStringLiteral("Matriz de relaciones") : nombre);
        }
        if (const auto proyecto = proyecto_->valor())
            m.proyectoId = *proyecto;
        // An empty id asks the repository for a new record. The id it returns is the one passed to
        // the callback.
        id = matrices().guardar(QString(), matrizAJson(m));
    });
    if (!hecho)
        return false;
    // The callback is copied into a local before cerrar(). That way calling it does not rely on
    // the dialog's member after the dialog has closed.
    const AlCrear alCrear = alCrear_;
    cerrar();
    if (alCrear)
        alCrear(id);
    return true;
}

} // namespace vellisca
