/*
 * Edits one architectural programme: zones, and within them rooms with quantity, unit area and
 * users. It also covers the circulation and wall percentages, the project and the description, all
 * with live area totals. The constructor opens a DocumentoEnlazado on the programme repository and
 * shows the loading, not-found or editing page. construir builds the editing page once, while
 * reconstruirSecciones rebuilds one card per zone, plus one for rooms whose zone is gone. Every
 * edit goes through cambiar, which changes programa_, writes the JSON through the document, and
 * then rebuilds the cards or only refreshes the totals. Exports and the create actions first save
 * any pending changes.
 */
#include "modules/programa/editor_programa.h"

#include "base/color.h"
#include "base/enrutador.h"
#include "base/nombre_archivo.h"
#include "base/numeros.h"
#include "files/plataforma.h"
#include "files/plataforma_actual.h"
#include "models/diagrama.h"
#include "models/matriz.h"
#include "models/repositorio_diagramas.h"
#include "models/repositorio_matrices.h"
#include "models/repositorio_programas.h"
#include "shell/aviso.h"
#include "shell/aviso_flotante.h"
#include "shell/campo_numero.h"
#include "shell/etiqueta_campo.h"
#include "shell/hoja_estilo.h"
#include "shell/iconos.h"
#include "shell/indicador_guardado.h"
#include "shell/intentar.h"
#include "shell/paleta_colores.h"
#include "shell/preguntar.h"
#include "shell/selector_proyecto.h"
#include "shell/tarjeta.h"
#include "store/documento_enlazado.h"
#include "store/identificadores.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>
#include <cmath>
#include <set>

