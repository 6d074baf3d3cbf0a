#include "modules/proyectos/pestana_planos.h"

#include "base/enrutador.h"
#include "base/fechas.h"
#include "base/listas_por_id.h"
#include "models/documento_paint.h"
#include "models/repositorio_proyectos.h"
#include "modules/proyectos/modelo/enlace_proyecto.h"
#include "modules/proyectos/piezas_proyecto.h"
#include "shell/intentar.h"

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
    auto* fila = new QHBoxLayout;
    selector_ = new QComboBox;
    selector_->setAccessibleName(QStringLiteral("Documento de Paint"));
    vincular_ = new QPushButton(icono(QStringLiteral("link"), Rol::texto), QStringLiteral("Vincular"));
    vincular_->setEnabled(false);
    fila->addWidget(selector_, 1);
    fila->addWidget(vincular_);
    columna->addLayout(fila);
    columna->addWidget(etiqueta(QStringLiteral("También puedes crear uno desde «Imágenes y archivos» → Anotar.")));
    connect(selector_, &QComboBox::currentIndexChanged, this, [this](int i) { vincular_->setEnabled(i > 0); });
    connect(vincular_, &QPushButton::clicked, this, &PestanaPlanos::vincular);

    vacio_ = etiqueta(QStringLiteral("Sin planos anotados vinculados."));
    columna->addWidget(vacio_);
    tabla_ = new QTableWidget(0, 5);
    tabla_->setHorizontalHeaderLabels({QStringLiteral("Documento"), QStringLiteral("Anotaciones"), QStringLiteral("Calibrado"),
                                       QStringLiteral("Modificado"), QString()});
    tabla_->verticalHeader()->hide();
    tabla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabla_->setSelectionMode(QAbstractItemView::NoSelection);
    tabla_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < 5; ++c)
        tabla_->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    tabla_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    columna->addWidget(tabla_);
    columna->addStretch(1);
    reconstruir();
}

void PestanaPlanos::reconstruir()
{
    std::vector<RegistroAlmacenado> planos;
    intentar([&] { planos = listarPlanos(); });
    std::map<QString, const RegistroAlmacenado*> porId;
    for (const RegistroAlmacenado& plano : planos)
        porId[plano.id] = &plano;
    const std::vector<QString> planosProyecto = enlace_->proyecto().planos;
    const QStringList vinculados(planosProyecto.begin(), planosProyecto.end());

    selector_->clear();
    selector_->addItem(QStringLiteral("Elegir un documento de Vellisca Paint…"));
    for (const RegistroAlmacenado& plano : planos)
        if (!vinculados.contains(plano.id))
            selector_->addItem(nombreVisiblePlano(plano.datos), plano.id);

    vacio_->setVisible(vinculados.isEmpty());
    tabla_->setVisible(!vinculados.isEmpty());
    tabla_->setRowCount(int(vinculados.size()));
    for (int fila = 0; fila < vinculados.size(); ++fila) {
        const QString id = vinculados[fila];
        const auto it = porId.find(id);
        const RegistroAlmacenado* plano = it == porId.end() ? nullptr : it->second;
        auto celda = [&](int columna, const QString& texto) { tabla_->setItem(fila, columna, new QTableWidgetItem(texto)); };
        if (plano) {
            const ResumenPlano resumen = resumenPlano(plano->datos);
            celda(0, resumen.nombre);
            celda(1, QString::number(resumen.anotaciones));
            celda(2, resumen.calibrado ? QStringLiteral("Sí") : QStringLiteral("No"));
            celda(3, formatearFechaYHora(plano->actualizado));
        } else {
            celda(0, QStringLiteral("Documento eliminado (revisa la papelera)"));
            for (int c = 1; c < 4; ++c)
                celda(c, QStringLiteral("—"));
        }
        auto* acciones = new QWidget;
        auto* disposicion = new QHBoxLayout(acciones);
        disposicion->setContentsMargins(4, 0, 4, 0);
        if (plano) {
            auto* abrir = new QPushButton(QStringLiteral("Abrir"));
            connect(abrir, &QPushButton::clicked, this, [id] { irA(QStringLiteral("paint"), QStringLiteral("doc"), id); });
            disposicion->addWidget(abrir);
        }
        auto* quitar = botonIcono(QStringLiteral("unlink"), QStringLiteral("Desvincular (el documento no se borra)"));
        connect(quitar, &QToolButton::clicked, this, [this, id] { desvincular(id); }, Qt::QueuedConnection);
        disposicion->addWidget(quitar);
        tabla_->setCellWidget(fila, 4, acciones);
    }
    tabla_->resizeRowsToContents();
    int alto = tabla_->horizontalHeader()->height() + 4;
    for (int fila = 0; fila < tabla_->rowCount(); ++fila)
        alto += tabla_->rowHeight(fila);
    tabla_->setFixedHeight(alto);
}

void PestanaPlanos::vincular()
{
    const QString id = selector_->currentData().toString();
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
    quitarPorId(proyecto.planos, id);
    enlace_->cambiarProyecto(proyecto, true);
    reconstruir();
}

} // namespace vellisca
