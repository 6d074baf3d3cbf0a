#pragma once

#include "shell/indicador_guardado.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;
class QToolButton;

namespace vellisca {

class CampoFecha;
class CampoSeleccion;
class EnlaceProyecto;
class Pestanas;
class PestanaArchivos;
class PestanaNotas;
class PestanaPlanos;
class PestanaReferencias;
struct Proyecto;
class TarjetaTareas;

// One project: its data, tasks, notes, files, annotated plans, linked works and references, saved as it is edited.
class PaginaProyecto : public QWidget {
    Q_OBJECT

public:
    explicit PaginaProyecto(const QString& id, QWidget* padre = nullptr);

    const QString& id() const { return id_; }
    EnlaceProyecto* enlace() const { return enlace_; }
    QString nombre() const;
    // Writes what is pending; when something cannot be written, asks whether to leave it behind.
    bool puedeDejarse();

    void exportar();
    void eliminar();

    QLineEdit* campoNombre() const { return nombre_; }
    QLabel* indicador() const { return indicador_; }
    QToolButton* estrella() const { return estrella_; }
    QLabel* mensajeNombre() const { return mensajeNombre_; }
    Pestanas* pestanas() const { return pestanas_; }
    // Each tab is built the first time it is shown or asked for here.
    PestanaNotas* notas();
    PestanaArchivos* archivos();
    PestanaPlanos* planos();
    PestanaReferencias* referencias();
    // The tab built so far under that id, or null.
    QWidget* pestanaConstruida(const QString& id) const;
    TarjetaTareas* tareas() const { return tareas_; }
    CampoSeleccion* estado() const { return estado_; }
    CampoFecha* entrega() const { return entrega_; }
    QLineEdit* categoria() const { return categoria_; }
    QPlainTextEdit* descripcion() const { return descripcion_; }

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void construir();
    QWidget* pestana(const QString& id);
    void ajustarAncho();
    QWidget* crearDatos();
    void cambiarProyecto(const std::function<void(Proyecto&)>& cambio, bool inmediato);
    void actualizarDatos();
    void actualizarPestanas();
    void mostrarPestana(const QString& id);

    QString id_;
    EnlaceProyecto* enlace_;
    QLineEdit* nombre_ = nullptr;
    QToolButton* estrella_ = nullptr;
    IndicadorGuardado* indicador_ = nullptr;
    QLabel* mensajeNombre_ = nullptr;
    CampoSeleccion* estado_ = nullptr;
    CampoFecha* entrega_ = nullptr;
    QLineEdit* categoria_ = nullptr;
    QPlainTextEdit* descripcion_ = nullptr;
    QLabel* hechoEntrega_ = nullptr;
    TarjetaTareas* tareas_ = nullptr;
    Pestanas* pestanas_ = nullptr;
    QStackedWidget* paginas_ = nullptr;
    PestanaNotas* notas_ = nullptr;
    PestanaArchivos* archivos_ = nullptr;
    PestanaPlanos* planos_ = nullptr;
    PestanaReferencias* referencias_ = nullptr;
    QWidget* obras_ = nullptr;
    QWidget* izquierda_ = nullptr;
};

} // namespace vellisca
