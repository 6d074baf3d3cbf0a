#pragma once

#include "shell/pantalla_modulo.h"

#include <map>

class QStackedWidget;

namespace vellisca {

class Pestanas;
class TemporizadorEstudio;

// The calculators: one tab per tool, each on its own route. A missing or unknown tab shows the areas.
class PantallaCalculadoras : public PantallaModulo {
    Q_OBJECT

public:
    explicit PantallaCalculadoras(QWidget* padre = nullptr);
    // With a timer other than the program's own (tests).
    explicit PantallaCalculadoras(TemporizadorEstudio& temporizador, QWidget* padre = nullptr);

    void mostrar(const QString& sub, const QString& id) override;

    QString pestanaActual() const { return actual_; }
    QWidget* pestana(const QString& id) const;

private:
    QWidget* crearPestana(const QString& id);

    TemporizadorEstudio& temporizador_;
    Pestanas* pestanas_;
    QStackedWidget* pila_;
    std::map<QString, QWidget*> creadas_;
    QString actual_;
};

} // namespace vellisca
