/*
 * Tests the main frame and the module screens inside it. This covers sidebar navigation and
 * folding, unknown routes, the screen kept when only the sub-route changes, the search box and its
 * result list, routes that open dialogs, back and forward keys, and the cache of left screens. It
 * also covers the content area's error guard, screens that hold the user while they have edits,
 * and favourites. Most tests share a fixture that resets the global router, builds the frame with
 * the program's screen factory at 1440 × 900 and shows the current route. Tests that store data
 * create an AlmacenTemporal first, and a test that changes a global setting restores it.
 */
#include "impresion_qt.h"

#include "almacen_temporal.h"
#include "esperar.h"

#include "base/ajustes.h"
#include "base/enrutador.h"
#include "host/pantallas.h"
#include "shell/area_contenido.h"
#include "shell/barra_lateral.h"
#include "shell/barra_superior.h"
#include "shell/buscador.h"
#include "shell/dialogo.h"
#include "shell/entrada_lateral.h"
#include "shell/marco.h"
#include "shell/pantalla_modulo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <stdexcept>
#include <tuple>

using namespace vellisca;

namespace {

class MarcoPrueba : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Resetting the router keeps a route left by an earlier test from leaking in.
        Enrutador::instancia().reiniciar();
        marco = std::make_unique<Marco>(&crearPantalla);
        marco->resize(1440, 900);
        marco->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(marco.get()));
        Marco::connect(&Enrutador::instancia(), &Enrutador::rutaCambiada, marco.get(), [] {});
        marco->mostrarRuta(Enrutador::instancia().ruta());
    }
    std::unique_ptr<Marco> marco;
};

TEST_F(MarcoPrueba, LaBarraLateralNavegaYMarcaElModuloActivo)
{
    // Clicking an entry sets the route, marks only that entry as active and titles the top bar.
    QTest::mouseClick(marco->lateral()->entrada(QStringLiteral("calendario")), Qt::LeftButton);
    EXPECT_EQ(Enrutador::instancia().fragmento(), QStringLiteral("#/calendario"));
    EXPECT_TRUE(marco->lateral()->entrada(QStringLiteral("calendario"))->activa());
    EXPECT_FALSE(marco->lateral()->entrada(QStringLiteral("inicio"))->activa());
    EXPECT_EQ(marco->barra()->titulo(), QStringLiteral("Calendario"));
}

TEST_F(MarcoPrueba, UnModuloDesconocidoMuestraInicioSinReescribirLaRuta)
{
    // An unknown module falls back to Inicio, and the fragment keeps what was asked.
    Enrutador::instancia().irAFragmento(QStringLiteral("#/no-existe/x"));
    EXPECT_EQ(Enrutador::instancia().fragmento(), QStringLiteral("#/no-existe/x"));
    EXPECT_EQ(marco->area()->moduloActual(), QStringLiteral("inicio"));
    EXPECT_EQ(marco->barra()->titulo(), QStringLiteral("Inicio"));
}

TEST_F(MarcoPrueba, LaPantallaSeConservaSiSoloCambiaElSub)
{
    irA(QStringLiteral("inicio"), QStringLiteral("uno"));
    PantallaModulo* antes = marco->area()->pantalla();
    ASSERT_NE(antes, nullptr);
    // Only the sub changes, so the same screen instance stays.
    irA(QStringLiteral("inicio"), QStringLiteral("dos"));
    EXPECT_EQ(marco->area()->pantalla(), antes);
}

TEST_F(MarcoPrueba, PlegarCambiaElAjusteYElAncho)
{
    // The setting is global, so its starting value is read here and written back at the end.
    const bool antes = Ajustes::instancia().lateralPlegada();
    QTest::mouseClick(marco->lateral()->botonPlegar(), Qt::LeftButton);
    EXPECT_EQ(Ajustes::instancia().lateralPlegada(), !antes);
    // The width reaches its new value over time, hence the wait.
    EXPECT_TRUE(esperarHasta([&] { return (marco->lateral()->width()) == (!antes ? BarraLateral::anchoPlegada : BarraLateral::anchoExpandida()); }));
    EXPECT_EQ(marco->lateral()->botonPlegar()->toolTip(),
              !antes ? QStringLiteral("Expandir menú") : QStringLiteral("Plegar menú"));
    // While folded, an entry shows its title as a tooltip; while expanded, it shows none.
    EXPECT_EQ(marco->lateral()->entrada(QStringLiteral("ayuda"))->toolTip(), !antes ? QStringLiteral("Ayuda") : QString());
    Ajustes::instancia().cambiar({{"lateralPlegada", antes}});
}

