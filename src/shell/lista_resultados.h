#pragma once

#include "base/busqueda.h"

#include <QFrame>

#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace vellisca {

// The drop-down list under a search box, laid over the window.
class ListaResultados : public QFrame {
    Q_OBJECT

public:
    explicit ListaResultados(QWidget* ventana);

    void mostrar(const std::vector<ResultadoBusqueda>& resultados, int seleccionado, const QString& consulta);
    void marcar(int seleccionado);
    // Text of every entry as shown, for tests and assistive technology.
    QStringList textos() const;
    int alturaContenido() const;

signals:
    void apuntado(int indice);
    void elegido(int indice);

private:
    QScrollArea* desplazable_;
    QVBoxLayout* filas_;
    std::vector<QWidget*> entradas_;
};

} // namespace vellisca
