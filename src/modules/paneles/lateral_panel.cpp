/*
 * Builds the editor's side panel. Its five tabs (Elemento, Capas, Tipografía, Revisar, Página) are
 * made once in the constructor, and actualizar fills them again from the EditorPanel's
 * SesionPanel. Each tab's refresh builds a signature string from the state it shows and rebuilds
 * its widgets only when that string changes, so frequent refreshes keep the widgets the student is
 * using. Edits go back through EditorPanel::cambiar with a history key, or through a session
 * operation followed by refrescar. The actualizando_ flag keeps the signals that the list and tabs
 * raise while being filled from being read as the student's edits.
 */
#include "modules/paneles/lateral_panel.h"

#include "base/campos_json.h"
#include "base/enrutador.h"
#include "base/numeros.h"
#include "models/estilos_texto.h"
#include "models/panel.h"
#include "models/repositorio_paneles.h"
#include "modules/paneles/editor_panel.h"
#include "modules/paneles/modelo/operaciones_panel.h"
#include "render/disposicion_texto.h"
#include "shell/aviso_flotante.h"
#include "shell/campo_numero.h"
#include "shell/deslizador.h"
#include "shell/dialogo_confirmacion.h"
#include "shell/iconos.h"
#include "shell/interruptor.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vellisca {

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// Puts a tab's content in a frameless scroll area that scrolls only vertically and stretches the
// content to its width.
QWidget* desplazable(QWidget* contenido)
{
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(contenido);
    return area;
}

// Takes every item out of a layout, descending into nested layouts. Widgets go through
// deleteLater, which defers deletion to the event loop, so a button whose click led to this
// rebuild is still alive when its handler returns.
void vaciar(QLayout* columna)
{
    while (QLayoutItem* item = columna->takeAt(0)) {
        if (QLayout* l = item->layout()) {
            // A nested layout is its own item.
            vaciar(l);
            // Deleting the nested layout also disposes of its item, which is the layout itself, so
            // the code skips to the next item.
            delete l;
            continue;
        }
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
}

// Plain text format keeps element and panel names from being read as rich text.
QLabel* nota(const QString& texto)
{
    auto* l = new QLabel(texto);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    l->setProperty("rol", u"secundario"_s);
    return l;
}

// Maps an element's type to an icon name; any other type gets the square.
QString iconoTipo(const Json& e)
{
    const QString tipo = textoCampo(e, "tipo");
    if (tipo == u"imagen"_s)
        return u"image"_s;
    if (tipo == u"texto"_s)
        return u"type"_s;
    if (tipo == u"plano"_s)
        return u"map"_s;
    if (tipo == u"grafico"_s)
        return u"compass"_s;
    return u"square"_s;
}

// A missing or non-numeric field gives `porDefecto`.
double num(const Json& e, const char* clave, double porDefecto = 0)
{
    return numeroCampo(e, clave).value_or(porDefecto);
}

} // namespace

LateralPanel::LateralPanel(EditorPanel* editor)
    : QWidget(editor)
    , editor_(editor)
    , pestanas_(new QTabWidget(this))
{
    setObjectName(u"lateralPanel"_s);
    setFixedWidth(300);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->addWidget(pestanas_);
    pestanas_->setDocumentMode(true);
    pestanas_->setUsesScrollButtons(true);
    construirElemento();
    construirCapas();
    construirTipografia();
    construirRevisar();
    construirPagina();
    // The ids are in the same order in which the construir* calls add the tabs, so tab index i
    // names ids[i].
    static const char* ids[] = {"elemento", "capas", "estilos", "revisar", "pagina"};
    connect(pestanas_, &QTabWidget::currentChanged, this, [this](int i) {
        // Tab changes made by actualizar itself, or made with no session loaded, are not written
        // back.
        if (!actualizando_ && editor_->sesion() && i >= 0 && i < 5)
            editor_->sesion()->setPestana(QString::fromLatin1(ids[i]));
    });
}

void LateralPanel::actualizar()
{
    SesionPanel* s = editor_->sesion();
    if (!s)
        return;
    // Set for the whole refresh, so that setting the current tab does not feed back into the
    // session.
    actualizando_ = true;
    static const QStringList ids = {u"elemento"_s, u"capas"_s, u"estilos"_s, u"revisar"_s, u"pagina"_s};
    // A tab name that is not in the list gives indexOf −1, which shows the first tab.
    pestanas_->setCurrentIndex(std::max(0, static_cast<int>(ids.indexOf(s->pestana()))));
    actualizarElemento();
    actualizarCapas();
    actualizarRevisar();
    actualizarPagina();
    actualizando_ = false;
}

