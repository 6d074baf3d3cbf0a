#pragma once

#include "modules/programa/editor_programa.h"
#include "modules/programa/lista_programas.h"
#include "shell/pantalla_lista_editor.h"

namespace vellisca {

// The programme module: the list (with the new-programme dialog on `nuevo`) or one programme on `p`/id.
class PantallaPrograma : public PantallaListaEditor<ListaProgramas, EditorPrograma> {
    Q_OBJECT

public:
    explicit PantallaPrograma(QWidget* padre = nullptr);
};

} // namespace vellisca
