#pragma once

#include "shell/dialogo.h"

#include <QStringList>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace vellisca {

class CampoFecha;
struct Proyecto;

// The new-project dialog. The name's message waits for the first attempt to create; the others show at once.
class ModalNuevoProyecto : public Dialogo {
    Q_OBJECT

public:
    // Receives the new project's id once it is saved.
    using AlCrear = std::function<void(const QString& id)>;

    // `categorias` are offered while the category is typed.
    static ModalNuevoProyecto* abrirCon(QWidget* ventana, const QStringList& categorias, AlCrear alCrear = {});

    ModalNuevoProyecto(QWidget* ventana, const QStringList& categorias, AlCrear alCrear = {});

    // The message under a field (`nombre`, `categoria`, `entrega`), empty while none shows.
    QString mensaje(const QString& campo) const;

    QLineEdit* nombre() const { return nombre_; }
    QLineEdit* categoria() const { return categoria_; }
    CampoFecha* entrega() const { return entrega_; }
    QPlainTextEdit* descripcion() const { return descripcion_; }
    QPushButton* botonCrear() const { return crear_; }

    // Shows every message from now on and creates the project when there is none. Returns whether it was created.
    bool crear();

private:
    void construirFormulario(const QStringList& categorias);
    void construirBotones();
    void conectarCampos();
    // The project the fields describe now, as yet untrimmed.
    Proyecto formulario() const;
    // Shows the messages that apply now; true when the form has none.
    bool validar();

    AlCrear alCrear_;
    bool intentado_ = false;

    QLineEdit* nombre_ = nullptr;
    QLineEdit* categoria_ = nullptr;
    CampoFecha* entrega_ = nullptr;
    QPlainTextEdit* descripcion_ = nullptr;
    QPushButton* cancelar_ = nullptr;
    QPushButton* crear_ = nullptr;
    QLabel* mensajeNombre_ = nullptr;
    QLabel* mensajeCategoria_ = nullptr;
    QLabel* mensajeEntrega_ = nullptr;
};

} // namespace vellisca