void LateralPanel::enfocarTexto()
{
    // texto_ exists only while exactly one text element is selected.
    if (texto_) {
        texto_->setFocus();
        texto_->selectAll();
    }
}

void LateralPanel::construirElemento()
{
    elemento_ = new QWidget;
    columnaElemento_ = new QVBoxLayout(elemento_);
    columnaElemento_->setContentsMargins(12, 12, 12, 12);
    pestanas_->addTab(desplazable(elemento_), u"Elemento"_s);
}

// Changes one numeric field of one element. A text element has its height fitted again, because
// its height is automatic. The history key joins the field and the id, for example "x:" followed
// by the id.
void LateralPanel::cambiarElemento(const QString& id, const char* clave, double valor)
{
    const auto e = editor_->sesion()->elemento(id);
    if (!e)
        return;
    Json nuevo = *e;
    nuevo[clave] = numeroJson(valor);
    if (textoCampo(nuevo, "tipo") == u"texto"_s)
        nuevo = fitTextHeight(nuevo);
    editor_->cambiar(SesionPanel::conElemento(editor_->sesion()->panel(), nuevo),
                     QString::fromLatin1(clave) + u':' + id);
}

void LateralPanel::actualizarElemento()
{
    SesionPanel* s = editor_->sesion();
    const QStringList sel = s->seleccion();
    // The signature holds the selected ids joined by commas, followed by each selected element's
    // JSON dump.
    QString firma = sel.join(u',');
    for (const QString& id : sel)
        firma += QString::fromStdString(s->elemento(id)->dump());
    // Same selection and same element data: the fields already show it.
    if (firma == firmaElemento_)
        return;
    // While the student types in one of the fields, the fields stay as they are: they already hold the value.
    if (elemento_->isAncestorOf(QApplication::focusWidget()) && !firmaElemento_.isEmpty()
        && firmaElemento_.section(u'{', 0, 0) == firma.section(u'{', 0, 0))
        return;
    // While a field has focus and the part before the first '{' (the selected ids) is unchanged,
    // the stored signature is left as it was. The first refresh after focus leaves then rebuilds
    // the fields.
    firmaElemento_ = firma;
    // Cleared before the old editor is discarded, so enfocarTexto and the textChanged handler do
    // not reach it.
    texto_ = nullptr;
    vaciar(columnaElemento_);
    const Json& panel = s->panel();
    if (sel.isEmpty()) {
        columnaElemento_->addWidget(nota(u"Selecciona un elemento en el panel o en «Capas» para ver sus propiedades."_s));
        // The empty picture frames are counted so the hint appears only when there is at least
        // one.
        const auto vacios = emptyImageFrames(panel).size();
        if (vacios > 0)
            columnaElemento_->addWidget(nota(
                u"Hay %1 marco(s) de imagen vacíos. Haz doble clic en uno para elegir su imagen."_s.arg(vacios)));
        auto* atajos = nota(u"Atajos de teclado\n"
                            "V, T, R, E, L, A, H: herramientas\n"
                            "Mayús+clic: añadir o quitar de la selección · arrastra en vacío: selección por marco\n"
                            "Mayús al redimensionar: mantener proporción (las esquinas de imágenes ya la mantienen; los lados recortan)\n"
                            "Mayús al girar: pasos de 15° · Alt al arrastrar: sin imán\n"
                            "Ctrl+Z deshacer · Ctrl+Y rehacer · Ctrl+D duplicar · Ctrl+C / Ctrl+V copiar y pegar\n"
                            "Ctrl+G agrupar · Ctrl+Mayús+G desagrupar · flechas: mover 1 mm (Mayús 10 mm) · Supr: eliminar\n"
                            "Rueda: zoom · barra espaciadora o botón central: desplazar · doble clic en un marco: elegir imagen"_s);
        atajos->setObjectName(u"atajosPanel"_s);
        columnaElemento_->addWidget(atajos);
        columnaElemento_->addStretch(1);
        return;
    }
    const qint64 ahora = editor_->ahora();
    if (sel.size() == 1) {
        const Json e = *s->elemento(sel.first());
        auto* fila = new QHBoxLayout;
        auto* tipo = new QLabel;
        tipo->setPixmap(icono(iconoTipo(e)).pixmap(18, 18));
        fila->addWidget(tipo);
        auto* nombre = new QLineEdit(textoCampo(e, "nombre"));
        nombre->setObjectName(u"nombreElemento"_s);
        nombre->setAccessibleName(u"Nombre del elemento"_s);
        fila->addWidget(nombre, 1);
        // Each keystroke reads the element again from the session. If the element has been
        // removed, the keystroke is ignored.
        connect(nombre, &QLineEdit::textEdited, this, [this, id = sel.first()](const QString& t) {
            auto e = editor_->sesion()->elemento(id);
            if (!e)
                return;
            (*e)["nombre"] = t.toStdString();
            editor_->cambiar(SesionPanel::conElemento(editor_->sesion()->panel(), *e), u"nombre:"_s + id);
        });
        columnaElemento_->addLayout(fila);
    } else {
        columnaElemento_->addWidget(new QLabel(u"%1 elementos seleccionados"_s.arg(sel.size())));
    }
    // With one element, alignment is to the sheet's margins; with several, it is among themselves.
    columnaElemento_->addWidget(
        new QLabel(u"Alinear "_s + (sel.size() == 1 ? u"con los márgenes"_s : u"entre sí"_s)));
    auto* alineacion = new QHBoxLayout;
    alineacion->setSpacing(1);
    const struct {
        const char* dir;
        const char* icono;
        QString ayuda;
    } alinear[] = {{"izquierda", "align-start-vertical", u"Alinear a la izquierda"_s},
                   {"centro-h", "align-center-vertical", u"Centrar horizontalmente"_s},
                   {"derecha", "align-end-vertical", u"Alinear a la derecha"_s},
                   {"arriba", "align-start-horizontal", u"Alinear arriba"_s},
                   {"centro-v", "align-center-horizontal", u"Centrar verticalmente"_s},
                   {"abajo", "align-end-horizontal", u"Alinear abajo"_s}};
    for (const auto& a : alinear) {
        auto* b = new QToolButton;
        b->setIcon(icono(QString::fromLatin1(a.icono)));
        b->setToolTip(a.ayuda);
        b->setAccessibleName(a.ayuda);
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, [this, dir = QString::fromLatin1(a.dir)] {
            editor_->sesion()->alinear(dir, editor_->ahora());
            editor_->refrescar();
        });
        alineacion->addWidget(b);
    }
    for (const auto& [eje, ayuda] : {std::pair{"h", u"Repartir horizontalmente (3 o más)"_s},
                                      std::pair{"v", u"Repartir verticalmente (3 o más)"_s}}) {
        auto* b = new QToolButton;
        b->setIcon(icono(eje == std::string("h") ? u"align-horizontal-distribute-center"_s
                                                  : u"align-vertical-distribute-center"_s));
        b->setToolTip(ayuda);
        b->setAccessibleName(ayuda);
        b->setAutoRaise(true);
        // Distributing needs three or more elements, so the buttons stay disabled below that.
        b->setEnabled(sel.size() >= 3);
        connect(b, &QToolButton::clicked, this, [this, eje = QString::fromLatin1(eje)] {
            editor_->sesion()->repartir(eje, editor_->ahora());
            editor_->refrescar();
        });
        alineacion->addWidget(b);
    }
    alineacion->addStretch(1);
    columnaElemento_->addLayout(alineacion);

    if (sel.size() == 1) {
        const Json e = *s->elemento(sel.first());
        const QString id = sel.first();
        auto* rejilla = new QGridLayout;
        const bool esTexto = textoCampo(e, "tipo") == u"texto"_s;
        const struct {
            const char* clave;
            QString etiqueta;
            // X and Y have no minimum, width and height are at least 1 mm, and rotation is at
            // least −360°. The +360° limit is checked in the handler.
            std::optional<double> minimo;
        } campos[] = {{"x", u"X"_s, std::nullopt},
                      {"y", u"Y"_s, std::nullopt},
                      {"ancho", u"Ancho"_s, 1.0},
                      {"alto", u"Alto"_s, 1.0},
                      {"rotacion", u"Rotación"_s, -360.0}};
        // i / 2 and i % 2 place two fields per row: X and Y in row 0, Ancho and Alto in row 1,
        // Rotación in row 2.
        int i = 0;
        for (const auto& c : campos) {
            // Text height is automatic, so its cell gets a label instead. i still advances, so
            // Rotación keeps its cell.
            if (esTexto && std::string(c.clave) == "alto") {
                rejilla->addWidget(new QLabel(u"Alto: automático"_s), i / 2, i % 2);
                ++i;
                continue;
            }
            OpcionesCampoNumero o;
            o.minimo = c.minimo;
            o.sufijo = std::string(c.clave) == "rotacion" ? u"°"_s : u"mm"_s;
            o.id = QString::fromLatin1(c.clave);
            // The field shows the value rounded to one decimal.
            auto* campo = new CampoNumero(c.etiqueta, redondearA(num(e, c.clave), 1), o);
            connect(campo, &CampoNumero::valorCambiado, this, [this, id, clave = c.clave](std::optional<double> v) {
                // An empty or invalid field gives no value and changes nothing. A rotation outside
                // ±360 is dropped.
                if (v && (std::string(clave) != "rotacion" || (*v >= -360 && *v <= 360)))
                    cambiarElemento(id, clave, *v);
            });
            rejilla->addWidget(campo, i / 2, i % 2);
            ++i;
        }
        columnaElemento_->addLayout(rejilla);
        if (esTexto) {
            columnaElemento_->addWidget(new QLabel(u"Texto"_s));
            texto_ = new QPlainTextEdit(textoCampo(e, "texto"));
            texto_->setObjectName(u"textoElemento"_s);
            // Four text lines tall plus 12 px.
            texto_->setFixedHeight(texto_->fontMetrics().lineSpacing() * 4 + 12);
            connect(texto_, &QPlainTextEdit::textChanged, this, [this, id] {
                auto e = editor_->sesion()->elemento(id);
                if (!e || !texto_)
                    return;
                const QString antes = textoCampo(*e, "texto");
                const QString nuevoTexto = texto_->toPlainText();
                auto nombreDe = [](const QString& t) {
                    // The name is the first line cut to 30 characters, or "Texto" when that line
                    // is blank. For example, "Hola\nmundo" gives "Hola".
                    const QString primera = t.split(u'\n').value(0).left(30);
                    return primera.trimmed().isEmpty() ? u"Texto"_s : primera;
                };
                // A name that was made from the text follows it; one the student chose stays.
                if (textoCampo(*e, "nombre") == nombreDe(antes))
                    (*e)["nombre"] = nombreDe(nuevoTexto).toStdString();
                (*e)["texto"] = nuevoTexto.toStdString();
                // The new text can change the wrapped height, so the height is fitted again before
                // storing.
                editor_->cambiar(SesionPanel::conElemento(editor_->sesion()->panel(), fitTextHeight(*e)),
                                 u"texto:"_s + id);
            });
            columnaElemento_->addWidget(texto_);
        }
    }

    {
        // Opacity acts on every selected element, as one step per drag of the slider.
        const Json primero = *s->elemento(sel.first());
        // The slider starts from the first selected element's opacity, where a missing value
        // counts as 1. For example, 0.5 shows as 50 %.
        auto* opacidad = new Deslizador(u"Opacidad"_s, 0, 100, 1, num(primero, "opacidad", 1) * 100, u"%"_s,
                                        [](double v) { return QString::number(qRound(v)) + u" %"_s; });
        opacidad->setObjectName(u"opacidadElemento"_s);
        // The history key is fixed when the slider is built, for example "opacidad:a,b", so one
        // drag over the same selection shares one key.
        connect(opacidad, &Deslizador::valorCambiado, this, [this, clave = u"opacidad:"_s + sel.join(u',')](double v) {
            Json p = editor_->sesion()->panel();
            // The change reaches the selection as it stands when the slider moves.
            const QStringList sel = editor_->sesion()->seleccion();
            for (Json& e : p["elementos"])
                if (sel.contains(textoCampo(e, "id")))
                    e["opacidad"] = numeroJson(redondearA(v / 100, 2));
            editor_->cambiar(p, clave);
        });
        columnaElemento_->addWidget(opacidad);
    }
    columnaElemento_->addWidget(new QLabel(u"Orden y capas"_s));
    auto* orden = new QGridLayout;
    const std::pair<const char*, QString> modos[] = {{"frente", u"Traer al frente"_s},
                                                     {"subir", u"Subir una capa"_s},
                                                     {"bajar", u"Bajar una capa"_s},
                                                     {"fondo", u"Enviar al fondo"_s}};
    int k = 0;
    // The four order buttons fill rows 0–1 two per row, and the group buttons take row 2.
    for (const auto& [modo, titulo] : modos) {
        auto* b = new QPushButton(titulo);
        connect(b, &QPushButton::clicked, this, [this, modo = QString::fromLatin1(modo)] {
            editor_->sesion()->ordenar(modo, editor_->ahora());
            editor_->refrescar();
        });
        orden->addWidget(b, k / 2, k % 2);
        ++k;
    }
    auto* agrupar = new QPushButton(u"Agrupar (Ctrl+G)"_s);
    agrupar->setEnabled(sel.size() >= 2);
    connect(agrupar, &QPushButton::clicked, this, [this] {
        editor_->sesion()->agrupar(editor_->ahora());
        editor_->refrescar();
    });
    bool algunoAgrupado = false, todosBloqueados = true;
    for (const QString& id : sel) {
        const Json e = *s->elemento(id);
        algunoAgrupado |= !textoCampo(e, "grupo").isEmpty();
        todosBloqueados &= marcaCampo(e, "bloqueado");
    }
    auto* desagrupar = new QPushButton(u"Desagrupar (Ctrl+Mayús+G)"_s);
    desagrupar->setEnabled(algunoAgrupado);
    connect(desagrupar, &QPushButton::clicked, this, [this] {
        editor_->sesion()->desagrupar(editor_->ahora());
        editor_->refrescar();
    });
    orden->addWidget(agrupar, 2, 0);
    orden->addWidget(desagrupar, 2, 1);
    columnaElemento_->addLayout(orden);

    auto* acciones = new QGridLayout;
    auto* bloquear = new QPushButton(todosBloqueados ? u"Desbloquear"_s : u"Bloquear"_s);
    // The lock or unlock choice is captured when the button is built, and it matches the button's
    // label.
    connect(bloquear, &QPushButton::clicked, this, [this, todosBloqueados] {
        Json p = editor_->sesion()->panel();
        const QStringList sel = editor_->sesion()->seleccion();
        for (Json& e : p["elementos"])
            if (sel.contains(textoCampo(e, "id"))) {
                if (todosBloqueados)
                    e.erase("bloqueado");
                else
                    e["bloqueado"] = true;
            }
        editor_->cambiar(p);
    });
    auto* ocultar = new QPushButton(u"Ocultar"_s);
    connect(ocultar, &QPushButton::clicked, this, [this] {
        Json p = editor_->sesion()->panel();
        const QStringList sel = editor_->sesion()->seleccion();
        for (Json& e : p["elementos"])
            if (sel.contains(textoCampo(e, "id")))
                e["oculto"] = true;
        // Hidden elements leave the selection before the change is stored.
        editor_->sesion()->setSeleccion({});
        editor_->cambiar(p);
    });
    auto* duplicar = new QPushButton(u"Duplicar"_s);
    connect(duplicar, &QPushButton::clicked, this, [this] {
        editor_->sesion()->duplicarSeleccion(editor_->ahora());
        editor_->refrescar();
    });
    auto* eliminar = new QPushButton(u"Eliminar"_s);
    connect(eliminar, &QPushButton::clicked, this, [this] {
        editor_->sesion()->eliminarSeleccion(editor_->ahora());
        editor_->refrescar();
    });
    acciones->addWidget(bloquear, 0, 0);
    acciones->addWidget(ocultar, 0, 1);
    acciones->addWidget(duplicar, 1, 0);
    acciones->addWidget(eliminar, 1, 1);
    columnaElemento_->addLayout(acciones);
    columnaElemento_->addStretch(1);
    Q_UNUSED(ahora);
}

