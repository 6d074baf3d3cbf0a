#pragma once

#include "store/registro_almacenado.h"

#include <QFrame>

namespace vellisca {

// One programme in the list: its name, the bar of its zones' areas, its counts and total area. A click or Enter
// opens it.
class TarjetaPrograma : public QFrame {
    Q_OBJECT

public:
    explicit TarjetaPrograma(const RegistroAlmacenado& registro, QWidget* padre = nullptr);

    const QString& id() const { return id_; }

signals:
    void abrir(const QString& id);

protected:
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    QString id_;
};

} // namespace vellisca
