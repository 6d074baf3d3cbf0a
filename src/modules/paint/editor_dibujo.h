#pragma once

#include "models/dibujo.h"
#include "modules/paint/modelo/entrada_lapiz.h"
#include "modules/paint/modelo/herramientas_dibujo.h"
#include "modules/paint/modelo/historial_dibujo.h"
#include "modules/paint/modelo/iman_dibujo.h"
#include "modules/paint/modelo/seleccion_dibujo.h"
#include "modules/paint/modelo/vista_dibujo.h"
#include "modules/paint/vista_editor.h"

#include <QElapsedTimer>
#include <QImage>
#include <QMap>
#include <QPointer>

#include <memory>
#include <optional>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedLayout;
class QTabletEvent;
class QToolButton;
class QTouchEvent;
class QMouseEvent;
class QWheelEvent;
class QKeyEvent;

namespace vellisca {

class BarraTrazoDibujo;
class DocumentoEnlazado;
class LienzoDibujo;
class PanelLateralDibujo;

// The screen on which one drawing is drawn: the view with its rulers, the tools, selection and editing, pen input
// and the undo history. Every edit goes through `aplicar`.
class EditorDibujo : public VistaEditor {
    Q_OBJECT

public:
    EditorDibujo(const QString& id, QWidget* padre = nullptr);
    ~EditorDibujo() override;

    bool antesDeSalir() override;
    QString tituloDocumento() const override;

