#include "base/campos_json.h"
#include "models/panel.h"
#include "modules/paneles/modelo/sesion_panel.h"

#include <gtest/gtest.h>

using namespace vellisca;
using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

Json rect(const QString& id, double x, double y, double w, double h)
{
    Json e = newShapeElement(u"rect"_s, x, y, w, h);
    e["id"] = id.toStdString();
    return e;
}

// A3 landscape; the view shows the sheet at 1 px per mm, 100 px in from the view's corner (clear of the rulers).
struct Banco {
    SesionPanel sesion;
    int guardados = 0;

    Banco(std::initializer_list<Json> elementos)
        : sesion([&] {
            Json p = createPanel(u"Prueba"_s, u"A3"_s, u"horizontal"_s);
            p["ayudas"]["iman"] = false;
            for (const Json& e : elementos)
                p["elementos"].push_back(e);
            return p;
        }())
    {
        sesion.setAlGuardar([this](const Json&, bool) { ++guardados; });
    }

    static PunteroPanel en(double x, double y, bool mayus = false)
    {
        return {{x, y}, {x + 100, y + 100}, mayus, false};
    }

    void clic(double x, double y, bool mayus = false, qint64 ms = 0)
    {
        sesion.pulsar(en(x, y, mayus), ms);
        sesion.soltar(en(x, y, mayus), ms);
    }

    // Shift is pressed once the drag is under way: held at the press it would take the element out of the selection.
    void arrastrar(QPointF desde, QPointF hasta, bool mayus = false, qint64 ms = 0)
    {
        sesion.pulsar(en(desde.x(), desde.y()), ms);
        sesion.mover(en((desde.x() + hasta.x()) / 2, (desde.y() + hasta.y()) / 2, mayus));
        sesion.mover(en(hasta.x(), hasta.y(), mayus));
        sesion.soltar(en(hasta.x(), hasta.y(), mayus), ms);
    }

    Json el(const QString& id) const { return *sesion.elemento(id); }
    double n(const QString& id, const char* clave) const { return numeroCampo(el(id), clave).value_or(-1); }
};

} // namespace

TEST(SesionPanel, ClicEnUnGrupoLoEligeEnteroYMayusClicLoQuita)
{
    Json a = rect(u"a"_s, 10, 10, 20, 20);
    Json b = rect(u"b"_s, 50, 10, 20, 20);
    a["grupo"] = b["grupo"] = "g1";
    Banco banco{a, b, rect(u"c"_s, 100, 10, 20, 20)};
    banco.clic(15, 15);
    EXPECT_EQ(banco.sesion.seleccion(), (QStringList{u"a"_s, u"b"_s}));
    EXPECT_EQ(banco.sesion.pestana(), u"elemento"_s);
    banco.clic(105, 15, true);
    EXPECT_EQ(banco.sesion.seleccion().size(), 3);
    banco.clic(55, 15, true);
    EXPECT_EQ(banco.sesion.seleccion(), QStringList{u"c"_s});
    // A click on the empty sheet clears the selection and goes back to the page tab.
    banco.clic(300, 200);
    EXPECT_TRUE(banco.sesion.seleccion().isEmpty());
    EXPECT_EQ(banco.sesion.pestana(), u"pagina"_s);
    // A marquee takes whole groups.
    banco.arrastrar({5, 5}, {40, 40});
    EXPECT_EQ(banco.sesion.seleccion(), (QStringList{u"a"_s, u"b"_s}));
}

