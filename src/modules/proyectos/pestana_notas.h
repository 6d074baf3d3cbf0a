#pragma once

#include <QWidget>

class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace vellisca {

class EnlaceProyecto;

// The project's notes: a form on top, then each note, newest first, editable where it stands.
class PestanaNotas : public QWidget {
    Q_OBJECT

public:
    explicit PestanaNotas(EnlaceProyecto* enlace, QWidget* padre = nullptr);

    void reconstruir();
    void anadir();

    QPlainTextEdit* nueva() const { return nueva_; }
    QPushButton* botonAnadir() const { return anadir_; }

private:
    void editar(const QString& id, const QString& texto);
    void borrar(const QString& id);

    EnlaceProyecto* enlace_;
    QPlainTextEdit* nueva_;
    QPushButton* anadir_;
    QVBoxLayout* lista_;
};

} // namespace vellisca
