/*
 * Lists each chosen file in a grid row with its name, readable size and a category combo preset by
 * categoriaSugerida, plus one tag field shared by all files, then copies the files into the
 * library as a background job with progress. The combos are pushed into categorias_ in the same
 * order as rutas_, so guardar pairs row i with path i. guardar first copies the paths, chosen
 * categories and tags into plain values, so the worker never reads a widget. A shared
 * ResultadoAgregar carries the counts from the worker to the finishing callback, which reports
 * them, emits agregados and closes the dialog.
 */
#include "modules/biblioteca/dialogo_agregar_recursos.h"

#include "files/almacen_archivos.h"
#include "files/plataforma.h"
#include "files/plataforma_actual.h"
#include "models/biblioteca_recursos.h"
#include "shell/aviso_flotante.h"
#include "shell/trabajo_con_progreso.h"
#include "store/almacen_actual.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace vellisca {

DialogoAgregarRecursos::DialogoAgregarRecursos(const std::vector<QString>& rutas, QWidget* ventana)
    : Dialogo(QStringLiteral("Añadir %1 archivo(s) a la biblioteca").arg(rutas.size()), ventana, anchoDialogo),
      rutas_(rutas)
{
    auto* intro = new QLabel(QStringLiteral("Se guardará una copia de cada archivo. Revisa la categoría sugerida:"),
                             caja());
    intro->setWordWrap(true);
    contenido()->addWidget(intro);

    auto* desplazable = new QScrollArea(caja());
    desplazable->setWidgetResizable(true);
    desplazable->setFrameShape(QFrame::NoFrame);
    desplazable->setMaximumHeight(320);
    auto* filas = new QWidget(desplazable);
    auto* rejilla = new QGridLayout(filas);
    rejilla->setContentsMargins(0, 0, 0, 0);
    rejilla->setColumnStretch(0, 1);
    // Row i holds path i, and its combo is stored at index i of categorias_; categoria(fila) and
    // guardar both depend on that match.
    for (int i = 0; i < static_cast<int>(rutas_.size()); ++i) {
        const QFileInfo info(rutas_[i]);
        auto* nombre = new QLabel(filas);
        // Eliding in the middle at 300 pixels keeps both the start of the name and its extension
        // visible; the tooltip holds the full name.
        nombre->setText(nombre->fontMetrics().elidedText(info.fileName(), Qt::ElideMiddle, 300));
        nombre->setToolTip(info.fileName());
        auto* tamano = new QLabel(tamanoLegible(info.size()), filas);
        tamano->setProperty("tono", QStringLiteral("suave"));
        auto* categoria = new QComboBox(filas);
        categoria->addItems(recurso::categorias());
        // On this non-editable combo, a suggestion that matches no listed category changes
        // nothing, so the row keeps the first category that addItems selected.
        categoria->setCurrentText(categoriaSugerida(info.fileName()));
        categoria->setAccessibleName(QStringLiteral("Categoría de %1").arg(info.fileName()));
        categorias_.push_back(categoria);
        rejilla->addWidget(nombre, i, 0);
        rejilla->addWidget(tamano, i, 1);
        rejilla->addWidget(categoria, i, 2);
    }
    desplazable->setWidget(filas);
    contenido()->addWidget(desplazable);

    auto* etiquetaCampo = new QLabel(QStringLiteral("Etiquetas para todos (opcional)"), caja());
    contenido()->addWidget(etiquetaCampo);
    etiquetas_ = new QLineEdit(caja());
    etiquetas_->setPlaceholderText(QStringLiteral("vivienda, baño"));
    etiquetaCampo->setBuddy(etiquetas_);
    contenido()->addWidget(etiquetas_);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    cancelar_ = new QPushButton(QStringLiteral("Cancelar"), caja());
    agregar_ = new QPushButton(QStringLiteral("Añadir a la biblioteca"), caja());
    agregar_->setProperty("primario", true);
    botones->addWidget(cancelar_);
    botones->addWidget(agregar_);
    contenido()->addLayout(botones);
    connect(cancelar_, &QPushButton::clicked, this, &Dialogo::cerrar);
    connect(agregar_, &QPushButton::clicked, this, &DialogoAgregarRecursos::guardar);
}

// While the job runs, both buttons are disabled, so a second click cannot start another copy and
// Cancelar cannot close the dialog mid-copy.
void DialogoAgregarRecursos::ocupado(bool si)
{
    agregar_->setText(si ? QStringLiteral("Guardando…") : QStringLiteral("Añadir a la biblioteca"));
    agregar_->setEnabled(!si);
    cancelar_->setEnabled(!si);
}

void DialogoAgregarRecursos::guardar()
{
    std::vector<ArchivoPorAgregar> archivos;
    for (std::size_t i = 0; i < rutas_.size(); ++i)
        archivos.push_back({rutas_[i], categorias_[i]->currentText()});
    const QString etiquetas = etiquetas_->text();
    // Both closures hold a copy of this pointer: the worker fills it and the finishing callback
    // reads it, after the worker is done.
    auto resultado = std::make_shared<ResultadoAgregar>();
    ocupado(true);
    TrabajoConProgreso::iniciar(
        this, QStringLiteral("Guardando en la biblioteca…"),
        [archivos, etiquetas, resultado, almacen = &almacen(), blobs = almacenArchivos()](const Progreso& progreso) {
            *resultado = BibliotecaRecursos(*almacen, blobs).agregar(archivos, etiquetas, progreso);
        },
        [this, resultado](const TrabajoConProgreso::Resultado& fin) {
            // The buttons are restored first, so they come back after a cancel or an error as well
            // as after success.
            ocupado(false);
            if (fin.cancelado)
                return;
            if (!fin.ok) {
                avisar(fin.error, TipoMensaje::error);
                return;
            }
            // Skipped duplicates get their own notice before the count of added resources, so both
            // notices can show for a single batch.
            if (resultado->repetidos > 0)
                avisar(QStringLiteral("%1 archivo(s) ya estaban en la biblioteca y no se duplicaron.")
                           .arg(resultado->repetidos));
            avisar(QStringLiteral("%1 recurso(s) añadidos a tu biblioteca.").arg(resultado->agregados));
            emit agregados();
            cerrar();
        });
}

} // namespace vellisca
