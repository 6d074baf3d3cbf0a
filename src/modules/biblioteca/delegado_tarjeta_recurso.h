#pragma once

#include <QStyledItemDelegate>

namespace vellisca {

// Paints a resource card of the library grid and turns a press on its star into a toggle that does not open it.
class DelegadoTarjetaRecurso : public QStyledItemDelegate {
    Q_OBJECT

public:
    enum Dato {
        id = Qt::UserRole + 1,
        linea,     // "{categoria} · {tamaño}"
        extension, // "." + extension, or ".?"
        favorito,
        abierta,
    };
    static constexpr int ancho = 200;       // the narrowest a card gets
    static constexpr int anchoMaximo = 280;
    static constexpr int alto = 220;
    static constexpr int altoVista = 130;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* pintor, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override;
    QSize sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override;
    bool editorEvent(QEvent* evento, QAbstractItemModel* modelo, const QStyleOptionViewItem& opcion,
                     const QModelIndex& indice) override;
    bool helpEvent(QHelpEvent* evento, QAbstractItemView* vista, const QStyleOptionViewItem& opcion,
                   const QModelIndex& indice) override;

    // The cards share the grid's width: each cell is this wide (ancho to anchoMaximo).
    void setAnchoCelda(int anchoCelda) { anchoCelda_ = anchoCelda; }
    int anchoCelda() const { return anchoCelda_; }

    // Where the star sits in a card.
    static QRect zonaEstrella(const QRect& tarjeta);
    // Whether the press that ends in a click began on a star (the view reports the click before the delegate
    // hears the release); reading it clears it.
    bool tomarPulsacionEstrella();

signals:
    void estrellaPulsada(const QString& id);

private:
    bool enEstrella_ = false;
    int anchoCelda_ = ancho;
};

} // namespace vellisca
