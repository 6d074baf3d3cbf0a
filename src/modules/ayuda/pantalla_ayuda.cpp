/*
 * Builds the help screen: a header, a tab bar and a stack that holds one page per tab. Choosing a
 * tab does not switch pages itself; it routes to "ayuda" with the tab's id. `mostrar` then maps
 * the sub-screen to a tab, selects it, and builds that page the first time, caching it in
 * `paginas_`. `ponerseAlDia` drops only the cached tips page, so it is rebuilt from current data.
 * The tips page also follows the shared reminder list and the settings through signals, so it
 * stays current while it lives.
 */
#include "modules/ayuda/pantalla_ayuda.h"

#include "base/ajustes.h"
#include "base/enrutador.h"
#include "base/fechas.h"
#include "base/registro_modulos.h"
#include "models/agenda.h"
#include "models/enlaces_vellisca.h"
#include "models/recordatorio.h"
#include "modules/ayuda/modelo/guia_ayuda.h"
#include "shell/cabecera.h"
#include "shell/columnas_adaptables.h"
#include "shell/enlaces_web.h"
#include "shell/figura_mascota.h"
#include "shell/grupos_recursos.h"
#include "shell/icono_vista.h"
#include "shell/lista_recordatorios.h"
#include "shell/recordatorios_vivos.h"
#include "shell/vaciar_disposicion.h"
#include "shell/panel_consejos.h"
#include "shell/pestanas.h"
#include "shell/tarjeta.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace vellisca {

namespace {

// A word-wrapped side note that carries the class property "tenue", so long notes fit narrow
// columns.
QLabel* nota(const QString& texto, QWidget* padre)
{
    auto* etiqueta = new QLabel(texto, padre);
    etiqueta->setProperty("clase", "tenue");
    etiqueta->setWordWrap(true);
    return etiqueta;
}

// A module of the guide: a card that opens the module on a click, Enter or Space. A frame rather than a push
// button, so its wrapped text gets the height it needs.
class TarjetaGuia : public QFrame {
public:
    // Strong focus lets both Tab and a click give the card focus, which `keyPressEvent` needs
    // before Enter or Space can reach it.
    TarjetaGuia(const QString& modulo, QWidget* padre) : QFrame(padre), modulo_(modulo)
    {
        setProperty("clase", "tarjeta-guia");
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* evento) override
    {
        // Opens only if the release lands inside the card, so pressing and then dragging off it
        // cancels, as with a button.
        if (rect().contains(evento->position().toPoint()))
            irA(modulo_);
    }
    void keyPressEvent(QKeyEvent* evento) override
    {
        // Other keys go to `QFrame`, so focus moves and the rest of the default key handling still
        // work.
        if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter || evento->key() == Qt::Key_Space)
            irA(modulo_);
        else
            QFrame::keyPressEvent(evento);
    }

private:
    // The registry id handed to `irA`; the same id names the card.
    QString modulo_;
};

} // namespace

// The pages are not built here; `mostrar` creates each one the first time its tab is shown.
PantallaAyuda::PantallaAyuda(QWidget* padre) : PantallaModulo(padre)
{
    auto* columna = new QVBoxLayout(this);
    columna->addWidget(new Cabecera(QStringLiteral("Ayuda"),
                                    QStringLiteral("La mascota de Vellisca te explica cómo usar cada herramienta. Todos "
                                                   "los consejos funcionan sin conexión."),
                                    this));
    // Each tab is id, label and icon; "consejos" starts selected, matching the fallback tab of
    // `pestanaAyuda`.
    pestanas_ = new Pestanas({{QStringLiteral("consejos"), QStringLiteral("Consejos"), QStringLiteral("lightbulb")},
                              {QStringLiteral("modulos"), QStringLiteral("Guía de módulos"), QStringLiteral("layout-grid")},
                              {QStringLiteral("atajos"), QStringLiteral("Atajos de teclado"), QStringLiteral("keyboard")},
                              {QStringLiteral("en-linea"), QStringLiteral("Vellisca en línea"), QStringLiteral("globe")}},
                             QStringLiteral("consejos"), this);
    // A tab change goes through the router instead of touching the stack, so the route and the tab
    // stay in step. The page itself changes only when `mostrar` is called with that sub-screen.
    connect(pestanas_, &Pestanas::cambiada, this, [](const QString& id) { irA(QStringLiteral("ayuda"), id); });
    columna->addWidget(pestanas_);
    pila_ = new QStackedWidget(this);
    // Stretch 1 gives the stack all the height the header and tabs leave.
    columna->addWidget(pila_, 1);
}

