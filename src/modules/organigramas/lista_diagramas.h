#pragma once

#include "modules/organigramas/dialogo_nuevo_diagrama.h"
#include <QPointer>
#include <QWidget>

class QStackedWidget;

namespace vellisca {


// The diagrams, newest first, each card with a small drawing of it, and the new-diagram dialog.
class ListaDiagramas : public QWidget {
    Q_OBJECT

public:
    explicit ListaDiagramas(QWidget* padre = nullptr);

    void recargar();
    void abrirNuevo();
    DialogoNuevoDiagrama* dialogoNuevo() const { return dialogo_; }

private:
    QStackedWidget* vistas_;
    QWidget* rejilla_;
    QPointer<DialogoNuevoDiagrama> dialogo_;
};

} // namespace vellisca
