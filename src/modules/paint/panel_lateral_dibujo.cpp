/*
 * Builds the drawing editor's side panel as three scrolling tabs, a room-area summary, the layer
 * list and the sheet settings, all read from EditorDibujo's current Dibujo. Edits copy the
 * drawing, change the copy and pass it to editor_->aplicar, some with a string key, then rebuild
 * the tabs through actualizar, directly or queued. actualizar skips while already building or
 * before the drawing is loaded. While a line edit or slider inside the panel has focus it only
 * sets pendiente_, and the focusChanged hook runs it once focus leaves the panel.
 */
#include "modules/paint/panel_lateral_dibujo.h"

#include "base/enrutador.h"
#include "base/numeros.h"
#include "files/plataforma.h"
#include "files/plataforma_actual.h"
#include "files/almacen_archivos.h"
#include "models/geometria_dibujo.h"
#include "models/repositorio_dibujos.h"
#include "modules/paint/dialogo_pagina_pdf.h"
#include "modules/paint/editor_dibujo.h"
#include "modules/paint/modelo/alternativa_dibujo.h"
#include "modules/paint/modelo/capas_dibujo.h"
#include "modules/paint/modelo/referencia_dibujo.h"
#include "shell/aviso_flotante.h"
#include "shell/campo_numero.h"
#include "shell/iconos.h"
#include "shell/intentar.h"
#include "shell/preguntar.h"
#include "shell/selector_proyecto.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <QAbstractSlider>
#include <QApplication>

#include <algorithm>
#include <cmath>

namespace vellisca {

using namespace Qt::StringLiterals;

namespace {

// Each tab is a scroll area whose body carries the returned column; with the horizontal bar off
// and the body resizable, content wraps to the panel's width instead of scrolling sideways.
QVBoxLayout* pestana(QTabWidget* pestanas, const QString& titulo)
{
    auto* desplazable = new QScrollArea;
    desplazable->setWidgetResizable(true);
    desplazable->setFrameShape(QFrame::NoFrame);
    desplazable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* cuerpo = new QWidget;
    desplazable->setWidget(cuerpo);
    auto* columna = new QVBoxLayout(cuerpo);
    columna->setContentsMargins(10, 10, 10, 10);
    columna->setSpacing(8);
    pestanas->addTab(desplazable, titulo);
    return columna;
}

// Takes every item out of the layout. Widgets go through deleteLater, so a widget whose own signal
// led here is not destroyed while that signal still runs. Nested layouts are emptied first and
// then deleted with their item.
void vaciar(QLayout* disposicion)
{
    while (QLayoutItem* item = disposicion->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        else if (QLayout* l = item->layout())
            vaciar(l);
        delete item;
    }
}

// Labels are plain text with word wrap; clase, when given, becomes a style property, and null sets
// nothing.
QLabel* texto(const QString& t, const char* clase = nullptr)
{
    auto* l = new QLabel(t);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    if (clase)
        l->setProperty("clase", clase);
    return l;
}

// The tooltip doubles as the accessible name, which callers may replace afterwards.
QToolButton* botonIcono(const QString& nombre, const QString& ayuda)
{
    auto* b = new QToolButton;
    b->setIcon(icono(nombre));
    b->setAutoRaise(true);
    b->setToolTip(ayuda);
    b->setAccessibleName(ayuda);
    return b;
}

// Metres via formatearNumero with 2 as its precision, plus " m"; used for the sheet's real extent.
QString metros(double m)
{
    return formatearNumero(m, 2) + u" m"_s;
}

} // namespace

// The width stays between 250 and 300 pixels; the three tabs are created once here, and only their
// contents are rebuilt.
PanelLateralDibujo::PanelLateralDibujo(EditorDibujo* editor, QWidget* padre)
    : QWidget(padre)
    , editor_(editor)
    , pestanas_(new QTabWidget)
{
    setObjectName(u"panelLateralDibujo"_s);
    setMinimumWidth(250);
    setMaximumWidth(300);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->addWidget(pestanas_);
    elemento_ = pestana(pestanas_, u"Elemento"_s);
    capas_ = pestana(pestanas_, u"Capas"_s);
    hoja_ = pestana(pestanas_, u"Hoja"_s);
    // A field being typed in or a slider being dragged is not rebuilt under the student's hands: the refresh
    // waits until the focus leaves it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ahora) {
        // A pending refresh runs when focus lands outside the panel or nowhere at all; moving
        // between the panel's own widgets keeps it waiting.
        if (pendiente_ && !(ahora && isAncestorOf(ahora)))
            actualizar();
    });
}