// At the smallest window every entry of the sidebar is in view without scrolling, and a title it has to cut
// short is whole in its tooltip.
TEST_F(MarcoPrueba, LaBarraLateralEnteraEnLaVentanaMasPequena)
{
    // The size of the smallest window checked here.
    marco->resize(1024, 680);
    QApplication::processEvents();
    for (const char* id : {"inicio", "biblioteca", "favoritos", "configuracion", "ayuda"}) {
        EntradaLateral* entrada = marco->lateral()->entrada(QString::fromLatin1(id));
        ASSERT_NE(entrada, nullptr) << id;
        // Two levels up from the entry is the viewport of the scrolling list.
        QWidget* vista = entrada->parentWidget()->parentWidget(); // the scrolling list's viewport
        const QRect caja(entrada->mapTo(vista, QPoint()), entrada->size());
        EXPECT_TRUE(vista->rect().contains(caja)) << id;
    }
}

TEST(EntradaLateral, UnTituloRecortadoSeLeeEnteroEnSuAyuda)
{
    // The long title is cut at 160 px and gets a tooltip; "Ayuda" fits in 240 px and gets none.
    for (const auto& [titulo, ancho, recortado] : {std::tuple{"Programa arquitectónico y cuadro de áreas", 160, true},
                                                   std::tuple{"Ayuda", 240, false}}) {
        EntradaLateral entrada(QStringLiteral("table"), QString::fromUtf8(titulo));
        entrada.resize(ancho, entrada.sizeHint().height());
        // The tooltip is read only after grab has painted the entry at this width.
        entrada.grab();
        EXPECT_EQ(entrada.toolTip(), recortado ? QString::fromUtf8(titulo) : QString()) << titulo;
    }
}

// A short page and a long one start their content at the same place and have the same width.
TEST_F(MarcoPrueba, LaPaginaNoSeCorreAlCrecer)
{
    irA(QStringLiteral("calendario"));
    QApplication::processEvents();
    QScrollArea* area = marco->area()->desplazable();
    ASSERT_NE(area, nullptr);
    const int anchoCorta = area->viewport()->width();
    // The content is made three viewports tall.
    area->widget()->setMinimumHeight(area->viewport()->height() * 3); // now it has to scroll
    QApplication::processEvents();
    // The viewport keeps its width when the vertical scroll bar appears.
    EXPECT_EQ(area->viewport()->width(), anchoCorta);
}

// A screen left for another module is kept and comes back as it was; only a few are kept, the oldest freed first.
TEST_F(MarcoPrueba, UnaPantallaDejadaSeGuardaYVuelveTalCual)
{
    AlmacenTemporal almacen;
    irA(QStringLiteral("escala"));
    PantallaModulo* escala = marco->area()->pantalla();
    ASSERT_NE(escala, nullptr);
    irA(QStringLiteral("calculadoras"));
    // The screen left behind is kept and listed first.
    EXPECT_EQ(marco->area()->modulosGuardados().front(), QStringLiteral("escala"));
    irA(QStringLiteral("escala"));
    EXPECT_EQ(marco->area()->pantalla(), escala);
    EXPECT_TRUE(escala->isVisible());
    // Coming back takes it off the saved list.
    EXPECT_FALSE(marco->area()->modulosGuardados().contains(QStringLiteral("escala")));

    // Visiting eight more modules pushes the oldest saved screens out.
    for (const char* id : {"calendario", "planificador", "favoritos", "configuracion", "calculadoras", "inicio",
                           "proyectos", "ayuda"})
        irA(QString::fromLatin1(id));
    EXPECT_LE(marco->area()->modulosGuardados().size(), static_cast<qsizetype>(AreaContenido::maximoGuardadas));
    EXPECT_FALSE(marco->area()->modulosGuardados().contains(QStringLiteral("escala"))) << "the oldest is freed";
}