void LateralPanel::construirCapas()
{
    auto* caja = new QWidget;
    auto* columna = new QVBoxLayout(caja);
    columna->setContentsMargins(12, 12, 12, 12);
    columna->addWidget(
        nota(u"Arriba = delante. Arrastra para reordenar · doble clic para renombrar · Mayús+clic para elegir varias."_s));
    // Each row keeps its element's id under Qt::UserRole. Rows can be dragged inside the list and
    // renamed by double click.
    capas_ = new QListWidget;
    capas_->setObjectName(u"listaCapas"_s);
    capas_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    capas_->setDragDropMode(QAbstractItemView::InternalMove);
    capas_->setDefaultDropAction(Qt::MoveAction);
    capas_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    columna->addWidget(capas_, 1);
    auto* fila = new QHBoxLayout;
    auto* ocultar = new QPushButton(u"Ocultar"_s);
    ocultar->setObjectName(u"capaOcultar"_s);
    auto* bloquear = new QPushButton(u"Bloquear"_s);
    bloquear->setObjectName(u"capaBloquear"_s);
    fila->addWidget(ocultar);
    fila->addWidget(bloquear);
    columna->addLayout(fila);
    // Toggles a flag on the current row's element. The flag is set to true when turned on and
    // erased when turned off.
    auto alternar = [this](const char* clave) {
        QListWidgetItem* item = capas_->currentItem();
        if (!item)
            return;
        const QString id = item->data(Qt::UserRole).toString();
        auto e = editor_->sesion()->elemento(id);
        if (!e)
            return;
        if (marcaCampo(*e, clave))
            e->erase(clave);
        else
            (*e)[clave] = true;
        editor_->cambiar(SesionPanel::conElemento(editor_->sesion()->panel(), *e));
    };
    connect(ocultar, &QPushButton::clicked, this, [alternar] { alternar("oculto"); });
    connect(bloquear, &QPushButton::clicked, this, [alternar] { alternar("bloqueado"); });
    // The list's selection becomes the session's selection. Selection changes made while the list
    // is being filled are ignored.
    connect(capas_, &QListWidget::itemSelectionChanged, this, [this] {
        if (actualizando_)
            return;
        QStringList ids;
        for (QListWidgetItem* item : capas_->selectedItems())
            ids.push_back(item->data(Qt::UserRole).toString());
        editor_->sesion()->setSeleccion(ids);
        editor_->refrescar();
    });
    connect(capas_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (actualizando_)
            return;
        const QString id = item->data(Qt::UserRole).toString();
        auto e = editor_->sesion()->elemento(id);
        const QString nombre = item->text().trimmed();
        // For a blank, unchanged or vanished name, the signature is cleared so a later refresh
        // rebuilds the list and puts the stored name back.
        if (!e || nombre.isEmpty() || nombre == textoCampo(*e, "nombre")) {
            firmaCapas_.clear();
            // Queued, because rebuilding now would delete the item that itemChanged is still
            // reporting.
            QMetaObject::invokeMethod(this, [this] { actualizarCapas(); }, Qt::QueuedConnection);
            return;
        }
        (*e)["nombre"] = nombre.toStdString();
        // The list is rebuilt by the change, so it is not touched while it is still reporting the edit.
        const Json p = SesionPanel::conElemento(editor_->sesion()->panel(), *e);
        QMetaObject::invokeMethod(this, [this, p] { editor_->cambiar(p); }, Qt::QueuedConnection);
    });
    connect(capas_->model(), &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int desde, int, const QModelIndex&, int hasta) {
                if (actualizando_)
                    return;
                // The list runs front to back; the element list back to front.
                const int n = static_cast<int>(editor_->sesion()->panel().at("elementos").size());
                // rowsMoved gives the row before which the item was inserted, so a downward move
                // lands one row earlier. For example, moving row 0 before row 3 leaves it at row
                // 2. With n = 5, that row maps to element index 5 − 1 − 2 = 2.
                const int destino = hasta > desde ? hasta - 1 : hasta;
                const QString id = capas_->item(destino)->data(Qt::UserRole).toString();
                const Json p = operaciones_panel::moverAIndice(editor_->sesion()->panel(), id, n - 1 - destino);
                // Queued for the same reason as renaming: the change rebuilds the list while it is
                // still handling the move.
                QMetaObject::invokeMethod(this, [this, p] { editor_->cambiar(p); }, Qt::QueuedConnection);
            });
    pestanas_->addTab(caja, u"Capas"_s);
}

