#pragma once

#include "modules/normativa/modelo/edicion_norma.h"
#include "shell/dialogo.h"

#include <QStringList>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vellisca {

// A norm's code, title, legal instrument, group, body, official address and categories: "Editar {codigo}" on the
// norm page, "Nueva norma o documento" in the library.
class DialogoDatosNorma : public Dialogo {
    Q_OBJECT

public:
    DialogoDatosNorma(const QString& titulo, const DatosNorma& inicial, const QStringList& categorias, QWidget* ventana);

    DatosNorma datos() const;
    QLineEdit* codigo() const { return codigo_; }
    QLineEdit* tituloNorma() const { return titulo_; }
    QLineEdit* enlace() const { return enlace_; }
    QLabel* errorEnlace() const { return errorEnlace_; }
    QPushButton* botonGuardar() const { return guardar_; }
    QAbstractButton* chip(const QString& categoria) const;

signals:
    void guardados(const vellisca::DatosNorma& datos);

private:
    void actualizar();

    QLineEdit* codigo_;
    QLineEdit* titulo_;
    QLineEdit* dispositivo_;
    QLineEdit* grupo_;
    QLineEdit* organismo_;
    QLineEdit* enlace_;
    QLabel* errorEnlace_;
    std::vector<QAbstractButton*> chips_;
    QPushButton* guardar_;
};

} // namespace vellisca
