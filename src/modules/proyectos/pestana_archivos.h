#pragma once

#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace vellisca {

class EnlaceProyecto;

// The project's pictures and files: copies kept in the program's stored files, each with its thumbnail or icon.
class PestanaArchivos : public QWidget {
    Q_OBJECT

public:
    explicit PestanaArchivos(EnlaceProyecto* enlace, QWidget* padre = nullptr);

    void reconstruir();
    void anadir();
    void anotar(const QString& id);
    void guardarCopia(const QString& id);
    void quitar(const QString& id);

    QPushButton* botonAnadir() const { return anadir_; }

    // "12 KB", "3.5 MB".
    static QString textoTamano(qint64 bytes);

private:
    EnlaceProyecto* enlace_;
    QPushButton* anadir_;
    QVBoxLayout* lista_;
};

} // namespace vellisca