// Example: the first `mostrar("atajos")` builds the shortcuts page, caches it and adds it to the
// stack; later calls just bring the cached page forward. An empty or unknown sub-screen gives the
// tips tab.
void PantallaAyuda::mostrar(const QString& sub, const QString&)
{
    actual_ = pestanaAyuda(sub);
    pestanas_->setSeleccionada(actual_);
    QWidget* pagina = paginas_.value(actual_);
    if (!pagina) {
        pagina = crearPagina(actual_);
        paginas_.insert(actual_, pagina);
        pila_->addWidget(pagina);
    }
    pila_->setCurrentWidget(pagina);
}

// The tips tab shows near deliveries and tasks: rebuilt when they change.
bool PantallaAyuda::dependeDe(const QString& coleccion) const
{
    // Any other collection leaves the screen as it is.
    return coleccion == QLatin1String("proyectos") || coleccion == QLatin1String("tareas")
           || coleccion == QLatin1String("eventos");
}

bool PantallaAyuda::ponerseAlDia()
{
    // `take` removes the page from the cache, so the `mostrar` below (or the next one for this
    // tab) finds it missing and builds a fresh one.
    if (QWidget* viejo = paginas_.take(QStringLiteral("consejos"))) {
        pila_->removeWidget(viejo);
        // `deleteLater` defers destruction to the event loop, so the widget is not destroyed while
        // an event or signal involving it is still being handled.
        viejo->deleteLater();
    }
    // If another tab is current, only that tab is shown here; the tips page is rebuilt when it is
    // next opened. The result is true in every case.
    mostrar(actual_, {});
    return true;
}

// Anything but the three named ids gives the tips page, the same fallback `pestanaAyuda` uses.
QWidget* PantallaAyuda::crearPagina(const QString& pestana)
{
    if (pestana == QLatin1String("modulos"))
        return crearModulos();
    if (pestana == QLatin1String("atajos"))
        return crearAtajos();
    if (pestana == QLatin1String("en-linea"))
        return crearEnLinea();
    return crearConsejos();
}

