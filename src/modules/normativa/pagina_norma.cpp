/*
 * Builds and drives the page for one norm. A stacked widget switches between loading, not found
 * and the content. In the content, the left column holds the data card, search in the document,
 * notes and earlier versions, and the right column holds the PDF viewer or the notices that
 * replace it. abrir resets the page and calls cargar, which reads the norm on a worker; its answer
 * runs refrescar and cargarDocumento, which read the document bytes and page texts on another
 * worker. A counter shared by both loads, pedido_, lets only the newest answer apply. Edits go
 * through guardar, and importing a PDF reads it with progress and stores it on a worker before
 * reloading.
 */
#include "modules/normativa/pagina_norma.h"

#include "base/enrutador.h"
#include "base/error.h"
#include "base/fechas.h"
#include "files/almacen_archivos.h"
#include "files/plataforma.h"
#include "files/plataforma_actual.h"
#include "models/biblioteca_normativa.h"
#include "models/importacion_normativa.h"
#include "modules/normativa/dialogo_datos_norma.h"
#include "modules/normativa/dialogo_revision_norma.h"
#include "modules/normativa/modelo/edicion_norma.h"
#include "modules/normativa/modelo/visor_norma.h"
#include "modules/normativa/piezas_norma.h"
#include "modules/normativa/visor_pdf_norma.h"
#include "shell/aviso.h"
#include "shell/aviso_flotante.h"
#include "shell/enlace_con_aviso.h"
#include "shell/intentar.h"
#include "shell/preguntar.h"
#include "shell/tarjeta.h"
#include "shell/trabajo_con_progreso.h"
#include "store/almacen.h"
#include "store/almacen_actual.h"
#include "store/identificadores.h"
#include "store/recientes.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <mutex>

namespace vellisca {

namespace {

using json = nlohmann::ordered_json;

// A word-wrapped label, plain text by default so that stored codes, titles and notes are never
// read as markup.
QLabel* texto(const QString& t, QWidget* padre = nullptr, Qt::TextFormat formato = Qt::PlainText)
{
    auto* l = new QLabel(t, padre);
    l->setTextFormat(formato);
    l->setWordWrap(true);
    return l;
}

QPushButton* botonEnlace(const QString& textoBoton, const QString& direccion, QWidget* padre)
{
    auto* b = new QPushButton(textoBoton, padre);
    b->setProperty("enlace", true);
    b->setCursor(Qt::PointingHandCursor);
    b->setToolTip(direccion);
    // The check runs on the address as given; the address is only trimmed when it is passed to the
    // opener.
    QObject::connect(b, &QPushButton::clicked, b, [direccion] {
        // Addresses come from packages and edits: only web addresses reach the system's opener.
        if (!esEnlaceWeb(direccion)) {
            avisar(QStringLiteral("No se pudo abrir el enlace: solo se abren direcciones web (http o https)."),
                   TipoMensaje::error);
            return;
        }
        abrirEnlaceConAviso(plataforma(), direccion.trimmed());
    });
    return b;
}

// Direct child widgets are deleted later rather than at once, because the star in the status line
// reaches this from its own click through guardar and refrescar. The layout items are removed now,
// so the new widgets start on an empty layout.
void vaciar(QWidget* w)
{
    for (QWidget* hijo : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        hijo->deleteLater();
    if (QLayout* l = w->layout())
        while (QLayoutItem* item = l->takeAt(0))
            delete item;
}

std::optional<DocumentoNorma> documentoDe(const json& version)
{
    if (!version.is_object() || !version.contains("archivo"))
        return std::nullopt;
    // normalizarNorma runs on a record holding only the version's "archivo" field, and its archivo
    // is taken, so a version's file is read the same way as a norm's.
    return normalizarNorma(json{{"archivo", version["archivo"]}}, {}, {}).archivo;
}

std::optional<QString> fecha(const QString& texto)
{
    // An empty text becomes no date, so formatearFecha receives nullopt instead of an empty
    // string.
    return texto.isEmpty() ? std::nullopt : std::optional<QString>(texto);
}

QString textoJson(const json& v, const char* clave)
{
    // Missing keys, non-string values and non-objects all give an empty string, so notes and
    // versions with odd fields still render.
    return v.is_object() && v.contains(clave) && v[clave].is_string() ? QString::fromStdString(v[clave].get<std::string>())
                                                                      : QString();
}

} // namespace

// What the worker in cargar returns. The norm is absent when it was not found or the read failed,
// and the error is filled only when an exception was caught.
struct PaginaNorma::Carga {
    std::optional<Norma> norma;
    QStringList categorias;
    QString error;
};

PaginaNorma::PaginaNorma(QWidget* padre) : QWidget(padre)
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    estados_ = new QStackedWidget(this);
    raiz->addWidget(estados_);
    cargandoEtiqueta_ = new QLabel(QStringLiteral("Cargando…"), estados_);
    cargandoEtiqueta_->setAlignment(Qt::AlignCenter);
    // Stack order matters: 0 is the loading label, 1 the not-found panel and 2 the content, and
    // cargar reaches the not-found panel through index 1.
    estados_->addWidget(cargandoEtiqueta_);

