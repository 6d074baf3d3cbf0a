#pragma once

#include <QLabel>
#include <QStringList>

namespace vellisca {

// The grey box with the formula behind a result, and its steps one per line, kept in view under it.
class CuadroFormula : public QLabel {
    Q_OBJECT

public:
    explicit CuadroFormula(const QString& texto = {}, QWidget* padre = nullptr);
    explicit CuadroFormula(const QStringList& lineas, QWidget* padre = nullptr);
};

} // namespace vellisca
