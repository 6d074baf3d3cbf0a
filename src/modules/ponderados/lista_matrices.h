/*
 * Declares the matrix list page: a stack of loading, empty and card-grid views, plus a guarded
 * pointer to the single new-matrix dialog.
 */
#pragma once

#include "modules/ponderados/dialogo_nueva_matriz.h"
#include <QPointer>
#include <QWidget>

class QStackedWidget;

namespace vellisca {


// The matrices, newest first, and the new-matrix dialog.
class ListaMatrices : public QWidget {
    Q_OBJECT

public:
    explicit ListaMatrices(QWidget* padre = nullptr);

    void recargar();
    void abrirNuevo();
    DialogoNuevaMatriz* dialogoNuevo() const { return dialogo_; }

private:
    QStackedWidget* vistas_;
    QWidget* rejilla_;
    QPointer<DialogoNuevaMatriz> dialogo_;
};

} // namespace vellisca
