#pragma once

#include "modules/programa/editor_programa.h"
#include "modules/programa/lista_programas.h"
#include "shell/pantalla_modulo.h"

#include <QPointer>

class QVBoxLayout;

namespace vellisca {

// The programme module: the list (with the new-programme dialog on `nuevo`) or one programme on `p`/id.
class PantallaPrograma : public PantallaModulo {
    Q_OBJECT

public:
    explicit PantallaPrograma(QWidget* padre = nullptr);

    void mostrar(const QString& sub, const QString& id) override;
    bool antesDeSalir() override;
    bool antesDeMoverse(const QString& sub, const QString& id) override;
    QString tituloDocumento() const override;

    ListaProgramas* lista() const { return lista_; }
    EditorPrograma* editor() const { return editor_; }

private:
    void colocar(QWidget* vista);

    QVBoxLayout* columna_;
    QPointer<ListaProgramas> lista_;
    QPointer<EditorPrograma> editor_;
};

} // namespace vellisca
