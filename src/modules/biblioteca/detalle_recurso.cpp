/*
 * Side panel for one library resource, with two pages in a stack: a read-only view that
 * `construirVista` rebuilds for each resource, and an edit form. `mostrar` stores the resource and
 * its thumbnail and always returns to the view. The view's buttons open a working copy, save a
 * copy elsewhere, switch to the form, or send the resource to the trash. Saving the form writes
 * through `BibliotecaRecursos` and shows the edited resource again. The `cerrado` and `cambiado`
 * signals leave closing the panel and reloading to whoever owns it.
 */
#include "modules/biblioteca/detalle_recurso.h"

#include "base/fechas.h"
#include "files/almacen_archivos.h"
#include "files/plataforma.h"
#include "files/plataforma_actual.h"
#include "models/biblioteca_recursos.h"
#include "shell/aviso_flotante.h"
#include "shell/icono_vista.h"
#include "shell/guardar_copia.h"
#include "shell/intentar.h"
#include "shell/preguntar.h"
#include "shell/trabajo_con_progreso.h"
#include "store/almacen_actual.h"

#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <cerrno>

namespace vellisca {

namespace {

// A library over the current store and the given file store, built again for each operation.
BibliotecaRecursos biblioteca(const AlmacenArchivos& archivos)
{
    return BibliotecaRecursos(almacen(), archivos);
}

// 7/3/2025: the short Peruvian form, day first, without leading zeros.
QString fechaCorta(const QString& iso)
{
    // Tries ISO with milliseconds first, then plain ISO. A string neither form accepts is shown
    // unchanged.
    QDateTime momento = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!momento.isValid())
        momento = QDateTime::fromString(iso, Qt::ISODate);
    if (!momento.isValid())
        return iso;
    // The date is taken after converting to local time, so a timestamp near midnight shows the
    // user's own day.
    const QDate dia = momento.toLocalTime().date();
    return QStringLiteral("%1/%2/%3").arg(dia.day()).arg(dia.month()).arg(dia.year());
}

} // namespace

DetalleRecurso::DetalleRecurso(QWidget* padre) : QFrame(padre)
{
    setObjectName(QStringLiteral("detalleRecurso"));
    setProperty("clase", "tarjeta");
    // The fixed width leaves room for the thumbnail, which `construirVista` scales to at most 300
    // wide.
    setFixedWidth(340);
    auto* columna = new QVBoxLayout(this);
    auto* cabeza = new QHBoxLayout;
    titulo_ = new QLabel(this);
    titulo_->setWordWrap(true);
    titulo_->setProperty("clase", "titulo-tarjeta");
    auto* cerrar = new QToolButton(this);
    cerrar->setText(QStringLiteral("×"));
    cerrar->setAccessibleName(QStringLiteral("Cerrar detalle"));
    cerrar->setToolTip(QStringLiteral("Cerrar detalle"));
    // The button only emits `cerrado`; hiding the panel is up to the receiver.
    connect(cerrar, &QToolButton::clicked, this, &DetalleRecurso::cerrado);
    cabeza->addWidget(titulo_, 1);
    cabeza->addWidget(cerrar, 0, Qt::AlignTop);
    columna->addLayout(cabeza);

    // Page 0 is the view and page 1 is the form; `editar` relies on that index.
    paginas_ = new QStackedWidget(this);
    vista_ = new QWidget(paginas_);
    columnaVista_ = new QVBoxLayout(vista_);
    columnaVista_->setContentsMargins(0, 0, 0, 0);
    paginas_->addWidget(vista_);

    auto* formulario = new QWidget(paginas_);
    auto* campos = new QFormLayout(formulario);
    campos->setRowWrapPolicy(QFormLayout::WrapAllRows);
    nombre_ = new QLineEdit(formulario);
    categoria_ = new QComboBox(formulario);
    // The combo offers only the fixed categories, so an edit can pick nothing else.
    categoria_->addItems(recurso::categorias());
    etiquetas_ = new QLineEdit(formulario);
    etiquetas_->setPlaceholderText(QStringLiteral("baño, planta, 1:50"));
    descripcion_ = new QTextEdit(formulario);
    descripcion_->setAcceptRichText(false);
    // About three text lines tall, plus 16 px for the frame and margins.
    descripcion_->setFixedHeight(descripcion_->fontMetrics().lineSpacing() * 3 + 16);
    campos->addRow(QStringLiteral("Nombre"), nombre_);
    campos->addRow(QStringLiteral("Categoría"), categoria_);
    campos->addRow(QStringLiteral("Etiquetas (separadas por comas)"), etiquetas_);
    campos->addRow(QStringLiteral("Descripción"), descripcion_);
    auto* botones = new QHBoxLayout;
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), formulario);
    auto* guardar = new QPushButton(QStringLiteral("Guardar"), formulario);
    guardar->setProperty("primario", true);
    botones->addStretch();
    botones->addWidget(cancelar);
    botones->addWidget(guardar);
    campos->addRow(botones);
    // Cancel just returns to the view; `recurso_` is untouched and the form's text is discarded.
    connect(cancelar, &QPushButton::clicked, this, [this] { paginas_->setCurrentWidget(vista_); });
    connect(guardar, &QPushButton::clicked, this, &DetalleRecurso::guardarEdicion);
    paginas_->addWidget(formulario);
    columna->addWidget(paginas_, 1);
}

