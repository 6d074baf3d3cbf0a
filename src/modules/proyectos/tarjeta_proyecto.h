#pragma once

#include "store/registro_almacenado.h"

#include <QFrame>

class QLabel;
class QToolButton;

namespace vellisca {

struct Proyecto;

// One project in the list: a button (click or Enter opens it) with its name, favourite star, description,
// state and delivery badges and its counters.
class TarjetaProyecto : public QFrame {
    Q_OBJECT

public:
    TarjetaProyecto(const RegistroAlmacenado& proyecto, int tareasAbiertas, QWidget* padre = nullptr);

    const QString& id() const { return id_; }
    QToolButton* estrella() const { return estrella_; }

    // The delivery badge's text and tone (error, aviso, info, or empty for no colour).
    static QString textoInsigniaEntrega(const Proyecto& proyecto, const QDate& hoy);
    static QString tonoInsigniaEntrega(const Proyecto& proyecto, const QDate& hoy);

signals:
    void abrir(const QString& id);
    void alternarFavorito(const QString& id);

protected:
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void cortarDescripcion();

    QString id_;
    QToolButton* estrella_;
    QLabel* descripcion_ = nullptr;
    QString textoDescripcion_;
};

} // namespace vellisca