TEST(SesionPanel, ArrastresSonUnPasoDeHistorialYUnaCapturaPerdidaDevuelveLaPulsacion)
{
    Banco banco{rect(u"a"_s, 10, 10, 100, 50)};
    banco.clic(20, 20);
    // Under the 3 px threshold nothing moves.
    banco.arrastrar({20, 20}, {22, 21});
    EXPECT_EQ(banco.n(u"a"_s, "x"), 10);
    EXPECT_EQ(banco.sesion.historial().pasos(), 0u);
    // Shift keeps the dominant axis.
    banco.arrastrar({20, 20}, {50, 25}, true);
    EXPECT_EQ(banco.n(u"a"_s, "x"), 40);
    EXPECT_EQ(banco.n(u"a"_s, "y"), 10);
    EXPECT_EQ(banco.sesion.historial().pasos(), 1u);
    // `se` with Shift: a rectangle keeps its proportion only with Shift.
    banco.arrastrar({140, 60}, {160, 60}, true);
    EXPECT_EQ(banco.n(u"a"_s, "ancho"), 120);
    EXPECT_EQ(banco.n(u"a"_s, "alto"), 60);
    EXPECT_EQ(banco.sesion.historial().pasos(), 2u);

    // Rotation with Shift snaps to 15°.
    const QPointF asaGiro(40 + 60, 10 - 24);
    banco.arrastrar(asaGiro, {160, 56}, true); // towards 104.9° from up
    EXPECT_EQ(banco.n(u"a"_s, "rotacion"), 105);

    // A drag whose grab is lost leaves the panel as it was at the press, and no step.
    const Json antes = banco.sesion.panel();
    banco.sesion.pulsar(Banco::en(100, 40), 0);
    banco.sesion.mover(Banco::en(150, 90));
    EXPECT_NE(banco.sesion.panel(), antes);
    banco.sesion.perderCaptura();
    EXPECT_EQ(banco.sesion.panel(), antes);
    EXPECT_EQ(banco.sesion.historial().pasos(), 3u);

    banco.sesion.tecla(Qt::Key_Z, true, false, false, 0);
    banco.sesion.tecla(Qt::Key_Z, true, false, false, 0);
    EXPECT_EQ(banco.n(u"a"_s, "ancho"), 100);
    EXPECT_EQ(banco.n(u"a"_s, "rotacion"), 0);
    EXPECT_EQ(banco.n(u"a"_s, "x"), 40);
}

TEST(SesionPanel, PegarCincoVecesYFlechasFusionadas)
{
    Banco banco{rect(u"a"_s, 10, 10, 20, 20)};
    banco.clic(15, 15);
    banco.sesion.tecla(Qt::Key_C, true, false, false, 0);
    for (int i = 1; i <= 5; ++i) {
        banco.sesion.tecla(Qt::Key_V, true, false, false, i * 5000);
        const QString nuevo = banco.sesion.seleccion().value(0);
        EXPECT_EQ(banco.n(nuevo, "x"), 10 + 5 * i) << "paste " << i;
        EXPECT_EQ(banco.n(nuevo, "y"), 10 + 5 * i) << "paste " << i;
    }
    EXPECT_EQ(banco.sesion.panel().at("elementos").size(), 6u);

    Banco flechas{rect(u"a"_s, 10, 10, 20, 20)};
    flechas.clic(15, 15);
    for (int i = 0; i < 20; ++i)
        flechas.sesion.tecla(Qt::Key_Right, false, false, false, i * 60);
    EXPECT_EQ(flechas.n(u"a"_s, "x"), 30);
    EXPECT_EQ(flechas.sesion.historial().pasos(), 1u);
    flechas.sesion.tecla(Qt::Key_Down, false, true, false, 19 * 60 + 1300); // after a pause; Shift = 10 mm
    EXPECT_EQ(flechas.n(u"a"_s, "y"), 20);
    EXPECT_EQ(flechas.sesion.historial().pasos(), 2u);
    EXPECT_EQ(flechas.guardados, 21);
}

TEST(SesionPanel, GuiasDesdeYHaciaLaRegla)
{
    Banco banco{};
    // A press on the left ruler and a release on the sheet make a vertical guide and switch guides on.
    banco.sesion.pulsar({{-90, 50}, {10, 150}}, 0);
    banco.sesion.mover(Banco::en(80.04, 50));
    banco.sesion.soltar(Banco::en(80.04, 50), 0);
    ASSERT_EQ(banco.sesion.panel().at("guias").size(), 1u);
    EXPECT_EQ(numeroCampo(banco.sesion.panel().at("guias")[0], "pos"), 80.0);
    EXPECT_TRUE(marcaCampo(banco.sesion.panel().at("ayudas"), "verGuias"));
    // Released back over the ruler, a new guide is not made.
    banco.sesion.pulsar({{-90, 50}, {10, 150}}, 0);
    banco.sesion.soltar({{-90, 50}, {10, 150}}, 0);
    EXPECT_EQ(banco.sesion.panel().at("guias").size(), 1u);

    // The guide dragged onto the ruler goes, with a notice; undo brings it back.
    banco.sesion.pulsar(Banco::en(81, 200), 0);
    banco.sesion.mover(Banco::en(-80, 200));
    banco.sesion.soltar({{-95, 200}, {5, 300}}, 0);
    EXPECT_TRUE(banco.sesion.panel().at("guias").empty());
    const auto avisos = banco.sesion.tomarAvisos();
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_EQ(avisos[0].texto, u"Guía eliminada."_s);
    banco.sesion.tecla(Qt::Key_Z, true, false, false, 0);
    ASSERT_EQ(banco.sesion.panel().at("guias").size(), 1u);
    EXPECT_EQ(numeroCampo(banco.sesion.panel().at("guias")[0], "pos"), 80.0);
}

