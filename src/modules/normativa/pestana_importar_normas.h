/*
 * Declares the import tab: the actions its buttons trigger are public so they can also be called
 * directly, and the accessors expose its buttons, status line, chip texts and review dialog. The
 * library is received through setBiblioteca; the tab only writes through the store and signals
 * cambiada.
 */
#pragma once

#include "models/biblioteca_normativa.h"

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vellisca {

class DisposicionFlujo;
class DialogoRevisarImportacion;

// "Importar y actualizar": official PDFs in batches, the built-in index, update packages and the category list.
// Every change it writes asks the screen for a reload.
class PestanaImportarNormas : public QWidget {
    Q_OBJECT

public:
    explicit PestanaImportarNormas(QWidget* padre = nullptr);

    void setBiblioteca(std::shared_ptr<const BibliotecaNormativa> biblioteca);

    // Each action checks its own preconditions, so calling it while a batch or merge is running
    // does nothing.
    void elegirPdf();
    void importarPaquete();
    void exportarMetadatos();
    void completarIndice();
    void anadirCategoria();
    void quitarCategoria(const QString& categoria);
    void restablecerCategorias();

    // True from the moment a PDF batch starts until its completion callback runs.
    bool leyendo() const { return leyendo_; }
    QPushButton* botonElegirPdf() const { return elegirPdf_; }
    QPushButton* botonPaginaOficial() const { return paginaOficial_; }
    QPushButton* botonExportar() const { return exportar_; }
    QPushButton* botonCompletarIndice() const { return completar_; }
    QPushButton* botonAnadirCategoria() const { return anadirCategoria_; }
    QLineEdit* nuevaCategoria() const { return nuevaCategoria_; }
    QLabel* estado() const { return estado_; }
    // "{category} ({count})" for each chip, in order.
    QStringList chipsCategorias() const;
    DialogoRevisarImportacion* revision() const { return revision_; }

signals:
    // Emitted after each successful write and after the review dialog reports an import.
    void cambiada();

private:
    QWidget* construirPdf();
    QWidget* construirIndice();
    QWidget* construirPaquetes();
    QWidget* construirCategorias();
    void mostrarCategorias();
    void guardarCategorias(const QStringList& lista);
    // origen is passed to the merge to record where the data came from; boton is the button
    // disabled during the merge and enabled again after it.
    void mezclar(const nlohmann::ordered_json& paquete, const QString& origen, QPushButton* boton);

    std::shared_ptr<const BibliotecaNormativa> biblioteca_;
    QPushButton* elegirPdf_;
    QPushButton* paginaOficial_;
    QLabel* estado_;
    QPushButton* completar_;
    QPushButton* importarPaquete_;
    QPushButton* exportar_;
    QWidget* chips_;
    DisposicionFlujo* flujoChips_;
    QLineEdit* nuevaCategoria_;
    QPushButton* anadirCategoria_;
    // Non-null only while the review dialog is open.
    DialogoRevisarImportacion* revision_ = nullptr;
    bool leyendo_ = false;
    // True while a package or index merge runs; blocks a second one.
    bool mezclando_ = false;
};

} // namespace vellisca