namespace vellisca {

using Json = nlohmann::ordered_json;

namespace {

// These are the page indices of estados_, in add order; the editing page is the third one added,
// by construir.
enum Estado { cargando, noEncontrado, editando };

// Each label is also the key of its button in acciones_, so accion(texto) finds a button by its
// visible text.
const QString textoCsv = QStringLiteral("Exportar a Excel (CSV)");
const QString textoPdf = QStringLiteral("Exportar PDF");
const QString textoOrganigrama = QStringLiteral("Crear organigrama");
const QString textoBurbujas = QStringLiteral("Crear burbujas");
const QString textoMatriz = QStringLiteral("Crear matriz ponderada");
const QString textoDuplicar = QStringLiteral("Duplicar");
const QString textoEliminar = QStringLiteral("Eliminar");

QString celdaNumero(double x)
{
    // Zero shows as an empty cell, which leerCelda reads back as 0, so the two stay consistent.
    return x == 0 ? QString() : numeroComoTexto(x);
}

// What a number cell holds: an empty cell is 0; a negative, non-numeric or (where asked) fractional entry is nothing.
std::optional<double> leerCelda(const QString& texto, bool entero)
{
    if (texto.trimmed().isEmpty())
        return 0.0;
    const auto valor = leerNumero(texto);
    // For example, "2.5" in an integer cell, "-1" or "abc" give nothing. "   " gives 0 through the
    // earlier check, and "2.5" in the area cell gives 2.5.
    if (!valor || *valor < 0 || (entero && *valor != std::floor(*valor)))
        return std::nullopt;
    return valor;
}

void marcarInvalido(QLineEdit* campo, bool invalido)
{
    // The field is re-polished only when the flag actually changes, not on every keystroke.
    if (campo->property("invalido").toBool() == invalido)
        return;
    campo->setProperty("invalido", invalido);
    repulir(campo);
}

QToolButton* botonQuitar(const QString& texto)
{
    auto* boton = new QToolButton;
    boton->setIcon(icono(QStringLiteral("trash-2"), Rol::texto3));
    boton->setToolTip(texto);
    boton->setAccessibleName(texto);
    boton->setAutoRaise(true);
    return boton;
}

QLabel* tenue(const QString& texto)
{
    auto* etiqueta = new QLabel(texto);
    etiqueta->setProperty("clase", "tenue");
    return etiqueta;
}

// A bar of the zone's share, in its colour, over the full width of the column.
QWidget* barraPorcentaje(double porcentaje, const QColor& color)
{
    auto* fondo = new QWidget;
    fondo->setFixedHeight(8);
    auto* fila = new QHBoxLayout(fondo);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(0);
    auto* barra = new QFrame;
    barra->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;").arg(color.name()));
    // The share is turned into stretch parts out of 1000; 37.4 % gives a bar of 374 parts and 626
    // parts of empty stretch. Anything under 0.05 % still gets 1 part, and anything over 100 %
    // fills the row.
    const int parte = std::clamp(int(std::lround(porcentaje * 10)), 1, 1000);
    fila->addWidget(barra, parte);
    if (parte < 1000)
        fila->addStretch(1000 - parte);
    return fondo;
}

} // namespace

EditorPrograma::EditorPrograma(const QString& id, QWidget* padre) : QWidget(padre), id_(id)
{
    setObjectName(QStringLiteral("editor-programa"));
    documento_ = new DocumentoEnlazado(programas(), id, this);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    estados_ = new QStackedWidget;
    columna->addWidget(estados_);

    auto* espera = tenue(QStringLiteral("Cargando…"));
    estados_->addWidget(espera);

    auto* falta = new QWidget;
    auto* columnaFalta = new QVBoxLayout(falta);
    auto* mensaje = new QLabel(QStringLiteral("No se encontró este programa. Puede haberse eliminado (revisa la "
                                              "papelera en Configuración)."));
    mensaje->setWordWrap(true);
    columnaFalta->addWidget(mensaje);
    auto* volver = new QPushButton(QStringLiteral("Volver"));
    connect(volver, &QPushButton::clicked, this, [] { irA(QStringLiteral("programa")); });
    columnaFalta->addWidget(volver, 0, Qt::AlignLeft);
    columnaFalta->addStretch(1);
    estados_->addWidget(falta);

    // Before the document has been read, the loading page shows. If a read error is reported, its
    // text replaces the message and the not-found page shows instead.
    if (!documento_->leido()) {
        if (!documento_->errorLectura().isEmpty())
            mensaje->setText(documento_->errorLectura());
        estados_->setCurrentIndex(documento_->errorLectura().isEmpty() ? cargando : noEncontrado);
        return;
    }
    // A finished read that found no record shows the not-found page.
    if (!documento_->doc()) {
        estados_->setCurrentIndex(noEncontrado);
        return;
    }
    // leido_ keeps the record as stored and is passed to programaAJson on every write, alongside
    // the normalized programa_.
    leido_ = *documento_->doc();
    programa_ = normalizeProgramme(*documento_->doc());
    construir();
    estados_->setCurrentIndex(editando);
}

QString EditorPrograma::nombre() const
{
    return programa_.nombre;
}

bool EditorPrograma::puedeDejarse()
{
    // Leaving is allowed when nothing is pending or an immediate save succeeds; otherwise the user
    // decides whether to lose the changes.
    return !documento_->hayPendiente() || documento_->guardarYa() || preguntar(
        QStringLiteral("No se pudieron guardar los últimos cambios. ¿Salir de todos modos?"), this);
}

QPushButton* EditorPrograma::accion(const QString& texto) const
{
    const auto it = acciones_.find(texto);
    return it == acciones_.end() ? nullptr : it->second;
}

QLabel* EditorPrograma::resumen(const QString& clave) const
{
    const auto it = resumen_.find(clave);
    return it == resumen_.end() ? nullptr : it->second;
}

void EditorPrograma::construir()
{
    auto* pagina = new QWidget;
    auto* columna = new QVBoxLayout(pagina);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(14);

    auto* arriba = new QHBoxLayout;
    auto* atras = new QPushButton(icono(QStringLiteral("arrow-left")), QStringLiteral("Programas"));
    atras->setObjectName(QStringLiteral("volver"));
    connect(atras, &QPushButton::clicked, this, [] { irA(QStringLiteral("programa")); });
    arriba->addWidget(atras);
    arriba->addStretch(1);
    arriba->addWidget(new IndicadorGuardado(documento_));
    columna->addLayout(arriba);

    nombre_ = new QLineEdit(programa_.nombre);
    nombre_->setObjectName(QStringLiteral("nombre-programa"));
    nombre_->setProperty("clase", "titulo-editable");
    nombre_->setAccessibleName(QStringLiteral("Nombre del programa"));
    nombre_->setMaxLength(programa::maximoNombre);
    // The cursor starts at the beginning, so a long name shows its start rather than its end.
    nombre_->setCursorPosition(0);
    connect(nombre_, &QLineEdit::textEdited, this,
            [this](const QString& texto) { cambiar([&](Programa& p) { p.nombre = texto; }, false, false); });
    columna->addWidget(nombre_);

    auto* filaAcciones = new QHBoxLayout;
    filaAcciones->setSpacing(8);
    const std::pair<QString, QString> botones[] = {
        {textoCsv, QStringLiteral("file-spreadsheet")}, {textoPdf, QStringLiteral("file-text")},
        {textoOrganigrama, QStringLiteral("network")},  {textoBurbujas, QStringLiteral("circle")},
        {textoMatriz, QStringLiteral("grid-3x3")},       {textoDuplicar, QStringLiteral("copy")},
        {textoEliminar, QStringLiteral("trash-2")},
    };
    // Buttons are stored under their label constants, and the connects below look them up by the
    // same constants.
    for (const auto& [texto, nombreIcono] : botones) {
        auto* boton = new QPushButton(icono(nombreIcono), texto);
        acciones_[texto] = boton;
        filaAcciones->addWidget(boton);
    }
    filaAcciones->addStretch(1);
    connect(acciones_[textoCsv], &QPushButton::clicked, this, &EditorPrograma::exportarCsv);
    connect(acciones_[textoPdf], &QPushButton::clicked, this, &EditorPrograma::exportarPdf);
    connect(acciones_[textoOrganigrama], &QPushButton::clicked, this,
            [this] { crearDiagrama(QStringLiteral("organigrama")); });
    connect(acciones_[textoBurbujas], &QPushButton::clicked, this,
            [this] { crearDiagrama(QStringLiteral("burbujas")); });
    connect(acciones_[textoMatriz], &QPushButton::clicked, this, &EditorPrograma::crearMatriz);
    connect(acciones_[textoDuplicar], &QPushButton::clicked, this, &EditorPrograma::duplicar);
    connect(acciones_[textoEliminar], &QPushButton::clicked, this, &EditorPrograma::eliminar);
    auto* contenedorAcciones = new QWidget;
    contenedorAcciones->setLayout(filaAcciones);
    auto* desplazaAcciones = new QScrollArea;
    desplazaAcciones->setWidget(contenedorAcciones);
    desplazaAcciones->setWidgetResizable(true);
    desplazaAcciones->setFrameShape(QFrame::NoFrame);
    desplazaAcciones->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The row is fixed to its content height plus 14 pixels, with vertical scrolling off, so the
    // actions scroll only sideways.
    desplazaAcciones->setFixedHeight(contenedorAcciones->sizeHint().height() + 14);
    columna->addWidget(desplazaAcciones);

    auto* cuerpo = new QHBoxLayout;
    cuerpo->setSpacing(18);
    auto* izquierda = new QVBoxLayout;
    izquierda->setSpacing(14);
    secciones_ = new QVBoxLayout;
    secciones_->setSpacing(14);
    izquierda->addLayout(secciones_);
    auto* agregar = new QPushButton(icono(QStringLiteral("plus")), QStringLiteral("Agregar zona"));
    agregar->setObjectName(QStringLiteral("agregar-zona"));
    connect(agregar, &QPushButton::clicked, this, &EditorPrograma::agregarZona);
    izquierda->addWidget(agregar, 0, Qt::AlignLeft);
    izquierda->addStretch(1);
    // The zone cards take three parts of the width and the side column two.
    cuerpo->addLayout(izquierda, 3);
    cuerpo->addWidget(crearColumnaLateral(), 2, Qt::AlignTop);
    columna->addLayout(cuerpo);
    estados_->addWidget(pagina);
    // Sections are built last because reconstruirSecciones ends in actualizarTotales. That call
    // writes into resumen_, distribucion_ and avisos_, which crearColumnaLateral has just created.
    reconstruirSecciones();
}

QWidget* EditorPrograma::crearColumnaLateral()
{
    auto* lateral = new QWidget;
    lateral->setMinimumWidth(260);
    lateral->setMaximumWidth(420);
    auto* columna = new QVBoxLayout(lateral);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(14);

    auto* resumen = new Tarjeta(QStringLiteral("Resumen de áreas"), QStringLiteral("calculator"));
    auto* rejilla = new QGridLayout;
    // Each row adds a caption and an empty right-aligned value label, registered in resumen_ under
    // clave so actualizarTotales can fill it.
    auto fila = [&](const QString& clave, const QString& etiqueta, int n) {
        rejilla->addWidget(new QLabel(etiqueta), n, 0);
        auto* valor = new QLabel;
        valor->setObjectName(QStringLiteral("resumen-") + clave);
        valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rejilla->addWidget(valor, n, 1);
        resumen_[clave] = valor;
    };
    fila(QStringLiteral("neta"), QStringLiteral("Área neta"), 0);
    OpcionesCampoNumero opciones;
    opciones.minimo = 0;
    opciones.sufijo = QStringLiteral("%");
    opciones.id = QStringLiteral("circulacion");
    // Both percentage fields share a minimum of 0 and the "%" suffix; only the id differs between
    // them.
    circulacion_ = new CampoNumero(QStringLiteral("Circulación (%)"), programa_.circulacion, opciones);
    opciones.id = QStringLiteral("muros");
    muros_ = new CampoNumero(QStringLiteral("Muros y estructura (%)"), programa_.muros, opciones);
    rejilla->addWidget(circulacion_, 1, 0);
    rejilla->addWidget(muros_, 1, 1);
    fila(QStringLiteral("circulacion"), QStringLiteral("Circulación"), 2);
    fila(QStringLiteral("muros"), QStringLiteral("Muros y estructura"), 3);
    fila(QStringLiteral("total"), QStringLiteral("Área total"), 4);
    resumen_[QStringLiteral("total")]->setProperty("clase", "titulo-tarjeta");
    resumen->contenido()->addLayout(rejilla);
    // A value of nothing, from an unreadable entry, leaves the stored percentage unchanged; a
    // readable value is stored without an immediate save.
    connect(circulacion_, &CampoNumero::valorCambiado, this, [this](std::optional<double> v) {
        if (v)
            cambiar([&](Programa& p) { p.circulacion = *v; }, false, false);
    });
    connect(muros_, &CampoNumero::valorCambiado, this, [this](std::optional<double> v) {
        if (v)
            cambiar([&](Programa& p) { p.muros = *v; }, false, false);
    });
    auto* nota = new QLabel(QStringLiteral("Usa los porcentajes que indique tu curso. La aplicación no los propone "
                                           "porque dependen del proyecto."));
    nota->setWordWrap(true);
    nota->setProperty("clase", "mensaje-campo");
    resumen->contenido()->addWidget(nota);
    auto* formula = tenue(QString());
    formula->setObjectName(QStringLiteral("formula"));
    formula->setWordWrap(true);
    resumen_[QStringLiteral("formula")] = formula;
    resumen->contenido()->addWidget(formula);
    columna->addWidget(resumen);

    auto* reparto = new Tarjeta(QStringLiteral("Distribución por zonas"), QStringLiteral("chart-pie"));
    distribucion_ = reparto->contenido();
    columna->addWidget(reparto);

    auto* datos = new Tarjeta(QStringLiteral("Datos"), QStringLiteral("info"));
    // An empty stored project id is shown as no project chosen.
    proyecto_ = new SelectorProyecto(programa_.proyectoId.isEmpty() ? std::nullopt : std::optional(programa_.proyectoId));
    connect(proyecto_, &SelectorProyecto::valorCambiado, this, [this](std::optional<QString> id) {
        // A project change is saved immediately rather than batched like typing.
        cambiar([&](Programa& p) { p.proyectoId = id.value_or(QString()); }, true, false);
    });
    datos->contenido()->addWidget(proyecto_);
    descripcion_ = new QPlainTextEdit(programa_.descripcion);
    descripcion_->setObjectName(QStringLiteral("descripcion"));
    descripcion_->setFixedHeight(90);
    datos->contenido()->addWidget(etiquetaCampo(QStringLiteral("Descripción"), descripcion_));
    datos->contenido()->addWidget(descripcion_);
    connect(descripcion_, &QPlainTextEdit::textChanged, this, [this] {
        const QString texto = descripcion_->toPlainText();
        // textChanged also fires for changes made from code, so the comparison skips writes when
        // the text already matches the programme.
        if (texto != programa_.descripcion)
            cambiar([&](Programa& p) { p.descripcion = texto; }, false, false);
    });
    columna->addWidget(datos);

    avisos_ = new Aviso(TipoAviso::advertencia, QString());
    avisos_->setObjectName(QStringLiteral("avisos"));
    columna->addWidget(avisos_);
    columna->addStretch(1);
    return lateral;
}

void EditorPrograma::reconstruirSecciones()
{
    while (QLayoutItem* item = secciones_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->setParent(nullptr); // the button that asked for this may be inside it
            w->deleteLater();
        }
        delete item;
    }
    // The label maps are emptied here and refilled by crearSeccion, so actualizarTotales only
    // touches labels of the new cards.
    subtotalesAmbiente_.clear();
    insigniasZona_.clear();
    for (const ZonaPrograma& zona : programa_.zonas)
        secciones_->addWidget(crearSeccion(&zona));
    // A room whose zonaId matches no zone counts as orphaned. If any exist, one extra card without
    // a zone is added after the zone cards.
    bool huerfanos = false;
    for (const AmbientePrograma& a : programa_.ambientes) {
        bool tieneZona = false;
        for (const ZonaPrograma& z : programa_.zonas)
            tieneZona = tieneZona || z.id == a.zonaId;
        huerfanos = huerfanos || !tieneZona;
    }
    if (huerfanos)
        secciones_->addWidget(crearSeccion(nullptr));
    actualizarTotales();
}

