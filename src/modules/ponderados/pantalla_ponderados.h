#pragma once

#include "modules/ponderados/editor_matriz.h"
#include "modules/ponderados/lista_matrices.h"
#include "shell/pantalla_lista_editor.h"

namespace vellisca {

// The weighted matrices: the list (with the new-matrix dialog on `nuevo`) or one matrix on `m`/id.
class PantallaPonderados : public PantallaListaEditor<ListaMatrices, EditorMatriz> {
    Q_OBJECT

public:
    explicit PantallaPonderados(QWidget* padre = nullptr);
};

} // namespace vellisca
