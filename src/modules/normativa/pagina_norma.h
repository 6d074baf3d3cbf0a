#pragma once

#include "models/norma.h"

#include <QByteArray>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTextEdit;
class QVBoxLayout;

namespace vellisca {

class Aviso;
class Dialogo;
class Tarjeta;
class VisorPdfNorma;

// The page of one norm: its data and provenance, the review, its PDF with the searched words highlighted, a search
// inside it, personal notes and the earlier versions of its document. Every change saves the whole norm.
class PaginaNorma : public QWidget {
    Q_OBJECT

public:
    explicit PaginaNorma(QWidget* padre = nullptr);

    // "{id}" or "{id}@{page}"; the same id again keeps the page as it is.
    void abrir(const QString& rutaId);
    void setCategorias(const QStringList& categorias) { categorias_ = categorias; }

    // What the buttons do, for the keyboard and for tests.
    void abrirRevision();
    void abrirDatos();
    void importarDocumento();
    void guardarCopia();
    void eliminar();
    void anadirNota();
    void verVersion(std::optional<int> indice);
    void elegirCoincidencia(int fila);

    QString normaId() const { return id_; }
    const std::optional<Norma>& norma() const { return norma_; }
    bool cargando() const { return cargando_; }
    bool documentoCargando() const { return documentoCargando_; }
    std::optional<int> versionMostrada() const { return versionMostrada_; }
    const QStringList& terminos() const { return terminos_; }
    VisorPdfNorma* visor() const { return visor_; }
    QLineEdit* busqueda() const { return busqueda_; }
    QListWidget* coincidencias() const { return coincidencias_; }
    QTextEdit* nuevaNota() const { return nuevaNota_; }
    QCheckBox* vincularPagina() const { return vincular_; }
    QPushButton* botonAnadirNota() const { return anadirNota_; }
    Aviso* avisoVersion() const { return avisoVersion_; }
    Aviso* avisoFaltaCopia() const { return faltaCopia_; }
    Tarjeta* tarjetaVersiones() const { return versiones_; }
    Tarjeta* tarjetaNotas() const { return notas_; }
    Dialogo* dialogo() const { return dialogo_; }
    QLabel* vacio() const { return noEncontrada_; }

signals:
    // The norm was written: the library should be read again.
    void cambiada();

private:
    struct Carga;
    void cargar(int pagina);
    void cargarDocumento(int pagina);
    void guardar(const Norma& nueva, const QString& aviso = {});
    void refrescar();
    void refrescarDatos();
    void refrescarNotas();
    void refrescarVersiones();
    void refrescarDerecha();
    void buscarEnDocumento();
    std::optional<DocumentoNorma> documentoMostrado() const;
    int paginaActual() const;

    QStackedWidget* estados_;
    QLabel* cargandoEtiqueta_;
    QLabel* noEncontrada_;
    QWidget* contenido_;
    QLabel* codigo_;
    QLabel* titulo_;
    QWidget* estrella_ = nullptr;
    QWidget* lineaEstado_;
    Tarjeta* datos_;
    QWidget* datosCuerpo_ = nullptr;
    QPushButton* importar_ = nullptr;
    QPushButton* copia_ = nullptr;
    QLabel* estadoImportacion_;
    Tarjeta* buscar_;
    QLineEdit* busqueda_;
    QLabel* sinTexto_;
    QLabel* sinCoincidencias_;
    QListWidget* coincidencias_;
    Tarjeta* notas_;
    QTextEdit* nuevaNota_;
    QCheckBox* vincular_;
    QPushButton* anadirNota_;
    QWidget* listaNotas_;
    Tarjeta* versiones_;
    QWidget* listaVersiones_;
    Aviso* avisoVersion_;
    VisorPdfNorma* visor_;
    QLabel* abriendo_;
    Aviso* faltaCopia_;
    Tarjeta* sinDocumento_;
    QPushButton* descargar_;
    Dialogo* dialogo_ = nullptr;

    QString id_;
    std::optional<Norma> norma_;
    QStringList categorias_;
    std::optional<int> versionMostrada_;
    QString documentoCargadoId_;
    std::optional<QByteArray> bytes_;
    QStringList textos_;
    QStringList terminos_;
    bool cargando_ = false;
    bool documentoCargando_ = false;
    bool importando_ = false;
    int pedido_ = 0; // drops answers for a norm or document no longer shown
    std::shared_ptr<bool> viva_ = std::make_shared<bool>(true);
};

} // namespace vellisca
