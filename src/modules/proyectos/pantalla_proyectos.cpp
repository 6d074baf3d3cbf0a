#include "modules/proyectos/pantalla_proyectos.h"

#include "modules/proyectos/lista_proyectos.h"
#include "modules/proyectos/pagina_proyecto.h"

#include <QTimer>
#include <QVBoxLayout>

namespace vellisca {

PantallaProyectos::PantallaProyectos(QWidget* padre) : PantallaModulo(padre)
{
    columna_ = new QVBoxLayout(this);
    columna_->setContentsMargins(0, 0, 0, 0);
}

void PantallaProyectos::colocar(QWidget* vista)
{
    // The page goes as soon as it is replaced: its pending edits are written as it is destroyed.
    if (lista_ && lista_ != vista) {
        delete lista_;
    }
    if (pagina_ && pagina_ != vista) {
        delete pagina_;
    }
    columna_->addWidget(vista);
}

void PantallaProyectos::mostrar(const QString& sub, const QString& id)
{
    if (sub == QLatin1String("p") && !id.isEmpty()) {
        if (pagina_ && pagina_->id() == id)
            return;
        auto* pagina = new PaginaProyecto(id);
        colocar(pagina);
        pagina_ = pagina;
        return;
    }
    if (!lista_) {
        auto* lista = new ListaProyectos;
        colocar(lista);
        lista_ = lista;
    }
    lista_->recargar();
    // Once the screen is in the window: the dialog covers the whole window it finds then.
    if (sub == QLatin1String("nuevo"))
        QTimer::singleShot(0, lista_, &ListaProyectos::abrirNuevo);
}

bool PantallaProyectos::antesDeSalir()
{
    return !pagina_ || pagina_->puedeDejarse();
}

bool PantallaProyectos::antesDeMoverse(const QString& sub, const QString& id)
{
    if (!pagina_ || (sub == QLatin1String("p") && id == pagina_->id()))
        return true;
    return pagina_->puedeDejarse();
}

QString PantallaProyectos::tituloDocumento() const
{
    return pagina_ ? pagina_->nombre() : QString();
}

} // namespace vellisca
