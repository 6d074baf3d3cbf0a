#pragma once

#include "modules/normativa/modelo/visor_norma.h"
#include "pdf/documento_pdf.h"

#include <QByteArray>
#include <QImage>
#include <QStringList>
#include <QWidget>

#include <atomic>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QThreadPool;

namespace vellisca {

class Aviso;
class HojaPdfNorma;

// One page of a norm's PDF at a time, with the searched words highlighted. The document is opened and rendered by
// a worker that owns its own copy; each request carries a generation and an answer overtaken by a newer request is
// dropped, while the page on screen stays, faded, until the right one arrives.
class VisorPdfNorma : public QWidget {
    Q_OBJECT

public:
    explicit VisorPdfNorma(QWidget* padre = nullptr);
    ~VisorPdfNorma() override;

    void abrir(const QByteArray& bytes, int pagina, const QStringList& terminos);
    void irAPagina(int pagina);
    void setTerminos(const QStringList& terminos);
    void acercar();
    void alejar();
    void ajustarAncho();

    int pagina() const { return pagina_; }
    int paginas() const { return paginas_; }
    double zoom() const;
    bool ajustando() const { return !zoomElegido_; }
    // Whether the page shown matches the newest request.
    bool alDia() const { return !solicitudes_.desactualizada(); }
    const std::vector<CajaTexto>& resaltados() const { return resaltados_; }
    const QImage& imagen() const { return imagen_; }
    double pppMostrado() const { return pppMostrado_; }
    QLineEdit* campoPagina() const { return campoPagina_; }
    QLabel* etiquetaResaltados() const { return resaltadosEtiqueta_; }
    QLabel* etiquetaZoom() const { return zoomEtiqueta_; }
    Aviso* error() const { return error_; }

signals:
    void paginaCambiada(int pagina);
    void renderizada();

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    struct Respuesta;
    struct Abierto;
    std::optional<int> anchoVisor() const;
    void pedirRender();
    void recibir(const Respuesta& r);
    void actualizarBarra();
    void recalcularResaltados();

    QPushButton* anterior_;
    QLineEdit* campoPagina_;
    QLabel* total_;
    QPushButton* siguiente_;
    QLabel* resaltadosEtiqueta_;
    QPushButton* alejar_;
    QLabel* zoomEtiqueta_;
    QPushButton* acercar_;
    QPushButton* ajustar_;
    QScrollArea* desplazable_;
    HojaPdfNorma* hoja_;
    Aviso* error_;

    std::unique_ptr<QThreadPool> hilo_;
    // The worker's document, shared only with the jobs of that one thread.
    std::shared_ptr<Abierto> documento_;
    std::shared_ptr<std::atomic<std::uint64_t>> ultima_ = std::make_shared<std::atomic<std::uint64_t>>(0);
    SolicitudesRender solicitudes_;
    int pagina_ = 1;
    int paginas_ = 0;
    std::optional<double> zoomElegido_;
    std::optional<TamanoPagina> tamano_;
    QStringList terminos_;
    QImage imagen_;
    double pppMostrado_ = 0;
    std::vector<CajaTexto> cajas_;
    std::vector<CajaTexto> resaltados_;
    std::shared_ptr<bool> vivo_ = std::make_shared<bool>(true);
};

} // namespace vellisca
