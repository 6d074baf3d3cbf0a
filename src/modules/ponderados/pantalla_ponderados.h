#pragma once

#include "modules/ponderados/editor_matriz.h"
#include "modules/ponderados/lista_matrices.h"
#include "shell/pantalla_modulo.h"

#include <QPointer>

class QVBoxLayout;

namespace vellisca {

// The weighted matrices: the list (with the new-matrix dialog on `nuevo`) or one matrix on `m`/id.
class PantallaPonderados : public PantallaModulo {
    Q_OBJECT

public:
    explicit PantallaPonderados(QWidget* padre = nullptr);

    void mostrar(const QString& sub, const QString& id) override;
    bool antesDeSalir() override;
    bool antesDeMoverse(const QString& sub, const QString& id) override;
    QString tituloDocumento() const override;

    ListaMatrices* lista() const { return lista_; }
    EditorMatriz* editor() const { return editor_; }

private:
    void colocar(QWidget* vista);

    QVBoxLayout* columna_;
    QPointer<ListaMatrices> lista_;
    QPointer<EditorMatriz> editor_;
};

} // namespace vellisca
