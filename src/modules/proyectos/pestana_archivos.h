#pragma once

#include <QPointer>
#include <QWidget>

#include <atomic>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace vellisca {

class EnlaceProyecto;
struct ArchivoProyecto;

// The project's pictures and files: copies kept in the program's stored files, each with its thumbnail or icon.
class PestanaArchivos : public QWidget {
    Q_OBJECT

public:
    explicit PestanaArchivos(EnlaceProyecto* enlace, QWidget* padre = nullptr);
    ~PestanaArchivos() override;

    void reconstruir();
    void anadir();
    void anotar(const QString& id);
    void guardarCopia(const QString& id);
    void quitar(const QString& id);

    QPushButton* botonAnadir() const { return anadir_; }

    // "12 KB", "3.5 MB".
    static QString textoTamano(qint64 bytes);

protected:
    void showEvent(QShowEvent* evento) override;

private:
    struct Pendiente {
        QString id;
        QString ruta;
        int lado;
        QPointer<QLabel> caja;
    };

    QLabel* miniatura(const ArchivoProyecto& archivo);
    static void ponerMiniatura(QLabel* caja, const QImage& imagen, qreal escala);
    void leerMiniaturas();

    EnlaceProyecto* enlace_;
    QPushButton* anadir_;
    QVBoxLayout* lista_;
    // Thumbnails still to be asked for, once the tab is on screen.
    std::vector<Pendiente> porLeer_;
    // Each rebuild of the list: an answer for an older one is dropped.
    int generacion_ = 0;
    std::shared_ptr<std::atomic<bool>> cancelado_;
};

} // namespace vellisca