    // Records the undo step (joined to the previous one under the same key within 1.5 s) and hands the document
    // to the binding.
    void aplicar(const Dibujo& dibujo, const QString& clave = {});
    void deshacer();
    void rehacer();
    bool cargado() const { return cargado_; }
    const QString& idDibujo() const { return id_; }
    // Writes pending edits now (before a copy is made of the stored drawing).
    void guardarYa();
    // Asks, then sends the drawing to the trash and returns to the module's home.
    void eliminarDibujo();
    PanelLateralDibujo* panelLateral() const { return panelLateral_; }
    // Clicks on the canvas calibrate the reference picture (two points, then its real length) or drag it.
    enum class ModoReferencia { ninguno, calibrar, mover };
    void setModoReferencia(ModoReferencia modo);
    ModoReferencia modoReferencia() const { return modoReferencia_; }
    const Dibujo& dibujo() const { return dibujo_; }
    const HistorialDibujo& historial() const { return historial_; }
    SeleccionDibujo& seleccion() { return seleccion_; }
    OpcionesHerramienta& opciones() { return opciones_; }
    const QString& herramienta() const { return herramienta_; }
    void elegirHerramienta(const QString& id);
    void setInteriorismo(bool activo);
    bool interiorismo() const { return interiorismo_; }
    const VistaDibujo& vista() const;
    // `gesto`: a wheel or pinch step, which may show the scaled sheet until the gesture rests.
    void setVista(const VistaDibujo& vista, bool gesto = false);
    void ajustarHoja();
    void zoomCentro(double factor);
    LienzoDibujo* lienzo() const { return lienzo_; }
    QString textoEstado() const;
    const QString& buffer() const { return buffer_; }
    const QImage& referencia() const { return referencia_; }
    QToolButton* botonHerramienta(const QString& id) const { return botones_.value(id); }
    // Waiting for the second click of a two-point tool, or for more points of a multi-point one.
    bool enOperacion() const;

signals:
    // The document shown changed (an edit, undo or redo, or the first load).
    void dibujoCambiado();
    // "Enviar a Paneles" and "Exportar": saved first, then the dialogs open.
    void enviarAPaneles();
    void exportar();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void keyReleaseEvent(QKeyEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    enum class Op {
        ninguna, dosPuntos, multiPunto, arco, medir, ventana, paneo, guia, mover, deslizar, punto, giro, cota,
        borrar, trazo, pellizco
    };
    struct Operacion {
        Op tipo = Op::ninguna;
        QPointF a;
        QPointF b;
        bool pulsado = false;
        QPointF pulsacion; // screen
        std::vector<QPointF> puntos;
        QPointF cursor;
        qint64 ultimaMs = -1000;
        QPointF ultimaPantalla;
        VistaDibujo vistaInicio;
        Dibujo base;
        QString clave;
        QString id;
        int indice = -1;
        QString guia;
        QString orientacion;
        bool fuera = false;
        bool mayus = false;
        bool borradorLapiz = false;
    };

    void construir();
    void cargar();
    void mostrarDibujo(const Dibujo& dibujo, bool desdeHistorial);
    void cargarReferencia();
    void actualizarBarra();
    void actualizarHerramientas();
    void invalidarHoja();

    bool alEvento(QEvent* evento);
    bool pulsarReferencia(const QPointF& pantalla, qint64 ms);
    void pulsar(const QPointF& pantalla, Qt::MouseButton boton, Qt::KeyboardModifiers mods, TipoPuntero tipo,
                double presion, qint64 ms);
    void mover(const QPointF& pantalla, Qt::KeyboardModifiers mods, double presion, bool botones);
    void soltar(const QPointF& pantalla, Qt::KeyboardModifiers mods);
    void dobleClic(const QPointF& pantalla);
    void rueda(QWheelEvent* evento);
    bool tableta(QTabletEvent* evento);
    bool tactil(QTouchEvent* evento);

    QPointF aMetros(const QPointF& pantalla) const;
    ResultadoIman imantarEn(const QPointF& pantalla, Qt::KeyboardModifiers mods, const std::optional<QPointF>& ref);
    const std::vector<QPointF>& puntosImanActuales();
    void pulsarSeleccion(const QPointF& pantalla, Qt::KeyboardModifiers mods);
    void pulsarHerramienta(const QPointF& pantalla, Qt::KeyboardModifiers mods, qint64 ms);
    void completarDos();
    void completarMulti(bool cerrada);
    void cancelar();
    void escape();
    void intro();
    void aplicarResultado(const ResultadoHerramienta& resultado);
    void borrarEn(const QPointF& metros);
    void empezarTrazo(const QPointF& pantalla, TipoPuntero tipo, double presion, bool borrador);
    void terminarTrazo();
    void abrirTexto(const QPointF& metros, const QString& id);
    void cerrarTexto(bool guardar);
    void mensaje(const QString& texto);
    void fijarCursor();

    void pintarHoja(QPainter& pintor, const VistaDibujo& vista);
    void pintarEncima(QPainter& pintor);
    void pintarPrevias(QPainter& pintor);
    void pintarSeleccion(QPainter& pintor);
    void pintarReglas(QPainter& pintor);
    void pintarEtiqueta(QPainter& pintor);
    QString textoMedida() const;
    std::vector<ElementoDibujo> elementosPrevios();

    QString id_;
    std::unique_ptr<DocumentoEnlazado> enlace_;
    Dibujo dibujo_;
    bool cargado_ = false;
    bool ajustado_ = false;
    HistorialDibujo historial_;
    SeleccionDibujo seleccion_;
    OpcionesHerramienta opciones_;
    QString herramienta_ = QStringLiteral("seleccion");
    bool interiorismo_ = false;
    Operacion op_;
    QString buffer_;
    QString estado_;
    std::optional<ResultadoIman> iman_;
    QPointF cursorPantalla_;
    bool cursorDentro_ = false;
    double rotacionPendiente_ = 0;
    bool invertirPendiente_ = false;
    bool espejoPendiente_ = false;
    bool verCuadricula_ = true;
    bool espacio_ = false;
    QImage referencia_;
    QString referenciaId_;
    std::vector<QPointF> puntosIman_;
    bool puntosValidos_ = false;
    std::vector<QRectF> limites_; // each element's bounds, in list order
    bool limitesValidos_ = false;
    bool pendienteArrastre_ = false;
    QSet<QString> ocultosArrastre_;
    std::vector<QString> seleccionMovil_;
    EntradaLapiz lapiz_;
    FiltroPalma palma_;
    QString pincel_;
    QMap<int, QPointF> dedos_;
    QPointF pellizcoA_;
    QPointF pellizcoB_;
    QElapsedTimer reloj_;
    QString textoEditado_;
    QPointF anclaTexto_;

    QStackedLayout* pila_ = nullptr;
    QLabel* cargando_ = nullptr;
    QWidget* pagina_ = nullptr;
    QLineEdit* nombre_ = nullptr;
    QAbstractButton* deshacer_ = nullptr;
    QAbstractButton* rehacer_ = nullptr;
    QLabel* porcentaje_ = nullptr;
    QAbstractButton* cuadricula_ = nullptr;
    QAbstractButton* imanBoton_ = nullptr;
    QAbstractButton* arquitectura_ = nullptr;
    QAbstractButton* interiorismoBoton_ = nullptr;
    QLabel* escala_ = nullptr;
    QWidget* guardado_ = nullptr;
    QToolButton* paneles_ = nullptr;
    QToolButton* exportar_ = nullptr;
    QMap<QString, QToolButton*> botones_;
    QMap<QString, QLabel*> grupos_;
    LienzoDibujo* lienzo_ = nullptr;
    QLabel* estadoLinea_ = nullptr;
    BarraTrazoDibujo* barraTrazo_ = nullptr;
    QLabel* pista_ = nullptr;
    PanelLateralDibujo* panelLateral_ = nullptr;
    ModoReferencia modoReferencia_ = ModoReferencia::ninguno;
    std::optional<QPointF> calibracionA_; // metres
    QPointF calibracionAPantalla_;
    std::optional<QPointF> arrastreReferencia_; // metres, the last pointer position
    QString claveArrastreReferencia_;
    QPointer<QPlainTextEdit> cajaTexto_;
};

} // namespace vellisca
