/*
 * Builds the Paint module's home screen. It has a card to start or import architectural drawings,
 * a grid of stored drawings with thumbnails, cards to annotate a file, create a blank canvas or
 * import a `.vepaint` project, and a table of annotated documents. `recargar` rebuilds the two
 * lists from `repositorioDibujos` and `repositorioPaint`; it runs after construction and after
 * each deletion. Every create or import action runs through `crear`, which disables all creation
 * buttons while the action runs and passes it to `intentar`; on success the action navigates with
 * `irA` to the new id. Deletions ask for confirmation first and are connected queued.
 */
#include "modules/paint/inicio_paint.h"

#include "base/enrutador.h"
#include "base/error.h"
#include "base/fechas.h"
#include "base/numeros.h"
#include "files/almacen_archivos.h"
#include "files/decodificar_imagen.h"
#include "files/plataforma.h"
#include "files/plataforma_actual.h"
#include "models/documento_paint.h"
#include "models/repositorio_dibujos.h"
#include "models/repositorio_paint.h"
#include "modules/paint/dialogo_nuevo_dibujo.h"
#include "modules/paint/dialogo_pagina_pdf.h"
#include "modules/paint/modelo/importaciones_paint.h"
#include "shell/aviso.h"
#include "shell/aviso_flotante.h"
#include "shell/cabecera.h"
#include "shell/columnas_adaptables.h"
#include "shell/iconos.h"
#include "shell/intentar.h"
#include "shell/preguntar.h"
#include "shell/tarjeta.h"

#include <QBuffer>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vellisca {

using namespace Qt::StringLiterals;

namespace {

// Width of a drawing column, and the size the thumbnail is scaled to, minus 24 px of margin.
constexpr int ladoMiniatura = 220;
// A stored thumbnail is a 320-pixel JPEG; anything claiming far more is not one of ours and is not decoded.
constexpr qint64 pixelesMaximosMiniatura = 1'000'000;

// Returns a null image unless `datos` is a base64 JPEG data URL whose header gives a valid size
// within the pixel limit and whose bytes decode. The caller shows an icon for a null image.
QImage miniaturaDeDatos(const QString& datos)
{
    const QString prefijo = u"data:image/jpeg;base64,"_s;
    if (!datos.startsWith(prefijo))
        return {};
    const QByteArray bytes = QByteArray::fromBase64(datos.mid(prefijo.size()).toLatin1());
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // Only the header is read here, so an oversized picture is rejected before decoding. For
    // example, 2000 × 600 = 1 200 000 pixels is refused.
    const QSize tamano = QImageReader(&buffer).size();
    if (!tamano.isValid() || qint64(tamano.width()) * tamano.height() > pixelesMaximosMiniatura)
        return {};
    try {
        return decodificarImagen(bytes);
    } catch (const Error&) {
        // Decoding errors are swallowed, so a broken thumbnail only costs its picture and never
        // the card.
        return {};
    }
}

QLabel* texto(const QString& t, const char* clase = nullptr)
{
    auto* l = new QLabel(t);
    l->setWordWrap(true);
    // `clase` is set only when given; labels made without it carry no such property.
    if (clase)
        l->setProperty("clase", clase);
    return l;
}

QString lineaDibujo(const Dibujo& d)
{
    const QString hoja = d.formato == QLatin1String("personalizado") ? u"Hoja personalizada"_s : d.formato;
    // The element count goes in through a separate `arg`, because it is a number, not a string.
    return u"%1 · 1:%2 · %3 elementos"_s.arg(hoja, formatearNumero(d.escala, 0)).arg(d.elementos.size());
}

// Reads the raw JSON instead of loading the document. A missing or non-object `fondo` means a
// blank canvas; a missing name gives an empty origin. A PDF page is appended, so page 3 of
// "plano.pdf" reads "plano.pdf · pág. 3".
QString origenDocumento(const nlohmann::ordered_json& datos)
{
    const auto fondo = datos.find("fondo");
    if (fondo == datos.end() || !fondo->is_object())
        return u"Lienzo en blanco"_s;
    const auto nombre = fondo->find("nombreOriginal");
    QString origen = nombre != fondo->end() && nombre->is_string() ? QString::fromStdString(nombre->get<std::string>())
                                                                   : QString();
    const auto tipo = fondo->find("tipo");
    const auto pagina = fondo->find("pagina");
    if (tipo != fondo->end() && *tipo == "pdf" && pagina != fondo->end() && pagina->is_number())
        origen += u" · pág. %1"_s.arg(pagina->get<double>());
    return origen;
}

} // namespace

