/*
 * Declares the library screen, a PantallaModulo driven through mostrar, dependeDe and
 * ponerseAlDia, with accessors that expose its widgets and shown state. recursos_ holds everything
 * read from the store and mostrados_ the filtered subset in grid order. Thumbnails are kept by
 * file content id, not by resource id.
 */
#pragma once

#include "models/recurso.h"
#include "shell/pantalla_modulo.h"

#include <QHash>
#include <QPixmap>

#include <atomic>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;

namespace vellisca {

class DelegadoTarjetaRecurso;
class DetalleRecurso;
class Pestanas;

// The resource library: the student's own files on `biblioteca` (with one open on `r`/id), the web resources
// on `web`.
class PantallaBiblioteca : public PantallaModulo {
    Q_OBJECT

public:
    explicit PantallaBiblioteca(QWidget* padre = nullptr);
    ~PantallaBiblioteca() override;

    void mostrar(const QString& sub, const QString& id) override;
    bool dependeDe(const QString& coleccion) const override;
    bool ponerseAlDia() override;

    void anadirArchivos();
    // id is a resource id; an unknown id does nothing.
    void alternarFavorito(const QString& id);
    // The side list's entries: "" for Todo, "*" for Favoritos, or a category.
    void elegirLado(const QString& entrada);

    QLineEdit* busqueda() const { return busqueda_; }
    QComboBox* tipos() const { return tipos_; }
    QListView* rejilla() const { return rejilla_; }
    QListWidget* lado() const { return lado_; }
    DetalleRecurso* detalle() const { return detalle_; }
    QLabel* estado() const { return estado_; }
    QStringList nombresMostrados() const;
    QString abierto() const { return abierto_; }
    const QHash<QString, QPixmap>& miniaturas() const { return miniaturas_; }

private:
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void ajustarLado();
    void ajustarAltoRejilla();
    void cargar();
    void mostrarLista();
    void pintarLado();
    void pintarTipos();
    void pedirMiniaturas();
    void abrirDetalle();

    Pestanas* pestanas_;
    QStackedWidget* cuerpo_;
    QWidget* local_;
    // Stays null until the first visit to the web tab builds it.
    QWidget* web_ = nullptr;
    QListWidget* lado_;
    QLineEdit* busqueda_;
    QComboBox* tipos_;
    QStackedWidget* centro_;
    QLabel* estado_;
    QWidget* vacio_;
    QListView* rejilla_;
    QStandardItemModel* modelo_;
    DelegadoTarjetaRecurso* delegado_;
    DetalleRecurso* detalle_;

    std::vector<Recurso> recursos_;
    // Holds the filtered resources, in the same order as the model rows built from them by
    // mostrarLista.
    std::vector<Recurso> mostrados_;
    FiltroRecursos filtro_;
    // An empty value means that no detail is open.
    QString abierto_;
    // Stays false until the first successful read; mostrarLista draws nothing before then.
    bool cargado_ = false;
    QHash<QString, QPixmap> miniaturas_;
    // Entries are only ever inserted here, so each content id is looked up or requested at most
    // once for the life of the screen.
    QHash<QString, bool> pedidas_;
    // Set when the screen goes: thumbnails still being decoded are dropped.
    std::shared_ptr<std::atomic<bool>> cerrada_ = std::make_shared<std::atomic<bool>>(false);
};

} // namespace vellisca
