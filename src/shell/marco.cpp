/*
 * Builds the application frame: a sidebar on the left and a column with the top bar above the
 * content area. Route changes from the shared Enrutador go through mostrarRuta into the content
 * area first; the assistant, sidebar, top bar and favourite star then follow the module the area
 * reports. The frame also installs itself as the router's guard, so navigating asks the content
 * area whether it may leave or move, and the destructor removes that guard. Shortcuts and an
 * application-wide event filter handle search focus, full screen and the back and forward history.
 */
#include "shell/marco.h"

#include "base/ajustes.h"
#include "base/enrutador.h"
#include "base/registro_modulos.h"
#include "files/plataforma.h"
#include "files/plataforma_actual.h"
#include "shell/area_contenido.h"
#include "shell/asistente_mascota.h"
#include "shell/barra_lateral.h"
#include "shell/barra_superior.h"
#include "shell/buscador.h"
#include "shell/cabecera.h"
#include "shell/chip_temporizador.h"
#include "shell/estrella_favorito.h"
#include "shell/intentar.h"
#include "shell/pantalla_modulo.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QShortcut>
#include <QVBoxLayout>

namespace vellisca {

Marco::~Marco()
{
    // The guard captures this frame; clearing it keeps the router from calling into a destroyed
    // frame.
    Enrutador::instancia().setGuardian({});
}

Marco::Marco(AreaContenido::Fabrica fabrica, bool esperarPrimerCuadro, QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("marco"));
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(0);

    lateral_ = new BarraLateral;
    fila->addWidget(lateral_);

    auto* columna = new QVBoxLayout;
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    barra_ = new BarraSuperior;
    columna->addWidget(barra_);
    area_ = new AreaContenido(std::move(fabrica));
    // Set before the mostrarRuta call at the end of this constructor, which builds the first
    // screen.
    if (esperarPrimerCuadro)
        area_->esperarPrimerCuadro();
    columna->addWidget(area_, 1);
    fila->addLayout(columna, 1);

    barra_->agregarChip(new ChipTemporizador);
    estrella_ = new EstrellaFavorito;
    // The star asks for the title through this callback when it needs it, so it gets the screen
    // shown at that moment.
    estrella_->setTitulador([this] { return tituloPantallaActual(); });
    barra_->setEstrella(estrella_);
    connect(barra_, &BarraSuperior::pantallaCompletaPedida, this, &Marco::alternarPantallaCompleta);
    connect(lateral_, &BarraLateral::plegarPedido, this,
            [](bool plegada) { Ajustes::instancia().cambiar({{"lateralPlegada", plegada}}); });
    connect(&Ajustes::instancia(), &Ajustes::cambiados, this, &Marco::aplicarAjustes);
    connect(&Enrutador::instancia(), &Enrutador::rutaCambiada, this, &Marco::mostrarRuta);
    lateral_->setPlegada(Ajustes::instancia().lateralPlegada(), false);
    Enrutador::instancia().setGuardian([this](const Ruta& destino) {
        // Within the same module the area decides whether it may move to the new route; for
        // another module, whether the current screen may be left.
        return destino.modulo == area_->moduloActual() ? area_->puedeMoverse(destino) : area_->puedeSalir();
    });
    instalarAtajos();
    // Shows the route the router already holds, since rutaCambiada only reports later changes.
    mostrarRuta(Enrutador::instancia().ruta());
}

void Marco::aplicarAjustes()
{
    lateral_->setPlegada(Ajustes::instancia().lateralPlegada());
}

void Marco::mostrarRuta(const Ruta& ruta)
{
    area_->mostrarRuta(ruta);
    // The area is updated first because each following call reads the module it shows.
    mostrarAsistente(area_->moduloActual());
    lateral_->marcarActivo(area_->moduloActual());
    barra_->mostrarModulo(area_->moduloActual());
    estrella_->setRuta(ruta);
}

void Marco::mostrarAsistente(const QString& modulo)
{
    const Modulo* registro = buscarModulo(modulo);
    // The assistant goes with a registered module that is not marked complete, and never with
    // inicio or ayuda.
    const bool conAsistente = registro && !registro->completo && modulo != QLatin1String("inicio") &&
                              modulo != QLatin1String("ayuda");
    // Made on the first screen that shows it, so a start on the home reads nothing for it.
    if (!asistente_ && !conAsistente)
        return;
    // Created once; later calls only pass it the module and whether it applies.
    if (!asistente_)
        asistente_ = new AsistenteMascota(area_, this);
    asistente_->setModulo(modulo, conAsistente);
}

QString Marco::tituloPantallaActual() const
{
    // With an id the open document's title, else the screen's heading; the star falls back to the tool's title.
    PantallaModulo* pantalla = area_->pantalla();
    // Without an id in the route, the star gets an empty title.
    if (!pantalla || Enrutador::instancia().ruta().id.isEmpty())
        return {};
    const QString titulo = pantalla->tituloDocumento();
    if (!titulo.trimmed().isEmpty())
        return titulo;
    const auto cabeceras = pantalla->findChildren<Cabecera*>();
    // Falls back to the first Cabecera below the screen, or an empty title when there is none.
    return cabeceras.isEmpty() ? QString() : cabeceras.front()->titulo();
}

void Marco::alternarPantallaCompleta()
{
    // The top bar is set to whatever state the platform call returns; the string is the message
    // prefix handed to intentar.
    intentar([this] { barra_->setPantallaCompleta(plataforma().alternarPantallaCompleta()); },
             QStringLiteral("No se pudo cambiar a pantalla completa: "));
}

void Marco::instalarAtajos()
{
    // Ctrl+K in either letter case focuses the top-bar search box.
    for (const QKeySequence& teclas : {QKeySequence(Qt::CTRL | Qt::Key_K), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K)}) {
        auto* buscar = new QShortcut(teclas, this);
        // Active wherever the focus is inside this frame's window.
        buscar->setContext(Qt::WindowShortcut);
        connect(buscar, &QShortcut::activated, this, [this] {
            barra_->buscador()->setFocus(Qt::ShortcutFocusReason);
            barra_->buscador()->selectAll();
        });
    }
    auto* completa = new QShortcut(QKeySequence(Qt::Key_F11), this);
    completa->setContext(Qt::WindowShortcut);
    connect(completa, &QShortcut::activated, this, &Marco::alternarPantallaCompleta);

    auto* atras = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this);
    atras->setContext(Qt::WindowShortcut);
    connect(atras, &QShortcut::activated, this, [] { Enrutador::instancia().atras(); });
    auto* adelante = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Right), this);
    adelante->setContext(Qt::WindowShortcut);
    connect(adelante, &QShortcut::activated, this, [] { Enrutador::instancia().adelante(); });
    // Installed on the whole application, so presses on any widget reach eventFilter.
    qApp->installEventFilter(this);
}

bool Marco::eventFilter(QObject* objeto, QEvent* evento)
{
    // The mouse's back and forward buttons walk the history anywhere in this window.
    if (evento->type() == QEvent::MouseButtonPress) {
        auto* widget = qobject_cast<QWidget*>(objeto);
        // Only presses on widgets in this frame's own window; other windows and dialogs keep their
        // mouse buttons.
        if (widget && widget->window() == window()) {
            const auto boton = static_cast<QMouseEvent*>(evento)->button();
            if (boton == Qt::BackButton) {
                Enrutador::instancia().atras();
                // Returning true consumes the press, so the widget under the pointer does not also
                // get it.
                return true;
            }
            if (boton == Qt::ForwardButton) {
                Enrutador::instancia().adelante();
                return true;
            }
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

} // namespace vellisca
