#pragma once

#include "models/biblioteca_normativa.h"

#include <QWidget>

#include <atomic>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace vellisca {

class Aviso;
class BarraFiltrosNorma;
class TarjetaResultadoNorma;

// The "Buscar" tab: the query, the filters and the ranked results. Every keystroke starts a search on the
// worker threads and cancels the one running; an answer that arrives after a newer query is thrown away.
class PestanaBuscarNormas : public QWidget {
    Q_OBJECT

public:
    static constexpr int tarjetasPorTanda = 20;

    explicit PestanaBuscarNormas(QWidget* padre = nullptr);
    ~PestanaBuscarNormas() override;

    void setBiblioteca(std::shared_ptr<const BibliotecaNormativa> biblioteca);
    void setConsulta(const QString& texto);

    QLineEdit* entrada() const { return entrada_; }
    BarraFiltrosNorma* filtros() const { return filtros_; }
    QLabel* lineaCuenta() const { return cuenta_; }
    QLabel* sinResultados() const { return sinResultados_; }
    QWidget* comoBuscar() const { return comoBuscar_; }
    Aviso* avisoSinPdf() const { return avisoSinPdf_; }
    std::vector<TarjetaResultadoNorma*> tarjetas() const;
    // The queries whose results were shown, in the order they were shown.
    const QStringList& historialMostrado() const { return historial_; }
    bool buscando() const { return enCurso_ > 0; }

signals:
    void alternarFavorita(const QString& id);
    void irAImportar();
    // A search's answer is on screen.
    void resultadosMostrados();

private:
    void buscar();
    void mostrar(const QString& consulta, std::vector<ResultadoNorma> resultados);
    void mostrarComoBuscar();
    void agregarTanda();
    void vaciarResultados();
    void abrir(const QString& id, int pagina);

    QLineEdit* entrada_;
    BarraFiltrosNorma* filtros_;
    Aviso* avisoSinPdf_;
    QWidget* comoBuscar_;
    QVBoxLayout* listaComoBuscar_;
    QLabel* tituloComoBuscar_;
    QLabel* cuenta_;
    QLabel* sinResultados_;
    QWidget* resultados_;
    QVBoxLayout* columnaResultados_;
    QPushButton* masResultados_;

    std::shared_ptr<const BibliotecaNormativa> biblioteca_;
    ConsultaNormativa consulta_;
    std::vector<ResultadoNorma> mostrados_;
    std::size_t construidas_ = 0;
    QStringList historial_;
    int enCurso_ = 0;
    // Raised by every new query; a search compares it with its own number to know it is stale.
    std::shared_ptr<std::atomic<quint64>> generacion_ = std::make_shared<std::atomic<quint64>>(0);
};

} // namespace vellisca
