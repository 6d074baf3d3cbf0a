#pragma once

#include "shell/dialogo.h"

#include <QString>

class QPushButton;

namespace vellisca {

class CampoNumero;
class CampoSeleccion;

enum class TipoReferencia { referencia, comprobacion };

// Asks the real length of a line just marked on a plan image, to calibrate it or to check the calibration.
// It ends with aceptado(longitud, unidad) or with cancelado(); either way it closes itself.
class DialogoMedidaConocida : public Dialogo {
    Q_OBJECT

public:
    DialogoMedidaConocida(TipoReferencia tipo, double pixeles, QWidget* ventana);

    CampoNumero* medida() const { return medida_; }
    CampoSeleccion* unidad() const { return unidad_; }
    QPushButton* aceptar() const { return aceptar_; }
    QString texto() const;

signals:
    void aceptado(double longitud, const QString& unidad);
    void cancelado();

private:
    void enviar();

    CampoNumero* medida_;
    CampoSeleccion* unidad_;
    QPushButton* aceptar_;
    QString texto_;
    bool aceptadoYa_ = false;
};

// Opens the dialog over the window that holds `ventana`.
DialogoMedidaConocida* referenceDialog(QWidget* ventana, TipoReferencia tipo, double pixeles);

} // namespace vellisca
