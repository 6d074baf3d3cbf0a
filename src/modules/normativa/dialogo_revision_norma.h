#pragma once

#include "models/norma.h"
#include "modules/normativa/modelo/edicion_norma.h"
#include "shell/dialogo.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTextEdit;

namespace vellisca {

class CampoFecha;

// "Revisión de {codigo}": what the student checked in the official source, on which date, with a note.
class DialogoRevisionNorma : public Dialogo {
    Q_OBJECT

public:
    DialogoRevisionNorma(const Norma& norma, QWidget* ventana);

    RevisionNorma revision() const;
    QComboBox* resultado() const { return resultado_; }
    CampoFecha* fecha() const { return fecha_; }
    QTextEdit* nota() const { return nota_; }
    QLabel* errorFecha() const { return errorFecha_; }
    QPushButton* botonGuardar() const { return guardar_; }

signals:
    void guardada(const vellisca::RevisionNorma& revision);

private:
    void actualizar();

    QComboBox* resultado_;
    QLabel* explicacion_;
    QWidget* detalles_;
    CampoFecha* fecha_;
    QLabel* errorFecha_;
    QTextEdit* nota_;
    QPushButton* guardar_;
};

} // namespace vellisca