QWidget* PantallaAyuda::crearConsejos()
{
    auto* pagina = new QWidget(pila_);
    auto* exterior = new QVBoxLayout(pagina);
    exterior->setContentsMargins(0, 8, 0, 0);
    // Side by side in a wide window, one under the other in a small one.
    auto* columnas = new ColumnasAdaptables(2, 16, pagina);
    // The adaptable columns get a width of 420 for each column.
    columnas->setAnchoColumna(420);
    exterior->addWidget(columnas);
    exterior->addStretch();
    auto* consejos = new Tarjeta(QStringLiteral("Consejos de Vellisca"), QStringLiteral("lightbulb"), columnas);
    consejos->contenido()->addWidget(new PanelConsejos(QStringLiteral("ayuda"), {}, false, consejos));
    columnas->agregar(consejos, 3);

    auto* lado = new QWidget(columnas);
    auto* derecha = new QVBoxLayout(lado);
    derecha->setContentsMargins(0, 0, 0, 0);
    derecha->setSpacing(16);
    auto* avisos = new Tarjeta(QStringLiteral("Recordatorios"), QStringLiteral("bell"), lado);
    // The shared list, read off the window's thread and kept current; shown whatever the mascot settings say.
    const auto mostrarAvisos = [avisos] {
        vaciarDisposicion(avisos->contenido());
        const std::vector<Recordatorio>& cercanos = RecordatoriosVivos::instancia().lista();
        if (cercanos.empty())
            avisos->contenido()->addWidget(
                nota(QStringLiteral("No hay entregas ni tareas que venzan en los próximos 3 días."), avisos));
        else
            avisos->contenido()->addWidget(new ListaRecordatorios(cercanos, {}, avisos));
    };
    mostrarAvisos();
    // The card is the connection's context, so the connection ends when the card is destroyed, for
    // instance when `ponerseAlDia` drops the page.
    connect(&RecordatoriosVivos::instancia(), &RecordatoriosVivos::cambiados, avisos, mostrarAvisos);
    derecha->addWidget(avisos);

    auto* mascota = new Tarjeta(QStringLiteral("La mascota"), {}, lado);
    const Ajustes& ajustes = Ajustes::instancia();
    // Each entry is a label, a settings key and the current value; each becomes one checkbox.
    const struct {
        const char* texto;
        const char* campo;
        bool valor;
    } interruptores[] = {
        {"Mostrar el ayudante en la esquina de la ventana", "mascotaVisible", ajustes.mascotaVisible()},
        {"Animaciones suaves", "mascotaAnimada", ajustes.mascotaAnimada()},
        {"Avisar de entregas y tareas próximas", "mascotaRecordatorios", ajustes.mascotaRecordatorios()},
    };
    for (const auto& i : interruptores) {
        auto* caja = new QCheckBox(QString::fromUtf8(i.texto), mascota);
        // Naming the box after its settings key lets it be found by that key.
        caja->setObjectName(QString::fromLatin1(i.campo));
        caja->setChecked(i.valor);
        // A toggle writes just this one key back, as a one-entry change.
        connect(caja, &QCheckBox::toggled, caja,
                [campo = i.campo](bool activo) { Ajustes::instancia().cambiar({{campo, activo}}); });
        // A change made elsewhere (the corner panel's "Ocultar", the settings screen) shows here too.
        connect(&Ajustes::instancia(), &Ajustes::cambiados, caja, [caja, campo = i.campo] {
            const auto& registro = Ajustes::instancia().registro();
            const auto it = registro.find(campo);
            // Acts only when the stored value is boolean and differs from the box. The blocker
            // stops `toggled`, so syncing the box does not write the same value straight back to
            // the settings.
            if (it != registro.end() && it->is_boolean() && caja->isChecked() != it->get<bool>()) {
                const QSignalBlocker bloqueo(caja);
                caja->setChecked(it->get<bool>());
            }
        });
        mascota->contenido()->addWidget(caja);
    }
    mascota->contenido()->addWidget(nota(QStringLiteral("Los mensajes son textos escritos por Vellisca; no se usa "
                                                        "inteligencia artificial ni conexión a internet."),
                                         mascota));
    derecha->addWidget(mascota);
    derecha->addStretch();
    columnas->agregar(lado, 2);
    return pagina;
}

// Cards fill a three-column grid row by row: card n goes to row n/3 and column n%3. Example: with
// seven cards (n ends at 7), the last one (n=6) lands at row 2, column 0. The stretch row is 7/3+1
// = 3, an empty row below that keeps the cards at the top.
QWidget* PantallaAyuda::crearModulos()
{
    auto* pagina = new QWidget(pila_);
    auto* rejilla = new QGridLayout(pagina);
    rejilla->setContentsMargins(0, 8, 0, 0);
    rejilla->setSpacing(12);
    int n = 0;
    for (const Modulo& modulo : modulos()) {
        // The guide leaves out the help module itself.
        if (modulo.id == QLatin1String("ayuda"))
            continue;
        auto* boton = new TarjetaGuia(modulo.id, pagina);
        boton->setObjectName(modulo.id);
        // The card holds no text of its own, so the title is given as its accessible name.
        boton->setAccessibleName(modulo.titulo);
        auto* columna = new QVBoxLayout(boton);
        columna->setContentsMargins(14, 12, 14, 12);
        auto* cabeza = new QHBoxLayout;
        cabeza->addWidget(new IconoVista(modulo.icono, 20, {}, boton));
        auto* titulo = new QLabel(modulo.titulo, boton);
        titulo->setProperty("clase", "titulo-boton-web");
        titulo->setWordWrap(true);
        cabeza->addWidget(titulo, 1);
        cabeza->addWidget(new IconoVista(QStringLiteral("arrow-right"), 16, {}, boton));
        columna->addLayout(cabeza);
        // `textoGuia` falls back to the registry description when a module has no guide text.
        auto* texto = new QLabel(textoGuia(modulo.id), boton);
        texto->setProperty("clase", "detalle-boton-web");
        texto->setWordWrap(true);
        columna->addWidget(texto);
        columna->addStretch();
        rejilla->addWidget(boton, n / 3, n % 3);
        ++n;
    }
    // Equal stretch makes the three columns share the width evenly.
    for (int c = 0; c < 3; ++c)
        rejilla->setColumnStretch(c, 1);
    rejilla->setRowStretch(n / 3 + 1, 1);
    return pagina;
}