InicioPaint::InicioPaint(QWidget* padre)
    : QWidget(padre)
{
    // `recargar` fills widgets that `construir` creates, so this order is required.
    construir();
    recargar();
}

QPushButton* InicioPaint::boton(const QString& nombre) const
{
    // Matches by visible text and returns the first button in `findChildren` order, or null when
    // no text matches.
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->text() == nombre)
            return b;
    return nullptr;
}

void InicioPaint::construir()
{
    auto* exterior = new QVBoxLayout(this);
    exterior->setContentsMargins(0, 0, 0, 0);
    auto* desplazable = new QScrollArea;
    desplazable->setWidgetResizable(true);
    desplazable->setFrameShape(QFrame::NoFrame);
    desplazable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    exterior->addWidget(desplazable);
    auto* cuerpo = new QWidget;
    desplazable->setWidget(cuerpo);
    auto* columna = new QVBoxLayout(cuerpo);
    columna->setContentsMargins(24, 20, 24, 24);
    columna->setSpacing(16);

    columna->addWidget(new Cabecera(u"Vellisca Paint"_s,
                                    u"Estudio de dibujo arquitectónico 2D (muros, puertas, ventanas, mobiliario e "
                                    "interiorismo, con lápiz digital) y anotación de planos e imágenes. Los archivos "
                                    "originales nunca se modifican."_s));

    // Every button made here joins `creadores_`, the list `crear` disables while an action runs.
    auto nuevoBoton = [this](const QString& t, const QString& icono_, bool primario = false) {
        auto* b = new QPushButton(icono(icono_), t);
        if (primario)
            b->setProperty("primario", true);
        creadores_.append(b);
        return b;
    };

    auto* principal = new Tarjeta;
    auto* insignia = texto(u"Dibujo arquitectónico 2D"_s, "insignia");
    insignia->setWordWrap(false);
    principal->contenido()->addWidget(insignia, 0, Qt::AlignLeft);
    principal->contenido()->addWidget(texto(u"Dibuja plantas a escala real"_s, "titulo-tarjeta"));
    principal->contenido()->addWidget(texto(
        u"Muros con esquinas limpias, puertas y ventanas unidas al muro, más de 50 símbolos de mobiliario, ambientes "
        "con área, cotas y boceto con lápiz digital sensible a la presión. Hojas A4–A1 a 1:50, 1:75, 1:100 o 1:200."_s,
        "descripcion"));
    auto* filaPrincipal = new QHBoxLayout;
    auto* nuevo = nuevoBoton(u"Nuevo dibujo arquitectónico"_s, u"plus"_s, true);
    auto* importar = nuevoBoton(u"Importar .veplano"_s, u"upload"_s);
    connect(nuevo, &QPushButton::clicked, this, &InicioPaint::abrirNuevoDibujo);
    connect(importar, &QPushButton::clicked, this, &InicioPaint::importarVeplano);
    filaPrincipal->addWidget(nuevo);
    filaPrincipal->addWidget(importar);
    filaPrincipal->addStretch(1);
    principal->contenido()->addLayout(filaPrincipal);
    columna->addWidget(principal);

    bloqueDibujos_ = new QWidget;
    auto* columnaDibujos = new QVBoxLayout(bloqueDibujos_);
    columnaDibujos->setContentsMargins(0, 0, 0, 0);
    // Left empty here; `cargarDibujos` sets it with the count each time it runs.
    tituloDibujos_ = texto({}, "subtitulo");
    columnaDibujos->addWidget(tituloDibujos_);
    dibujos_ = new QVBoxLayout;
    dibujos_->setContentsMargins(0, 0, 0, 0);
    columnaDibujos->addLayout(dibujos_);
    columna->addWidget(bloqueDibujos_);

    columna->addWidget(texto(u"Anotar planos e imágenes"_s, "subtitulo"));
    auto* anotar = new ColumnasAdaptables(3, 14);
    anotar->setAnchoColumna(260);
    auto* abrirTarjeta = new Tarjeta(u"Abrir plano o imagen"_s, u"file-image"_s);
    abrirTarjeta->contenido()->addWidget(
        texto(u"PNG, JPG, WEBP, GIF, BMP o PDF (eliges la página). Se guarda una copia dentro de la aplicación."_s,
              "tenue"));
    auto* abrir = nuevoBoton(u"Abrir archivo"_s, u"folder-open"_s, true);
    abrir->setObjectName(u"abrirArchivo"_s);
    connect(abrir, &QPushButton::clicked, this, &InicioPaint::abrirArchivo);
    abrirTarjeta->contenido()->addStretch(1);
    abrirTarjeta->contenido()->addWidget(abrir, 0, Qt::AlignLeft);
    anotar->agregar(abrirTarjeta);

    auto* lienzo = new Tarjeta(u"Lienzo en blanco"_s, u"square"_s);
    lienzo->contenido()->addWidget(texto(u"Para esquemas, croquis y explicaciones (150 ppp)."_s, "tenue"));
    auto* filaLienzo = new QHBoxLayout;
    formatoLienzo_ = new QComboBox;
    formatoLienzo_->addItems({u"A4"_s, u"A3"_s});
    // Index 1 makes A3 the default sheet.
    formatoLienzo_->setCurrentIndex(1);
    formatoLienzo_->setAccessibleName(u"Formato"_s);
    orientacionLienzo_ = new QComboBox;
    // The item's data holds the lowercase value passed to `lienzoEnBlanco`; the text is only for
    // display.
    orientacionLienzo_->addItem(u"Horizontal"_s, u"horizontal"_s);
    orientacionLienzo_->addItem(u"Vertical"_s, u"vertical"_s);
    orientacionLienzo_->setAccessibleName(u"Orientación"_s);
    auto* crearLienzoBoton = nuevoBoton(u"Crear"_s, u"plus"_s, true);
    connect(crearLienzoBoton, &QPushButton::clicked, this, &InicioPaint::crearLienzo);
    filaLienzo->addWidget(formatoLienzo_);
    filaLienzo->addWidget(orientacionLienzo_);
    filaLienzo->addWidget(crearLienzoBoton);
    filaLienzo->addStretch(1);
    lienzo->contenido()->addStretch(1);
    lienzo->contenido()->addLayout(filaLienzo);
    anotar->agregar(lienzo);

    auto* proyecto = new Tarjeta(u"Importar proyecto"_s, u"package"_s);
    proyecto->contenido()->addWidget(
        texto(u"Un archivo .vepaint exportado desde Vellisca Paint (incluye el plano y las anotaciones)."_s, "tenue"));
    auto* importarProyecto = nuevoBoton(u"Importar .vepaint"_s, u"upload"_s);
    connect(importarProyecto, &QPushButton::clicked, this, &InicioPaint::importarVepaint);
    proyecto->contenido()->addStretch(1);
    proyecto->contenido()->addWidget(importarProyecto, 0, Qt::AlignLeft);
    anotar->agregar(proyecto);
    columna->addWidget(anotar);

    tituloDocumentos_ = texto(u"Mis documentos"_s, "subtitulo");
    columna->addWidget(tituloDocumentos_);
    estadoDocumentos_ = texto(u"Cargando…"_s, "tenue");
    columna->addWidget(estadoDocumentos_);
    tabla_ = new QTableWidget(0, 6);
    // The sixth column has an empty header and holds each row's open and delete buttons.
    tabla_->setHorizontalHeaderLabels({u"Documento"_s, u"Origen"_s, u"Anotaciones"_s, u"Calibrado"_s, u"Modificado"_s, {}});
    tabla_->verticalHeader()->hide();
    tabla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabla_->setSelectionMode(QAbstractItemView::NoSelection);
    tabla_->setFocusPolicy(Qt::NoFocus);
    tabla_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tabla_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    tabla_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // With both scroll bars off, `cargarDocumentos` fixes the table's height to fit all rows, and
    // the outer scroll area does the scrolling.
    tabla_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tabla_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    columna->addWidget(tabla_);

    columna->addWidget(new Aviso(TipoAviso::info,
                                 u"Las medidas solo son reales después de calibrar el plano. Un PDF exportado desde CAD "
                                 "a tamaño real puede calibrarse con su escala; las imágenes y escaneos, con una cota "
                                 "conocida."_s));
    columna->addStretch(1);
}

