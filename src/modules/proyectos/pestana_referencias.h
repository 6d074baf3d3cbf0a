#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace vellisca {

class EnlaceProyecto;

// Works, books, articles and pages the project draws on, each with an optional link and note.
class PestanaReferencias : public QWidget {
    Q_OBJECT

public:
    explicit PestanaReferencias(EnlaceProyecto* enlace, QWidget* padre = nullptr);

    void reconstruir();
    void anadir();

    QLineEdit* titulo() const { return titulo_; }
    QLineEdit* enlaceWeb() const { return url_; }
    QLineEdit* nota() const { return nota_; }
    QPushButton* botonAnadir() const { return anadir_; }
    QLabel* mensajeEnlace() const { return mensajeUrl_; }

private:
    void validar();
    void borrar(const QString& id);

    EnlaceProyecto* enlace_;
    QLineEdit* titulo_;
    QLineEdit* url_;
    QLineEdit* nota_;
    QLabel* mensajeUrl_;
    QPushButton* anadir_;
    QVBoxLayout* lista_;
};

} // namespace vellisca