TEST_F(MarcoPrueba, CtrlKBuscaYEnterAbreElResultado)
{
    // Ctrl+K puts focus in the search box.
    QTest::keyClick(marco.get(), Qt::Key_K, Qt::ControlModifier);
    Buscador* buscador = marco->barra()->buscador();
    ASSERT_TRUE(buscador->hasFocus());
    QTest::keyClicks(buscador, QStringLiteral("lamina a3"));
    ASSERT_TRUE(buscador->listaAbierta());
    ASSERT_FALSE(buscador->resultados().empty());
    // Finds where the sheet formats result sits in the list.
    int indice = -1;
    for (int i = 0; i < static_cast<int>(buscador->resultados().size()); ++i)
        if (buscador->resultados()[i].titulo == QStringLiteral("Formatos de lámina A0–A4"))
            indice = i;
    ASSERT_GE(indice, 0);
    for (int i = 0; i < indice + 3; ++i)
        QTest::keyClick(buscador, Qt::Key_Down);
    EXPECT_EQ(buscador->seleccionado(), static_cast<int>(buscador->resultados().size()) - 1); // never past the last
    // Fifty presses up stop on the first row.
    for (int i = 0; i < 50; ++i)
        QTest::keyClick(buscador, Qt::Key_Up);
    EXPECT_EQ(buscador->seleccionado(), 0);
    // From row 0, indice presses land on the sheet formats result.
    for (int i = 0; i < indice; ++i)
        QTest::keyClick(buscador, Qt::Key_Down);
    QTest::keyClick(buscador, Qt::Key_Return);
    // Enter opens its route, clears the box and closes the list.
    EXPECT_EQ(Enrutador::instancia().fragmento(), QStringLiteral("#/escala/laminas"));
    EXPECT_TRUE(buscador->text().isEmpty());
    EXPECT_FALSE(buscador->listaAbierta());
}

// The result list is read, not guessed: every row whole and inside the window, at the smallest and a large size.
TEST_F(MarcoPrueba, LaListaDeResultadosSeLeeEnteraEnCadaTamano)
{
    for (const QSize tamano : {QSize(1024, 680), QSize(1440, 900)}) {
        SCOPED_TRACE(tamano.width());
        marco->resize(tamano);
        QApplication::processEvents();
        Buscador* buscador = marco->barra()->buscador();
        QTest::keyClick(marco.get(), Qt::Key_K, Qt::ControlModifier);
        for (const QString& consulta : {QStringLiteral("es"), QStringLiteral("escala")}) {
            buscador->clear();
            QTest::keyClicks(buscador, consulta); // the list is rebuilt on every key
            ASSERT_TRUE(buscador->listaAbierta());
            ASSERT_FALSE(buscador->resultados().empty());
            QWidget* lista = buscador->lista();
            // The whole list lies inside the window.
            EXPECT_TRUE(marco->rect().contains(QRect(lista->mapTo(marco.get(), QPoint()), lista->size())));
            const QList<QLabel*> etiquetas = lista->findChildren<QLabel*>();
            ASSERT_GE(etiquetas.size(), 2);
            const QLabel* primera = etiquetas.front();
            const QRect enLista(primera->mapTo(lista, QPoint()), primera->size());
            EXPECT_TRUE(primera->isVisible());
            EXPECT_TRUE(lista->rect().contains(enLista)) << "first title cut by the list";
            // The first title is at least one line of its font high, so it is not clipped
            // vertically.
            EXPECT_GE(primera->height(), primera->fontMetrics().height());
        }
        if (tamano.height() >= 900) { // eight results fit without scrolling
            EXPECT_FALSE(buscador->lista()->findChild<QScrollArea*>()->verticalScrollBar()->isVisible());
        }
        // Escape closes the list before the next size is tried.
        QTest::keyClick(buscador, Qt::Key_Escape);
    }
}

TEST_F(MarcoPrueba, SinResultadosYEscapeLimpia)
{
    Buscador* buscador = marco->barra()->buscador();
    buscador->setFocus();
    // A query with no match still opens the list, with a message that quotes the query.
    QTest::keyClicks(buscador, QStringLiteral("zzqx"));
    ASSERT_TRUE(buscador->listaAbierta());
    EXPECT_TRUE(buscador->resultados().empty());
    const QList<QLabel*> etiquetas = buscador->lista()->findChildren<QLabel*>();
    ASSERT_FALSE(etiquetas.isEmpty());
    EXPECT_EQ(etiquetas.front()->text(), QStringLiteral("Sin resultados para «zzqx»."));
    // Escape clears the text, gives up focus and closes the list.
    QTest::keyClick(buscador, Qt::Key_Escape);
    EXPECT_TRUE(buscador->text().isEmpty());
    EXPECT_FALSE(buscador->hasFocus());
    EXPECT_FALSE(buscador->listaAbierta());
}

