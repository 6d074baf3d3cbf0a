#pragma once

#include <QString>
#include <QWidget>

#include <vector>

class QComboBox;

namespace vellisca {

struct OpcionSeleccion {
    QString valor;
    QString texto;
};

// A drop-down with an optional label above it. Options given as plain texts use the text as the value.
class CampoSeleccion : public QWidget {
    Q_OBJECT

public:
    CampoSeleccion(const QString& valor, std::vector<OpcionSeleccion> opciones, const QString& etiqueta = {},
                   const QString& ayudaEmergente = {}, QWidget* padre = nullptr);
    CampoSeleccion(const QString& valor, const QStringList& textos, const QString& etiqueta = {},
                   const QString& ayudaEmergente = {}, QWidget* padre = nullptr);

    QString valor() const;
    void setValor(const QString& valor);
    QComboBox* combo() const { return combo_; }

signals:
    void valorCambiado(const QString& valor);

private:
    QComboBox* combo_;
};

} // namespace vellisca