void PanelLateralDibujo::actualizar()
{
    // construyendo_ stops a rebuild started from within a rebuild, and nothing is built until the
    // editor reports the drawing loaded.
    if (construyendo_ || !editor_->cargado())
        return;
    // Only line edits and sliders hold the refresh back; focus on a button or combo box inside the
    // panel does not.
    if (QWidget* foco = QApplication::focusWidget();
        foco && isAncestorOf(foco) && (qobject_cast<QLineEdit*>(foco) || qobject_cast<QAbstractSlider*>(foco))) {
        pendiente_ = true;
        return;
    }
    pendiente_ = false;
    construyendo_ = true;
    construirElemento();
    construirCapas();
    construirHoja();
    // The panel is narrow: fields and lists share its width instead of pushing past its edge.
    for (QWidget* w : pestanas_->findChildren<QWidget*>()) {
        if (auto* lista = qobject_cast<QComboBox*>(w)) {
            // Combo boxes size to at least four characters plus the icon rather than to their
            // longest entry.
            lista->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            lista->setMinimumContentsLength(4);
        }
        // A horizontal Ignored policy lets these widgets shrink below their size hint to whatever
        // width the layout gives them; the vertical policy is kept.
        if (qobject_cast<QComboBox*>(w) || qobject_cast<QPushButton*>(w) || qobject_cast<QLineEdit*>(w))
            w->setSizePolicy(QSizePolicy::Ignored, w->sizePolicy().verticalPolicy());
    }
    construyendo_ = false;
}

