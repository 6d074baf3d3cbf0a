#pragma once

#include <QWidget>

class QLabel;

namespace vellisca {

// One figure of a result: a small label over the value, with an optional note beside the value ("× 18 cm").
class DatoResultado : public QWidget {
    Q_OBJECT

public:
    explicit DatoResultado(const QString& etiqueta, QWidget* padre = nullptr);

    void setValor(const QString& valor, const QString& detalle = {});
    QString etiqueta() const;
    QString valor() const;
    QString detalle() const;

private:
    QLabel* etiqueta_;
    QLabel* valor_;
    QLabel* detalle_;
};

} // namespace vellisca