void LateralPanel::actualizarCapas()
{
    SesionPanel* s = editor_->sesion();
    const Json& elementos = s->panel().at("elementos");
    // Only the selection and each element's id, name, hidden and locked marks and group feed the
    // signature. Changes to geometry, for instance, do not rebuild the list.
    QString firma = s->seleccion().join(u',');
    for (const Json& e : elementos)
        firma += textoCampo(e, "id") + textoCampo(e, "nombre") + (marcaCampo(e, "oculto") ? u"o"_s : u""_s)
            + (marcaCampo(e, "bloqueado") ? u"b"_s : u""_s) + textoCampo(e, "grupo");
    if (firma == firmaCapas_)
        return;
    firmaCapas_ = firma;
    // The previous flag is restored rather than cleared, so a call made from inside actualizar
    // leaves the flag set for the rest of that refresh.
    const bool antes = actualizando_;
    actualizando_ = true;
    capas_->clear();
    const QStringList sel = s->seleccion();
    // The elements are walked from last to first, so the frontmost element is on top.
    for (auto it = elementos.rbegin(); it != elementos.rend(); ++it) {
        QString texto = textoCampo(*it, "nombre");
        auto* item = new QListWidgetItem(icono(iconoTipo(*it)), texto);
        item->setData(Qt::UserRole, textoCampo(*it, "id"));
        item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsDragEnabled);
        QStringList marcas;
        if (!textoCampo(*it, "grupo").isEmpty())
            marcas << u"G: forma parte de un grupo"_s;
        if (marcaCampo(*it, "oculto"))
            marcas << u"oculto"_s;
        if (marcaCampo(*it, "bloqueado"))
            marcas << u"bloqueado"_s;
        item->setToolTip(marcas.join(u" · "_s));
        if (marcaCampo(*it, "oculto"))
            item->setForeground(QColor(0x8e, 0x8e, 0x8e));
        capas_->addItem(item);
        // Selecting while actualizando_ is set does not write back through itemSelectionChanged.
        item->setSelected(sel.contains(textoCampo(*it, "id")));
        // The current row is set only for a single selection. NoUpdate keeps this from changing
        // the selection that was just set.
        if (sel.size() == 1 && sel.contains(textoCampo(*it, "id")))
            capas_->setCurrentItem(item, QItemSelectionModel::NoUpdate);
    }
    // The placeholder has no flags, so it cannot be selected, dragged or edited.
    if (elementos.empty()) {
        auto* item = new QListWidgetItem(u"El panel no tiene elementos todavía."_s);
        item->setFlags(Qt::NoItemFlags);
        capas_->addItem(item);
    }
    actualizando_ = antes;
}