QWidget* EditorPrograma::crearSeccion(const ZonaPrograma* zona)
{
    // The orphan card uses the empty id. Lambdas capture zonaId by value rather than zona, because
    // zona points into programa_.zonas, which later edits can change or reallocate.
    const QString zonaId = zona ? zona->id : QString();
    auto* seccion = new QFrame;
    seccion->setObjectName(zona ? QStringLiteral("zona-") + zona->id : QStringLiteral("sin-zona"));
    seccion->setProperty("clase", "tarjeta");
    // An unreadable zone colour, and the card without a zone, both use a grey border.
    const QColor borde = zona ? leerColor(zona->color).value_or(QColor(0xb7, 0xb7, 0xb7)) : QColor(0xb7, 0xb7, 0xb7);
    // The rule is scoped by object name, so the coloured left border stays on this card and does
    // not reach frames inside it.
    seccion->setStyleSheet(QStringLiteral("QFrame#%1 { border-left: 5px solid %2; }")
                               .arg(seccion->objectName(), borde.name()));
    auto* columna = new QVBoxLayout(seccion);
    columna->setContentsMargins(16, 12, 16, 12);
    columna->setSpacing(8);

    auto* cabeza = new QHBoxLayout;
    if (zona) {
        auto* color = new QToolButton;
        color->setObjectName(QStringLiteral("color-zona"));
        color->setIcon(QIcon(discoColor(borde, 18)));
        color->setToolTip(QStringLiteral("Color de la zona"));
        color->setAccessibleName(QStringLiteral("Color de %1").arg(zona->nombre));
        color->setPopupMode(QToolButton::InstantPopup);
        auto* menu = new QMenu(color);
        auto* accion = new QWidgetAction(menu);
        std::vector<QString> paleta(zonePalette().begin(), zonePalette().end());
        auto* muestras = new PaletaColores(paleta, zona->color);
        accion->setDefaultWidget(muestras);
        menu->addAction(accion);
        color->setMenu(menu);
        // Picking a colour closes the menu, stores the colour at once and rebuilds, so the border
        // and the colour disc show the new colour.
        connect(muestras, &PaletaColores::colorElegido, this, [this, zonaId, menu](const QString& nuevo) {
            menu->close();
            cambiar(
                [&](Programa& p) {
                    for (ZonaPrograma& z : p.zonas)
                        if (z.id == zonaId)
                            z.color = nuevo;
                },
                true, true);
        });
        cabeza->addWidget(color);
        auto* nombre = new QLineEdit(zona->nombre);
        nombre->setObjectName(QStringLiteral("nombre-zona"));
        nombre->setAccessibleName(QStringLiteral("Nombre de la zona"));
        // Renaming finds the zone by id in the current programme; no rebuild happens, so the field
        // keeps focus while typing.
        connect(nombre, &QLineEdit::textEdited, this, [this, zonaId](const QString& texto) {
            cambiar(
                [&](Programa& p) {
                    for (ZonaPrograma& z : p.zonas)
                        if (z.id == zonaId)
                            z.nombre = texto;
                },
                false, false);
        });
        cabeza->addWidget(nombre, 1);
    } else {
        auto* titulo = new QLabel(programa::sinZona);
        titulo->setProperty("clase", "titulo-tarjeta");
        cabeza->addWidget(titulo, 1);
    }
    auto* insignia = new QLabel;
    insignia->setObjectName(QStringLiteral("insignia-zona"));
    insignia->setProperty("clase", "insignia");
    insignia->setProperty("tono", "neutro");
    insigniasZona_[zonaId] = insignia;
    cabeza->addWidget(insignia);
    if (zona) {
        auto* quitar = botonQuitar(QStringLiteral("Eliminar zona"));
        quitar->setObjectName(QStringLiteral("eliminar-zona"));
        connect(quitar, &QToolButton::clicked, this, [this, zonaId] {
            // The user is asked only when the zone still has rooms, and the count goes into the
            // question.
            int n = 0;
            for (const AmbientePrograma& a : programa_.ambientes)
                n += a.zonaId == zonaId ? 1 : 0;
            if (n > 0 &&
                !preguntar(QStringLiteral("La zona tiene %1 ambiente(s). ¿Eliminar la zona y sus ambientes?").arg(n),
                           this))
                return;
            cambiar(
                [&](Programa& p) {
                    // The zone and all its rooms go together, so deleting a zone never leaves
                    // orphans behind.
                    std::erase_if(p.zonas, [&](const ZonaPrograma& z) { return z.id == zonaId; });
                    std::erase_if(p.ambientes, [&](const AmbientePrograma& a) { return a.zonaId == zonaId; });
                },
                true, true);
        });
        cabeza->addWidget(quitar);
    }
    columna->addLayout(cabeza);

    auto* tabla = new QGridLayout;
    tabla->setHorizontalSpacing(8);
    // Five headed columns; each room row also puts its delete button in a sixth column that has no
    // heading.
    const QString titulos[] = {QStringLiteral("Ambiente"), QStringLiteral("Cant."), QStringLiteral("Área unit. (m²)"),
                               QStringLiteral("Subtotal (m²)"), QStringLiteral("Usuarios")};
    for (int c = 0; c < 5; ++c)
        tabla->addWidget(tenue(titulos[c]), 0, c);
    tabla->setColumnStretch(0, 4);
    for (int c = 1; c < 5; ++c)
        tabla->setColumnStretch(c, 1);
    int fila = 1;
    // Ids of the existing zones, used to tell which rooms belong in the card without a zone.
    std::set<QString> deZonas;
    for (const ZonaPrograma& z : programa_.zonas)
        deZonas.insert(z.id);
    for (const AmbientePrograma& ambiente : programa_.ambientes) {
        // A zone card takes rooms with its id. The card without a zone takes rooms whose zone id
        // is in no zone.
        const bool aqui = zona ? ambiente.zonaId == zonaId : !deZonas.contains(ambiente.zonaId);
        if (!aqui)
            continue;
        const QString ambienteId = ambiente.id;
        // editar looks the room up by id in programa_ at the moment of each edit. It saves without
        // an immediate write and without a rebuild, so typing keeps focus.
        auto editar = [this, ambienteId](const std::function<void(AmbientePrograma&)>& edicion) {
            cambiar(
                [&](Programa& p) {
                    for (AmbientePrograma& a : p.ambientes)
                        if (a.id == ambienteId)
                            edicion(a);
                },
                false, false);
        };
        auto* nombre = new QLineEdit(ambiente.nombre);
        nombre->setObjectName(QStringLiteral("nombre-ambiente"));
        nombre->setPlaceholderText(QStringLiteral("Nombre del ambiente"));
        connect(nombre, &QLineEdit::textEdited, this,
                [editar](const QString& t) { editar([&](AmbientePrograma& a) { a.nombre = t; }); });
        tabla->addWidget(nombre, fila, 0);
        // numero builds a right-aligned field. Each edit is read with leerCelda: unreadable text
        // marks the field invalid and keeps the stored value, while a valid value goes to poner.
        auto numero = [&](const QString& objeto, double valor, bool entero,
                          std::function<void(AmbientePrograma&, double)> poner) {
            auto* campo = new QLineEdit(celdaNumero(valor));
            campo->setObjectName(objeto);
            campo->setAlignment(Qt::AlignRight);
            connect(campo, &QLineEdit::textEdited, this, [campo, entero, editar, poner](const QString& texto) {
                const auto leido = leerCelda(texto, entero);
                marcarInvalido(campo, !leido);
                if (leido)
                    editar([&](AmbientePrograma& a) { poner(a, *leido); });
            });
            return campo;
        };
        tabla->addWidget(numero(QStringLiteral("cantidad"), ambiente.cantidad, true,
                                [](AmbientePrograma& a, double v) { a.cantidad = v; }),
                         fila, 1);
        tabla->addWidget(numero(QStringLiteral("area"), ambiente.areaUnitaria, false,
                                [](AmbientePrograma& a, double v) { a.areaUnitaria = v; }),
                         fila, 2);
        auto* subtotal = new QLabel;
        subtotal->setObjectName(QStringLiteral("subtotal"));
        subtotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        subtotalesAmbiente_[ambienteId] = subtotal;
        tabla->addWidget(subtotal, fila, 3);
        // With no user count stored, the cell shows blank because the 0 becomes an empty cell.
        tabla->addWidget(numero(QStringLiteral("usuarios"), ambiente.usuarios.value_or(0), true,
                                [](AmbientePrograma& a, double v) {
                                    // A count of 0 stores no value, so an empty cell and "0" both
                                    // clear the user count.
                                    a.usuarios = v > 0 ? std::optional(v) : std::nullopt;
                                }),
                         fila, 4);
        auto* quitar = botonQuitar(QStringLiteral("Eliminar ambiente"));
        quitar->setObjectName(QStringLiteral("eliminar-ambiente"));
        connect(quitar, &QToolButton::clicked, this, [this, ambienteId] {
            cambiar([&](Programa& p) { std::erase_if(p.ambientes, [&](const AmbientePrograma& a) { return a.id == ambienteId; }); },
                    true, true);
        });
        tabla->addWidget(quitar, fila, 5);
        ++fila;
    }
    columna->addLayout(tabla);
    if (zona) {
        auto* nuevo = new QPushButton(icono(QStringLiteral("plus")), QStringLiteral("Ambiente"));
        nuevo->setObjectName(QStringLiteral("agregar-ambiente"));
        connect(nuevo, &QPushButton::clicked, this, [this, zonaId] {
            cambiar(
                [&](Programa& p) {
                    AmbientePrograma a;
                    // A new room gets a fresh id with prefix "a" and joins this zone. It is saved
                    // immediately and rebuilt so its row appears.
                    a.id = idElemento(QStringLiteral("a"));
                    a.zonaId = zonaId;
                    p.ambientes.push_back(a);
                },
                true, true);
        });
        columna->addWidget(nuevo, 0, Qt::AlignLeft);
    }
    return seccion;
}

