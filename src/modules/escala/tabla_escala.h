#pragma once

#include <QStringList>
#include <QWidget>

#include <vector>

class QGridLayout;
class QLabel;

namespace vellisca {

// A light table of label rows under a header row (none when every heading is empty); one row can be highlighted. The rows are painted by the table
// itself so that cell labels stay transparent inside cards.
class TablaEscala : public QWidget {
    Q_OBJECT

public:
    explicit TablaEscala(const QStringList& encabezados, const std::vector<int>& estiramientos = {},
                         QWidget* padre = nullptr);

    // Adds a row of texts (or widgets) and returns its index, counting from 0 under the header.
    int agregarTextos(const QStringList& textos);
    int agregarFila(const std::vector<QWidget*>& celdas);
    void resaltarFila(int fila); // -1 for none
    int filas() const { return filas_; }
    int filaResaltada() const { return resaltada_; }
    QWidget* celda(int fila, int columna) const;
    // The text of a cell's label, or of the first label inside it.
    QString texto(int fila, int columna) const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QGridLayout* rejilla_;
    int columnas_;
    int primera_; // grid row of the first data row: 1 under a header, 0 without
    int filas_ = 0;
    int resaltada_ = -1;
};

} // namespace vellisca