void LateralPanel::construirTipografia()
{
    auto* caja = new QWidget;
    auto* columna = new QVBoxLayout(caja);
    columna->setContentsMargins(12, 12, 12, 12);
    columna->addWidget(nota(u"Estilos de la lámina: cambia uno y se actualizan todos los textos vinculados (como los "
                            "estilos de párrafo de InDesign)."_s));
    columna->addWidget(new QLabel(u"Generar jerarquía"_s));
    auto* escala = new QComboBox;
    escala->setObjectName(u"escalaTipografica"_s);
    escala->setAccessibleName(u"Escala tipográfica"_s);
    for (const EscalaTipografica& e : typeScales())
        escala->addItem(e.titulo, e.id);
    // The scale with id "marcada" is preselected when it exists; otherwise the first scale is.
    escala->setCurrentIndex(std::max(0, escala->findData(u"marcada"_s)));
    auto* par = new QComboBox;
    par->setAccessibleName(u"Pareja de fuentes"_s);
    for (const ParFuentes& p : fontPairs())
        par->addItem(p.titulo, p.id);
    columna->addWidget(new QLabel(u"Escala tipográfica"_s));
    columna->addWidget(escala);
    columna->addWidget(new QLabel(u"Pareja de fuentes"_s));
    columna->addWidget(par);
    auto* generar = new QPushButton(u"Generar y aplicar"_s);
    generar->setObjectName(u"generarJerarquia"_s);
    connect(generar, &QPushButton::clicked, this, [this, escala, par] {
        SesionPanel* s = editor_->sesion();
        if (!s)
            return;
        // The body size comes from the panel's "cuerpo" style when it has a size. Otherwise the
        // suggested size is used.
        double cuerpo = suggestedBodySize(s->panel());
        for (const Json& e : panelTextStyles(s->panel()))
            if (textoCampo(e, "id") == u"cuerpo"_s)
                cuerpo = num(e, "tamano", cuerpo);
        // 1.333 is kept when no listed scale matches the chosen id.
        double razon = 1.333;
        for (const EscalaTipografica& t : typeScales())
            if (t.id == escala->currentData().toString())
                razon = t.razon;
        const auto estilos = generateTextStyles(cuerpo, razon, par->currentData().toString());
        // Each text linked to a style has its height fitted again as the styles are applied.
        editor_->cambiar(setPanelStyles(s->panel(), estilos, [](const Json& t) { return fitTextHeight(t); }));
    });
    columna->addWidget(generar);
    auto* ordenar = new QPushButton(u"Ordenar toda la lámina con estos estilos"_s);
    ordenar->setToolTip(u"Vincula cada texto sin estilo al estilo de tamaño más parecido y lo iguala"_s);
    connect(ordenar, &QPushButton::clicked, this, [this] {
        if (SesionPanel* s = editor_->sesion())
            editor_->cambiar(fitAllTextHeights(linkUnstyledTexts(s->panel())));
    });
    columna->addWidget(ordenar);
    columna->addStretch(1);
    pestanas_->addTab(desplazable(caja), u"Tipografía"_s);
}

