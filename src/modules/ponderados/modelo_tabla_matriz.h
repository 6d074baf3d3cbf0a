#pragma once

#include "models/matriz.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

namespace vellisca {

// The rating grid for a QTableView: a row and a column per room, then the column "Σ" with each room's total.
// Both halves show the same pair; the half below the diagonal is the mirror.
class ModeloTablaMatriz : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int rolValor = Qt::UserRole + 1;
    static constexpr int rolEspejo = Qt::UserRole + 2;
    static constexpr int rolOpacidad = Qt::UserRole + 3;

    using QAbstractTableModel::QAbstractTableModel;

    void setMatriz(const Matriz& matriz);
    const Matriz& matriz() const { return matriz_; }
    // Whether the cell is a pair of two different rooms (the diagonal and "Σ" are not).
    bool esPar(const QModelIndex& indice) const;

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override;

private:
    Matriz matriz_;
    std::map<QString, int> totales_;
};

// Paints a pair as a button whose opacity grows with its level, the mirror half in a lighter outline.
class DelegadoCeldaMatriz : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* pintor, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override;
};

} // namespace vellisca
