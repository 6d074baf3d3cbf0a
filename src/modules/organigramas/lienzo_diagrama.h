#pragma once

#include "models/diagrama.h"
#include "render/escena.h"

#include <QWidget>

#include <optional>

namespace vellisca {

// The diagram on a pan-and-zoom canvas. It only reads the diagram; every edit it starts goes to the editor
// through the signals, and the editor hands the changed diagram back.
class LienzoDiagrama : public QWidget {
    Q_OBJECT

public:
    enum class Herramienta { seleccionar, nodo, conectar, mano };
    static constexpr double zoomMinimo = 0.1;
    static constexpr double zoomMaximo = 4;

    explicit LienzoDiagrama(QWidget* padre = nullptr);

    void setDiagrama(const Diagrama& diagrama);
    void setSeleccion(const QString& id);
    const QString& seleccion() const { return seleccion_; }
    void setHerramienta(Herramienta herramienta);
    Herramienta herramienta() const { return herramienta_; }

    double zoom() const { return zoom_; }
    QPointF desplazamiento() const { return desplazamiento_; }
    void verTodo();
    // About a point of the widget; the canvas centre by default.
    void zoomPor(double factor, std::optional<QPointF> centro = std::nullopt);
    QPointF aDiagrama(QPointF pantalla) const;
    QPointF aPantalla(QPointF diagrama) const;
    // Drops the connection being drawn, if any.
    void cancelarConexion();

signals:
    void seleccionCambiada(const QString& id);
    void nodoPedido(QPointF centro);
    // A drag: started once (an undo step), then moved, then ended (written).
    void arrastreEmpezado();
    void nodoMovido(const QString& id, QPointF centro);
    void arrastreTerminado();
    void conexionPedida(const QString& de, const QString& a);
    void textoPedido(const QString& id);
    void vistaCambiada();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    enum class Gesto { ninguno, desplazar, arrastrar, conectar };
    const NodoDiagrama* nodo(const QString& id) const;
    void actualizarCursor();

    Diagrama diagrama_;
    std::optional<Escena> escena_;
    QRectF limites_;
    QString seleccion_;
    Herramienta herramienta_ = Herramienta::seleccionar;
    double zoom_ = 1;
    QPointF desplazamiento_;
    bool encuadrado_ = false;

    Gesto gesto_ = Gesto::ninguno;
    QPointF inicioPantalla_;
    QPointF ultimoPantalla_;
    QPointF agarre_;
    QString nodoGesto_;
    bool moviendo_ = false;
};

} // namespace vellisca
