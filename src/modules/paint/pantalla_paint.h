#pragma once

#include "shell/pantalla_modulo.h"

#include <QPointer>

class QStackedLayout;

namespace vellisca {

class VistaEditor;

// The Paint module: a drawing on `dibujo`/id, an annotated plan on `doc`/id, the student's documents otherwise.
class PantallaPaint : public PantallaModulo {
    Q_OBJECT

public:
    explicit PantallaPaint(QWidget* padre = nullptr);

    void mostrar(const QString& sub, const QString& id) override;
    bool antesDeSalir() override;
    bool antesDeMoverse(const QString& sub, const QString& id) override;
    QString tituloDocumento() const override;

    QWidget* vista() const { return vista_; }
    // Lets other modules' screens make annotated plans from stored files (the project files' "Anotar").
    static void registrarAnotador();

private:
    QWidget* crearEditorDibujo(const QString& id);
    QWidget* crearEditorAnotacion(const QString& id);
    QWidget* crearInicio();
    void poner(QWidget* vista);
    VistaEditor* editor() const;

    QStackedLayout* pila_;
    QPointer<QWidget> vista_;
};

} // namespace vellisca
