/*
 * A QWidget holding the current FiltrosNorma with its four controls and a reset link, exposing
 * them through accessors and reporting user edits through cambiados.
 */
#pragma once

#include "models/busqueda_normativa.h"

#include <QWidget>

class QComboBox;
class QPushButton;

namespace vellisca {

// Category, state, favourites and "with a PDF": the filters both tabs share.
class BarraFiltrosNorma : public QWidget {
    Q_OBJECT

public:
    explicit BarraFiltrosNorma(QWidget* padre = nullptr);

    // Replaces the offered categories while keeping the current category filter selected.
    void setCategorias(const QStringList& categorias);
    const FiltrosNorma& filtros() const { return filtros_; }
    void setFiltros(const FiltrosNorma& filtros);

    QComboBox* categoria() const { return categoria_; }
    QComboBox* estado() const { return estado_; }
    QPushButton* favoritas() const { return favoritas_; }
    QPushButton* conDocumento() const { return conDocumento_; }
    QPushButton* quitar() const { return quitar_; }

signals:
    // Emitted after a user edit or the reset link, never after setFiltros or setCategorias.
    void cambiados();

private:
    void mostrarFiltros();
    void leer();

    QComboBox* categoria_;
    QComboBox* estado_;
    QPushButton* favoritas_;
    QPushButton* conDocumento_;
    QPushButton* quitar_;
    FiltrosNorma filtros_;
};

} // namespace vellisca
