/*
 * Shows each file awaiting import as a card where the user picks a destination (skip, a new norm,
 * or an existing norm) and, for a new norm, its code and title. Every edit is written straight
 * into filas_ and calls actualizar, which rebuilds each card's notes from rowNotes and sets the
 * Importar button's text and state. importar runs importRows on a worker thread over a copy of the
 * rows; while it runs, Cancelar does nothing and the dialog is made non-closable, and on a failure
 * the rows already stored are switched to skip.
 */
#include "modules/normativa/dialogo_revisar_importacion.h"

#include "files/almacen_archivos.h"
#include "files/plataforma_actual.h"
#include "modules/normativa/piezas_norma.h"
#include "shell/aviso.h"
#include "shell/aviso_flotante.h"
#include "store/almacen_actual.h"
#include "store/identificadores.h"

#include <QComboBox>
#include <QFrame>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace vellisca {

namespace {

// Maps a note's type text to an Aviso kind; any other text becomes info.
TipoAviso tipoDe(const QString& tipo)
{
    if (tipo == QLatin1String("error"))
        return TipoAviso::error;
    if (tipo == QLatin1String("advertencia"))
        return TipoAviso::advertencia;
    return TipoAviso::info;
}

} // namespace

DialogoRevisarImportacion::DialogoRevisarImportacion(std::vector<FilaImportacion> filas, std::vector<Norma> normas,
                                                     QWidget* ventana)
    : Dialogo(QStringLiteral("Revisar la importación"), ventana, ancho), filas_(std::move(filas)),
      normas_(std::move(normas))
{
    desplazable_ = new QScrollArea(caja());
    desplazable_->setWidgetResizable(true);
    desplazable_->setFrameShape(QFrame::NoFrame);
    auto* lista = new QWidget;
    auto* columna = new QVBoxLayout(lista);
    columna->setContentsMargins(0, 0, 8, 0);
    // partes_ holds one set of widgets per row at the same index as filas_, which construirFila
    // and every row lambda rely on.
    partes_.resize(filas_.size());
    for (std::size_t i = 0; i < filas_.size(); ++i)
        columna->addWidget(construirFila(i));
    columna->addStretch();
    desplazable_->setWidget(lista);
    contenido()->addWidget(desplazable_);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), caja());
    // Ignored while an import runs, matching setCerrable(false) in importar.
    connect(cancelar, &QPushButton::clicked, this, [this] {
        if (!importando_)
            cerrar();
    });
    // Its text and enabled state come from actualizar.
    importar_ = new QPushButton(caja());
    importar_->setProperty("primario", true);
    connect(importar_, &QPushButton::clicked, this, &DialogoRevisarImportacion::importar);
    botones->addWidget(cancelar);
    botones->addWidget(importar_);
    contenido()->addLayout(botones);
    actualizar();
}

QWidget* DialogoRevisarImportacion::construirFila(std::size_t i)
{
    const FilaImportacion& fila = filas_[i];
    Partes& p = partes_[i];
    auto* tarjeta = new QFrame;
    tarjeta->setProperty("clase", "tarjeta");
    auto* columna = new QVBoxLayout(tarjeta);
    auto* cabeza = new QHBoxLayout;
    // Plain text so a file name containing markup is shown literally.
    auto* nombre = new QLabel(fila.doc.archivo.nombre, tarjeta);
    nombre->setTextFormat(Qt::PlainText);
    nombre->setProperty("clase", "titulo-tarjeta");
    cabeza->addWidget(nombre, 1);
    auto* tamano = new QLabel(sizeLine(fila.doc.archivo), tarjeta);
    tamano->setProperty("clase", "tenue");
    cabeza->addWidget(tamano);
    // Files without extractable text get a badge warning that their content won't be searchable.
    if (!fila.doc.archivo.conTexto) {
        QLabel* escaneado = insignia(QStringLiteral("sin texto (escaneado)"), QStringLiteral("pendiente"), tarjeta);
        escaneado->setToolTip(QStringLiteral("No se podrá buscar dentro"));
        cabeza->addWidget(escaneado);
    }
    columna->addLayout(cabeza);

    p.destino = new QComboBox(tarjeta);
    p.destino->setAccessibleName(QStringLiteral("Destino de %1").arg(fila.doc.archivo.nombre));
    // llenarDestinos blocks the box's signals, so picking the initial destination does not reach
    // the handler connected below.
    llenarDestinos(i);
    // The row index is captured by value, so each card writes only to its own row in filas_.
    connect(p.destino, &QComboBox::currentIndexChanged, this, [this, i] {
        filas_[i].destino = partes_[i].destino->currentData().toString();
        actualizar();
    });
    columna->addWidget(p.destino);

    p.nueva = new QWidget(tarjeta);
    auto* campos = new QHBoxLayout(p.nueva);
    campos->setContentsMargins(0, 0, 0, 0);
    p.codigo = new QLineEdit(fila.codigo, p.nueva);
    p.codigo->setPlaceholderText(QStringLiteral("Código"));
    p.codigo->setAccessibleName(QStringLiteral("Código"));
    p.titulo = new QLineEdit(fila.titulo, p.nueva);
    p.titulo->setPlaceholderText(QStringLiteral("Título"));
    p.titulo->setAccessibleName(QStringLiteral("Título"));
    // Code and title are stored on every keystroke so rowNotes and canImport judge the current
    // text.
    connect(p.codigo, &QLineEdit::textChanged, this, [this, i](const QString& t) {
        filas_[i].codigo = t;
        actualizar();
    });
    connect(p.titulo, &QLineEdit::textChanged, this, [this, i](const QString& t) {
        filas_[i].titulo = t;
        actualizar();
    });
    campos->addWidget(p.codigo, 1);
    campos->addWidget(p.titulo, 3);
    columna->addWidget(p.nueva);

    // Holds this row's notes; actualizar deletes and recreates its contents each time.
    p.notas = new QWidget(tarjeta);
    auto* notas = new QVBoxLayout(p.notas);
    notas->setContentsMargins(0, 0, 0, 0);
    columna->addWidget(p.notas);
    return tarjeta;
}