void InicioPaint::recargar()
{
    cargarDibujos();
    cargarDocumentos();
}

void InicioPaint::cargarDibujos()
{
    // Deletes the previous grid, together with its cards and buttons, before building a new one.
    while (QLayoutItem* item = dibujos_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    std::vector<RegistroAlmacenado> lista;
    // If listing fails, `intentar` handles the error and `lista` stays empty, so the whole block
    // is hidden.
    intentar([&] { lista = repositorioDibujos().listar(); });
    bloqueDibujos_->setVisible(!lista.empty());
    tituloDibujos_->setText(u"Mis dibujos arquitectónicos (%1)"_s.arg(lista.size()));
    if (lista.empty())
        return;
    auto* rejilla = new ColumnasAdaptables(6, 12);
    rejilla->setAnchoColumna(ladoMiniatura);
    for (const RegistroAlmacenado& registro : lista) {
        // Each record is normalized before its name, sheet, scale and thumbnail are read.
        const Dibujo d = normalizarDibujo(registro.datos);
        auto* tarjeta = new Tarjeta;
        tarjeta->setObjectName(u"dibujo-"_s + registro.id);
        auto* imagen = new QLabel;
        imagen->setAlignment(Qt::AlignCenter);
        imagen->setFixedHeight(130);
        imagen->setProperty("clase", "miniatura");
        const QImage miniatura = miniaturaDeDatos(d.miniatura);
        if (miniatura.isNull())
            imagen->setPixmap(icono(u"pen-tool"_s).pixmap(40, 40));
        else
            imagen->setPixmap(QPixmap::fromImage(miniatura.scaled(ladoMiniatura - 24, 130, Qt::KeepAspectRatio,
                                                                  Qt::SmoothTransformation)));
        tarjeta->contenido()->addWidget(imagen);
        auto* fila = new QHBoxLayout;
        auto* textos = new QVBoxLayout;
        auto* nombre = new QPushButton(d.nombre);
        nombre->setFlat(true);
        nombre->setProperty("clase", "enlace");
        nombre->setToolTip(Qt::convertFromPlainText(d.nombre));
        textos->addWidget(nombre, 0, Qt::AlignLeft);
        auto* linea = texto(lineaDibujo(d), "tenue");
        textos->addWidget(linea);
        fila->addLayout(textos, 1);
        auto* borrar = new QToolButton;
        borrar->setIcon(icono(u"trash-2"_s));
        borrar->setAutoRaise(true);
        borrar->setToolTip(u"Eliminar"_s);
        borrar->setAccessibleName(u"Eliminar «%1»"_s.arg(d.nombre));
        fila->addWidget(borrar, 0, Qt::AlignTop);
        tarjeta->contenido()->addLayout(fila);
        const QString id = registro.id;
        connect(nombre, &QPushButton::clicked, this, [id] { irA(u"paint"_s, u"dibujo"_s, id); });
        // Queued, so `recargar`, which deletes this button along with its card, runs after the
        // click has finished being handled.
        connect(borrar, &QToolButton::clicked, this, [this, id, n = d.nombre] { eliminarDibujo(id, n); },
                Qt::QueuedConnection);
        rejilla->agregar(tarjeta);
    }
    dibujos_->addWidget(rejilla);
}

void InicioPaint::cargarDocumentos()
{
    std::vector<RegistroAlmacenado> lista;
    // On a read failure the table is emptied, but the title and status line keep their previous
    // text ("Cargando…" on the first load).
    const bool leido = intentar([&] { lista = repositorioPaint().listar(); });
    tabla_->setRowCount(0);
    if (!leido)
        return;
    tituloDocumentos_->setText(u"Mis documentos (%1)"_s.arg(lista.size()));
    // The empty-list text is always set but shown only when there are no documents; the table is
    // shown otherwise.
    estadoDocumentos_->setText(u"Todavía no tienes documentos. Abre un plano para empezar a anotarlo."_s);
    estadoDocumentos_->setVisible(lista.empty());
    tabla_->setVisible(!lista.empty());
    tabla_->setRowCount(int(lista.size()));
    int fila = 0;
    for (const RegistroAlmacenado& registro : lista) {
        const ResumenPlano resumen = resumenPlano(registro.datos);
        const QString id = registro.id;
        auto* nombre = new QPushButton(resumen.nombre);
        nombre->setFlat(true);
        nombre->setProperty("clase", "enlace");
        connect(nombre, &QPushButton::clicked, this, [id] { irA(u"paint"_s, u"doc"_s, id); });
        tabla_->setCellWidget(fila, 0, nombre);
        tabla_->setItem(fila, 1, new QTableWidgetItem(origenDocumento(registro.datos)));
        tabla_->setItem(fila, 2, new QTableWidgetItem(QString::number(resumen.anotaciones)));
        tabla_->setItem(fila, 3, new QTableWidgetItem(resumen.calibrado ? u"Sí"_s : u"No"_s));
        tabla_->setItem(fila, 4, new QTableWidgetItem(formatearFechaYHora(registro.actualizado)));
        auto* acciones = new QWidget;
        auto* filaAcciones = new QHBoxLayout(acciones);
        filaAcciones->setContentsMargins(0, 0, 0, 0);
        auto* abrir = new QPushButton(u"Abrir"_s);
        connect(abrir, &QPushButton::clicked, this, [id] { irA(u"paint"_s, u"doc"_s, id); });
        auto* borrar = new QToolButton;
        borrar->setIcon(icono(u"trash-2"_s));
        borrar->setAutoRaise(true);
        borrar->setToolTip(u"Eliminar"_s);
        borrar->setAccessibleName(u"Eliminar «%1»"_s.arg(resumen.nombre));
        // Queued for the same reason as drawing deletion: `recargar` deletes this row's widgets.
        connect(borrar, &QToolButton::clicked, this, [this, id, n = resumen.nombre] { eliminarDocumento(id, n); },
                Qt::QueuedConnection);
        filaAcciones->addWidget(abrir);
        filaAcciones->addWidget(borrar);
        tabla_->setCellWidget(fila, 5, acciones);
        ++fila;
    }
    tabla_->resizeRowsToContents();
    // The table height is the header, plus every row, plus 4 px, so no inner scrolling is ever
    // needed.
    int alto = tabla_->horizontalHeader()->height() + 4;
    for (int i = 0; i < tabla_->rowCount(); ++i)
        alto += tabla_->rowHeight(i);
    tabla_->setFixedHeight(alto);
}

void InicioPaint::crear(const std::function<void()>& accion)
{
    // Ignores a second action while one runs. This matters because file and page dialogs can
    // deliver more clicks before the first action returns.
    if (creando_)
        return;
    creando_ = true;
    for (QPushButton* b : creadores_)
        b->setEnabled(false);
    // `intentar` handles a failed action, so the buttons are re-enabled afterwards either way.
    intentar(accion);
    creando_ = false;
    for (QPushButton* b : creadores_)
        b->setEnabled(true);
}

void InicioPaint::abrirNuevoDibujo()
{
    auto* dialogo = new DialogoNuevoDibujo(window());
    connect(dialogo, &DialogoNuevoDibujo::creado, this,
            [this](const QString& nombre, const QString& formato, const QString& orientacion, double escala) {
                // `[&]` captures the signal's arguments by reference; this is valid only because
                // `crear` runs the action before the slot returns.
                crear([&] { irA(u"paint"_s, u"dibujo"_s, crearDibujo(nombre, formato, orientacion, escala)); });
            });
    dialogo->abrir();
}

void InicioPaint::importarVeplano()
{
    crear([this] {
        const auto archivo = plataforma().elegirArchivo({{u"Plano de Vellisca Paint"_s, {u"veplano"_s}}});
        // With no file chosen, nothing happens and the screen stays as it is.
        if (!archivo)
            return;
        irA(u"paint"_s, u"dibujo"_s, importarPlano(archivo->bytes, almacenArchivos()));
    });
}

void InicioPaint::abrirArchivo()
{
    // Looked up by the object name set in `construir`, since the button is not kept in a member.
    QPushButton* abrir = findChild<QPushButton*>(u"abrirArchivo"_s);
    crear([this, abrir] {
        const auto archivo = plataforma().elegirArchivo(
            {{u"Imágenes y PDF"_s, {u"png"_s, u"jpg"_s, u"jpeg"_s, u"webp"_s, u"gif"_s, u"bmp"_s, u"pdf"_s}}});
        if (!archivo)
            return;
        abrir->setText(u"Abriendo…"_s);
        // The destructor restores the label on every exit from this scope, including when
        // `abrirParaAnotar` throws.
        struct Restaurar {
            QPushButton* b;
            ~Restaurar() { b->setText(u"Abrir archivo"_s); }
        } restaurar{abrir};
        const auto id = abrirParaAnotar(archivo->nombre, archivo->bytes,
                                        [this](int paginas) { return preguntarPaginaAnotar(this, paginas); },
                                        almacenArchivos());
        if (id)
            irA(u"paint"_s, u"doc"_s, *id);
    });
}

void InicioPaint::crearLienzo()
{
    crear([this] {
        // The sheet comes from the visible text ("A4" or "A3"), and the orientation from the
        // item's data.
        irA(u"paint"_s, u"doc"_s, lienzoEnBlanco(formatoLienzo_->currentText(), orientacionLienzo_->currentData().toString()));
    });
}

void InicioPaint::importarVepaint()
{
    crear([] {
        const auto archivo = plataforma().elegirArchivo({{u"Proyecto Vellisca Paint"_s, {u"vepaint"_s}}});
        if (!archivo)
            return;
        irA(u"paint"_s, u"doc"_s, importarProyectoPaint(archivo->bytes, almacenArchivos()));
    });
}

void InicioPaint::eliminarDibujo(const QString& id, const QString& nombre)
{
    if (!preguntar(u"¿Eliminar «%1»? Irá a la papelera (Configuración) y podrás restaurarlo."_s.arg(nombre), this))
        return;
    // The message appears only on success, but both lists are reloaded either way.
    if (intentar([&] { repositorioDibujos().eliminar(id); }))
        avisar(u"Dibujo enviado a la papelera."_s);
    recargar();
}

void InicioPaint::eliminarDocumento(const QString& id, const QString& nombre)
{
    if (!preguntar(u"¿Eliminar «%1»? Irá a la papelera (Configuración) y podrás restaurarlo."_s.arg(nombre), this))
        return;
    if (intentar([&] { repositorioPaint().eliminar(id); }))
        avisar(u"Documento enviado a la papelera."_s);
    recargar();
}

} // namespace vellisca