// One grid row per shortcut, in the order `atajosTeclado` gives. The keys column is at least 220
// wide, and the meaning column takes the rest and wraps.
QWidget* PantallaAyuda::crearAtajos()
{
    auto* pagina = new QWidget(pila_);
    auto* columna = new QVBoxLayout(pagina);
    columna->setContentsMargins(0, 8, 0, 0);
    auto* tarjeta = new Tarjeta(QStringLiteral("Atajos de teclado"), QStringLiteral("keyboard"), pagina);
    auto* rejilla = new QGridLayout;
    rejilla->setHorizontalSpacing(16);
    rejilla->setVerticalSpacing(8);
    rejilla->setColumnMinimumWidth(0, 220);
    int fila = 0;
    for (const Atajo& atajo : atajosTeclado()) {
        auto* teclas = new QLabel(atajo.teclas, tarjeta);
        teclas->setProperty("clase", "tecla");
        // Keys stay left and vertically centred when the meaning beside them wraps onto several
        // lines.
        rejilla->addWidget(teclas, fila, 0, Qt::AlignLeft | Qt::AlignVCenter);
        auto* significado = new QLabel(atajo.significado, tarjeta);
        significado->setWordWrap(true);
        rejilla->addWidget(significado, fila, 1);
        ++fila;
    }
    rejilla->setColumnStretch(1, 1);
    tarjeta->contenido()->addLayout(rejilla);
    columna->addWidget(tarjeta);
    columna->addStretch();
    return pagina;
}

// A card with the mascot figure beside the web links, then the grouped web resources, then a note
// built from the link table.
QWidget* PantallaAyuda::crearEnLinea()
{
    auto* pagina = new QWidget(pila_);
    auto* columna = new QVBoxLayout(pagina);
    columna->setContentsMargins(0, 8, 0, 0);
    columna->setSpacing(16);
    auto* tarjeta = new Tarjeta(QStringLiteral("Vellisca en línea"), QStringLiteral("globe"), pagina);
    auto* fila = new QHBoxLayout;
    fila->setSpacing(18);
    fila->addWidget(new FiguraMascota(QStringLiteral("letrero"), 170, tarjeta), 0, Qt::AlignTop);
    fila->addWidget(new EnlacesWeb(3, true, true, tarjeta), 1);
    tarjeta->contenido()->addLayout(fila);
    columna->addWidget(tarjeta);
    auto* titulo = new QLabel(QStringLiteral("Recursos de la web"), pagina);
    titulo->setProperty("clase", "subtitulo");
    columna->addWidget(titulo);
    columna->addWidget(new GruposRecursos(pagina));
    const TablaEnlaces& tabla = tablaEnlaces();
    // `arg` with two strings fills %1 with the table's check mark `verificado` and %2 with its
    // domain, in one pass.
    columna->addWidget(nota(QStringLiteral("Enlaces comprobados el %1 en %2. Las compras se hacen en la web del "
                                           "vendedor; la aplicación no gestiona esas compras ni sus descargas.")
                                .arg(tabla.verificado, tabla.dominio()),
                            pagina));
    columna->addStretch();
    return pagina;
}

} // namespace vellisca
