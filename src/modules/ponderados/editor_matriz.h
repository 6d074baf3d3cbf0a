#pragma once

#include "models/matriz.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;
class QTableWidget;
class QVBoxLayout;

namespace vellisca {

class DocumentoEnlazado;
class ModeloTablaMatriz;

// One weighted matrix: the rating grid, its rooms and levels, the radial diagram and the ranking.
class EditorMatriz : public QWidget {
    Q_OBJECT

public:
    explicit EditorMatriz(const QString& id, QWidget* padre = nullptr);

    const QString& id() const { return id_; }
    QString nombre() const { return matriz_.nombre; }
    const Matriz& matriz() const { return matriz_; }
    DocumentoEnlazado* documento() const { return documento_; }
    QTableView* tabla() const { return tabla_; }
    QTableWidget* jerarquia() const { return jerarquia_; }
    QPushButton* accion(const QString& texto) const;
    bool puedeDejarse();

    // A click on a pair moves it to the next level; a right click clears it.
    void pulsarCelda(int fila, int columna, bool derecho);
    void agregarAmbiente(const QString& nombre);
    void exportarCsv();
    void exportarDiagrama(const QString& formato);
    void editarComoDiagrama();
    void eliminar();

private:
    void construir();
    void cambiar(const std::function<void(Matriz&)>& edicion, bool inmediato, bool reconstruir = false);
    void refrescar();
    void reconstruirAmbientes();
    void reconstruirNiveles();

    QString id_;
    DocumentoEnlazado* documento_;
    Matriz matriz_;
    nlohmann::ordered_json leido_; // as stored: what this version does not write is kept from it
    QStackedWidget* estados_;
    std::map<QString, QPushButton*> acciones_;
    ModeloTablaMatriz* modelo_ = nullptr;
    QTableView* tabla_ = nullptr;
    QLabel* sinTabla_ = nullptr;
    QLabel* ayudaTabla_ = nullptr;
    QVBoxLayout* ambientes_ = nullptr;
    QVBoxLayout* niveles_ = nullptr;
    QWidget* diagrama_ = nullptr;
    QLabel* sinDiagrama_ = nullptr;
    QTableWidget* jerarquia_ = nullptr;
};

} // namespace vellisca