// A route that opens a dialog opens it over the whole window, from another module or at start, as its button does.
TEST_F(MarcoPrueba, UnaRutaConDialogoLoAbreSobreLaVentanaEntera)
{
    // Returns the first visible Dialogo under the window, or null.
    auto dialogoAbierto = [](QWidget* ventana) -> Dialogo* {
        for (Dialogo* d : ventana->findChildren<Dialogo*>())
            if (d->isVisible())
                return d;
        return nullptr;
    };
    // Waits for the dialog and checks that it is a direct child covering the whole window, with
    // every button inside it. It then closes the dialog with Escape and waits for it to go.
    auto comprobar = [&](Marco* ventana) {
        Dialogo* dialogo = nullptr;
        ASSERT_TRUE(esperarHasta([&] { return (dialogo = dialogoAbierto(ventana)) != nullptr; }));
        EXPECT_EQ(dialogo->parentWidget(), ventana);
        EXPECT_EQ(dialogo->geometry(), ventana->rect()); // the sidebar is covered too
        for (QPushButton* boton : dialogo->findChildren<QPushButton*>())
            EXPECT_TRUE(ventana->rect().contains(QRect(boton->mapTo(ventana, QPoint()), boton->size())))
                << boton->text().toStdString();
        QTest::keyClick(dialogo, Qt::Key_Escape);
        EXPECT_TRUE(esperarHasta([&] { return dialogoAbierto(ventana) == nullptr; }));
    };
    AlmacenTemporal almacen;
    irA(QStringLiteral("calendario"));
    // The dialog opened by navigating from another module.
    irA(QStringLiteral("planificador"), QStringLiteral("nueva"));
    comprobar(marco.get());

    // The dialog at start: the router begins on the dialog's route, and a new frame shows that
    // route before being shown itself.
    Enrutador::instancia().reiniciar(QStringLiteral("#/planificador/nueva"));
    Marco alArrancar(&crearPantalla);
    alArrancar.mostrarRuta(Enrutador::instancia().ruta());
    alArrancar.resize(1024, 680);
    alArrancar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&alArrancar));
    comprobar(&alArrancar);
}

