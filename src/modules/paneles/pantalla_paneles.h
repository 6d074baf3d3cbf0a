#pragma once

#include "shell/pantalla_modulo.h"

#include <QPointer>

class QStackedLayout;

namespace vellisca {

class EditorPanel;

// The panels module: the list of panels, the new-panel dialog over it (`nuevo`) and the editor (`p`/id).
class PantallaPaneles : public PantallaModulo {
    Q_OBJECT

public:
    explicit PantallaPaneles(QWidget* padre = nullptr);

    void mostrar(const QString& sub, const QString& id) override;
    bool antesDeSalir() override;
    bool antesDeMoverse(const QString& sub, const QString& id) override;
    QString tituloDocumento() const override;

    QWidget* vista() const { return vista_; }
    EditorPanel* editor() const;

private:
    void poner(QWidget* vista);

    QStackedLayout* pila_;
    QPointer<QWidget> vista_;
};

} // namespace vellisca
