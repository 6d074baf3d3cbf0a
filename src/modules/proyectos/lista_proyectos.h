/*
 * Declares the projects list widget. Its accessors expose the filter controls, footer, cards,
 * folder headings and new-project dialog. Its private state holds the loaded records together with
 * the filter and order they are shown by.
 */
#pragma once

#include "models/proyecto.h"
#include "shell/dialogo.h"

#include <QPointer>
#include <QWidget>

#include <map>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace vellisca {

class CampoSeleccion;
class TarjetaProyecto;

// The list of projects: search, filters, four orders, folders, import and the new-project dialog.
class ListaProyectos : public QWidget {
    Q_OBJECT

public:
    explicit ListaProyectos(QWidget* padre = nullptr);

    void recargar();
    void abrirNuevo();
    void importar();

    QLineEdit* buscador() const { return buscador_; }
    CampoSeleccion* categoria() const { return categoria_; }
    CampoSeleccion* estado() const { return estado_; }
    CampoSeleccion* orden() const { return orden_; }
    QPushButton* favoritos() const { return favoritos_; }
    QLabel* pie() const { return pie_; }
    Dialogo* dialogoNuevo() const { return dialogoNuevo_; }
    std::vector<TarjetaProyecto*> tarjetas() const;
    // The folder headings shown, in order.
    QStringList carpetas() const;

private:
    QWidget* crearHerramientas();
    void mostrarLista();
    void quitarFiltros();
    void alternarFavorito(const QString& id);

    std::vector<RegistroAlmacenado> proyectos_;
    // Open tasks per project id, rebuilt on each recargar.
    std::map<QString, int> tareasAbiertas_;
    FiltroProyectos filtro_;
    // Starts as "recientes", the order control's initial value, and changes only through that
    // control.
    QString ordenActual_ = QStringLiteral("recientes");
    // True while the "Por carpetas" chip is on; it starts on, like the chip.
    bool agrupar_ = true;

    QStackedWidget* vistas_;
    QLineEdit* buscador_;
    CampoSeleccion* categoria_;
    CampoSeleccion* estado_;
    CampoSeleccion* orden_;
    QPushButton* favoritos_;
    QPushButton* porCarpetas_;
    QVBoxLayout* resultados_;
    QLabel* pie_;
    // Becomes null when the dialog is destroyed, which lets abrirNuevo open another one.
    QPointer<Dialogo> dialogoNuevo_;
};

} // namespace vellisca