// Lists every room with its area and a bold total, followed by counts of walls, openings and
// symbols; it shows no per-element fields.
void PanelLateralDibujo::construirElemento()
{
    vaciar(elemento_);
    const Dibujo& d = editor_->dibujo();
    QString aviso = u"Selecciona un elemento para ver y cambiar sus medidas. "_s;
    // The hint to press V is added only when the selection tool is not the current one.
    if (editor_->herramienta() != QLatin1String("seleccion"))
        aviso += u"Pulsa V para seleccionar."_s;
    elemento_->addWidget(texto(aviso, "tenue"));
    auto* tabla = new QGridLayout;
    tabla->addWidget(texto(u"Ambiente"_s, "etiqueta-campo"), 0, 0);
    tabla->addWidget(texto(u"Área"_s, "etiqueta-campo"), 0, 1, Qt::AlignRight);
    double total = 0;
    int fila = 1;
    int muros = 0, aberturas = 0, simbolos = 0;
    double largoMuros = 0;
    for (const ElementoDibujo& e : d.elementos) {
        switch (e.tipo) {
        case TipoElemento::ambiente: {
            // Each room's area is added to the running total and gets its own row, in the order
            // the elements are stored.
            const double area = areaAmbiente(e.puntosPlanos());
            total += area;
            tabla->addWidget(texto(e.nombre), fila, 0);
            tabla->addWidget(texto(formatearNumeroFijo(area, 2) + u" m²"_s), fila, 1, Qt::AlignRight);
            ++fila;
            break;
        }
        case TipoElemento::muro:
            ++muros;
            // Wall length is the straight distance between its two ends: from (0, 0) to (3, 4) it
            // is 5.
            largoMuros += std::hypot(e.b.x() - e.a.x(), e.b.y() - e.a.y());
            break;
        case TipoElemento::abertura:
            ++aberturas;
            break;
        case TipoElemento::simbolo:
            ++simbolos;
            break;
        // Other element types are not counted.
        default:
            break;
        }
    }
    auto* totalEtiqueta = texto(u"Total útil"_s);
    auto* totalValor = texto(formatearNumeroFijo(total, 2) + u" m²"_s);
    for (QLabel* l : {totalEtiqueta, totalValor}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    tabla->addWidget(totalEtiqueta, fila, 0);
    tabla->addWidget(totalValor, fila, 1, Qt::AlignRight);
    elemento_->addLayout(tabla);
    // The total wall length is formatted in the drawing's unit, while the room areas above use m².
    elemento_->addWidget(texto(u"%1 muro(s) · %2 de muro · %3 puerta(s) y ventana(s) · %4 símbolo(s)"_s.arg(muros)
                                   .arg(formatoLongitud(largoMuros, d.unidad))
                                   .arg(aberturas)
                                   .arg(simbolos)));
    elemento_->addStretch(1);
}

void PanelLateralDibujo::construirCapas()
{
    vaciar(capas_);
    const Dibujo& d = editor_->dibujo();
    capas_->addWidget(texto(u"Los elementos nuevos van a"_s, "etiqueta-campo"));
    auto* destino = new QComboBox;
    destino->setAccessibleName(u"Los elementos nuevos van a"_s);
    // The first entry stores capaAutomatica and the rest store layer ids, so the option holds
    // either that marker or an id.
    destino->addItem(u"Su capa automática (muros, mobiliario, cotas…)"_s, capaAutomatica);
    for (const CapaDibujo& c : d.capas)
        destino->addItem(c.nombre, c.id);
    // findData returns -1 when the stored option names a layer that no longer exists, and max
    // turns that into the automatic entry.
    destino->setCurrentIndex(std::max(0, destino->findData(editor_->opciones().capa)));
    // activated fires only on a user choice, so setting the index above does not write the option
    // back.
    connect(destino, &QComboBox::activated, this,
            [this, destino] { editor_->opciones().capa = destino->currentData().toString(); });
    capas_->addWidget(destino);
    // Layers are listed from last to first, so the one drawn on top is at the top of the list,
    // matching the hint below.
    for (int i = int(d.capas.size()) - 1; i >= 0; --i) {
        const CapaDibujo& c = d.capas[size_t(i)];
        auto* fila = new QWidget;
        fila->setObjectName(u"capa-"_s + c.id);
        auto* h = new QHBoxLayout(fila);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(2);
        const QString id = c.id;
        // Works on a fresh copy of the drawing taken at click time, changes only the layer whose
        // id matches, applies the copy and rebuilds; if the id has disappeared, nothing changes
        // but the copy is still applied.
        auto cambiar = [this, id](auto cambio) {
            Dibujo nuevo = editor_->dibujo();
            for (CapaDibujo& capa : nuevo.capas)
                if (capa.id == id)
                    cambio(capa);
            editor_->aplicar(nuevo);
            actualizar();
        };
        auto* ver = botonIcono(c.visible ? u"eye"_s : u"eye-off"_s,
                               (c.visible ? u"Ocultar "_s : u"Mostrar "_s) + c.nombre);
        // Queued, so the toggle and the rebuild run after the click has been delivered.
        connect(ver, &QToolButton::clicked, this, [cambiar] { cambiar([](CapaDibujo& c) { c.visible = !c.visible; }); },
                Qt::QueuedConnection);
        auto* bloquear = botonIcono(c.bloqueada ? u"lock"_s : u"lock-open"_s,
                                    (c.bloqueada ? u"Desbloquear "_s : u"Bloquear "_s) + c.nombre);
        connect(bloquear, &QToolButton::clicked, this,
                [cambiar] { cambiar([](CapaDibujo& c) { c.bloqueada = !c.bloqueada; }); }, Qt::QueuedConnection);
        auto* nombre = new QLineEdit(c.nombre);
        nombre->setAccessibleName(u"Nombre de la capa"_s);
        // textEdited fires only for typing, not for the text set during a rebuild. Each keystroke
        // is applied with a key built from the layer id, and the panel is not rebuilt meanwhile
        // because the focused field holds actualizar back.
        connect(nombre, &QLineEdit::textEdited, this, [this, id](const QString& t) {
            Dibujo nuevo = editor_->dibujo();
            for (CapaDibujo& capa : nuevo.capas)
                if (capa.id == id)
                    capa.nombre = t;
            editor_->aplicar(nuevo, u"capa-nombre-"_s + id);
        });
        auto* cuenta = texto(QString::number(elementosEnCapa(d, id)), "tenue");
        auto* subir = botonIcono(u"chevron-up"_s, u"Subir (se dibuja encima)"_s);
        subir->setAccessibleName(u"Subir capa"_s);
        // Up means toward the end of the list, drawn above: the last layer cannot go up and the
        // first cannot go down.
        subir->setEnabled(i < int(d.capas.size()) - 1);
        auto* bajar = botonIcono(u"chevron-down"_s, u"Bajar capa"_s);
        bajar->setEnabled(i > 0);
        auto* quitar = botonIcono(u"trash-2"_s, u"Eliminar capa"_s);
        quitar->setAccessibleName(u"Eliminar "_s + c.nombre);
        connect(subir, &QToolButton::clicked, this, [this, id] {
            editor_->aplicar(moverCapa(editor_->dibujo(), id, +1));
            actualizar();
        }, Qt::QueuedConnection);
        connect(bajar, &QToolButton::clicked, this, [this, id] {
            editor_->aplicar(moverCapa(editor_->dibujo(), id, -1));
            actualizar();
        }, Qt::QueuedConnection);
        // Queued like the other row buttons; eliminarCapa may open a confirmation dialog.
        connect(quitar, &QToolButton::clicked, this, [this, id] { eliminarCapa(id); }, Qt::QueuedConnection);
        for (QWidget* w : std::initializer_list<QWidget*>{ver, bloquear})
            h->addWidget(w);
        h->addWidget(nombre, 1);
        for (QWidget* w : std::initializer_list<QWidget*>{cuenta, subir, bajar, quitar})
            h->addWidget(w);
        capas_->addWidget(fila);
    }
    auto* nueva = new QPushButton(icono(u"plus"_s), u"Nueva capa"_s);
    connect(nueva, &QPushButton::clicked, this, &PanelLateralDibujo::nuevaCapa, Qt::QueuedConnection);
    capas_->addWidget(nueva, 0, Qt::AlignLeft);
    capas_->addWidget(texto(u"Las capas de arriba se dibujan encima. Las bloqueadas no se pueden elegir ni borrar por "
                            "accidente."_s,
                            "tenue"));
    capas_->addStretch(1);
}

// vellisca::nuevaCapa returns the changed drawing and writes the new layer's id into id, which
// then becomes the target for new elements.
void PanelLateralDibujo::nuevaCapa()
{
    QString id;
    editor_->aplicar(vellisca::nuevaCapa(editor_->dibujo(), &id));
    editor_->opciones().capa = id;
    actualizar();
}

// A drawing with a single layer refuses the deletion with a notice, and a layer with elements
// needs confirmation. If intentar reports a failed apply, the method returns before the
// new-elements target changes.
void PanelLateralDibujo::eliminarCapa(const QString& capaId)
{
    const Dibujo& d = editor_->dibujo();
    if (d.capas.size() <= 1) {
        avisar(u"El dibujo necesita al menos una capa."_s, TipoMensaje::error);
        return;
    }
    const int n = elementosEnCapa(d, capaId);
    if (n > 0 && !preguntar(u"La capa tiene %1 elemento(s). ¿Eliminar la capa y sus elementos? Puedes deshacerlo con "
                            "Ctrl+Z."_s.arg(n),
                            this))
        return;
    if (!intentar([&] { editor_->aplicar(vellisca::eliminarCapa(editor_->dibujo(), capaId)); }))
        return;
    // capaElegidaTrasEliminar decides what the new-elements target becomes now that capaId is
    // gone.
    editor_->opciones().capa = capaElegidaTrasEliminar(editor_->opciones().capa, capaId);
    actualizar();
}

void PanelLateralDibujo::construirHoja()
{
    vaciar(hoja_);
    const Dibujo& d = editor_->dibujo();
    // Every sheet edit goes through here: copy the drawing, let cambio edit it, apply with the
    // optional key, then queue actualizar so the rebuild happens after the widget's signal has
    // returned.
    auto aplicarCon = [this](auto cambio, const QString& clave = {}) {
        Dibujo nuevo = editor_->dibujo();
        cambio(nuevo);
        editor_->aplicar(nuevo, clave);
        QMetaObject::invokeMethod(this, &PanelLateralDibujo::actualizar, Qt::QueuedConnection);
    };

    hoja_->addWidget(texto(u"Hoja"_s, "etiqueta-campo"));
    auto* filaHoja = new QHBoxLayout;
    auto* formato = new QComboBox;
    formato->setAccessibleName(u"Hoja"_s);
    for (const QString& f : {u"A4"_s, u"A3"_s, u"A2"_s, u"A1"_s})
        formato->addItem(f, f);
    formato->addItem(u"Personalizada"_s, u"personalizado"_s);
    // A format not in the list matches no entry and leaves the combo box with no current item.
    formato->setCurrentIndex(formato->findData(d.formato));
    auto* orientacion = new QComboBox;
    orientacion->setAccessibleName(u"Orientación"_s);
    orientacion->addItem(u"Horizontal"_s, u"horizontal"_s);
    orientacion->addItem(u"Vertical"_s, u"vertical"_s);
    orientacion->setCurrentIndex(orientacion->findData(d.orientacion));
    // Orientation is disabled for a custom sheet, whose width and height are set directly below.
    orientacion->setEnabled(d.formato != QLatin1String("personalizado"));
    filaHoja->addWidget(formato, 1);
    filaHoja->addWidget(orientacion, 1);
    hoja_->addLayout(filaHoja);
    connect(formato, &QComboBox::activated, this, [aplicarCon, formato] {
        aplicarCon([f = formato->currentData().toString()](Dibujo& n) { n.formato = f; });
    });
    connect(orientacion, &QComboBox::activated, this, [aplicarCon, orientacion] {
        aplicarCon([o = orientacion->currentData().toString()](Dibujo& n) { n.orientacion = o; });
    });
    // Width and height fields appear only for a custom sheet, with 50 mm as their minimum.
    if (d.formato == QLatin1String("personalizado")) {
        auto* filaMedidas = new QHBoxLayout;
        OpcionesCampoNumero opciones;
        opciones.minimo = 50;
        auto* ancho = new CampoNumero(u"Ancho (mm)"_s, d.hojaMm.width(), opciones);
        auto* alto = new CampoNumero(u"Alto (mm)"_s, d.hojaMm.height(), opciones);
        // Kept to what the stored drawing accepts, so that reopening it gives the same sheet.
        auto fijar = [aplicarCon](bool esAncho, std::optional<double> v) {
            // Empty input or anything under 50 mm is ignored, and larger values are capped at 5000
            // mm, so 7000 is stored as 5000; each side is applied under its own key.
            if (!v || *v < 50)
                return;
            const double mm = std::min(*v, 5000.0);
            aplicarCon([esAncho, mm](Dibujo& n) {
                n.hojaMm = esAncho ? QSizeF(mm, n.hojaMm.height()) : QSizeF(n.hojaMm.width(), mm);
            }, esAncho ? u"hoja-ancho"_s : u"hoja-alto"_s);
        };
        // Applied when editing finishes, not on each keystroke.
        connect(ancho->editor(), &QLineEdit::editingFinished, this, [fijar, ancho] { fijar(true, ancho->valor()); });
        connect(alto->editor(), &QLineEdit::editingFinished, this, [fijar, alto] { fijar(false, alto->valor()); });
        filaMedidas->addWidget(ancho);
        filaMedidas->addWidget(alto);
        hoja_->addLayout(filaMedidas);
    }

    hoja_->addWidget(texto(u"Escala"_s, "etiqueta-campo"));
    auto* escala = new QComboBox;
    escala->setAccessibleName(u"Escala"_s);
    std::vector<double> escalas = escalasDibujo();
    // A scale missing from the standard list is inserted in order, so it can still be shown and
    // selected: with 50 and 100 listed, 75 gives 50, 75, 100.
    if (std::find(escalas.begin(), escalas.end(), d.escala) == escalas.end()) {
        escalas.push_back(d.escala);
        std::sort(escalas.begin(), escalas.end());
    }
    for (const double n : escalas)
        escala->addItem(u"1:"_s + formatearNumero(n, 0), n);
    escala->setCurrentIndex(escala->findData(d.escala));
    connect(escala, &QComboBox::activated, this, [aplicarCon, escala] {
        aplicarCon([e = escala->currentData().toDouble()](Dibujo& n) { n.escala = e; });
    });
    hoja_->addWidget(escala);
    // tamanoReal gives the sheet's extent in real metres at the drawing's scale.
    const QSizeF real = tamanoReal(d);
    hoja_->addWidget(texto(u"La hoja abarca %1 × %2 reales. Cambiar la escala no cambia las medidas del dibujo."_s
                               .arg(metros(real.width()), metros(real.height())),
                           "tenue"));

    auto* filaUnidades = new QHBoxLayout;
    auto* unidad = new QComboBox;
    unidad->setAccessibleName(u"Unidades"_s);
    unidad->addItem(u"Metros (m)"_s, u"m"_s);
    unidad->addItem(u"Centímetros (cm)"_s, u"cm"_s);
    unidad->addItem(u"Milímetros (mm)"_s, u"mm"_s);
    unidad->setCurrentIndex(unidad->findData(d.unidad));
    connect(unidad, &QComboBox::activated, this, [aplicarCon, unidad] {
        aplicarCon([u = unidad->currentData().toString()](Dibujo& n) { n.unidad = u; });
    });
    auto* fondo = new QComboBox;
    fondo->setAccessibleName(u"Fondo"_s);
    fondo->addItem(u"Blanco"_s, u"blanco"_s);
    fondo->addItem(u"Cuadriculado"_s, u"cuadriculado"_s);
    fondo->addItem(u"Transparente"_s, u"transparente"_s);
    fondo->setCurrentIndex(fondo->findData(d.fondo));
    connect(fondo, &QComboBox::activated, this, [aplicarCon, fondo] {
        aplicarCon([f = fondo->currentData().toString()](Dibujo& n) { n.fondo = f; });
    });
    filaUnidades->addWidget(unidad, 1);
    filaUnidades->addWidget(fondo, 1);
    hoja_->addWidget(texto(u"Unidades y fondo"_s, "etiqueta-campo"));
    hoja_->addLayout(filaUnidades);

    hoja_->addWidget(texto(u"Plano o imagen de referencia"_s, "etiqueta-campo"));
    // Without a reference, only the import button and a hint are shown; with one, the controls for
    // it are shown.
    if (!d.referencia) {
        hoja_->addWidget(texto(u"Importa un plano (imagen o PDF) para calcarlo o dibujar encima. Se guarda una copia: el "
                               "original no se modifica."_s,
                               "tenue"));
        auto* importar = new QPushButton(icono(u"upload"_s), u"Importar imagen o PDF"_s);
        connect(importar, &QPushButton::clicked, this, &PanelLateralDibujo::importarReferencia, Qt::QueuedConnection);
        hoja_->addWidget(importar, 0, Qt::AlignLeft);
    } else {
        const ReferenciaDibujo& r = *d.referencia;
        QString nombre = QString::fromStdString(r.archivo.value("nombre", std::string()));
        // A null image means the stored reference has not finished loading in the editor.
        if (editor_->referencia().isNull())
            nombre += u" (cargando…)"_s;
        hoja_->addWidget(texto(nombre));
        auto* opacidad = new QSlider(Qt::Horizontal);
        opacidad->setAccessibleName(u"Opacidad"_s);
        opacidad->setRange(5, 100);
        // Stored as a fraction and shown as a percent rounded half up: 0.335 becomes 34, within
        // the slider's range of 5 to 100.
        opacidad->setValue(int(std::floor(r.opacidad * 100 + 0.5)));
        // The slider keeps Qt's default tracking, so every step of a drag is applied under one
        // key, without a rebuild while the slider has focus.
        connect(opacidad, &QSlider::valueChanged, this, [this](int v) {
            Dibujo nuevo = editor_->dibujo();
            if (nuevo.referencia)
                nuevo.referencia->opacidad = v / 100.0;
            editor_->aplicar(nuevo, u"referencia-opacidad"_s);
        });
        hoja_->addWidget(texto(u"Opacidad"_s, "tenue"));
        hoja_->addWidget(opacidad);
        auto* botones = new QGridLayout;
        auto* ver = new QPushButton(r.visible ? u"Ocultar"_s : u"Mostrar"_s);
        auto* bloquear = new QPushButton(r.bloqueada ? u"Desbloquear"_s : u"Bloquear"_s);
        auto* quitar = new QPushButton(u"Quitar"_s);
        connect(ver, &QPushButton::clicked, this, [aplicarCon] {
            aplicarCon([](Dibujo& n) { n.referencia->visible = !n.referencia->visible; });
        });
        connect(bloquear, &QPushButton::clicked, this, [aplicarCon] {
            aplicarCon([](Dibujo& n) { n.referencia->bloqueada = !n.referencia->bloqueada; });
        });
        connect(quitar, &QPushButton::clicked, this, [this, aplicarCon] {
            if (preguntar(u"¿Quitar la imagen de referencia del dibujo? El dibujo no se borra."_s, this))
                aplicarCon([](Dibujo& n) { n.referencia.reset(); });
        }, Qt::QueuedConnection);
        auto* calibrar = new QPushButton(u"Calibrar"_s);
        calibrar->setCheckable(true);
        // The two toggle buttons mirror the editor's mode; unchecking either returns the mode to
        // ninguno, and the rebuild is queued.
        calibrar->setChecked(editor_->modoReferencia() == EditorDibujo::ModoReferencia::calibrar);
        // Calibrating needs the reference visible; moving needs it visible and unlocked.
        calibrar->setEnabled(r.visible);
        auto* mover = new QPushButton(u"Mover"_s);
        mover->setCheckable(true);
        mover->setChecked(editor_->modoReferencia() == EditorDibujo::ModoReferencia::mover);
        mover->setEnabled(r.visible && !r.bloqueada);
        connect(calibrar, &QPushButton::toggled, this, [this](bool activo) {
            editor_->setModoReferencia(activo ? EditorDibujo::ModoReferencia::calibrar : EditorDibujo::ModoReferencia::ninguno);
            QMetaObject::invokeMethod(this, &PanelLateralDibujo::actualizar, Qt::QueuedConnection);
        });
        connect(mover, &QPushButton::toggled, this, [this](bool activo) {
            editor_->setModoReferencia(activo ? EditorDibujo::ModoReferencia::mover : EditorDibujo::ModoReferencia::ninguno);
            QMetaObject::invokeMethod(this, &PanelLateralDibujo::actualizar, Qt::QueuedConnection);
        });
        botones->addWidget(ver, 0, 0);
        botones->addWidget(bloquear, 0, 1);
        botones->addWidget(calibrar, 1, 0);
        botones->addWidget(mover, 1, 1);
        botones->addWidget(quitar, 2, 0);
        hoja_->addLayout(botones);
        // The PDF-scale row appears only when the reference has papelMm; its field starts at 100
        // with 1 as its minimum.
        if (r.papelMm) {
            auto* fila = new QHBoxLayout;
            OpcionesCampoNumero opciones;
            opciones.minimo = 1;
            auto* escalaPdf = new CampoNumero(u"El PDF está a escala 1:"_s, 100, opciones);
            auto* aplicarEscala = new QPushButton(u"Aplicar"_s);
            connect(aplicarEscala, &QPushButton::clicked, this, [aplicarCon, escalaPdf] {
                const auto v = escalaPdf->valor();
                // Empty or non-positive values do nothing; otherwise the reference is replaced by
                // referenciaAEscala's result for that scale.
                if (v && *v > 0)
                    aplicarCon([e = *v](Dibujo& n) { n.referencia = referenciaAEscala(*n.referencia, e); });
            });
            fila->addWidget(escalaPdf, 1);
            fila->addWidget(aplicarEscala, 0, Qt::AlignBottom);
            hoja_->addLayout(fila);
        }
        hoja_->addWidget(texto(u"Calibrar: clic en dos puntos de la imagen y escribe su medida real. Así lo que dibujes "
                               "encima tendrá medidas reales."_s,
                               "tenue"));
    }

    hoja_->addWidget(texto(u"Proyecto y alternativas"_s, "etiqueta-campo"));
    // An empty proyectoId is passed as no project, and choosing no project stores an empty string
    // back.
    auto* proyecto = new SelectorProyecto(d.proyectoId.isEmpty() ? std::nullopt : std::optional(d.proyectoId));
    connect(proyecto, &SelectorProyecto::valorCambiado, this, [aplicarCon](std::optional<QString> id) {
        aplicarCon([id](Dibujo& n) { n.proyectoId = id.value_or(QString()); });
    });
    hoja_->addWidget(proyecto);
    auto* alternativa = new QPushButton(icono(u"copy"_s), u"Duplicar como alternativa"_s);
    alternativa->setToolTip(u"Copia este dibujo para probar otra distribución sin tocar el original"_s);
    connect(alternativa, &QPushButton::clicked, this, &PanelLateralDibujo::duplicarComoAlternativa,
            Qt::QueuedConnection);
    hoja_->addWidget(alternativa, 0, Qt::AlignLeft);
    hoja_->addWidget(texto(u"Herramienta de dibujo para bocetos, anteproyecto y diseño interior. No sustituye a un "
                           "programa CAD profesional ni a planos técnicos firmados; verifica las medidas en obra."_s,
                           "tenue"));
    auto* eliminar = new QPushButton(icono(u"trash-2"_s), u"Eliminar dibujo"_s);
    // Connected straight to the editor and queued, so deleting the drawing runs after the click
    // has returned.
    connect(eliminar, &QPushButton::clicked, editor_, &EditorDibujo::eliminarDibujo, Qt::QueuedConnection);
    hoja_->addWidget(eliminar, 0, Qt::AlignLeft);
    hoja_->addStretch(1);
}

// Errors are handled through intentar. Cancelling the file picker, or colocarReferencia returning
// nothing, leaves the drawing unchanged. colocarReferencia may call back with a count n to have
// the student pick a page.
void PanelLateralDibujo::importarReferencia()
{
    intentar([&] {
        const auto archivo = plataforma().elegirArchivo(
            {{u"Imágenes y PDF"_s, {u"png"_s, u"jpg"_s, u"jpeg"_s, u"webp"_s, u"gif"_s, u"bmp"_s, u"pdf"_s}}});
        if (!archivo)
            return;
        const auto colocada = colocarReferencia(archivo->nombre, archivo->bytes, editor_->dibujo(),
                                                [this](int n) { return preguntarPaginaReferencia(this, n); },
                                                almacenArchivos());
        if (!colocada)
            return;
        Dibujo nuevo = editor_->dibujo();
        nuevo.referencia = colocada->referencia;
        editor_->aplicar(nuevo);
        avisar(u"Imagen de referencia colocada. Calíbrala con una medida conocida para dibujar encima a escala."_s);
        actualizar();
    });
}

// Saves first, so the copy starts from the same state as the stored original; the names of all
// stored drawings are gathered for nombreAlternativa, and the id returned for the saved copy is
// then opened through irA.
void PanelLateralDibujo::duplicarComoAlternativa()
{
    intentar([&] {
        editor_->guardarYa();
        QStringList nombres;
        for (const RegistroAlmacenado& r : repositorioDibujos().listar())
            nombres << normalizarDibujo(r.datos).nombre;
        Dibujo copia = editor_->dibujo();
        copia.nombre = nombreAlternativa(copia.nombre, nombres);
        const QString id = repositorioDibujos().guardar({}, dibujoAJson(copia));
        avisar(u"Se creó la alternativa %1. El original queda igual."_s.arg(copia.nombre.back()));
        irA(u"paint"_s, u"dibujo"_s, id);
    });
}

} // namespace vellisca
