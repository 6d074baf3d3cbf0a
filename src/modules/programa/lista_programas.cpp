/*
 * Lists the stored programmes as cards and opens the dialog for a new one. The constructor builds
 * a header with a "new" button and a stack of three pages, added in the order of Vista: a loading
 * label, an empty state with its own create button, and a holder for the card grid. The stack
 * shows the loading page until recargar reads the repository, rebuilds the grid and switches to
 * the empty or card page. Both the cards and the dialog navigate through abrirPrograma.
 */
#include "modules/programa/lista_programas.h"

#include "base/enrutador.h"
#include "models/repositorio_programas.h"
#include "modules/programa/dialogo_nuevo_programa.h"
#include "modules/programa/tarjeta_programa.h"
#include "shell/cabecera.h"
#include "shell/columnas_adaptables.h"
#include "shell/iconos.h"
#include "shell/intentar.h"
#include "shell/vacio.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace vellisca {

namespace {

// The values are used as page indices of vistas_, so the order of addWidget calls in the
// constructor must match.
enum Vista { cargando, sinProgramas, conProgramas };

// Routes to the programme module with sub-route "p" and the given id; it is both the cards' open
// slot and the dialog's callback.
void abrirPrograma(const QString& id)
{
    irA(QStringLiteral("programa"), QStringLiteral("p"), id);
}

} // namespace

ListaProgramas::ListaProgramas(QWidget* padre) : QWidget(padre)
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(18);
    auto* cabecera = new Cabecera(QStringLiteral("Programa arquitectónico"),
                                  QStringLiteral("Organiza los ambientes por zonas, calcula subtotales, circulación y "
                                                 "área total, y genera organigramas o matrices de relaciones."));
    auto* nuevo = new QPushButton(iconoPrimario(QStringLiteral("plus")), QStringLiteral("Nuevo programa"));
    nuevo->setObjectName(QStringLiteral("nuevo"));
    nuevo->setProperty("primario", true);
    connect(nuevo, &QPushButton::clicked, this, &ListaProgramas::abrirNuevo);
    cabecera->agregarAccion(nuevo);
    columna->addWidget(cabecera);

    vistas_ = new QStackedWidget;
    auto* espera = new QLabel(QStringLiteral("Cargando…"));
    espera->setProperty("clase", "tenue");
    vistas_->addWidget(espera);
    auto* vacio = new Vacio(QStringLiteral("layout-list"),
                            QStringLiteral("Todavía no tienes programas. Crea uno vacío o parte de una plantilla con "
                                           "zonas y ambientes habituales (sin áreas: las defines tú)."));
    auto* primero = new QPushButton(QStringLiteral("Crear el primero"));
    primero->setObjectName(QStringLiteral("crear-primero"));
    primero->setProperty("primario", true);
    connect(primero, &QPushButton::clicked, this, &ListaProgramas::abrirNuevo);
    vacio->contenido()->addWidget(primero, 0, Qt::AlignCenter);
    vistas_->addWidget(vacio);
    rejilla_ = new QWidget;
    auto* columnaRejilla = new QVBoxLayout(rejilla_);
    columnaRejilla->setContentsMargins(0, 0, 0, 0);
    vistas_->addWidget(rejilla_);
    columna->addWidget(vistas_);
    columna->addStretch(1);
}

void ListaProgramas::recargar()
{
    std::vector<RegistroAlmacenado> registros;
    // If listing fails, intentar returns false and the page and cards already shown are left as
    // they were.
    if (!intentar([&] { registros = programas().listar(); }))
        return;
    auto* disposicion = static_cast<QVBoxLayout*>(rejilla_->layout());
    // Empties the grid so each reload starts from scratch; takeAt(0) returns null once the layout
    // is empty, which ends the loop.
    while (QLayoutItem* item = disposicion->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->setParent(nullptr); // out of the list at once; deleted once the event that asked is over
            w->deleteLater();
        }
        delete item;
    }
    if (registros.empty()) {
        vistas_->setCurrentIndex(sinProgramas);
        return;
    }
    // A fresh adaptable column box per reload holds every card, with columns 300 wide.
    auto* caja = new ColumnasAdaptables(12, 14);
    caja->setAnchoColumna(300);
    for (const RegistroAlmacenado& registro : registros) {
        auto* tarjeta = new TarjetaPrograma(registro);
        connect(tarjeta, &TarjetaPrograma::abrir, this, &abrirPrograma);
        caja->agregar(tarjeta);
    }
    disposicion->addWidget(caja);
    vistas_->setCurrentIndex(conProgramas);
}

void ListaProgramas::abrirNuevo()
{
    // Only one dialog at a time: a second click while dialogo_ still points to a dialog does
    // nothing.
    if (dialogo_)
        return;
    dialogo_ = new DialogoNuevoPrograma(window(), &abrirPrograma);
    // Closed without creating, the route leaves `nuevo` so that going back does not open it again.
    connect(dialogo_, &Dialogo::cerrado, this, [] {
        const Ruta& ruta = Enrutador::instancia().ruta();
        if (ruta.modulo == QLatin1String("programa") && ruta.sub == QLatin1String("nuevo"))
            irA(QStringLiteral("programa"));
    });
    dialogo_->abrir();
}

std::vector<TarjetaPrograma*> ListaProgramas::tarjetas() const
{
    // findChildren searches recursively, so it finds the cards inside the column box; cards
    // detached by recargar are no longer children and are left out.
    const auto encontradas = findChildren<TarjetaPrograma*>();
    return {encontradas.begin(), encontradas.end()};
}

} // namespace vellisca
