#pragma once

#include "store/registro_almacenado.h"

#include <QDate>
#include <QFrame>

class QToolButton;

namespace vellisca {

// A task on the board: title, priority, notes, project, due date and the buttons that move, edit and delete it.
// It can be dragged onto another column.
class TarjetaTarea : public QFrame {
    Q_OBJECT

public:
    static inline const QString tipoArrastre = QStringLiteral("application/x-vellisca-tarea");

    TarjetaTarea(const RegistroAlmacenado& tarea, int columna, const QString& nombreProyecto, const QDate& hoy,
                 QWidget* padre = nullptr);

    const QString& id() const { return id_; }
    QToolButton* botonAnterior() const { return anterior_; }
    QToolButton* botonSiguiente() const { return siguiente_; }

signals:
    void moverPedido(const QString& id, int desplazamiento);
    void editarPedido(const QString& id);
    void eliminarPedido(const QString& id);

protected:
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;

private:
    QString id_;
    QPoint inicioArrastre_;
    QToolButton* anterior_;
    QToolButton* siguiente_;
};

} // namespace vellisca
