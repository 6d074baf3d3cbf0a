#pragma once

#include <QLabel>

namespace vellisca {

// The formula behind a result, kept in view under it.
class CuadroFormula : public QLabel {
    Q_OBJECT

public:
    explicit CuadroFormula(const QString& texto = {}, QWidget* padre = nullptr);
};

} // namespace vellisca
