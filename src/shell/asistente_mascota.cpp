/*
 * Builds the corner mascot: a round button with a reminder counter, a balloon for urgent reminders
 * and a tips panel that is built on each opening and deleted on closing, so a null panel_ means
 * closed. aplicar is the single refresh point: the reminder and settings signals, setModulo and
 * every panel opening and closing call it, and it re-reads reminders, updates counter, balloon and
 * visibility, then re-anchors. The widget is a fixed-size column (panel when open, balloon,
 * button) that anclar pins to the bottom right of the watched area; the event filter on that area
 * and resizeEvent keep it there.
 */
#include "shell/asistente_mascota.h"

#include "base/ajustes.h"
#include "shell/apariencia.h"
#include "shell/figura_mascota.h"
#include "shell/iconos.h"
#include "shell/lista_recordatorios.h"
#include "shell/panel_consejos.h"
#include "shell/recordatorios_vivos.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace vellisca {

using namespace Qt::StringLiterals;

// The round corner button: the bust in a yellow ring and, when there are reminders, a red counter.
class BotonMascota : public QAbstractButton {
public:
    explicit BotonMascota(QWidget* padre) : QAbstractButton(padre)
    {
        setObjectName(u"botonMascota"_s);
        setFixedSize(AsistenteMascota::ladoBoton, AsistenteMascota::ladoBoton);
        setCursor(Qt::PointingHandCursor);
        setToolTip(u"Consejos de Vellisca"_s);
        busto_ = new FiguraMascota(u"busto"_s, 50, this);
        busto_->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Centred horizontally and resting 6 px above the button's bottom edge; transparent to the
        // mouse so clicks on the bust reach the button.
        busto_->move((width() - busto_->width()) / 2, height() - busto_->height() - 6);
    }

