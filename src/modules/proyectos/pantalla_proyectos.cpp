#include "modules/proyectos/pantalla_proyectos.h"

#include "modules/proyectos/lista_proyectos.h"
#include "modules/proyectos/pagina_proyecto.h"

#include <QVBoxLayout>

namespace vellisca {

namespace {

constexpr int anchoMaximoPagina = 1360;

} // namespace

PantallaProyectos::PantallaProyectos(QWidget* padre) : PantallaModulo(padre)
{
    columna_ = new QVBoxLayout(this);
    columna_->setContentsMargins(0, 0, 0, 0);
}

void PantallaProyectos::colocar(QWidget* vista)
{
    // The view being replaced may be the one whose click asked for the change (a project card, a back button), so
    // it leaves the screen now and is deleted once that click is over. A page's edits were already written or
    // discarded by the leave guard before the route changed.
    for (QWidget* anterior : {static_cast<QWidget*>(lista_), static_cast<QWidget*>(pagina_)}) {
        if (!anterior || anterior == vista)
            continue;
        anterior->hide();
        columna_->removeWidget(anterior);
        anterior->deleteLater();
    }
    if (lista_ && lista_ != vista)
        lista_ = nullptr;
    if (pagina_ && pagina_ != vista)
        pagina_ = nullptr;
    if (qobject_cast<PaginaProyecto*>(vista)) {
        // On a wide screen a project keeps a readable width, centred, instead of stretching its fields and notes
        // across the whole window.
        vista->setMaximumWidth(anchoMaximoPagina);
        vista->setSizePolicy(QSizePolicy::Expanding, vista->sizePolicy().verticalPolicy());
        columna_->addWidget(vista, 0, Qt::AlignHCenter);
        return;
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
    // The frame puts the screen in the window before showing it a route, so the dialog covers the whole window.
    if (sub == QLatin1String("nuevo"))
        lista_->abrirNuevo();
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