    auto* noEncontrada = new QWidget(estados_);
    auto* columnaVacia = new QVBoxLayout(noEncontrada);
    noEncontrada_ = texto(QStringLiteral("No se encontró esta norma. Puede haberse eliminado (revisa la papelera en "
                                         "Configuración)."),
                          noEncontrada);
    noEncontrada_->setAlignment(Qt::AlignCenter);
    columnaVacia->addStretch();
    columnaVacia->addWidget(noEncontrada_);
    auto* volverBiblioteca = new QPushButton(QStringLiteral("Volver a la biblioteca"), noEncontrada);
    connect(volverBiblioteca, &QPushButton::clicked, this,
            [] { irA(QStringLiteral("normativa"), QStringLiteral("biblioteca")); });
    columnaVacia->addWidget(volverBiblioteca, 0, Qt::AlignHCenter);
    columnaVacia->addStretch();
    estados_->addWidget(noEncontrada);

    contenido_ = new QWidget(estados_);
    estados_->addWidget(contenido_);
    auto* columna = new QVBoxLayout(contenido_);
    columna->setContentsMargins(0, 0, 0, 0);
    auto* volver = new QPushButton(QStringLiteral("Volver"), contenido_);
    // Goes back in the router's history when there is one; a page opened directly falls back to
    // the norms module.
    connect(volver, &QPushButton::clicked, this, [] {
        if (Enrutador::instancia().puedeAtras())
            Enrutador::instancia().atras();
        else
            irA(QStringLiteral("normativa"));
    });
    columna->addWidget(volver, 0, Qt::AlignLeft);
    auto* cabeza = new QHBoxLayout;
    codigo_ = new QLabel(contenido_);
    codigo_->setProperty("clase", "codigo");
    codigo_->setTextFormat(Qt::PlainText);
    titulo_ = texto(QString(), contenido_);
    titulo_->setProperty("clase", "nombre-proyecto");
    cabeza->addWidget(codigo_);
    cabeza->addWidget(titulo_, 1);
    columna->addLayout(cabeza);
    lineaEstado_ = new QWidget(contenido_);
    new QHBoxLayout(lineaEstado_);
    lineaEstado_->layout()->setContentsMargins(0, 0, 0, 0);
    columna->addWidget(lineaEstado_);

    auto* columnas = new QHBoxLayout;
    auto* izquierda = new QVBoxLayout;
    auto* derecha = new QVBoxLayout;
    columnas->addLayout(izquierda, 2);
    columnas->addLayout(derecha, 3);
    columna->addLayout(columnas, 1);

    datos_ = new Tarjeta(QStringLiteral("Datos y procedencia"), QStringLiteral("info"), contenido_);
    izquierda->addWidget(datos_);
    // The import status label belongs to the data card, but refrescarDatos places it, appending it
    // after each rebuilt body.
    estadoImportacion_ = new QLabel(datos_);
    estadoImportacion_->setProperty("clase", "tenue");
    estadoImportacion_->hide();

    buscar_ = new Tarjeta(QStringLiteral("Buscar en este documento"), QStringLiteral("search"), contenido_);
    busqueda_ = new QLineEdit(buscar_);
    busqueda_->setAccessibleName(QStringLiteral("Buscar en este documento"));
    busqueda_->setPlaceholderText(QStringLiteral("Palabras, «art. 5» o \"frase\""));
    // The search reruns on every keystroke, and again from the page-change and document-load
    // handlers.
    connect(busqueda_, &QLineEdit::textChanged, this, &PaginaNorma::buscarEnDocumento);
    buscar_->contenido()->addWidget(busqueda_);
    sinTexto_ = texto(QStringLiteral("Este PDF no tiene texto seleccionable: no se puede buscar en él."), buscar_);
    sinTexto_->setProperty("clase", "tenue");
    buscar_->contenido()->addWidget(sinTexto_);
    sinCoincidencias_ = texto(QStringLiteral("Sin coincidencias."), buscar_);
    sinCoincidencias_->setProperty("clase", "tenue");
    buscar_->contenido()->addWidget(sinCoincidencias_);
    coincidencias_ = new QListWidget(buscar_);
    coincidencias_->setWordWrap(true);
    coincidencias_->setMaximumHeight(260);
    // The click is turned into a row number, and elegirCoincidencia reads the page stored on that
    // item.
    connect(coincidencias_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { elegirCoincidencia(coincidencias_->row(item)); });
    buscar_->contenido()->addWidget(coincidencias_);
    izquierda->addWidget(buscar_);

    notas_ = new Tarjeta(QStringLiteral("Mis notas (0)"), QStringLiteral("note"), contenido_);
    nuevaNota_ = new QTextEdit(notas_);
    nuevaNota_->setAcceptRichText(false);
    nuevaNota_->setAccessibleName(QStringLiteral("Nueva nota"));
    nuevaNota_->setPlaceholderText(QStringLiteral("Escribe una nota personal…"));
    nuevaNota_->setFixedHeight(nuevaNota_->fontMetrics().lineSpacing() * 3 + 16);
    notas_->contenido()->addWidget(nuevaNota_);
    auto* filaNota = new QHBoxLayout;
    vincular_ = new QCheckBox(notas_);
    vincular_->setChecked(true);
    anadirNota_ = new QPushButton(QStringLiteral("Añadir nota"), notas_);
    // The button starts disabled and follows whether the note has non-blank text; anadirNota
    // repeats the same check.
    anadirNota_->setEnabled(false);
    connect(nuevaNota_, &QTextEdit::textChanged, this,
            [this] { anadirNota_->setEnabled(!nuevaNota_->toPlainText().trimmed().isEmpty()); });
    connect(anadirNota_, &QPushButton::clicked, this, &PaginaNorma::anadirNota);
    filaNota->addWidget(vincular_, 1);
    filaNota->addWidget(anadirNota_);
    notas_->contenido()->addLayout(filaNota);
    listaNotas_ = new QWidget(notas_);
    new QVBoxLayout(listaNotas_);
    listaNotas_->layout()->setContentsMargins(0, 0, 0, 0);
    notas_->contenido()->addWidget(listaNotas_);
    izquierda->addWidget(notas_);

