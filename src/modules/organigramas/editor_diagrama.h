#pragma once

#include "models/diagrama.h"
#include "modules/organigramas/lienzo_diagrama.h"

#include <QWidget>

#include <deque>
#include <functional>
#include <map>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace vellisca {

class DocumentoEnlazado;

// One diagram: the canvas with its tools, undo, the side panel of the selection and the exports.
class EditorDiagrama : public QWidget {
    Q_OBJECT

public:
    static constexpr std::size_t pasosHistorial = 100;

    explicit EditorDiagrama(const QString& id, QWidget* padre = nullptr);

    const QString& id() const { return id_; }
    QString nombre() const { return diagrama_.nombre; }
    const Diagrama& diagrama() const { return diagrama_; }
    DocumentoEnlazado* documento() const { return documento_; }
    LienzoDiagrama* lienzo() const { return lienzo_; }
    QToolButton* herramienta(LienzoDiagrama::Herramienta h) const;
    QLabel* porcentajeZoom() const { return zoomTexto_; }
    bool puedeDejarse();

    void deshacer();
    void rehacer();
    void eliminarSeleccion();
    void elegirHerramienta(LienzoDiagrama::Herramienta h);
    // "png", "pdf" or "svg".
    void exportar(const QString& formato);
    void eliminarDiagrama();

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void construir();
    QWidget* crearBarra();
    void reconstruirPanel();
    QWidget* panelNodo(const NodoDiagrama& nodo);
    QWidget* panelConexion(const ConexionDiagrama& conexion);
    QWidget* panelDiagrama();
    // An edit: `paso` keeps the diagram before it for undo; `inmediato` writes it at once.
    void cambiar(const std::function<void(Diagrama&)>& edicion, bool paso, bool inmediato, bool panel = false);
    void guardarPaso();
    void mostrarDiagrama();
    void agregarNodo(QPointF centro);
    void conectar(const QString& de, const QString& a);
    void actualizarBotones();

    QString id_;
    DocumentoEnlazado* documento_;
    Diagrama diagrama_;
    nlohmann::ordered_json leido_; // as stored: what this version does not write is kept from it
    std::deque<Diagrama> atras_;
    std::deque<Diagrama> adelante_;
    ConexionDiagrama estiloConexion_;
    QString forma_ = QStringLiteral("redondeado");

    QStackedWidget* estados_;
    LienzoDiagrama* lienzo_ = nullptr;
    QLineEdit* nombre_ = nullptr;
    std::map<LienzoDiagrama::Herramienta, QToolButton*> herramientas_;
    QPushButton* deshacer_ = nullptr;
    QPushButton* rehacer_ = nullptr;
    QPushButton* quitar_ = nullptr;
    QLabel* zoomTexto_ = nullptr;
    QLabel* pista_ = nullptr;
    QVBoxLayout* panel_ = nullptr;
    QPlainTextEdit* texto_ = nullptr;
};

} // namespace vellisca
