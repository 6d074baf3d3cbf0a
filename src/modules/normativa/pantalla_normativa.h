#pragma once

#include "models/biblioteca_normativa.h"
#include "shell/pantalla_modulo.h"

#include <memory>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTableWidget;

namespace vellisca {

class Aviso;
class BarraFiltrosNorma;
class Pestanas;
class PestanaBuscarNormas;
class PestanaImportarNormas;
class PaginaNorma;
class Tarjeta;

// The regulation library: search over the imported texts, the list of norms, and the index of the regulations.
// The library is read on a worker; the folded page texts stay cached by document, so reloads after a star or a
// merge read only the norms.
class PantallaNormativa : public PantallaModulo {
    Q_OBJECT

public:
    explicit PantallaNormativa(QWidget* padre = nullptr);
    ~PantallaNormativa() override;

    void mostrar(const QString& sub, const QString& id) override;
    bool dependeDe(const QString& coleccion) const override;
    bool ponerseAlDia() override;

    void recargar();
    void cargarIndice();
    void alternarFavorita(const QString& id);
    // "Nueva norma o documento": a norm of the user's own, then its page.
    void nuevaNorma();

    QString pestana() const { return pestana_; }
    bool cargando() const { return cargando_; }
    PestanaBuscarNormas* buscar() const { return buscar_; }
    PestanaImportarNormas* importar() const { return importarPestana_; }
    PaginaNorma* paginaNorma() const { return paginaNorma_; }
    QTableWidget* tabla() const { return tabla_; }
    Tarjeta* tarjetaNormas() const { return tarjetaNormas_; }
    QPushButton* botonCargarIndice() const { return cargarIndice_; }
    QWidget* tarjetaVacia() const { return vacia_; }
    Aviso* avisoSinRevisar() const { return sinRevisar_; }
    std::shared_ptr<const BibliotecaNormativa> biblioteca() const { return biblioteca_; }

signals:
    void bibliotecaCargada();

private:
    void elegir(const QString& sub, const QString& id);
    void mostrarBiblioteca();
    void mostrarCuerpo();
    QWidget* construirVacia();
    QWidget* construirBiblioteca();
    QWidget* construirImportar();
    QWidget* construirNorma();

    Pestanas* pestanas_;
    QStackedWidget* cuerpo_;
    QLabel* cargandoEtiqueta_;
    PestanaBuscarNormas* buscar_;
    QWidget* bibliotecaPagina_;
    BarraFiltrosNorma* filtrosBiblioteca_;
    Aviso* sinRevisar_;
    Tarjeta* tarjetaNormas_;
    QTableWidget* tabla_;
    QWidget* importar_;
    PestanaImportarNormas* importarPestana_ = nullptr;
    QWidget* vacia_;
    QPushButton* cargarIndice_;
    QWidget* normaPagina_;
    PaginaNorma* paginaNorma_ = nullptr;

    QString pestana_ = QStringLiteral("buscar");
    QString normaAbierta_;
    bool cargando_ = false;
    bool recargaPendiente_ = false;
    bool trabajando_ = false;
    std::shared_ptr<const BibliotecaNormativa> biblioteca_;
    std::shared_ptr<CacheTextosNorma> cache_ = std::make_shared<CacheTextosNorma>();
    std::shared_ptr<bool> viva_ = std::make_shared<bool>(true);
};

} // namespace vellisca