void DialogoRevisarImportacion::llenarDestinos(std::size_t i)
{
    QComboBox* c = partes_[i].destino;
    const QSignalBlocker bloqueo(c);
    c->clear();
    // Index 0 is always skip and 1 always a new norm; the fallback below and the failure path in
    // importar rely on these positions.
    c->addItem(QStringLiteral("No importar"), importacion_normativa::omitir);
    c->addItem(QStringLiteral("Nueva norma…"), importacion_normativa::nueva);
    for (const Norma& n : normas_)
        c->addItem(n.codigo + QStringLiteral(" — ") + n.titulo, n.id);
    int elegido = c->findData(filas_[i].destino);
    if (elegido < 0) {
        // The norm was removed while the dialog was open: the row falls back to a new norm.
        filas_[i].destino = importacion_normativa::nueva;
        elegido = 1;
    }
    c->setCurrentIndex(elegido);
}

// Refills every row's choices from the new list; rows whose norm has gone become new norms before
// notes and button refresh.
void DialogoRevisarImportacion::setNormas(std::vector<Norma> normas)
{
    normas_ = std::move(normas);
    for (std::size_t i = 0; i < filas_.size(); ++i)
        llenarDestinos(i);
    actualizar();
}

// Collects the texts of every note in the given row, skipping labels that are empty or hold an
// icon; at() throws std::out_of_range for a row past the end.
QStringList DialogoRevisarImportacion::notas(int fila) const
{
    QStringList textos;
    for (Aviso* a : partes_.at(std::size_t(fila)).notas->findChildren<Aviso*>())
        for (QLabel* l : a->findChildren<QLabel*>())
            if (!l->text().isEmpty() && l->pixmap().isNull())
                textos.push_back(l->text());
    return textos;
}

void DialogoRevisarImportacion::actualizar()
{
    for (std::size_t i = 0; i < filas_.size(); ++i) {
        Partes& p = partes_[i];
        // Code and title fields appear only for rows going to a new norm.
        p.nueva->setVisible(filas_[i].destino == importacion_normativa::nueva);
        auto* disposicion = p.notas->layout();
        // Old notes are deleted, not hidden, before the fresh list is added; rowNotes gets all of
        // filas_, so one row's notes can change when another row is edited.
        while (QLayoutItem* item = disposicion->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        for (const NotaFila& n : rowNotes(filas_, i, normas_))
            disposicion->addWidget(new Aviso(tipoDe(n.tipo), n.texto, p.notas));
    }
    // The count comes from rowsToImport over all rows, replaced by "Importando…" while the worker
    // runs.
    importar_->setText(importando_ ? QStringLiteral("Importando…")
                                   : QStringLiteral("Importar %1").arg(rowsToImport(filas_)));
    importar_->setEnabled(!importando_ && canImport(filas_));
}

void DialogoRevisarImportacion::resizeEvent(QResizeEvent* evento)
{
    // The base handling runs first, then the cap uses the new height: a 600 px window allows at
    // most 390 px, and never less than 120 px.
    Dialogo::resizeEvent(evento);
    // The list scrolls inside the box once it would pass 65 % of the window's height.
    desplazable_->setMaximumHeight(std::max(120, int(height() * 0.65)));
}

void DialogoRevisarImportacion::importar()
{
    // Guards against a second start or an import the button state would not allow.
    if (importando_ || !canImport(filas_))
        return;
    importando_ = true;
    // Blocks closing until the worker finishes, since the finished handler uses this dialog's
    // members.
    setCerrable(false);
    actualizar();
    // Parented to the dialog and released with deleteLater once its result is read.
    auto* vigilante = new QFutureWatcher<ResultadoLote>(this);
    connect(vigilante, &QFutureWatcherBase::finished, this, [this, vigilante] {
        vigilante->deleteLater();
        importando_ = false;
        setCerrable(true);
        // Read before anything else so the success and failure paths both work from one result.
        const ResultadoLote r = vigilante->result();
        if (!r.error) {
            // On full success the user is told, listeners reload, and the dialog closes.
            avisar(importSuccessMessage(r.importados));
            emit importado();
            cerrar();
            return;
        }
        // The rows already stored are set to nothing to do, so trying again does not store them twice.
        int hechos = 0;
        // Marks the first r.importados rows that are not already skipped, in order. For example,
        // rows skip, new, existing, new with importados 2 mark rows 1 and 2 and leave row 3 for a
        // retry.
        for (std::size_t i = 0; i < filas_.size() && hechos < r.importados; ++i) {
            if (filas_[i].destino == importacion_normativa::omitir)
                continue;
            filas_[i].destino = importacion_normativa::omitir;
            // Blocked so index 0 does not fire the row's handler; a single actualizar runs after
            // the loop.
            const QSignalBlocker bloqueo(partes_[i].destino);
            partes_[i].destino->setCurrentIndex(0);
            ++hechos;
        }
        avisar(importFailureMessage(r), TipoMensaje::error);
        // A partial import still changed the store, so listeners are told to reload.
        if (r.importados > 0)
            emit importado();
        actualizar();
    });
    // The worker gets its own copy of filas_, so the rows it reads cannot change under it while
    // the dialog stays editable.
    vigilante->setFuture(QtConcurrent::run([filas = filas_] {
        return importRows(almacen(), almacenArchivos(), filas, ahora());
    }));
}

} // namespace vellisca
