#pragma once

#include "models/tarea.h"
#include "shell/dialogo.h"
#include "shell/pantalla_modulo.h"

#include <QPointer>

#include <map>
#include <vector>

class QLineEdit;
class QStackedWidget;
class QTableWidget;
class QVBoxLayout;

namespace vellisca {

class CampoSeleccion;
class ColumnaTareas;
class Pestanas;
class Tarjeta;
class TarjetaTarea;

// Every task, loose or of a project: a board of three columns or a table, filters, and progress per project.
class PantallaPlanificador : public PantallaModulo {
    Q_OBJECT

public:
    explicit PantallaPlanificador(QWidget* padre = nullptr);
    void mostrar(const QString& sub, const QString& id) override;
    bool dependeDe(const QString& coleccion) const override;
    bool ponerseAlDia() override;

    void recargar();
    void cambiarEstado(const QString& id, const QString& estado);
    void eliminar(const QString& id);
    void abrirDialogo(const QString& id);

    ColumnaTareas* columna(const QString& estado) const;
    TarjetaTarea* tarjeta(const QString& id) const;
    QTableWidget* tabla() const { return tabla_; }
    Tarjeta* tarjetaAvance() const { return avance_; }
    Dialogo* dialogo() const { return dialogo_; }

private:
    QWidget* crearFiltros();
    // Filters and shows the tasks already read; the filters call only this, recargar() reads the store first.
    void mostrarFiltradas();
    void mostrarTablero(const std::vector<RegistroAlmacenado>& tareas);
    void mostrarLista(const std::vector<RegistroAlmacenado>& tareas);
    void mostrarAvance();
    QString nombreProyecto(const QString& id) const;
    const RegistroAlmacenado* buscar(const QString& id) const;

    std::vector<RegistroAlmacenado> tareas_;
    std::vector<std::pair<QString, QString>> proyectos_; // id and name, in the store's order
    FiltroTareas filtro_;
    QLineEdit* texto_;
    CampoSeleccion* proyecto_;
    Pestanas* pestanas_;
    QStackedWidget* vistas_;
    QWidget* vacio_;
    std::vector<ColumnaTareas*> columnas_;
    QTableWidget* tabla_;
    QWidget* sinCoincidencias_;
    Tarjeta* avance_;
    QPointer<Dialogo> dialogo_;
};

} // namespace vellisca