void EditorPrograma::cambiar(const std::function<void(Programa&)>& edicion, bool inmediato, bool reconstruir)
{
    // Order matters: memory first, then the write, then the view. A write that intentar reports as
    // failed still leaves programa_ and the screen showing the change.
    edicion(programa_);
    intentar([&] { documento_->cambiar(programaAJson(programa_, leido_), inmediato); });
    if (reconstruir)
        reconstruirSecciones();
    else
        actualizarTotales();
}

void EditorPrograma::actualizarTotales()
{
    const TotalesPrograma totales = programmeTotals(programa_);
    for (const GrupoTotales& grupo : totales.zonas) {
        // A group without a zone is looked up under the empty key, which matches the badge of the
        // card without a zone.
        const auto insignia = insigniasZona_.find(grupo.zona ? grupo.zona->id : QString());
        if (insignia != insigniasZona_.end())
            insignia->second->setText(QStringLiteral("%1 m² · %2 %")
                                          .arg(formatearNumero(grupo.subtotal), formatearNumero(grupo.porcentaje, 1)));
        // Within a group, ambientes and subtotales share positions, so index i pairs each room
        // with its subtotal.
        for (std::size_t i = 0; i < grupo.ambientes.size(); ++i) {
            const auto etiqueta = subtotalesAmbiente_.find(grupo.ambientes[i].id);
            if (etiqueta != subtotalesAmbiente_.end())
                etiqueta->second->setText(formatearNumero(grupo.subtotales[i]));
        }
    }
    auto m2 = [](double x) { return formatearNumero(x) + QStringLiteral(" m²"); };
    resumen_[QStringLiteral("neta")]->setText(m2(totales.areaNeta));
    resumen_[QStringLiteral("circulacion")]->setText(m2(totales.areaCirculacion));
    resumen_[QStringLiteral("muros")]->setText(m2(totales.areaMuros));
    resumen_[QStringLiteral("total")]->setText(m2(totales.areaTotal));
    // The formula repeats the current percentages; for example, 20 and 10 read "Área total = área
    // neta × (1 + 20 % + 10 %)".
    resumen_[QStringLiteral("formula")]->setText(
        QStringLiteral("Área total = área neta × (1 + %1 % + %2 %)")
            .arg(formatearNumero(programa_.circulacion), formatearNumero(programa_.muros)));

    // The distribution card is emptied and refilled on every update.
    while (QLayoutItem* item = distribucion_->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    // With no net area there are no shares to draw, so a hint shows instead. Zones with a zero
    // subtotal get no bar.
    if (totales.areaNeta <= 0) {
        distribucion_->addWidget(tenue(QStringLiteral("Escribe las áreas para ver la distribución.")));
    } else {
        for (const GrupoTotales& grupo : totales.zonas) {
            if (grupo.subtotal <= 0)
                continue;
            auto* fila = new QWidget;
            auto* columna = new QVBoxLayout(fila);
            columna->setContentsMargins(0, 0, 0, 0);
            columna->setSpacing(3);
            auto* textos = new QHBoxLayout;
            auto* nombre = new QLabel(grupo.nombre());
            nombre->setTextFormat(Qt::PlainText);
            textos->addWidget(nombre, 1);
            textos->addWidget(tenue(formatearNumero(grupo.porcentaje, 1) + QStringLiteral(" %")));
            columna->addLayout(textos);
            const QColor color = grupo.zona ? leerColor(grupo.zona->color).value_or(QColor(0xb7, 0xb7, 0xb7))
                                            : QColor(0xb7, 0xb7, 0xb7);
            columna->addWidget(barraPorcentaje(grupo.porcentaje, color));
            distribucion_->addWidget(fila);
        }
    }

    const QStringList avisos = validateProgramme(programa_);
    avisos_->setVisible(!avisos.isEmpty());
    if (!avisos.isEmpty()) {
        // At most four warnings are shown, joined by spaces. Six warnings, for example, show the
        // first four followed by " (+2)".
        QString texto = avisos.mid(0, 4).join(u' ');
        if (avisos.size() > 4)
            texto += QStringLiteral(" (+%1)").arg(avisos.size() - 4);
        avisos_->setTexto(texto);
    }
}

void EditorPrograma::agregarZona()
{
    cambiar(
        [](Programa& p) {
            const std::size_t n = p.zonas.size();
            // A new zone is named and coloured by the current count: with 2 zones it becomes "Zona
            // 3" with colorDeZona(2). It is saved at once and rebuilt.
            p.zonas.push_back({idElemento(QStringLiteral("z")), QStringLiteral("Zona %1").arg(n + 1), colorDeZona(n)});
        },
        true, true);
}

void EditorPrograma::exportarCsv()
{
    intentar([&] {
        // Pending edits are saved before exporting; the result of that save is not checked. The
        // notice appears only when guardarArchivo reports the file was written.
        documento_->guardarYa();
        if (plataforma().guardarArchivo(safeFileName(programa_.nombre) + QStringLiteral(".csv"),
                                        programmeCsv(programa_),
                                        {{QStringLiteral("CSV (Excel)"), {QStringLiteral("csv")}}}))
            avisar(QStringLiteral("Cuadro de áreas exportado (se abre con Excel)."));
    });
}

void EditorPrograma::exportarPdf()
{
    intentar([&] {
        documento_->guardarYa();
        const QByteArray pdf = programaAPDF(cuadroAreas(programa_));
        if (plataforma().guardarArchivo(safeFileName(programa_.nombre) + QStringLiteral(".pdf"), pdf,
                                        {{QStringLiteral("Documento PDF"), {QStringLiteral("pdf")}}}))
            avisar(QStringLiteral("Cuadro de áreas exportado en PDF."));
    });
}

void EditorPrograma::crearDiagrama(const QString& tipo)
{
    // A diagram needs at least one room; otherwise an error notice shows and nothing is stored.
    if (programa_.ambientes.empty()) {
        avisar(QStringLiteral("Agrega ambientes antes de generar el diagrama."), TipoMensaje::error);
        return;
    }
    QString nuevo;
    const bool hecho = intentar([&] {
        documento_->guardarYa();
        // The diagram is built from the in-memory programme together with this programme's id,
        // stored under a new id, and then opened.
        nuevo = diagramas().guardar(QString(), diagramaAJson(diagramaDesdePrograma(programa_, tipo, id_)));
    });
    if (!hecho)
        return;
    avisar(tipo == QLatin1String("burbujas") ? QStringLiteral("Diagrama de burbujas creado a partir del programa.")
                                             : QStringLiteral("Organigrama creado a partir del programa."));
    irA(QStringLiteral("organigramas"), QStringLiteral("d"), nuevo);
}

void EditorPrograma::crearMatriz()
{
    // A relations matrix rates pairs, so it needs at least two rooms.
    if (programa_.ambientes.size() < 2) {
        avisar(QStringLiteral("Hacen falta al menos dos ambientes para una matriz de relaciones."), TipoMensaje::error);
        return;
    }
    QString nueva;
    const bool hecho = intentar([&] {
        documento_->guardarYa();
        nueva = matrices().guardar(QString(), matrizAJson(matrizDesdePrograma(programa_, id_)));
    });
    if (!hecho)
        return;
    avisar(QStringLiteral("Matriz de relaciones creada con los ambientes del programa."));
    irA(QStringLiteral("ponderados"), QStringLiteral("m"), nueva);
}

void EditorPrograma::duplicar()
{
    QString nuevo;
    const bool hecho = intentar([&] {
        documento_->guardarYa();
        Programa copia = programa_;
        // The copy differs only in its name, which gets the suffix " (copia)". It is stored under
        // a new id, and the editor then opens it.
        copia.nombre = programa_.nombre + QStringLiteral(" (copia)");
        nuevo = programas().guardar(QString(), programaAJson(copia));
    });
    if (hecho)
        irA(QStringLiteral("programa"), QStringLiteral("p"), nuevo);
}

void EditorPrograma::eliminar()
{
    if (!preguntar(QStringLiteral("¿Eliminar «%1»? Irá a la papelera (Configuración) y podrás restaurarlo.")
                       .arg(programa_.nombre),
                   this))
        return;
    // Pending edits are discarded before the delete runs. If the delete then fails, the editor
    // stays open on this route.
    documento_->descartar();
    if (!intentar([&] { programas().eliminar(id_); }))
        return;
    avisar(QStringLiteral("Programa enviado a la papelera."));
    irA(QStringLiteral("programa"));
}

} // namespace vellisca
