#pragma once

#include "models/proyecto.h"
#include "store/documento_enlazado.h"

namespace vellisca {

// The project screen's binding: the common autosave, held back while the name is not valid (the edits stay
// pending and are written as soon as the name is valid again), with the project page's own badge texts.
class EnlaceProyecto : public DocumentoEnlazado {
    Q_OBJECT

public:
    explicit EnlaceProyecto(const QString& id, QObject* padre = nullptr);

    // The project being edited; only while there is one (doc() holds it).
    Proyecto proyecto() const { return Proyecto::desdeJson(*doc()); }
    // Replaces the project in memory with the edited one; see DocumentoEnlazado::cambiar.
    void cambiarProyecto(const Proyecto& proyecto, bool inmediato = false) { cambiar(proyecto.aJson(), inmediato); }

    // The name's message while the name keeps the project from being saved, empty otherwise.
    QString mensajeNombre() const { return motivoSinGuardar(); }

    // The badge's text: "Guardado · 09:05", "Cambios sin guardar…", "Guardando…", "Sin guardar".
    static QString textoEstado(Estado estado, const QString& actualizado);
};

} // namespace vellisca
