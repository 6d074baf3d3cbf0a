#pragma once

#include "shell/pantalla_modulo.h"

#include <QHash>

class QStackedWidget;

namespace vellisca {

class Pestanas;

// Help: the mascot's tips with the near reminders and its switches, what every module is for, the keyboard
// shortcuts and the maker's pages. Each tab is built the first time it shows.
class PantallaAyuda : public PantallaModulo {
    Q_OBJECT

public:
    explicit PantallaAyuda(QWidget* padre = nullptr);

    void mostrar(const QString& sub, const QString& id) override;
    bool dependeDe(const QString& coleccion) const override;
    bool ponerseAlDia() override;

    QString pestanaActual() const { return actual_; }
    QWidget* pagina(const QString& pestana) const { return paginas_.value(pestana); }

private:
    QWidget* crearPagina(const QString& pestana);
    QWidget* crearConsejos();
    QWidget* crearModulos();
    QWidget* crearAtajos();
    QWidget* crearEnLinea();

    Pestanas* pestanas_;
    QStackedWidget* pila_;
    QHash<QString, QWidget*> paginas_;
    QString actual_;
};

} // namespace vellisca
