/*
 * Shows the annotated Paint documents linked to the project and lets the user link or unlink them.
 * The project keeps only the ids, in its "planos" list. reconstruir reads every plan in the store
 * and offers the ones not yet linked in the combo box. It builds each linked id twice, once as a
 * table row and once as a stacked block. elegirForma then shows one of the two by width, after
 * each rebuild and each resize. Linking and unlinking change a copy of the project, hand it back
 * through enlace_ and rebuild.
 */
#include "modules/proyectos/pestana_planos.h"

#include "base/enrutador.h"
#include "base/fechas.h"
#include "base/listas_por_id.h"
#include "models/documento_paint.h"
#include "models/repositorio_proyectos.h"
#include "modules/proyectos/modelo/enlace_proyecto.h"
#include "modules/proyectos/piezas_proyecto.h"
#include "shell/disposicion_flujo.h"
#include "shell/intentar.h"
#include "shell/vaciar_disposicion.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <map>
#include <set>

namespace vellisca {

using namespace piezasProyecto;

PestanaPlanos::PestanaPlanos(EnlaceProyecto* enlace, QWidget* padre) : QWidget(padre), enlace_(enlace)
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(10);
    auto* fila = new QWidget;
    // "Vincular" goes under the list of documents when the tab is narrow.
    auto* disposicionFila = new DisposicionFlujo(fila, 8, 8);
    selector_ = new QComboBox;
    selector_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    selector_->setAccessibleName(QStringLiteral("Documento de Paint"));
    vincular_ = new QPushButton(icono(QStringLiteral("link"), Rol::texto), QStringLiteral("Vincular"));
    vincular_->setEnabled(false);
    disposicionFila->addWidget(selector_);
    disposicionFila->addWidget(vincular_);
    columna->addWidget(fila);
    columna->addWidget(etiqueta(QStringLiteral("También puedes crear uno desde «Imágenes y archivos» → Anotar.")));
    // Index 0 is the prompt item, so the button is enabled only while a real document is chosen.
    connect(selector_, &QComboBox::currentIndexChanged, this, [this](int i) { vincular_->setEnabled(i > 0); });
    connect(vincular_, &QPushButton::clicked, this, &PestanaPlanos::vincular);

    vacio_ = etiqueta(QStringLiteral("Sin planos anotados vinculados."));
    columna->addWidget(vacio_);
    // Four data columns plus a fifth, untitled column that holds each row's action buttons.
    tabla_ = new QTableWidget(0, 5);
    tabla_->setHorizontalHeaderLabels({QStringLiteral("Documento"), QStringLiteral("Anotaciones"), QStringLiteral("Calibrado"),
                                       QStringLiteral("Modificado"), QString()});
    tabla_->verticalHeader()->hide();
    tabla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabla_->setSelectionMode(QAbstractItemView::NoSelection);
    tabla_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < 5; ++c)
        tabla_->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    // With no vertical scroll bar, reconstruir sets the table's height to fit every row.
    tabla_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    columna->addWidget(tabla_);
    bloques_ = new QWidget;
    listaBloques_ = new QVBoxLayout(bloques_);
    listaBloques_->setContentsMargins(0, 0, 0, 0);
    listaBloques_->setSpacing(0);
    columna->addWidget(bloques_);
    columna->addStretch(1);
    reconstruir();
}

