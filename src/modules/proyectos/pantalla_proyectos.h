#pragma once

#include "modules/proyectos/lista_proyectos.h"
#include "modules/proyectos/pagina_proyecto.h"
#include "shell/pantalla_modulo.h"

#include <QPointer>

class QVBoxLayout;

namespace vellisca {


// The projects module: the list (with the new-project dialog on `nuevo`) or one project on `p`/id.
class PantallaProyectos : public PantallaModulo {
    Q_OBJECT

public:
    explicit PantallaProyectos(QWidget* padre = nullptr);

    void mostrar(const QString& sub, const QString& id) override;
    bool antesDeSalir() override;
    bool antesDeMoverse(const QString& sub, const QString& id) override;
    QString tituloDocumento() const override;

    ListaProyectos* lista() const { return lista_; }
    PaginaProyecto* pagina() const { return pagina_; }

private:
    void colocar(QWidget* vista);

    QVBoxLayout* columna_;
    QPointer<ListaProyectos> lista_;
    QPointer<PaginaProyecto> pagina_;
};

} // namespace vellisca