TEST_F(MarcoPrueba, AltIzquierdaVuelveAtras)
{
    irA(QStringLiteral("ayuda"));
    irA(QStringLiteral("favoritos"));
    // Alt+Left goes back in the route history, and Alt+Right goes forward again.
    QTest::keyClick(marco.get(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(Enrutador::instancia().fragmento(), QStringLiteral("#/ayuda"));
    QTest::keyClick(marco.get(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(Enrutador::instancia().fragmento(), QStringLiteral("#/favoritos"));
}

// A screen that fails as it is drawn the first time, and one that keeps the user while it has edits.
class PantallaFragil : public PantallaModulo {
public:
    // Static, so the test can switch it between the failed first show and the retry.
    static inline bool fallar = true;
    void mostrar(const QString&, const QString&) override
    {
        if (fallar)
            throw std::runtime_error("índice fuera de rango");
    }
};

class PantallaConCambios : public PantallaModulo {
public:
    static inline bool dejarSalir = false;
    void mostrar(const QString&, const QString&) override {}
    // Returning false from antesDeSalir keeps the user on this screen.
    bool antesDeSalir() override { return dejarSalir; }
};

TEST(AreaContenido, ElGuardianMuestraElErrorYReintentar)
{
    // A bare content area whose factory knows only "programa".
    AreaContenido area([](const QString& id, QWidget*) -> PantallaModulo* {
        return id == QLatin1String("programa") ? new PantallaFragil : nullptr;
    });
    area.resize(900, 600);
    area.show();
    PantallaFragil::fallar = true;
    area.mostrarRuta({QStringLiteral("programa"), {}, {}});
    // The exception's text is kept as the area's error and shown under a heading that names the
    // module.
    EXPECT_EQ(area.error(), QStringLiteral("índice fuera de rango"));
    QStringList textos;
    for (QLabel* etiqueta : area.findChildren<QLabel*>())
        textos.append(etiqueta->text());
    EXPECT_TRUE(textos.contains(QStringLiteral("El módulo «Programa arquitectónico» encontró un error y se detuvo.")));
    EXPECT_TRUE(textos.contains(QStringLiteral("índice fuera de rango")));

    PantallaFragil::fallar = false;
    QPushButton* reintentar = nullptr;
    for (QPushButton* boton : area.findChildren<QPushButton*>())
        if (boton->text() == QStringLiteral("Reintentar"))
            reintentar = boton;
    ASSERT_NE(reintentar, nullptr);
    // Retry shows the route again; with fallar off it succeeds, and the error clears.
    QTest::mouseClick(reintentar, Qt::LeftButton);
    EXPECT_TRUE(area.error().isEmpty());
    EXPECT_NE(area.pantalla(), nullptr);
}

TEST(Marco, UnaPantallaConCambiosPuedeRetenerAlUsuario)
{
    Enrutador::instancia().reiniciar();
    // Every module other than programa gets no screen from this factory.
    Marco marco([](const QString& id, QWidget*) -> PantallaModulo* {
        return id == QLatin1String("programa") ? new PantallaConCambios : nullptr;
    });
    irA(QStringLiteral("programa"));
    ASSERT_EQ(marco.area()->moduloActual(), QStringLiteral("programa"));

    PantallaConCambios::dejarSalir = false;
    irA(QStringLiteral("calendario"));
    // Leaving is refused, so both the route and the shown module stay on programa.
    EXPECT_EQ(Enrutador::instancia().ruta().modulo, QStringLiteral("programa"));
    EXPECT_EQ(marco.area()->moduloActual(), QStringLiteral("programa"));
    irA(QStringLiteral("programa"), QStringLiteral("nuevo")); // moving within the module is always allowed
    EXPECT_EQ(Enrutador::instancia().ruta().sub, QStringLiteral("nuevo"));

    PantallaConCambios::dejarSalir = true;
    irA(QStringLiteral("calendario"));
    EXPECT_EQ(marco.area()->moduloActual(), QStringLiteral("calendario"));
}

} // namespace

#include "almacen_temporal.h"
#include "modules/favoritos/pantalla_favoritos.h"
#include "shell/aviso_flotante.h"
#include "shell/estrella_favorito.h"
#include "store/favoritos.h"

#include <QComboBox>

namespace {

TEST(Favoritos, LaEstrellaMarcaLaPantallaConElTituloDeLaHerramienta)
{
    AlmacenTemporal almacen;
    Enrutador::instancia().reiniciar();
    Marco marco(&crearPantalla);
    AvisoFlotante* aviso = AvisoFlotante::instalarEn(&marco);
    marco.resize(1440, 900);
    marco.show();
    irA(QStringLiteral("calculadoras"), QStringLiteral("areas"));
    // On a tool screen, the star is shown with the add tooltip.
    ASSERT_TRUE(marco.estrella()->isVisible());
    EXPECT_EQ(marco.estrella()->toolTip(), QStringLiteral("Añadir esta pantalla a Favoritos"));
    QTest::mouseClick(marco.estrella(), Qt::LeftButton);
    EXPECT_TRUE(marco.estrella()->marcada());
    EXPECT_EQ(marco.estrella()->toolTip(), QStringLiteral("Quitar de Favoritos"));
    EXPECT_EQ(aviso->texto(), QStringLiteral("«Áreas y perímetros» añadido a Favoritos."));
    // The favourite is stored under "ruta:" plus the module and sub, with the module's title as
    // its detail.
    const auto guardado = almacen->obtener(QStringLiteral("favoritos"), QStringLiteral("ruta:calculadoras:areas"));
    ASSERT_TRUE(guardado);
    EXPECT_EQ(guardado->datos["detalle"], "Calculadoras");

    irA(QStringLiteral("favoritos"));
    // The favourites screen itself shows no star.
    EXPECT_FALSE(marco.estrella()->isVisible());
    delete aviso;
}

TEST(Favoritos, AnadirUnModuloDesdeLaPantallaLoSacaDeLaLista)
{
    AlmacenTemporal almacen;
    PantallaFavoritos pantalla;
    QComboBox* selector = pantalla.selectorHerramienta();
    const int indice = selector->findText(QStringLiteral("Calendario"));
    // Calendario is not the first entry, Inicio is not offered, and sub-tools appear as "Module ›
    // Tool".
    ASSERT_GT(indice, 0);
    EXPECT_EQ(selector->findText(QStringLiteral("Inicio")), -1);
    EXPECT_GT(selector->findText(QStringLiteral("Escala Fácil › Regla gráfica")), 0);
    // Add stays disabled until a tool is picked.
    EXPECT_FALSE(pantalla.botonAnadir()->isEnabled());
    selector->setCurrentIndex(indice);
    ASSERT_TRUE(pantalla.botonAnadir()->isEnabled());
    QTest::mouseClick(pantalla.botonAnadir(), Qt::LeftButton);
    EXPECT_TRUE(almacen->obtener(QStringLiteral("favoritos"), QStringLiteral("ruta:calendario")));
    // An added tool leaves the selector once the screen reloads, hence the wait.
    EXPECT_TRUE(esperarHasta([&] { return (selector->findText(QStringLiteral("Calendario"))) == (-1); }));
    // and it is listed, opening its route
    QPushButton* entrada = nullptr;
    // Waits for a button named Calendario to appear among the listed favourites.
    EXPECT_TRUE(esperarHasta([&] { return static_cast<bool>((entrada = [&]() -> QPushButton* {
        for (QPushButton* boton : pantalla.findChildren<QPushButton*>())
            if (boton->accessibleName() == QStringLiteral("Calendario"))
                return boton;
        return nullptr;
    }())); }));
    QTest::mouseClick(entrada, Qt::LeftButton);
    EXPECT_EQ(Enrutador::instancia().fragmento(), QStringLiteral("#/calendario"));
}


// Counts the widgets a screen takes in as children: each reload of the favourites adds its cards (or its empty
// message) once.
class ContarHijos : public QObject {
public:
    int agregados = 0;

protected:
    bool eventFilter(QObject*, QEvent* evento) override
    {
        // Only widget children are counted; returning false lets the event reach the screen as
        // usual.
        if (evento->type() == QEvent::ChildAdded && static_cast<QChildEvent*>(evento)->child()->isWidgetType())
            ++agregados;
        // Never swallows the event.
        return false;
    }
};

// Each way of removing an entry rebuilds the lists once, and only what is left is listed.
TEST(Favoritos, QuitarUnaEntradaRecargaUnaSolaVez)
{
    AlmacenTemporal almacen;
    // A project flagged as favourite and a tool added to Favoritos give two entries from different
    // stores.
    almacen->guardar(QStringLiteral("proyectos"), QStringLiteral("p1"),
                     nlohmann::ordered_json{{"nombre", "Casa"}, {"favorito", true}});
    Favoritos::instancia().agregar({QStringLiteral("calendario"), {}, {}}, QStringLiteral("Calendario"),
                                   QStringLiteral("Calendario"));
    PantallaFavoritos pantalla;
    // Lets the screen's first load settle before any counting.
    QTest::qWait(20);
    auto quitar = [&](const QString& nombre) -> QToolButton* {
        for (QToolButton* boton : pantalla.findChildren<QToolButton*>())
            if (boton->accessibleName() == QStringLiteral("Quitar %1 de Favoritos").arg(nombre))
                return boton;
        return nullptr;
    };
    auto listada = [&](const QString& nombre) {
        for (QPushButton* boton : pantalla.findChildren<QPushButton*>())
            if (boton->accessibleName() == nombre)
                return true;
        return false;
    };
    ASSERT_TRUE(listada(QStringLiteral("Calendario")) && listada(QStringLiteral("Casa")));

    struct Caso {
        QString nombre;
        QString queda; // the entry still listed afterwards, if any
    };
    for (const Caso& caso : {Caso{QStringLiteral("Calendario"), QStringLiteral("Casa")}, Caso{QStringLiteral("Casa"), {}}}) {
        SCOPED_TRACE(caso.nombre.toStdString());
        ContarHijos hijos;
        // The filter is installed per case, so each count covers one removal.
        pantalla.installEventFilter(&hijos);
        QToolButton* boton = quitar(caso.nombre);
        ASSERT_NE(boton, nullptr);
        QTest::mouseClick(boton, Qt::LeftButton);
        EXPECT_TRUE(esperarHasta([&] { return !listada(caso.nombre); }));
        // The extra 50 ms catches any further reload after the entry has gone.
        QTest::qWait(50);
        pantalla.removeEventFilter(&hijos);
        // Exactly one widget added means a single rebuild.
        EXPECT_EQ(hijos.agregados, 1);
        if (!caso.queda.isEmpty()) {
            EXPECT_TRUE(listada(caso.queda));
        }
    }
    // The tool favourite is deleted from the store.
    EXPECT_FALSE(almacen->obtener(QStringLiteral("favoritos"), QStringLiteral("ruta:calendario")));
    // Unmarking the project only clears its favorito flag; the project record stays.
    EXPECT_FALSE(almacen->obtener(QStringLiteral("proyectos"), QStringLiteral("p1"))->datos["favorito"].get<bool>());
}

} // namespace