void LateralPanel::construirRevisar()
{
    revisar_ = new QWidget;
    columnaRevisar_ = new QVBoxLayout(revisar_);
    columnaRevisar_->setContentsMargins(12, 12, 12, 12);
    pestanas_->addTab(desplazable(revisar_), u"Revisar"_s);
}

void LateralPanel::actualizarRevisar()
{
    const auto& avisos = editor_->avisos();
    // The signature joins each warning's level, message and element ids.
    QString firma;
    bool importante = false;
    for (const AvisoRevision& a : avisos) {
        firma += a.nivel + a.mensaje + a.ids.join(u',');
        importante |= a.nivel == u"importante"_s;
    }
    // Tab 3 is Revisar. Its dot marks important warnings and is set before the early return, so it
    // follows every refresh.
    pestanas_->setTabText(3, importante ? u"Revisar •"_s : u"Revisar"_s);
    // An empty signature never matches, so the tab is rebuilt on every refresh while there are no
    // warnings.
    if (firma == firmaRevisar_ && !firma.isEmpty())
        return;
    firmaRevisar_ = firma;
    vaciar(columnaRevisar_);
    if (avisos.empty()) {
        columnaRevisar_->addWidget(new QLabel(u"Sin avisos: la lámina está lista para exportar."_s));
        columnaRevisar_->addWidget(nota(u"Se revisan tamaños de letra, contraste, resolución de las imágenes al tamaño "
                                        "impreso, marcos vacíos, planos de Paint, escalas y márgenes."_s));
    }
    for (const AvisoRevision& a : avisos) {
        auto* fila = new QVBoxLayout;
        auto* nivel = new QLabel(a.nivel == u"importante"_s ? u"Importante"_s : u"Sugerencia"_s);
        nivel->setStyleSheet(a.nivel == u"importante"_s ? u"color: #c0392b; font-weight: 600;"_s
                                                       : u"color: #8a6d00; font-weight: 600;"_s);
        fila->addWidget(nivel);
        auto* mensaje = new QLabel(a.mensaje);
        mensaje->setWordWrap(true);
        mensaje->setTextFormat(Qt::PlainText);
        fila->addWidget(mensaje);
        if (!a.ids.isEmpty()) {
            auto* elegir = new QPushButton(u"Seleccionar"_s);
            elegir->setObjectName(u"seleccionarAviso"_s);
            // Selects the elements the warning names.
            connect(elegir, &QPushButton::clicked, this, [this, ids = a.ids] {
                editor_->sesion()->setSeleccion(ids);
                editor_->refrescar();
            });
            fila->addWidget(elegir, 0, Qt::AlignLeft);
        }
        columnaRevisar_->addLayout(fila);
    }
    columnaRevisar_->addWidget(nota(u"Son recomendaciones de composición e impresión, no reglas obligatorias."_s));
    columnaRevisar_->addStretch(1);
}