TEST(SesionPanel, CortarConUnElementoBloqueadoElegidoEnCapas)
{
    Json candado = rect(u"candado"_s, 100, 10, 20, 20);
    candado["bloqueado"] = true;
    Banco banco{rect(u"a"_s, 10, 10, 20, 20), candado};
    banco.sesion.setSeleccion({u"a"_s, u"candado"_s}); // as the layer list can
    banco.sesion.tecla(Qt::Key_X, true, false, false, 0);
    const auto avisos = banco.sesion.tomarAvisos();
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_EQ(avisos[0].texto, u"1 elemento(s) bloqueados no se eliminaron."_s);
    EXPECT_TRUE(avisos[0].error);
    EXPECT_FALSE(banco.sesion.elemento(u"a"_s));
    EXPECT_TRUE(banco.sesion.elemento(u"candado"_s));
    banco.sesion.tecla(Qt::Key_V, true, false, false, 0);
    EXPECT_EQ(banco.sesion.panel().at("elementos").size(), 2u) << "only the cut element comes back";
    // Delete reports the locked element the same way and clears the selection.
    banco.sesion.setSeleccion({u"candado"_s});
    banco.sesion.tecla(Qt::Key_Delete, false, false, false, 0);
    EXPECT_EQ(banco.sesion.tomarAvisos().size(), 1u);
    EXPECT_TRUE(banco.sesion.seleccion().isEmpty());
}

TEST(SesionPanel, CrearFormasYTextoConLasHerramientas)
{
    Banco banco{};
    const double c = 297.0 / 594;
    struct Caso {
        int tecla;
        QPointF desde, hasta;
        bool mayus;
        double x, y, ancho, alto, rotacion;
    };
    const Caso casos[] = {
        {Qt::Key_R, {50, 50}, {90, 70}, false, 50, 50, 40, 20, 0},
        {Qt::Key_E, {50, 50}, {90, 70}, true, 50, 50, 40, 40, 0},              // Shift: a circle
        {Qt::Key_R, {100, 100}, {101, 101}, false, 100 - 30 * c, 100 - 30 * c, 60 * c, 60 * c, 0}, // a click
        {Qt::Key_L, {0, 0}, {0, 40}, false, -20, 20 - 2, 40, 6 * 0.4, 90},     // downwards
    };
    for (const Caso& k : casos) {
        banco.sesion.tecla(k.tecla, false, false, false, 0);
        banco.arrastrar(k.desde, k.hasta, k.mayus);
        const QString id = banco.sesion.seleccion().value(0);
        EXPECT_EQ(banco.sesion.herramienta(), u"seleccionar"_s);
        EXPECT_NEAR(banco.n(id, "ancho"), k.ancho, 1e-9) << k.tecla;
        EXPECT_NEAR(banco.n(id, "rotacion"), k.rotacion, 1e-9) << k.tecla;
        if (k.tecla != Qt::Key_L) {
            EXPECT_NEAR(banco.n(id, "x"), k.x, 1e-9) << k.tecla;
            EXPECT_NEAR(banco.n(id, "alto"), k.alto, 1e-9) << k.tecla;
        }
    }
    banco.sesion.tecla(Qt::Key_T, false, false, false, 0);
    banco.sesion.pulsar(Banco::en(30, 30), 0);
    const QString texto = banco.sesion.seleccion().value(0);
    EXPECT_EQ(textoCampo(banco.el(texto), "texto"), u"Escribe aquí"_s);
    EXPECT_EQ(banco.n(texto, "tamano"), 14);
    EXPECT_EQ(banco.n(texto, "ancho"), 126);
    EXPECT_TRUE(banco.sesion.tomarFocoTexto());
}

TEST(SesionPanel, OchentaPasosComoMaximo)
{
    Banco banco{rect(u"a"_s, 10, 10, 20, 20)};
    banco.clic(15, 15);
    for (int i = 0; i < 81; ++i)
        banco.sesion.tecla(Qt::Key_Right, false, false, false, i * 2000);
    EXPECT_EQ(banco.sesion.historial().pasos(), 80u);
    EXPECT_EQ(numeroCampo(banco.sesion.historial().masAntiguo()->at("elementos")[0], "x"), 11.0)
        << "the first change's before-state was let go";
    while (banco.sesion.historial().puedeDeshacer())
        banco.sesion.deshacer();
    EXPECT_EQ(banco.n(u"a"_s, "x"), 11);
}