bool DetalleRecurso::editando() const
{
    return paginas_->currentWidget() != vista_;
}

// Searches every descendant push button, in the form and in the view, for an exact text match.
// Returns the first one found, or null if none matches.
QPushButton* DetalleRecurso::boton(const QString& texto) const
{
    for (auto* b : findChildren<QPushButton*>())
        if (b->text() == texto)
            return b;
    return nullptr;
}

// Ending on the view page means showing a resource always drops an open edit.
void DetalleRecurso::mostrar(const Recurso& recurso, const QPixmap& miniatura)
{
    recurso_ = recurso;
    miniatura_ = miniatura;
    titulo_->setText(recurso.nombre);
    construirVista();
    paginas_->setCurrentWidget(vista_);
}

void DetalleRecurso::construirVista()
{
    // Built anew in a widget of its own: the old one goes with everything in it, nested layouts included.
    if (QLayoutItem* viejo = columnaVista_->takeAt(0)) {
        // The layout only ever holds this one widget. Deleting it takes its labels, buttons and
        // nested layouts with it.
        delete viejo->widget();
        delete viejo;
    }
    auto* contenido = new QWidget(vista_);
    columnaVista_->addWidget(contenido);
    auto* columna = new QVBoxLayout(contenido);
    columna->setContentsMargins(0, 0, 0, 0);
    if (!miniatura_.isNull()) {
        auto* imagen = new QLabel(contenido);
        // Fits within 300×200 and keeps the aspect ratio.
        imagen->setPixmap(miniatura_.scaled(300, 200, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        imagen->setAlignment(Qt::AlignCenter);
        columna->addWidget(imagen);
    }
    auto* datos = new QFormLayout;
    const auto fila = [&](const QString& rotulo, const QString& valor) {
        auto* texto = new QLabel(valor, contenido);
        texto->setWordWrap(true);
        // Values can be selected, so a file name or a date can be copied.
        texto->setTextInteractionFlags(Qt::TextSelectableByMouse);
        datos->addRow(rotulo, texto);
    };
    fila(QStringLiteral("Categoría"), recurso_.categoria);
    fila(QStringLiteral("Archivo"), recurso_.archivo.nombre);
    fila(QStringLiteral("Tamaño"), tamanoLegible(recurso_.archivo.tamano));
    fila(QStringLiteral("Añadido"), fechaCorta(recurso_.agregado));
    if (!recurso_.etiquetas.isEmpty()) {
        auto* insignias = new QWidget(contenido);
        auto* flujo = new QHBoxLayout(insignias);
        flujo->setContentsMargins(0, 0, 0, 0);
        for (const QString& etiqueta : recurso_.etiquetas) {
            auto* insignia = new QLabel(etiqueta, insignias);
            insignia->setProperty("clase", "insignia");
            insignia->setProperty("tono", "neutro");
            flujo->addWidget(insignia);
        }
        flujo->addStretch();
        datos->addRow(QStringLiteral("Etiquetas"), insignias);
    }
    columna->addLayout(datos);
    if (!recurso_.descripcion.isEmpty()) {
        auto* descripcion = new QLabel(recurso_.descripcion, contenido);
        descripcion->setWordWrap(true);
        columna->addWidget(descripcion);
    }
    const auto accion = [&](const QString& texto, void (DetalleRecurso::*metodo)(), bool peligro = false) {
        auto* b = new QPushButton(texto, contenido);
        if (peligro)
            b->setProperty("peligro", true);
        // Queued, so each action runs from the event loop after the click is fully delivered.
        // Anything it sets off that rebuilds or removes this view cannot destroy the button while
        // it is still emitting.
        connect(b, &QPushButton::clicked, this, metodo, Qt::QueuedConnection);
        columna->addWidget(b);
    };
    accion(QStringLiteral("Abrir con su programa"), &DetalleRecurso::abrirConPrograma);
    accion(QStringLiteral("Guardar una copia en…"), &DetalleRecurso::guardarCopia);
    accion(QStringLiteral("Editar datos"), &DetalleRecurso::editar);
    accion(QStringLiteral("Quitar de la biblioteca"), &DetalleRecurso::quitar, true);
    // A file without an extension shows "?" in the note.
    const QString extension = recurso_.archivo.extension.isEmpty() ? QStringLiteral("?") : recurso_.archivo.extension;
    auto* nota = new QLabel(QStringLiteral("«Abrir» usa el programa que Windows tenga asociado a .%1 (por ejemplo "
                                           "AutoCAD para .dwg).")
                                .arg(extension),
                            vista_);
    nota->setWordWrap(true);
    nota->setProperty("clase", "tenue");
    auto* filaNota = new QHBoxLayout;
    filaNota->addWidget(new IconoVista(QStringLiteral("info"), 16), 0, Qt::AlignTop);
    filaNota->addWidget(nota, 1);
    columna->addLayout(filaNota);
    columna->addStretch();
}

// The working copy is made in pieces on a worker, like a saved copy: a 200 MB drawing neither freezes the window
// nor sits in memory.
void DetalleRecurso::abrirConPrograma()
{
    const AlmacenArchivos archivos = almacenArchivos();
    // Checks first that the stored content exists, so a missing file gets a clear notice instead
    // of a failed copy.
    if (!archivos.existeContenido(recurso_.archivo.id)) {
        avisar(QStringLiteral("No se encontró la copia del archivo en la carpeta de datos."), TipoMensaje::error);
        return;
    }
    QString destino;
    try {
        // Working out the path can throw; that ends the attempt with a notice.
        destino = plataforma().rutaCopiaDeTrabajo(recurso_.nombreCopia());
    } catch (const Error& error) {
        avisar(QStringLiteral("No se pudo abrir: %1").arg(error.mensaje()), TipoMensaje::error);
        return;
    }
    copiarConProgreso(this, QStringLiteral("Abriendo copia…"), archivos.rutaContenido(recurso_.archivo.id), destino,
                      [destino](const QString& fallo) {
                          try {
                              if (!fallo.isEmpty())
                                  throw Error(fallo);
                              plataforma().abrirCopiaDeTrabajo(destino);
                              avisar(QStringLiteral("Se abrió una copia de trabajo. Si la modificas, guárdala con "
                                                    "otro nombre en tu carpeta de proyecto."));
                          } catch (const Error& error) {
                              avisar(QStringLiteral("No se pudo abrir: %1").arg(error.mensaje()), TipoMensaje::error);
                          }
                      });
}

void DetalleRecurso::guardarCopia()
{
    QString origen;
    std::optional<QString> destino;
    // `intentar` reports whether the lambda finished without error. A missing file is thrown as an
    // error, so it takes the same route as a platform failure.
    const bool elegido = intentar([&] {
        const AlmacenArchivos archivos = almacenArchivos();
        if (!archivos.existeContenido(recurso_.archivo.id))
            throw Error(QStringLiteral("No se encontró la copia del archivo en la carpeta de datos."));
        origen = archivos.rutaContenido(recurso_.archivo.id);
        std::vector<FiltroArchivo> filtros;
        if (!recurso_.archivo.extension.isEmpty())
            filtros.push_back({QLatin1Char('.') + recurso_.archivo.extension, {recurso_.archivo.extension}});
        destino = plataforma().elegirRutaGuardar(recurso_.nombreCopia(), filtros);
    });
    // No path back from the dialog means nothing was chosen, and then nothing is copied.
    if (!elegido || !destino)
        return;
    guardarCopiaConProgreso(this, origen, *destino);
}

void DetalleRecurso::editar()
{
    // The form is filled from `recurso_` every time, so it shows the saved data and not an
    // earlier, cancelled edit.
    nombre_->setText(recurso_.nombre);
    categoria_->setCurrentText(recurso_.categoria);
    etiquetas_->setText(recurso_.etiquetas.join(QStringLiteral(", ")));
    descripcion_->setPlainText(recurso_.descripcion);
    paginas_->setCurrentIndex(1);
    nombre_->setFocus();
}

void DetalleRecurso::guardarEdicion()
{
    // A blank or whitespace-only name is refused, and the form stays open with the user's text.
    if (nombre_->text().trimmed().isEmpty()) {
        avisar(QStringLiteral("El nombre no puede quedar vacío."), TipoMensaje::error);
        return;
    }
    // Starting from a copy keeps the id, the file and the added date; only the four edited fields
    // change.
    Recurso editado = recurso_;
    editado.nombre = nombre_->text().trimmed();
    editado.categoria = categoria_->currentText();
    // The comma-separated text goes through `leerEtiquetas` to become the tag list.
    editado.etiquetas = leerEtiquetas(etiquetas_->text());
    editado.descripcion = descripcion_->toPlainText().trimmed();
    // A failed save keeps the form as it is, with the user's edit.
    if (!intentar([&] { biblioteca(almacenArchivos()).guardar(editado); }))
        return;
    avisar(QStringLiteral("Recurso actualizado."));
    // The view is rebuilt with the saved values, and `cambiado` lets the owner reload its list.
    mostrar(editado, miniatura_);
    emit cambiado();
}

void DetalleRecurso::quitar()
{
    // Declining the question leaves everything as it was.
    if (!preguntar(QStringLiteral("¿Quitar «%1» de tu biblioteca? Irá a la papelera (Configuración).")
                       .arg(recurso_.nombre),
                   this))
        return;
    if (!intentar([&] { biblioteca(almacenArchivos()).quitar(recurso_.id); }))
        return;
    avisar(QStringLiteral("Recurso enviado a la papelera."));
    // `cerrado` is emitted before `cambiado`, and only after the removal has succeeded.
    emit cerrado();
    emit cambiado();
}

} // namespace vellisca
