#pragma once

#include "modules/organigramas/editor_diagrama.h"
#include "modules/organigramas/lista_diagramas.h"
#include "shell/pantalla_lista_editor.h"

namespace vellisca {

// The diagrams module: the list (with the new-diagram dialog on `nuevo`) or one diagram on `d`/id.
class PantallaOrganigramas : public PantallaListaEditor<ListaDiagramas, EditorDiagrama> {
    Q_OBJECT

public:
    explicit PantallaOrganigramas(QWidget* padre = nullptr);
};

} // namespace vellisca