void PestanaPlanos::reconstruir()
{
    std::vector<RegistroAlmacenado> planos;
    // If this leaves planos empty, every linked id is shown as a deleted document.
    intentar([&] { planos = listarPlanos(); });
    // The map holds pointers into planos, which outlives every use of them in this function.
    std::map<QString, const RegistroAlmacenado*> porId;
    for (const RegistroAlmacenado& plano : planos)
        porId[plano.id] = &plano;
    const std::vector<QString> planosProyecto = enlace_->proyecto().planos;
    // The rows follow the order of the project's list, not the store's order.
    const QStringList vinculados(planosProyecto.begin(), planosProyecto.end());

    selector_->clear();
    selector_->addItem(QStringLiteral("Elegir un documento de Vellisca Paint…"));
    for (const RegistroAlmacenado& plano : planos)
        if (!vinculados.contains(plano.id))
            selector_->addItem(nombreVisiblePlano(plano.datos), plano.id);

    // Counts linked ids, deleted documents included, so a project whose plans are all deleted
    // still shows its rows and not the empty message.
    hayPlanos_ = !vinculados.isEmpty();
    vacio_->setVisible(!hayPlanos_);
    vaciarDisposicion(listaBloques_);
    tabla_->setRowCount(int(vinculados.size()));
    for (int fila = 0; fila < vinculados.size(); ++fila) {
        const QString id = vinculados[fila];
        const auto it = porId.find(id);
        // An id the store no longer lists gives a placeholder row with dashes and only the unlink
        // button.
        const RegistroAlmacenado* plano = it == porId.end() ? nullptr : it->second;
        QStringList textos;
        if (plano) {
            const ResumenPlano resumen = resumenPlano(plano->datos);
            textos = {resumen.nombre, QString::number(resumen.anotaciones),
                      resumen.calibrado ? QStringLiteral("Sí") : QStringLiteral("No"),
                      formatearFechaYHora(plano->actualizado)};
        } else {
            textos = {QStringLiteral("Documento eliminado (revisa la papelera)"), QStringLiteral("—"),
                      QStringLiteral("—"), QStringLiteral("—")};
        }
        for (int columna = 0; columna < 4; ++columna)
            tabla_->setItem(fila, columna, new QTableWidgetItem(textos[columna]));
        // Called twice per row, so the table cell and the block each get their own buttons, since
        // one widget cannot sit in both.
        auto acciones = [&] {
            auto* caja = new QWidget;
            auto* disposicion = new QHBoxLayout(caja);
            disposicion->setContentsMargins(4, 0, 4, 0);
            if (plano) {
                auto* abrir = new QPushButton(QStringLiteral("Abrir"));
                connect(abrir, &QPushButton::clicked, this,
                        [id] { irA(QStringLiteral("paint"), QStringLiteral("doc"), id); });
                disposicion->addWidget(abrir);
            }
            auto* quitar = botonIcono(QStringLiteral("unlink"), QStringLiteral("Desvincular (el documento no se borra)"));
            // Queued, because desvincular rebuilds the table that holds this button.
            connect(quitar, &QToolButton::clicked, this, [this, id] { desvincular(id); }, Qt::QueuedConnection);
            disposicion->addWidget(quitar);
            return caja;
        };
        tabla_->setCellWidget(fila, 4, acciones());

        // The same row as a block: the name, then each column's title with its value.
        auto* bloque = new QFrame;
        bloque->setProperty("clase", "fila-lista");
        auto* disposicionBloque = new QHBoxLayout(bloque);
        disposicionBloque->setContentsMargins(0, 8, 0, 8);
        auto* datos = new QVBoxLayout;
        datos->setSpacing(2);
        datos->addWidget(etiqueta(textos[0], "titulo-tarea"));
        const QStringList titulos{QStringLiteral("Anotaciones"), QStringLiteral("Calibrado"), QStringLiteral("Modificado")};
        QStringList hechos;
        // For example, this gives "Anotaciones: 3 · Calibrado: Sí · Modificado: …", joined by dots
        // below.
        for (int columna = 1; columna < 4; ++columna)
            hechos.append(titulos[columna - 1] + QStringLiteral(": ") + textos[columna]);
        datos->addWidget(etiqueta(hechos.join(QStringLiteral(" · "))));
        disposicionBloque->addLayout(datos, 1);
        disposicionBloque->addWidget(acciones(), 0, Qt::AlignTop);
        listaBloques_->addWidget(bloque);
    }
    tabla_->resizeRowsToContents();
    // The header plus 4 pixels plus every row. For example, a 30-pixel header and three 28-pixel
    // rows give 118.
    int alto = tabla_->horizontalHeader()->height() + 4;
    for (int fila = 0; fila < tabla_->rowCount(); ++fila)
        alto += tabla_->rowHeight(fila);
    tabla_->setFixedHeight(alto);
    elegirForma();
}

void PestanaPlanos::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    elegirForma();
}

void PestanaPlanos::elegirForma()
{
    // The table needs its four narrow columns whole and some room for the names; a narrower tab shows blocks,
    // never a table to scroll sideways.
    int necesario = 2 * tabla_->frameWidth() + 160;
    for (int c = 1; c < tabla_->columnCount(); ++c)
        necesario += std::max(tabla_->horizontalHeader()->sectionSizeHint(c), static_cast<QAbstractItemView*>(tabla_)->sizeHintForColumn(c));
    const bool tabla = width() >= necesario;
    // With nothing linked, both are hidden and only the empty message shows.
    tabla_->setVisible(hayPlanos_ && tabla);
    bloques_->setVisible(hayPlanos_ && !tabla);
}

void PestanaPlanos::vincular()
{
    const QString id = selector_->currentData().toString();
    // An empty id means the prompt item is selected, so nothing is linked.
    if (id.isEmpty())
        return;
    Proyecto proyecto = enlace_->proyecto();
    ponerPrimero(proyecto.planos, id);
    enlace_->cambiarProyecto(proyecto, true);
    reconstruir();
}

void PestanaPlanos::desvincular(const QString& id)
{
    Proyecto proyecto = enlace_->proyecto();
    // Only the id leaves the project; the Paint document itself is kept.
    quitarPorId(proyecto.planos, id);
    enlace_->cambiarProyecto(proyecto, true);
    reconstruir();
}

} // namespace vellisca