void LateralPanel::construirPagina()
{
    pagina_ = new QWidget;
    columnaPagina_ = new QVBoxLayout(pagina_);
    columnaPagina_->setContentsMargins(12, 12, 12, 12);
    pestanas_->addTab(desplazable(pagina_), u"Página"_s);
}

void LateralPanel::actualizarPagina()
{
    SesionPanel* s = editor_->sesion();
    const Json& panel = s->panel();
    // The signature covers the aids' JSON, the sheet size and the number of guides, which is all
    // this tab shows.
    const QString firma = QString::fromStdString(panel.at("ayudas").dump()) + QString::number(num(panel, "ancho"))
        + QString::number(num(panel, "alto")) + QString::number(panel.at("guias").size());
    if (firma == firmaPagina_)
        return;
    firmaPagina_ = firma;
    vaciar(columnaPagina_);
    columnaPagina_->addWidget(nota(u"%1 × %2 mm. Al cambiar de formato los elementos se reescalan en proporción."_s
                                       .arg(formatearNumero(num(panel, "ancho")), formatearNumero(num(panel, "alto")))));
    columnaPagina_->addWidget(new QLabel(u"Márgenes, retícula y cuadrícula"_s));
    const std::pair<const char*, QString> ayudas[] = {
        {"verReglas", u"Reglas"_s},
        {"verMargenes", u"Márgenes"_s},
        {"verReticula", u"Retícula de composición"_s},
        {"verCuadricula", u"Cuadrícula"_s},
        {"verGuias", u"Guías"_s},
        {"iman", u"Imán (pegar a guías, márgenes, retícula y elementos)"_s}};
    for (const auto& ayuda : ayudas) {
        const char* clave = ayuda.first;
        // Each switch starts from its flag in "ayudas". Toggling always calls alternarAyuda, so
        // the switch and the stored flag flip together.
        auto* interruptor = new Interruptor(ayuda.second, marcaCampo(panel.at("ayudas"), clave));
        connect(interruptor, &Interruptor::cambiado, this, [this, clave](bool) {
            editor_->sesion()->alternarAyuda(clave, editor_->ahora());
            editor_->refrescar();
        });
        columnaPagina_->addWidget(interruptor);
    }
    columnaPagina_->addWidget(nota(u"Las ayudas no se exportan."_s));
    columnaPagina_->addWidget(new QLabel(u"Guías (%1)"_s.arg(panel.at("guias").size())));
    columnaPagina_->addWidget(nota(
        u"Arrastra desde una regla para crear una guía; arrástrala de vuelta a la regla para quitarla."_s));
    auto* eliminar = new QPushButton(u"Eliminar panel"_s);
    eliminar->setObjectName(u"eliminarPanel"_s);
    connect(eliminar, &QPushButton::clicked, this, [this] {
        SesionPanel* s = editor_->sesion();
        const QString nombre = textoCampo(s->panel(), "nombre");
        // The dialog is parented to the window, and the panel is deleted only when the student
        // confirms.
        auto* dialogo = new DialogoConfirmacion(
            u"Eliminar panel"_s,
            u"¿Eliminar «%1»? Irá a la papelera (Configuración) y podrás restaurarlo. Tus imágenes no se borran."_s.arg(
                nombre),
            u"Eliminar"_s, window(), [this] { editor_->eliminarPanel(); });
        dialogo->abrir();
    });
    columnaPagina_->addWidget(eliminar);
    columnaPagina_->addStretch(1);
}

} // namespace vellisca
