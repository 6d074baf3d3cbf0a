/*
 * Declares the programme list widget. recargar and abrirNuevo are its entry points, tarjetas
 * returns the programme cards, and dialogoNuevo returns the open dialog, held through a QPointer
 * so it reads null once that dialog is destroyed.
 */
#pragma once

#include "modules/programa/dialogo_nuevo_programa.h"
#include "store/registro_almacenado.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QStackedWidget;

namespace vellisca {

class ColumnasAdaptables;
class TarjetaPrograma;

// The programmes, most recently changed first, and the new-programme dialog.
class ListaProgramas : public QWidget {
    Q_OBJECT

public:
    explicit ListaProgramas(QWidget* padre = nullptr);

    void recargar();
    void abrirNuevo();

    DialogoNuevoPrograma* dialogoNuevo() const { return dialogo_; }
    std::vector<TarjetaPrograma*> tarjetas() const;

private:
    QStackedWidget* vistas_;
    QWidget* rejilla_;
    QPointer<DialogoNuevoPrograma> dialogo_;
};

} // namespace vellisca