    // Stores the count that contador() reads back; the number on screen is the Contador label,
    // which aplicar sets separately.
    void setContador(int n)
    {
        contador_ = n;
        update();
    }
    int contador() const { return contador_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Apariencia& a = Apariencia::instancia();
        p.setPen(QPen(a.color(Rol::amarillo), 3));
        p.setBrush(a.color(Rol::tarjeta));
        // Inset 2 px so the 3 px pen, centred on the ellipse's edge, is not clipped by the
        // widget's bounds.
        p.drawEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
        // The button paints itself entirely, so keyboard focus needs this dotted outer ring to be
        // seen.
        if (hasFocus()) {
            p.setPen(QPen(a.color(Rol::amarilloOscuro), 2, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        }
    }

private:
    FiguraMascota* busto_;
    int contador_ = 0;
};

namespace {

// The red counter drawn over the button's upper right edge, above the bust.
class Contador : public QLabel {
public:
    explicit Contador(QWidget* padre) : QLabel(padre)
    {
        setObjectName(u"contadorMascota"_s);
        setAlignment(Qt::AlignCenter);
        // Transparent to the mouse so a click on the counter still lands on the button under it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // With one digit the badge is 10 + 2 × 5 = 20 px wide and 20 px high, so the 10 px radius
        // makes a circle; more digits widen it into a pill.
        setStyleSheet(u"QLabel { background: #dc2626; color: white; border-radius: 10px; font-weight: 700;"
                      " font-size: 11px; padding: 0 5px; min-width: 10px; min-height: 20px; }"_s);
    }
};

// Icon-only flat button: with no text, callers set its size, tooltip and accessible name.
QPushButton* botonPlano(const QString& nombreIcono, const QString& nombre, QWidget* padre)
{
    auto* b = new QPushButton(padre);
    b->setIcon(icono(nombreIcono, Rol::texto2));
    b->setFlat(true);
    b->setObjectName(nombre);
    return b;
}

} // namespace

AsistenteMascota::AsistenteMascota(QWidget* area, QWidget* padre) : QWidget(padre), area_(area)
{
    setObjectName(u"asistenteMascota"_s);
    setAttribute(Qt::WA_TranslucentBackground);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(10);
    // SetFixedSize makes the widget always take its layout's size, so showing the panel or hiding
    // the balloon resizes it; anclar then moves it back into the corner.
    columna->setSizeConstraint(QLayout::SetFixedSize);

    globo_ = new QFrame(this);
    globo_->setObjectName(u"globoMascota"_s);
    globo_->setProperty("clase", "burbuja-mascota");
    globo_->setMaximumWidth(280);
    auto* filaGlobo = new QHBoxLayout(globo_);
    filaGlobo->setContentsMargins(12, 8, 6, 8);
    auto* campana = new QLabel(globo_);
    campana->setPixmap(icono(u"bell"_s, Rol::error).pixmap(16, 16));
    filaGlobo->addWidget(campana, 0, Qt::AlignTop);
    textoGlobo_ = new QLabel(globo_);
    textoGlobo_->setWordWrap(true);
    textoGlobo_->setTextFormat(Qt::PlainText);
    filaGlobo->addWidget(textoGlobo_, 1);
    auto* cerrarGlobo = botonPlano(u"x"_s, u"cerrarGlobo"_s, globo_);
    cerrarGlobo->setFixedSize(24, 24);
    cerrarGlobo->setAccessibleName(u"Cerrar recordatorio"_s);
    cerrarGlobo->setToolTip(u"Cerrar recordatorio"_s);
    // Dismissing only sets globoCerrado_; the balloon stays closed until setModulo is called with
    // conAsistente false.
    connect(cerrarGlobo, &QPushButton::clicked, this, [this] {
        globoCerrado_ = true;
        aplicar();
    });
    filaGlobo->addWidget(cerrarGlobo, 0, Qt::AlignTop);
    columna->addWidget(globo_, 0, Qt::AlignRight);

    boton_ = new BotonMascota(this);
    // Not kept in a member: aplicar finds it again by its object name.
    auto* contador = new Contador(boton_);
    contador->hide();
    connect(boton_, &QAbstractButton::clicked, this, [this] { panelAbierto() ? cerrarPanel() : abrirPanel(); });
    columna->addWidget(boton_, 0, Qt::AlignRight);

    // Window-wide on the parent when there is one, and enabled only while the panel is open, so
    // Escape is left to the rest of the window otherwise.
    escape_ = new QShortcut(QKeySequence(Qt::Key_Escape), padre ? padre : this);
    escape_->setContext(Qt::WindowShortcut);
    escape_->setEnabled(false);
    connect(escape_, &QShortcut::activated, this, &AsistenteMascota::cerrarPanel);

    // The area's Resize and Move events, handled in eventFilter, keep the mascot anchored as the
    // area changes.
    area_->installEventFilter(this);
    connect(&RecordatoriosVivos::instancia(), &RecordatoriosVivos::cambiados, this, &AsistenteMascota::aplicar);
    connect(&Ajustes::instancia(), &Ajustes::cambiados, this, &AsistenteMascota::aplicar);
    // Stays hidden until the first aplicar, brought by setModulo or a change signal.
    hide();
}

void AsistenteMascota::setModulo(const QString& modulo, bool conAsistente)
{
    // The panel's tips are built for modulo_, so moving to another module closes it rather than
    // leave stale tips.
    if (modulo != modulo_ && panelAbierto())
        cerrarPanel();
    modulo_ = modulo;
    // A visit to a screen without the assistant brings a dismissed balloon back.
    if (!conAsistente)
        globoCerrado_ = false;
    conAsistente_ = conAsistente;
    aplicar();
}

int AsistenteMascota::urgentes() const
{
    // Urgent means due in one day or less, the same rule actualizarGlobo uses: reminders with dias
    // 0, 1 and 3 give 2.
    return int(std::count_if(recordatorios_.begin(), recordatorios_.end(), [](const Recordatorio& r) { return r.dias <= 1; }));
}

int AsistenteMascota::contador() const
{
    return boton_->contador();
}

bool AsistenteMascota::globoVisible() const
{
    // Both checks are needed: the balloon can be shown inside the widget while the whole mascot is
    // hidden.
    return globo_->isVisibleTo(this) && isVisibleTo(parentWidget());
}

QString AsistenteMascota::textoGlobo() const
{
    return textoGlobo_->text();
}

bool AsistenteMascota::panelAbierto() const
{
    return panel_ != nullptr;
}

void AsistenteMascota::aplicar()
{
    const Ajustes& ajustes = Ajustes::instancia();
    // Shown only when the current screen allows the assistant and the setting is on; reminders
    // depend on the settings alone, so the count is kept even on screens without the mascot.
    const bool visible = conAsistente_ && ajustes.mascotaVisible();
    recordatorios_ = usarRecordatorios(ajustes.mascotaVisible() && ajustes.mascotaRecordatorios());
    // cerrarPanel calls aplicar again; this call then goes on with the panel already gone.
    if (!visible && panelAbierto())
        cerrarPanel();
    const int total = int(recordatorios_.size());
    boton_->setContador(total);
    auto* contador = boton_->findChild<QLabel*>(u"contadorMascota"_s);
    contador->setVisible(total > 0);
    contador->setText(QString::number(total));
    contador->adjustSize();
    // The badge overhangs the ring's upper right by 2 px: a 66 px button and a 20 px badge give x
    // = 66 − 20 + 2 = 48.
    contador->move(boton_->width() - contador->width() + 2, -2);
    // Named after what a click will do, which changes with the panel's state.
    boton_->setAccessibleName(panelAbierto() ? u"Cerrar consejos de la mascota"_s : u"Abrir consejos de la mascota"_s);
    actualizarGlobo();
    setVisible(visible);
    if (visible) {
        // raise keeps it above screen widgets later added to the same parent; recolocar re-anchors
        // since the contents may have changed size.
        raise();
        recolocar();
    }
}

void AsistenteMascota::actualizarGlobo()
{
    std::vector<const Recordatorio*> urgentes;
    for (const Recordatorio& r : recordatorios_)
        if (r.dias <= 1)
            urgentes.push_back(&r);
    // Hidden while the panel is open, after a dismissal, or with no urgent reminder; the text is
    // only rewritten when shown.
    const bool mostrar = !panelAbierto() && !globoCerrado_ && !urgentes.empty();
    if (mostrar) {
        QString texto = urgentes.front()->texto;
        if (urgentes.size() > 1)
            texto += u" (+%1)"_s.arg(urgentes.size() - 1);
        textoGlobo_->setText(texto);
    }
    globo_->setVisible(mostrar);
}

void AsistenteMascota::abrirPanel()
{
    if (panelAbierto())
        return;
    // Built first, so the aplicar below hides the balloon and re-anchors with the panel counted in
    // the size.
    construirPanel();
    escape_->setEnabled(true);
    aplicar();
    // Focus moves into the panel so keyboard users land in it and Escape applies.
    panel_->setFocus(Qt::PopupFocusReason);
}

void AsistenteMascota::cerrarPanel()
{
    if (!panel_)
        return;
    // Hidden now so the layout drops it from the size at once, not when the deferred deletion
    // runs; panel_ is cleared before aplicar so panelAbierto reads false.
    panel_->hide();
    panel_->deleteLater();
    panel_ = nullptr;
    escape_->setEnabled(false);
    aplicar();
    // Focus returns to the button only if aplicar left the mascot visible, which "Ocultar" does
    // not.
    if (isVisible())
        boton_->setFocus(Qt::OtherFocusReason);
}

void AsistenteMascota::construirPanel()
{
    panel_ = new QFrame(this);
    panel_->setObjectName(u"panelMascota"_s);
    panel_->setAccessibleName(u"Consejos de Vellisca"_s);
    panel_->setFocusPolicy(Qt::StrongFocus);
    // Sizes are fixed at build time: window 700 high gives at most 580; an area 900 wide gives
    // min(470, 860) = 470, one 300 wide gives max(300, 260) = 300.
    const int alto = std::max(200, window()->height() - 120);
    const int ancho = std::min(anchoPanel, std::max(300, area_->width() - margenDerecho * 2));
    panel_->setFixedWidth(ancho);
    panel_->setMaximumHeight(alto);
    // Scoped by object name so the border and yellow top stripe do not cascade to frames inside
    // the panel.
    panel_->setStyleSheet(u"QFrame#panelMascota { background: %1; border: 1px solid %2; border-top: 4px solid %3;"
                          " border-radius: 14px; }"_s
                              .arg(Apariencia::instancia().color(Rol::tarjeta).name(),
                                   Apariencia::instancia().color(Rol::borde).name(),
                                   Apariencia::instancia().color(Rol::amarillo).name()));
    auto* exterior = new QVBoxLayout(panel_);
    // The 4 px top margin clears the 4 px top border, and 1 px sides clear the plain border, so
    // the scroll area does not paint over them.
    exterior->setContentsMargins(1, 4, 1, 1);
    auto* desplazable = new QScrollArea(panel_);
    desplazable->setFrameShape(QFrame::NoFrame);
    desplazable->setWidgetResizable(true);
    desplazable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* contenido = new QWidget;
    contenido->setObjectName(u"contenidoPanelMascota"_s);
    auto* columna = new QVBoxLayout(contenido);
    columna->setContentsMargins(16, 12, 16, 16);
    columna->setSpacing(12);

    auto* cabeza = new QHBoxLayout;
    auto* titulo = new QLabel(u"Consejos de Vellisca"_s, contenido);
    titulo->setProperty("clase", "titulo-tarjeta");
    cabeza->addWidget(titulo, 1);
    auto* ocultar = new QPushButton(icono(u"eye-off"_s, Rol::texto2), u"Ocultar"_s, contenido);
    ocultar->setObjectName(u"ocultarMascota"_s);
    ocultar->setProperty("clase", "pequeno");
    ocultar->setToolTip(u"Ocultar la mascota (puedes volver a mostrarla en Configuración o Ayuda)"_s);
    connect(ocultar, &QPushButton::clicked, this, [this] {
        // The panel is closed first, before the setting turns off and the widget may be hidden.
        cerrarPanel();
        Ajustes::instancia().cambiar({{"mascotaVisible", false}});
    });
    cabeza->addWidget(ocultar);
    auto* cerrar = botonPlano(u"x"_s, u"cerrarPanelMascota"_s, contenido);
    cerrar->setAccessibleName(u"Cerrar consejos"_s);
    cerrar->setToolTip(u"Cerrar consejos"_s);
    connect(cerrar, &QPushButton::clicked, this, &AsistenteMascota::cerrarPanel);
    cabeza->addWidget(cerrar);
    columna->addLayout(cabeza);

    if (!recordatorios_.empty()) {
        auto* etiqueta = new QLabel(u"Recordatorios"_s, contenido);
        etiqueta->setProperty("clase", "etiqueta-campo");
        columna->addWidget(etiqueta);
        // At most maximoRecordatoriosPanel are listed: with 7 reminders the panel shows 4 while
        // the counter says 7.
        std::vector<Recordatorio> primeros(recordatorios_.begin(),
                                           recordatorios_.begin() + std::min<size_t>(recordatorios_.size(), maximoRecordatoriosPanel));
        columna->addWidget(new ListaRecordatorios(primeros, [this] { cerrarPanel(); }, contenido));
    }
    columna->addWidget(new PanelConsejos(modulo_, [this] { cerrarPanel(); }, true, contenido));
    columna->addStretch(1);
    desplazable->setWidget(contenido);
    exterior->addWidget(desplazable);
    // Short content is not squeezed below its natural height, and content taller than alto scrolls
    // inside the panel.
    panel_->setMinimumHeight(std::min(alto, contenido->sizeHint().height() + 12));
    // Index 0 puts the panel above the balloon and the button, right-aligned like them.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, panel_, 0, Qt::AlignRight);
    panel_->show();
}

void AsistenteMascota::recolocar()
{
    // Without a parent there is no coordinate space to anchor in.
    if (!parentWidget())
        return;
    // The panel was just put in or taken out: the size must include it before the corner is computed.
    layout()->activate();
    adjustSize();
    anclar();
}

void AsistenteMascota::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    // The layout resizes the widget from its top left; the corner it belongs to is the bottom right.
    if (isVisible())
        anclar();
}

void AsistenteMascota::anclar()
{
    // The area's rectangle in parent coordinates: area at (200, 50) sized 800×600 with a 66×66
    // mascot gives x = 1000 − 20 − 66 = 914, y = 650 − 18 − 66 = 566.
    const QRect zona(area_->mapTo(parentWidget(), QPoint(0, 0)), area_->size());
    move(zona.right() + 1 - margenDerecho - width(), zona.bottom() + 1 - margenInferior - height());
}

bool AsistenteMascota::eventFilter(QObject* objeto, QEvent* evento)
{
    // Reacts only while visible, and passes every event on unchanged.
    if (objeto == area_ && (evento->type() == QEvent::Resize || evento->type() == QEvent::Move) && isVisible())
        recolocar();
    return QWidget::eventFilter(objeto, evento);
}

} // namespace vellisca