    versiones_ = new Tarjeta(QStringLiteral("Versiones anteriores"), QStringLiteral("history"), contenido_);
    listaVersiones_ = new QWidget(versiones_);
    new QVBoxLayout(listaVersiones_);
    listaVersiones_->layout()->setContentsMargins(0, 0, 0, 0);
    versiones_->contenido()->addWidget(listaVersiones_);
    izquierda->addWidget(versiones_);
    izquierda->addStretch();

    avisoVersion_ = new Aviso(TipoAviso::advertencia, QString(), contenido_);
    derecha->addWidget(avisoVersion_);
    visor_ = new VisorPdfNorma(contenido_);
    // A page change alters the page number offered for linking notes and which matches appear
    // bold, so both lists are rebuilt.
    connect(visor_, &VisorPdfNorma::paginaCambiada, this, [this] {
        refrescarNotas();
        buscarEnDocumento();
    });
    derecha->addWidget(visor_, 1);
    abriendo_ = new QLabel(QStringLiteral("Abriendo documento…"), contenido_);
    abriendo_->setAlignment(Qt::AlignCenter);
    derecha->addWidget(abriendo_);
    faltaCopia_ = new Aviso(TipoAviso::error,
                            QStringLiteral("Falta la copia del PDF en la carpeta de datos. Vuelve a importarlo."),
                            contenido_);
    derecha->addWidget(faltaCopia_);
    sinDocumento_ = new Tarjeta(QString(), QString(), contenido_);
    sinDocumento_->contenido()->addWidget(texto(
        QStringLiteral("Esta norma no tiene documento. Descarga el PDF desde la fuente oficial e impórtalo para leerlo y "
                       "buscar en él sin conexión."),
        sinDocumento_));
    auto* filaSin = new QHBoxLayout;
    descargar_ = new QPushButton(QStringLiteral("Descargar de la fuente oficial"), sinDocumento_);
    connect(descargar_, &QPushButton::clicked, this, [this] {
        // Does nothing until a norm has loaded.
        if (norma_)
            intentar([&] { abrirEnlaceOficial(norma_->enlaceOficial); });
    });
    auto* importarSin = new QPushButton(QStringLiteral("Importar PDF"), sinDocumento_);
    importarSin->setProperty("primario", true);
    connect(importarSin, &QPushButton::clicked, this, &PaginaNorma::importarDocumento);
    filaSin->addWidget(descargar_);
    filaSin->addWidget(importarSin);
    filaSin->addStretch();
    sinDocumento_->contenido()->addLayout(filaSin);
    derecha->addWidget(sinDocumento_);
    derecha->addStretch();
}

void PaginaNorma::abrir(const QString& rutaId)
{
    // Every visit starts over: a later visit to the same address shows no highlights from an earlier search.
    const RutaNorma ruta = parseNormRoute(rutaId);
    // The id is the route without its '@page' suffix, which is carried only into the load.
    id_ = ruta.id;
    norma_.reset();
    versionMostrada_.reset();
    documentoCargadoId_.clear();
    bytes_.reset();
    textos_.clear();
    terminos_.clear();
    busqueda_->clear();
    // The route's page is passed through cargar to cargarDocumento, so the viewer opens on it once
    // the bytes arrive.
    cargar(ruta.pagina);
}

void PaginaNorma::cargar(int pagina)
{
    cargando_ = true;
    // The counter is shared with cargarDocumento: an answer applies only if no norm or document
    // load started after it.
    const int pedido = ++pedido_;
    estados_->setCurrentWidget(cargandoEtiqueta_);
    auto* vigilante = new QFutureWatcher<Carga>(this);
    connect(vigilante, &QFutureWatcherBase::finished, this, [this, vigilante, pedido, pagina] {
        // Stale answers also free their watcher, so abandoned loads leave nothing behind.
        vigilante->deleteLater();
        if (pedido != pedido_)
            return;
        cargando_ = false;
        const Carga c = vigilante->result();
        if (!c.error.isEmpty())
            avisar(c.error, TipoMensaje::error);
        if (!c.norma) {
            // Not found or failed leads to index 1, the not-found panel; any error was already
            // shown as a notice.
            estados_->setCurrentWidget(estados_->widget(1));
            return;
        }
        norma_ = c.norma;
        categorias_ = c.categorias;
        // The hand-off of the search that led here is taken once, now that the page shows.
        terminos_ = takePendingHighlights();
        // The recents entry is labelled with code and title, and its route is the plain id without
        // a page.
        registrarReciente({norma_->codigo + QLatin1Char(' ') + norma_->titulo, QStringLiteral("normativa"),
                           QStringLiteral("norma"), id_, QStringLiteral("norma")});
        estados_->setCurrentWidget(contenido_);
        refrescar();
        cargarDocumento(pagina);
    });
    // The id is captured by value; the worker touches only the stores, never the widgets.
    vigilante->setFuture(QtConcurrent::run([id = id_]() -> Carga {
        Carga c;
        try {
            c.norma = readNorm(almacen(), id);
            c.categorias = readCategories(almacen());
        } catch (const Error& e) {
            // A failed read gives an error text and no norm, so the page shows the notice and then
            // the not-found panel.
            c.error = e.mensaje();
        } catch (const std::exception& e) {
            c.error = QString::fromUtf8(e.what());
        }
        return c;
    }));
}

std::optional<DocumentoNorma> PaginaNorma::documentoMostrado() const
{
    if (!norma_)
        return std::nullopt;
    // An index past the end, or a versions value that is not an array, falls back to the current
    // document.
    if (versionMostrada_ && norma_->versiones.is_array() && *versionMostrada_ < int(norma_->versiones.size()))
        return documentoDe(norma_->versiones[std::size_t(*versionMostrada_)]);
    return norma_->archivo;
}

int PaginaNorma::paginaActual() const { return visor_->pagina(); }

void PaginaNorma::cargarDocumento(int pagina)
{
    const auto doc = documentoMostrado();
    // With no document, whatever was loaded is dropped, so neither the viewer nor the copy stays
    // on offer.
    if (!doc) {
        documentoCargadoId_.clear();
        bytes_.reset();
        textos_.clear();
        refrescarDerecha();
        return;
    }
    documentoCargadoId_ = doc->id;
    // The loading flag is set and the old bytes are dropped before the worker starts, so
    // refrescarDerecha shows "Abriendo documento…" rather than the previous document.
    documentoCargando_ = true;
    bytes_.reset();
    textos_.clear();
    refrescarDerecha();
    // A fresh number supersedes any earlier document load: when versions are switched quickly,
    // only the last one's bytes are applied.
    const int pedido = ++pedido_;
    using Documento = std::pair<std::optional<QByteArray>, QStringList>;
    auto* vigilante = new QFutureWatcher<Documento>(this);
    connect(vigilante, &QFutureWatcherBase::finished, this, [this, vigilante, pedido, pagina] {
        vigilante->deleteLater();
        if (pedido != pedido_)
            return;
        documentoCargando_ = false;
        const Documento d = vigilante->result();
        bytes_ = d.first;
        textos_ = d.second;
        // Shown first, so the viewer knows its width before it asks for the page.
        refrescarDerecha();
        // Without bytes the viewer stays closed and refrescarDerecha shows the missing-copy notice
        // instead.
        if (bytes_)
            visor_->abrir(*bytes_, pagina, terminos_);
        // The data card is rebuilt so the copy button's enabled state follows the new bytes; notes
        // and search follow the viewer's page count and the new page texts.
        refrescarDatos();
        refrescarNotas();
        buscarEnDocumento();
    });
    vigilante->setFuture(QtConcurrent::run([id = doc->id]() -> Documento {
        // Both reads share one try, so a failure in either gives neither.
        try {
            // Only a content id reaches the blob store: the id comes from stored or restored records.
            return {readDocumentBytes(almacenArchivos(), id), readPageTexts(almacen(), id).value_or(QStringList())};
        } catch (...) {
            // Any failure yields no bytes and no texts, which the page shows as a missing copy; no
            // error notice is raised.
            return {std::nullopt, {}};
        }
    }));
}

// The norm in memory changes only after the write succeeded; on failure nothing is redrawn and
// cambiada is not emitted.
void PaginaNorma::guardar(const Norma& nueva, const QString& aviso)
{
    if (!intentar([&] { saveNorm(almacen(), id_, nueva); }))
        return;
    norma_ = nueva;
    refrescar();
    if (!aviso.isEmpty())
        avisar(aviso);
    emit cambiada();
}

void PaginaNorma::refrescar()
{
    if (!norma_)
        return;
    const Norma& n = *norma_;
    codigo_->setText(n.codigo);
    titulo_->setText(n.titulo);
    // The status line is rebuilt on every refresh, and vaciar disposes of the previous widgets.
    vaciar(lineaEstado_);
    auto* linea = static_cast<QHBoxLayout*>(lineaEstado_->layout());
    auto* estrella = botonEstrella(n.favorita, lineaEstado_);
    // The star flips the favourite flag on a copy and saves it; guardar then redraws this line,
    // replacing the star that was clicked.
    connect(estrella, &QAbstractButton::clicked, this, [this] {
        Norma m = *norma_;
        m.favorita = !m.favorita;
        guardar(m);
    });
    linea->addWidget(estrella);
    linea->addWidget(insigniaEstado(n.estado, lineaEstado_));
    if (!n.dispositivo.isEmpty())
        linea->addWidget(texto(n.dispositivo, lineaEstado_));
    for (const QString& c : n.categorias)
        linea->addWidget(insignia(c, QStringLiteral("info"), lineaEstado_));
    linea->addStretch();
    refrescarDatos();
    refrescarNotas();
    refrescarVersiones();
    refrescarDerecha();
}

void PaginaNorma::refrescarDatos()
{
    if (!norma_)
        return;
    const Norma& n = *norma_;
    // The card body is rebuilt whole: the old body leaves the layout and is deleted later, not at
    // once.
    if (datosCuerpo_) {
        datos_->contenido()->removeWidget(datosCuerpo_);
        datosCuerpo_->deleteLater();
    }
    // The status label is taken out and appended again after the new body, so it always stays last
    // in the card.
    datos_->contenido()->removeWidget(estadoImportacion_);
    datosCuerpo_ = new QWidget(datos_);
    auto* columna = new QVBoxLayout(datosCuerpo_);
    columna->setContentsMargins(0, 0, 0, 0);
    auto* lista = new QFormLayout;
    const auto* estado = norma::estado(n.estado);
    // A state with no entry in the state list shows its raw key.
    lista->addRow(QStringLiteral("Estado"), texto(estado ? estado->explicacion : n.estado));
    QString revision = QStringLiteral("Sin revisar");
    // The date is followed by ' · ' and the reviewer only when a reviewer is recorded.
    if (!n.fechaRevision.isEmpty())
        revision = formatearFecha(n.fechaRevision) +
                   (n.revisadoPor.isEmpty() ? QString() : QStringLiteral(" · ") + n.revisadoPor);
    lista->addRow(QStringLiteral("Fecha de revisión"), texto(revision));
    if (!n.notaRevision.isEmpty())
        lista->addRow(QStringLiteral("Nota de revisión"), texto(n.notaRevision));
    if (n.enlaceOficial.trimmed().isEmpty())
        lista->addRow(QStringLiteral("Enlace oficial"), texto(QStringLiteral("No registrado")));
    else
        lista->addRow(QStringLiteral("Enlace oficial"),
                      botonEnlace(QStringLiteral("Abrir en el navegador"), n.enlaceOficial, datosCuerpo_));
    if (n.fuente) {
        auto* fuente = new QWidget(datosCuerpo_);
        auto* fila = new QHBoxLayout(fuente);
        fila->setContentsMargins(0, 0, 0, 0);
        QString t = n.fuente->nombre;
        if (!n.fuente->fechaConsulta.isEmpty())
            t += QStringLiteral(", consulta del ") + formatearFecha(n.fuente->fechaConsulta);
        fila->addWidget(texto(t, fuente));
        // Only an address that passed the web check when it was stored, checked again before it is offered.
        if (esEnlaceWeb(n.fuente->url)) {
            fila->addWidget(new QLabel(QStringLiteral(" · "), fuente));
            fila->addWidget(botonEnlace(QStringLiteral("fuente"), n.fuente->url, fuente));
        }
        fila->addStretch();
        lista->addRow(QStringLiteral("Datos tomados de"), fuente);
    } else {
        lista->addRow(QStringLiteral("Datos tomados de"), texto(QStringLiteral("—")));
    }
    if (!n.grupo.isEmpty())
        lista->addRow(QStringLiteral("Grupo"), texto(n.grupo));
    if (!n.organismo.isEmpty())
        lista->addRow(QStringLiteral("Organismo"), texto(n.organismo));
    lista->addRow(QStringLiteral("Incorporada"), texto(formatearFecha(fecha(n.incorporada))));
    // Two lines: the file name, then the page count, the import date and, when the PDF has no
    // text, a note that it is scanned.
    if (n.archivo)
        lista->addRow(QStringLiteral("Documento"),
                      texto(QStringLiteral("%1\n%2 pág. · importado el %3%4")
                                .arg(n.archivo->nombre)
                                .arg(n.archivo->paginas)
                                .arg(formatearFecha(fecha(n.archivo->importado)),
                                     n.archivo->conTexto ? QString() : QStringLiteral(" · sin texto (escaneado)"))));
    else
        lista->addRow(QStringLiteral("Documento"), texto(QStringLiteral("Sin PDF importado")));
    columna->addLayout(lista);

    auto* botones = new QHBoxLayout;
    auto* revisar = new QPushButton(QStringLiteral("Registrar revisión"), datosCuerpo_);
    revisar->setProperty("primario", true);
    connect(revisar, &QPushButton::clicked, this, &PaginaNorma::abrirRevision);
    auto* editar = new QPushButton(QStringLiteral("Editar datos"), datosCuerpo_);
    connect(editar, &QPushButton::clicked, this, &PaginaNorma::abrirDatos);
    // The button is recreated on every rebuild, so it takes its label from whether a current
    // document exists and stays disabled while an import runs.
    importar_ = new QPushButton(n.archivo ? QStringLiteral("Importar versión nueva") : QStringLiteral("Importar PDF"),
                                datosCuerpo_);
    importar_->setEnabled(!importando_);
    connect(importar_, &QPushButton::clicked, this, &PaginaNorma::importarDocumento);
    botones->addWidget(revisar);
    botones->addWidget(editar);
    botones->addWidget(importar_);
    // copia_ is reset on every rebuild and created only when a document (current or earlier
    // version) is shown; it is enabled once the bytes are in memory.
    copia_ = nullptr;
    if (documentoMostrado()) {
        copia_ = new QPushButton(QStringLiteral("Guardar copia del PDF"), datosCuerpo_);
        copia_->setEnabled(bytes_.has_value());
        connect(copia_, &QPushButton::clicked, this, &PaginaNorma::guardarCopia);
        botones->addWidget(copia_);
    }
    auto* borrar = new QPushButton(QStringLiteral("Eliminar"), datosCuerpo_);
    borrar->setProperty("peligro", true);
    connect(borrar, &QPushButton::clicked, this, &PaginaNorma::eliminar);
    botones->addWidget(borrar);
    botones->addStretch();
    columna->addLayout(botones);
    datos_->contenido()->addWidget(datosCuerpo_);
    datos_->contenido()->addWidget(estadoImportacion_);
}

void PaginaNorma::refrescarNotas()
{
    if (!norma_)
        return;
    const Norma& n = *norma_;
    const int cuantas = n.notas.is_array() ? int(n.notas.size()) : 0;
    notas_->setTitulo(QStringLiteral("Mis notas (%1)").arg(cuantas));
    // The page number means something only once the bytes are loaded and the viewer has pages;
    // until then the label says page 1.
    const bool conPagina = bytes_.has_value() && visor_->paginas() > 0;
    vincular_->setVisible(bytes_.has_value());
    vincular_->setText(QStringLiteral(" Vincular a la página %1").arg(conPagina ? paginaActual() : 1));
    vaciar(listaNotas_);
    if (!n.notas.is_array())
        return;
    for (const json& nota : n.notas) {
        if (!nota.is_object())
            continue;
        const QString idNota = textoJson(nota, "id");
        auto* fila = new QFrame(listaNotas_);
        fila->setProperty("clase", "nota");
        auto* columna = new QVBoxLayout(fila);
        columna->setContentsMargins(6, 4, 6, 4);
        columna->addWidget(texto(textoJson(nota, "texto"), fila));
        auto* pie = new QHBoxLayout;
        auto* cuando = new QLabel(formatearFechaYHora(textoJson(nota, "fecha")), fila);
        cuando->setProperty("clase", "tenue");
        pie->addWidget(cuando);
        // Only an integer page gets a link to that page; other notes show just their time.
        if (nota.contains("pagina") && nota["pagina"].is_number_integer()) {
            const int pagina = nota["pagina"].get<int>();
            pie->addWidget(new QLabel(QStringLiteral(" · "), fila));
            auto* ir = new QPushButton(QStringLiteral("página %1").arg(pagina), fila);
            ir->setProperty("enlace", true);
            connect(ir, &QPushButton::clicked, this, [this, pagina] { visor_->irAPagina(pagina); });
            pie->addWidget(ir);
        }
        pie->addStretch();
        auto* borrar = new QPushButton(QStringLiteral("×"), fila);
        borrar->setToolTip(QStringLiteral("Borrar nota"));
        borrar->setAccessibleName(QStringLiteral("Borrar nota"));
        // The note id is captured, and deletion asks first. guardar redraws this list, and vaciar
        // deletes its widgets later, so the clicked button outlives its handler.
        connect(borrar, &QPushButton::clicked, this, [this, idNota] {
            if (norma_ && preguntar(QStringLiteral("¿Borrar esta nota?"), this))
                guardar(removeNote(*norma_, idNota));
        });
        pie->addWidget(borrar);
        columna->addLayout(pie);
        listaNotas_->layout()->addWidget(fila);
    }
}

void PaginaNorma::refrescarVersiones()
{
    if (!norma_)
        return;
    const json& versiones = norma_->versiones;
    // The card shows only when there is at least one earlier version.
    versiones_->setVisible(versiones.is_array() && !versiones.empty());
    vaciar(listaVersiones_);
    if (!versiones.is_array())
        return;
    // The link back to the current document appears only while a version is on screen.
    if (versionMostrada_) {
        auto* actual = new QPushButton(QStringLiteral("Volver al documento actual"), listaVersiones_);
        actual->setProperty("enlace", true);
        connect(actual, &QPushButton::clicked, this, [this] { verVersion(std::nullopt); });
        listaVersiones_->layout()->addWidget(actual);
    }
    for (int i = 0; i < int(versiones.size()); ++i) {
        const json& v = versiones[std::size_t(i)];
        const auto doc = documentoDe(v);
        auto* fila = new QWidget(listaVersiones_);
        auto* horizontal = new QHBoxLayout(fila);
        horizontal->setContentsMargins(0, 0, 0, 0);
        auto* textos = new QVBoxLayout;
        // The name is HTML-escaped because the label renders the bold markup as rich text.
        auto* nombre = new QLabel(QStringLiteral("<b>%1</b>").arg((doc ? doc->nombre : QStringLiteral("—")).toHtmlEscaped()), fila);
        textos->addWidget(nombre);
        const QString dispositivo = textoJson(v, "dispositivo");
        const auto* estado = norma::estado(textoJson(v, "estado"));
        // A version whose state is unknown shows the pending label.
        QString linea = (dispositivo.isEmpty() ? QStringLiteral("Sin dispositivo") : dispositivo) + QStringLiteral(" · ") +
                        (estado ? estado->etiqueta : norma::estado(norma::sinVerificar)->etiqueta);
        if (!textoJson(v, "fechaRevision").isEmpty())
            linea += QStringLiteral(" (%1)").arg(formatearFecha(textoJson(v, "fechaRevision")));
        linea += QStringLiteral(" · sustituida el %1").arg(formatearFecha(fecha(textoJson(v, "sustituida"))));
        auto* detalle = texto(linea, fila);
        detalle->setProperty("clase", "tenue");
        textos->addWidget(detalle);
        horizontal->addLayout(textos, 1);
        auto* ver = new QPushButton(QStringLiteral("Ver"), fila);
        // Comparing the optional with i is false when no version is shown, so at most the shown
        // version's button stands out.
        ver->setProperty("primario", versionMostrada_ == i);
        // A version without a readable file cannot be viewed.
        ver->setEnabled(doc.has_value());
        connect(ver, &QPushButton::clicked, this, [this, i] { verVersion(i); });
        horizontal->addWidget(ver);
        listaVersiones_->layout()->addWidget(fila);
    }
}

void PaginaNorma::refrescarDerecha()
{
    const auto doc = documentoMostrado();
    // Shown only while an earlier version, not the current document, is on screen.
    avisoVersion_->setVisible(versionMostrada_.has_value() && doc);
    if (versionMostrada_ && doc)
        avisoVersion_->setTexto(QStringLiteral("Estás viendo una versión anterior (%1).").arg(doc->nombre));
    // The viewer, the opening label and the missing-copy notice follow from three facts: a
    // document is shown, it is loading, bytes arrived. For example, a document that is not loading
    // and has no bytes shows only faltaCopia_.
    visor_->setVisible(doc && bytes_.has_value());
    abriendo_->setVisible(doc && documentoCargando_);
    faltaCopia_->setVisible(doc && !documentoCargando_ && !bytes_);
    sinDocumento_->setVisible(!doc);
    // Download is offered only for a link that passes esEnlaceWeb.
    descargar_->setVisible(norma_ && esEnlaceWeb(norma_->enlaceOficial));
    buscar_->setVisible(doc.has_value());
    sinTexto_->setVisible(doc && !doc->conTexto);
    // A scanned document keeps the search box visible but disabled, next to the notice explaining
    // why.
    busqueda_->setEnabled(doc && doc->conTexto);
}

void PaginaNorma::buscarEnDocumento()
{
    coincidencias_->clear();
    const QString consulta = busqueda_->text();
    sinCoincidencias_->hide();
    // A blank query clears the list without showing "Sin coincidencias".
    if (!norma_ || consulta.trimmed().isEmpty())
        return;
    // Until the page texts arrive, textos_ is empty and nothing matches; cargarDocumento reruns
    // the search once they do.
    const auto resultado = searchInDocument(*norma_, textos_, consulta);
    sinCoincidencias_->setVisible(resultado.empty());
    for (const CoincidenciaNorma& c : resultado) {
        QString linea = QStringLiteral("Pág. %1").arg(c.pagina);
        if (c.articulo)
            linea += QStringLiteral(" · Art. %1").arg(*c.articulo);
        auto* item = new QListWidgetItem(linea + QLatin1Char('\n') + c.fragmento.fragmento, coincidencias_);
        item->setData(Qt::UserRole, c.pagina);
        // Matches on the page the viewer shows are bold and flagged in UserRole + 1; this needs
        // the bytes, since without them the viewer's page is not the document's.
        if (c.pagina == visor_->pagina() && bytes_) {
            QFont negrita = item->font();
            negrita.setBold(true);
            item->setFont(negrita);
            item->setData(Qt::UserRole + 1, true);
        }
    }
}

void PaginaNorma::elegirCoincidencia(int fila)
{
    QListWidgetItem* item = coincidencias_->item(fila);
    if (!item)
        return;
    // The terms are set on the viewer before the jump, so the target page renders with its
    // highlights.
    terminos_ = matchHighlightTerms(busqueda_->text());
    visor_->setTerminos(terminos_);
    visor_->irAPagina(item->data(Qt::UserRole).toInt());
}

void PaginaNorma::anadirNota()
{
    if (!norma_ || nuevaNota_->toPlainText().trimmed().isEmpty())
        return;
    std::optional<int> pagina;
    // A note is linked to the viewer's page only when the box is ticked, the bytes are loaded and
    // the viewer has pages.
    if (bytes_ && vincular_->isChecked() && visor_->paginas() > 0)
        pagina = visor_->pagina();
    guardar(addNote(*norma_, nuevaNota_->toPlainText(), pagina, ahora()));
    nuevaNota_->clear();
}

void PaginaNorma::verVersion(std::optional<int> indice)
{
    // nullopt returns to the current document; either way the document reloads from page 1.
    versionMostrada_ = indice;
    refrescarVersiones();
    refrescarDatos();
    cargarDocumento(1);
}

void PaginaNorma::abrirRevision()
{
    if (!norma_)
        return;
    auto* d = new DialogoRevisionNorma(*norma_, window());
    // dialogo_ points at the open dialog until its cerrado signal clears it.
    dialogo_ = d;
    connect(d, &DialogoRevisionNorma::guardada, this, [this, d](const RevisionNorma& r) {
        Norma nueva;
        // applyReview throws for an unknown state or a bad date; the dialog then stays open so the
        // entry can be corrected.
        if (!intentar([&] { nueva = applyReview(*norma_, r, hoy()); }))
            return;
        // The dialog closes before the write, so a failed write is reported with the dialog
        // already gone.
        d->cerrar();
        guardar(nueva, QStringLiteral("Revisión registrada."));
    });
    connect(d, &Dialogo::cerrado, this, [this] { dialogo_ = nullptr; });
    d->abrir();
}

void PaginaNorma::abrirDatos()
{
    if (!norma_)
        return;
    const Norma& n = *norma_;
    auto* d = new DialogoDatosNorma(QStringLiteral("Editar %1").arg(n.codigo),
                                    {n.codigo, n.titulo, n.dispositivo, n.grupo, n.organismo, n.enlaceOficial,
                                     n.categorias},
                                    categorias_, window());
    dialogo_ = d;
    connect(d, &DialogoDatosNorma::guardados, this, [this, d](const DatosNorma& datos) {
        // The dialog closes before the save; applyNormData keeps the record id even when the code
        // changes.
        d->cerrar();
        guardar(applyNormData(*norma_, datos), QStringLiteral("Datos guardados."));
    });
    connect(d, &Dialogo::cerrado, this, [this] { dialogo_ = nullptr; });
    d->abrir();
}

void PaginaNorma::guardarCopia()
{
    const auto doc = documentoMostrado();
    // The copy is of whatever is on screen, an earlier version included, and only once its bytes
    // are in memory.
    if (!doc || !bytes_)
        return;
    std::optional<QString> escrito;
    // The stored name came from another computer's file or a package: it only suggests, made safe first.
    if (intentar([&] {
            // The notice appears only when the call succeeded and a path came back.
            escrito = plataforma().guardarArchivo(pdfCopyName(doc->nombre), *bytes_,
                                                  {{QStringLiteral("Documento PDF"), {QStringLiteral("pdf")}}});
        }) &&
        escrito)
        avisar(QStringLiteral("Copia guardada."));
}

void PaginaNorma::eliminar()
{
    if (!norma_)
        return;
    if (!preguntar(QStringLiteral("¿Eliminar %1 de la biblioteca? Irá a la papelera (Configuración) con sus notas y "
                                  "podrás restaurarla.")
                       .arg(norma_->codigo),
                   this))
        return;
    // The page leaves for the library only after the delete succeeded.
    if (!intentar([&] { deleteNorm(almacen(), id_); }))
        return;
    avisar(QStringLiteral("Norma enviada a la papelera."));
    emit cambiada();
    irA(QStringLiteral("normativa"), QStringLiteral("biblioteca"));
}

void PaginaNorma::importarDocumento()
{
    // Only one import runs at a time per page; importando_ also keeps the recreated import button
    // disabled.
    if (!norma_ || importando_)
        return;
    QStringList rutas;
    if (!intentar([&] {
            // Only the first chosen path is read.
            rutas = plataforma().elegirRutas({{QStringLiteral("Documento PDF"), {QStringLiteral("pdf")}}}, false);
        }) ||
        rutas.isEmpty())
        return;
    importando_ = true;
    if (importar_)
        importar_->setEnabled(false);
    estadoImportacion_->show();
    // Shared by the reading worker, the status timer and the finishing callback: the mutex guards
    // the progress line, and the shared_ptr keeps the whole struct alive for all three.
    struct Lectura {
        std::mutex mutex;
        QString linea;
        std::optional<PdfLeido> leido;
    };
    auto lectura = std::make_shared<Lectura>();
    auto* refrescarEstado = new QTimer(this);
    connect(refrescarEstado, &QTimer::timeout, this, [this, lectura] {
        std::lock_guard bloqueo(lectura->mutex);
        estadoImportacion_->setText(lectura->linea);
    });
    // The label is refreshed from the shared line every 100 ms; the worker only writes the string
    // and never touches widgets.
    refrescarEstado->start(100);
    const QString ruta = rutas.front();
    // terminar undoes every import flag, and each way out below calls it exactly once.
    const auto terminar = [this, refrescarEstado] {
        refrescarEstado->stop();
        refrescarEstado->deleteLater();
        importando_ = false;
        estadoImportacion_->clear();
        estadoImportacion_->hide();
        if (importar_)
            importar_->setEnabled(true);
    };
    TrabajoConProgreso::iniciar(
        this, QStringLiteral("Leyendo PDF…"),
        [ruta, lectura](const Progreso& progreso) {
            std::stop_source parar;
            PdfLeido leido = readPdfFile(ruta, Plataforma::nombreDeRuta(ruta), ahora(),
                                         [&](int p, int total) {
                                             {
                                                 std::lock_guard bloqueo(lectura->mutex);
                                                 lectura->linea =
                                                     QStringLiteral("Leyendo página %1 de %2…").arg(p).arg(total);
                                             }
                                             // When progreso returns false, a stop is requested,
                                             // and readPdfFile receives it through its token.
                                             if (!progreso(p, total))
                                                 parar.request_stop();
                                         },
                                         parar.get_token());
            lectura->leido = std::move(leido);
        },
        [this, lectura, terminar](const TrabajoConProgreso::Resultado& r) {
            // A failed or cancelled read, an empty result, or a norm that has gone away all end
            // the import; only a failure that was not a cancellation is reported.
            if (!r.ok || !lectura->leido || !norma_) {
                terminar();
                if (!r.ok && !r.cancelado)
                    avisar(r.error, TipoMensaje::error);
                return;
            }
            const PdfLeido leido = *lectura->leido;
            // The same content id as the current document means there is nothing to store.
            if (norma_->archivo && norma_->archivo->id == leido.archivo.id) {
                terminar();
                avisar(QStringLiteral("Ese archivo ya es el documento actual de esta norma."));
                return;
            }
            // Confirmation is asked only when a current document exists to be moved into the
            // version history.
            if (norma_->archivo &&
                !preguntar(QStringLiteral("El documento actual (%1) pasará al historial de versiones y la norma volverá "
                                          "a quedar «pendiente de verificación». ¿Continuar?")
                               .arg(norma_->archivo->nombre),
                           this)) {
                terminar();
                return;
            }
            // The copy into the blob store reads the whole file again: on a worker, like the reading.
            auto* vigilante = new QFutureWatcher<QString>(this);
            connect(vigilante, &QFutureWatcherBase::finished, this, [this, vigilante, leido, terminar] {
                vigilante->deleteLater();
                terminar();
                if (const QString error = vigilante->result(); !error.isEmpty()) {
                    avisar(error, TipoMensaje::error);
                    return;
                }
                avisar(leido.archivo.conTexto
                           ? QStringLiteral("Documento importado.")
                           : QStringLiteral("Documento importado, pero no tiene texto seleccionable: no se podrá "
                                            "buscar dentro."));
                // Back to the current document, and the norm is reread from the store because
                // storeImport changed it there; if the read gives nothing, the old copy stays.
                versionMostrada_.reset();
                if (const auto n = readNorm(almacen(), id_))
                    norma_ = n;
                refrescar();
                cargarDocumento(1);
                emit cambiada();
            });
            vigilante->setFuture(QtConcurrent::run([leido, id = id_]() -> QString {
                try {
                    // The id is captured by value, and the read PDF is stored as the document of
                    // this existing norm.
                    storeImport(almacen(), almacenArchivos(), leido, DestinoImportacion::existente(id), ahora());
                    return {};
                } catch (...) {
                    // Any exception becomes a message that the finished handler shows on the
                    // interface thread.
                    return mensajeDe(std::current_exception());
                }
            }));
        });
}

} // namespace vellisca
