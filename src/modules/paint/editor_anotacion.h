#pragma once

#include "modules/paint/modelo/sesion_anotacion.h"
#include "modules/paint/vista_editor.h"
#include "render/superficie_anotacion.h"
#include "render/vista.h"

#include <QByteArray>
#include <QPointer>

#include <map>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;

namespace vellisca {

class DocumentoEnlazado;
class Lienzo;
class PanelAnotacion;
class Dialogo;

// An annotated plan open for marking up: the plan on the canvas, the tools above it, the side panel, the top bar
// with undo, zoom and the exports. Each change is written 500 ms after the last one, and at once when the student
// leaves the document, whichever way.
class EditorAnotacion : public VistaEditor {
    Q_OBJECT

public:
    static constexpr int esperaGuardadoMs = 500;
    static constexpr int anchoPanel = 300;

    explicit EditorAnotacion(const QString& id, QWidget* padre = nullptr);
    ~EditorAnotacion() override;

    bool antesDeSalir() override;
    QString tituloDocumento() const override;

    SesionAnotacion& sesion() { return sesion_; }
    Lienzo* lienzo() const { return lienzo_; }
    PanelAnotacion* panel() const { return panel_; }
    QPushButton* botonHerramienta(HerramientaAnotacion herramienta) const;
    QPushButton* botonBarra(const QString& nombre) const;
    DocumentoEnlazado* enlace() const { return enlace_.get(); }
    // Done loading: the editor (or the error) shows.
    bool abierto() const { return abierto_; }
    Dialogo* dialogoAbierto() const;
    const QByteArray& bytesFondo() const { return bytesFondo_; }
    const QImage& fondo() const { return superficie_.fondo(); }
    const SuperficieAnotacion& superficie() const { return superficie_; }
    // After a change that alters how the finished annotations look (the unit of the labels).
    void redibujarTodo();

    void elegirHerramienta(HerramientaAnotacion herramienta);
    void abrirDialogoTexto(const PeticionTexto& peticion);
    void exportarPng();
    void exportarPdf();
    void exportarProyecto();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    QWidget* crearCargando();
    QWidget* crearEditor();
    QWidget* crearBarraSuperior();
    QWidget* crearHerramientas();
    void mostrarError(const QString& mensaje);
    void alCargarFondo(const QImage& imagen, const QByteArray& bytes, const QString& error);
    void alCambiar();
    void refrescar();
    void tratar(const RespuestaAnotacion& respuesta);
    void pedirCalibracion(const PeticionCalibracion& peticion);
    void pintar(QPainter& pintor, const Vista& vista);
    void actualizarCursor();
    void actualizarEstado();
    bool teclaEditor(QKeyEvent* evento);

    QString id_;
    SesionAnotacion sesion_;
    SuperficieAnotacion superficie_;
    std::unique_ptr<DocumentoEnlazado> enlace_;
    QByteArray bytesFondo_;
    bool abierto_ = false;
    bool refrescoPendiente_ = false;

    QStackedLayout* pila_ = nullptr;
    QWidget* editor_ = nullptr;
    Lienzo* lienzo_ = nullptr;
    PanelAnotacion* panel_ = nullptr;
    QLabel* ayuda_ = nullptr;
    QLabel* estado_ = nullptr;
    QLineEdit* nombre_ = nullptr;
    std::map<HerramientaAnotacion, QPushButton*> herramientas_;
    std::map<QString, QPushButton*> barra_;
    QPointer<Dialogo> dialogo_;
};

} // namespace vellisca
