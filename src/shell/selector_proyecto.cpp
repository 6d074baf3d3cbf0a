/*
 * Offers the store's projects in a combo box, sorted by display name, with a no-project entry
 * first and an extra entry for a stored id whose project is no longer listed. The chosen id lives
 * in valor_, not in the combo. The constructor and setValor set valor_ and then call recargar,
 * which rebuilds the whole list around it. A pick by the user writes valor_ and emits
 * valorCambiado. recargar can run again at any time and keeps the current value selected.
 */
#include "shell/selector_proyecto.h"

#include "models/proyecto.h"
#include "shell/etiqueta_campo.h"
#include "store/almacen.h"
#include "store/almacen_actual.h"
#include "store/colecciones.h"

#include <QCollator>
#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace vellisca {

SelectorProyecto::SelectorProyecto(std::optional<QString> proyectoId, const QString& etiqueta, QWidget* padre)
    : QWidget(padre), valor_(std::move(proyectoId))
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(4);
    combo_ = new QComboBox;
    combo_->setAccessibleName(etiqueta);
    columna->addWidget(etiquetaCampo(etiqueta, combo_));
    columna->addWidget(combo_);
    // Uses activated rather than currentIndexChanged, so only picks made by the user reach
    // valorCambiado; the clear and refill in recargar emit nothing here.
    connect(combo_, &QComboBox::activated, this, [this](int indice) {
        const QVariant dato = combo_->itemData(indice);
        // The no-project entry carries a null QVariant and maps to nullopt; every other entry
        // carries its project id as a string.
        valor_ = dato.isNull() ? std::nullopt : std::optional(dato.toString());
        emit valorCambiado(valor_);
    });
    recargar();
}

std::optional<QString> SelectorProyecto::valor() const
{
    return valor_;
}

void SelectorProyecto::setValor(std::optional<QString> proyectoId)
{
    valor_ = std::move(proyectoId);
    recargar();
}

void SelectorProyecto::recargar()
{
    struct Opcion {
        QString id;
        QString nombre;
    };
    std::vector<Opcion> proyectos;
    try {
        for (const RegistroAlmacenado& registro : almacen().listar(colecciones::proyectos)) {
            proyectos.push_back({registro.id, nombreVisibleProyecto(registro.datos)});
        }
    } catch (const std::exception&) {
        // Without the store only the current value can be offered.
    }
    // Peruvian Spanish collation orders accented names as a reader expects; stable_sort keeps
    // projects with equal names in the store's listing order.
    QCollator colacion(QLocale(QLocale::Spanish, QLocale::Peru));
    std::stable_sort(proyectos.begin(), proyectos.end(),
                     [&](const Opcion& a, const Opcion& b) { return colacion.compare(a.nombre, b.nombre) < 0; });

    combo_->clear();
    combo_->addItem(QStringLiteral("— Sin proyecto —"), QVariant());
    bool encontrado = false;
    for (const Opcion& proyecto : proyectos) {
        combo_->addItem(proyecto.nombre, proyecto.id);
        encontrado = encontrado || (valor_ && *valor_ == proyecto.id);
    }
    if (valor_ && !encontrado)
        combo_->addItem(QStringLiteral("(proyecto eliminado)"), *valor_);
    // findData always finds valor_ here, because it was either among the listed ids or was just
    // appended as the deleted entry; with no value, index 0, the no-project entry, is chosen.
    combo_->setCurrentIndex(valor_ ? combo_->findData(*valor_) : 0);
}

} // namespace vellisca
