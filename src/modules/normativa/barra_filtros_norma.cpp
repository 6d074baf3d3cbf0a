/*
 * Keeps the norm filters in filtros_ and mirrors them onto two combo boxes and two checkable
 * chips. User input reaches leer, which copies every control back into filtros_, repaints through
 * mostrarFiltros and emits cambiados. setFiltros and setCategorias change the controls from code
 * with their signals blocked, so neither emits cambiados. The "Quitar filtros" link resets to
 * default filters and emits once.
 */
#include "modules/normativa/barra_filtros_norma.h"

#include "shell/disposicion_flujo.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>

namespace vellisca {

BarraFiltrosNorma::BarraFiltrosNorma(QWidget* padre) : QWidget(padre)
{
    // Flowing: at 1024 px the five controls would not fit one row beside the card's margins.
    auto* fila = new DisposicionFlujo(this, 8, 8);
    fila->setContentsMargins(0, 0, 0, 0);
    categoria_ = new QComboBox(this);
    categoria_->setAccessibleName(QStringLiteral("Categoría"));
    estado_ = new QComboBox(this);
    estado_->setAccessibleName(QStringLiteral("Estado"));
    // Item 0 is where mostrarFiltros lands whenever filtros_.estado matches no item's key.
    estado_->addItem(QStringLiteral("Cualquier estado"), QString());
    for (const norma::EstadoNorma& e : norma::estados())
        estado_->addItem(e.etiqueta, e.clave);
    favoritas_ = new QPushButton(QStringLiteral("Favoritas"), this);
    conDocumento_ = new QPushButton(QStringLiteral("Con PDF importado"), this);
    for (QPushButton* chip : {favoritas_, conDocumento_}) {
        // The "clase" property picks the chip style; the "activa" property set in mostrarFiltros
        // marks a chip that is on.
        chip->setProperty("clase", "chip");
        chip->setCheckable(true);
    }
    quitar_ = new QPushButton(QStringLiteral("Quitar filtros"), this);
    quitar_->setProperty("clase", "enlace");
    quitar_->setCursor(Qt::PointingHandCursor);
    fila->addWidget(categoria_);
    fila->addWidget(estado_);
    fila->addWidget(favoritas_);
    fila->addWidget(conDocumento_);
    fila->addWidget(quitar_);
    // Gives the category box its "all" item before any categories arrive, and paints the initial
    // filtros_ onto every control.
    setCategorias({});

    // activated fires only on a user choice, not on setCurrentIndex, so refilling or restoring the
    // boxes never calls leer.
    connect(categoria_, &QComboBox::activated, this, &BarraFiltrosNorma::leer);
    connect(estado_, &QComboBox::activated, this, &BarraFiltrosNorma::leer);
    connect(favoritas_, &QPushButton::toggled, this, &BarraFiltrosNorma::leer);
    connect(conDocumento_, &QPushButton::toggled, this, &BarraFiltrosNorma::leer);
    // setFiltros updates the controls silently, so cambiados is emitted here by hand, exactly
    // once.
    connect(quitar_, &QPushButton::clicked, this, [this] {
        setFiltros({});
        emit cambiados();
    });
}

void BarraFiltrosNorma::setCategorias(const QStringList& categorias)
{
    // Clearing and refilling would otherwise emit index-change signals for each step.
    const QSignalBlocker bloqueo(categoria_);
    categoria_->clear();
    categoria_->addItem(QStringLiteral("Todas las categorías"), QString());
    for (const QString& c : categorias)
        categoria_->addItem(c, c);
    // A chosen category missing from the new list is kept as an extra item, so the active filter
    // stays shown rather than turning into "all". For example, filter "Suelos" with categorias
    // {"Agua"} gives the items all, Agua, Suelos.
    if (!filtros_.categoria.isEmpty() && !categorias.contains(filtros_.categoria))
        categoria_->addItem(filtros_.categoria, filtros_.categoria);
    mostrarFiltros();
}

void BarraFiltrosNorma::setFiltros(const FiltrosNorma& filtros)
{
    filtros_ = filtros;
    mostrarFiltros();
}

void BarraFiltrosNorma::mostrarFiltros()
{
    const QSignalBlocker a(categoria_), b(estado_), c(favoritas_), d(conDocumento_);
    // findData returns -1 for an unknown value, and std::max turns that into 0, the "all" or "any"
    // item.
    categoria_->setCurrentIndex(std::max(0, categoria_->findData(filtros_.categoria)));
    estado_->setCurrentIndex(std::max(0, estado_->findData(filtros_.estado)));
    favoritas_->setChecked(filtros_.favoritas);
    favoritas_->setProperty("activa", filtros_.favoritas);
    conDocumento_->setChecked(filtros_.conDocumento);
    conDocumento_->setProperty("activa", filtros_.conDocumento);
    // Re-polishing makes the style sheet re-read the changed "activa" property, which a dynamic
    // property change alone does not do.
    for (QPushButton* chip : {favoritas_, conDocumento_}) {
        chip->style()->unpolish(chip);
        chip->style()->polish(chip);
    }
    quitar_->setVisible(!filtros_.vacios());
}

void BarraFiltrosNorma::leer()
{
    // Reads all four controls, not just the one that changed, so filtros_ always equals what is on
    // screen.
    filtros_.categoria = categoria_->currentData().toString();
    filtros_.estado = estado_->currentData().toString();
    filtros_.favoritas = favoritas_->isChecked();
    filtros_.conDocumento = conDocumento_->isChecked();
    // Refreshes chip styling and the visibility of Quitar before listeners see the change.
    mostrarFiltros();
    emit cambiados();
}

} // namespace vellisca
