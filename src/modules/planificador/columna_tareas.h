#pragma once

#include <QFrame>

class QLabel;
class QVBoxLayout;

namespace vellisca {

// One state's column of the board; a task card dropped on it takes that state.
class ColumnaTareas : public QFrame {
    Q_OBJECT

public:
    ColumnaTareas(const QString& estado, const QString& titulo, QWidget* padre = nullptr);

    const QString& estado() const { return estado_; }
    void vaciar();
    void agregar(QWidget* tarjeta);
    void terminar(int cantidad); // heading count, and "—" when empty

signals:
    void tareaSoltada(const QString& id, const QString& estado);

protected:
    void dragEnterEvent(QDragEnterEvent* evento) override;
    void dropEvent(QDropEvent* evento) override;

private:
    QString estado_;
    QString titulo_;
    QLabel* cabeza_;
    QVBoxLayout* tarjetas_;
};

} // namespace vellisca
