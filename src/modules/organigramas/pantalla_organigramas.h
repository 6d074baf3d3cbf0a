#pragma once

#include "modules/organigramas/editor_diagrama.h"
#include "modules/organigramas/lista_diagramas.h"
#include "shell/pantalla_modulo.h"

#include <QPointer>

class QVBoxLayout;

namespace vellisca {

// The diagrams module: the list (with the new-diagram dialog on `nuevo`) or one diagram on `d`/id.
class PantallaOrganigramas : public PantallaModulo {
    Q_OBJECT

public:
    explicit PantallaOrganigramas(QWidget* padre = nullptr);

    void mostrar(const QString& sub, const QString& id) override;
    bool antesDeSalir() override;
    bool antesDeMoverse(const QString& sub, const QString& id) override;
    QString tituloDocumento() const override;

    ListaDiagramas* lista() const { return lista_; }
    EditorDiagrama* editor() const { return editor_; }

private:
    void colocar(QWidget* vista);

    QVBoxLayout* columna_;
    QPointer<ListaDiagramas> lista_;
    QPointer<EditorDiagrama> editor_;
};

} // namespace vellisca
