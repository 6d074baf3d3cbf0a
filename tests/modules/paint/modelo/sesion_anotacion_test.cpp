/*
 * Drives a SesionAnotacion the way a canvas would, through press, move, release, double-click and
 * key calls at a given zoom, and checks the annotations it writes into the plan's JSON. Each test
 * starts from the fixture's freshly opened 2100 × 1400 plan with no background; abrir replaces the
 * plan and clears the history. Responses carry an error, a notice, or a request back to the
 * interface, such as a text to type or a calibration length, which the test answers through
 * aceptarTexto or aceptarCalibracion. History is checked through its step count, undo and redo.
 */
#include "impresion_qt.h"

#include "modules/paint/modelo/sesion_anotacion.h"

#include <gtest/gtest.h>

using namespace vellisca;
using namespace Qt::StringLiterals;
using H = HerramientaAnotacion;
using Json = nlohmann::ordered_json;

namespace {

class SesionAnotacionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The change counter is wired to alCambiar before the plan is opened.
        sesion.alCambiar = [this] { ++cambios; };
        sesion.abrir(PlanoAnotado::nuevo(u"Planta"_s, 2100, 1400, std::nullopt));
    }

    // A drag from a to b, at zoom 1.
    void arrastrar(H herramienta, QPointF a, QPointF b, bool mayus = false)
    {
        sesion.elegir(herramienta);
        sesion.presionar(a, mayus, 1);
        sesion.mover((a + b) / 2, mayus, 1);
        sesion.mover(b, mayus, 1);
        sesion.soltar(b, mayus, 1);
    }

    // Only presses, with no move or release, at each point at zoom 1, and returns the response to
    // the last press.
    RespuestaAnotacion clics(H herramienta, std::initializer_list<QPointF> puntos)
    {
        sesion.elegir(herramienta);
        RespuestaAnotacion ultima;
        for (const QPointF& p : puntos)
            ultima = sesion.presionar(p, false, 1);
        return ultima;
    }

    // Reference into the session's current plan, read afresh on each call.
    const Json& anotaciones() const { return sesion.plano().anotaciones; }

    SesionAnotacion sesion;
    int cambios = 0;
};

TEST_F(SesionAnotacionTest, AbrirTomaLosTamanosDelLadoMayorYLimpiaElHistorial)
{
    arrastrar(H::linea, {0, 0}, {100, 0});
    ASSERT_TRUE(sesion.historial().puedeDeshacer());
    sesion.abrir(PlanoAnotado::nuevo(u"Otra"_s, 2100, 1400, std::nullopt));
    EXPECT_FALSE(sesion.historial().puedeDeshacer());
    // For a plan whose larger side is 2100 px, the pen width is 3, the text size 30 and the label
    // size 23.
    EXPECT_EQ(sesion.estiloMostrado().grosor, 3);
    EXPECT_EQ(sesion.tamanoTexto(), 30);
    EXPECT_EQ(sesion.opcionesEtiqueta().tamanoEtiqueta, 23);
    // The highlighter has its own width and opacity, 18 and 0.45.
    sesion.elegir(H::resaltador);
    EXPECT_EQ(sesion.estiloMostrado().grosor, 18);
    EXPECT_EQ(sesion.estiloMostrado().opacidad, 0.45);
}

TEST_F(SesionAnotacionTest, LasFormasNecesitanTresPixelesDePantalla)
{
    struct Caso {
        H herramienta;
        QPointF b;
        double zoom;
        bool crea;
    };
    const Caso casos[] = {
        {H::rect, {11, 10}, 1, false},   // a click of 1 px
        {H::rect, {13, 10}, 1, true},
        {H::linea, {11, 11}, 4, true},   // 1.4 page px is 5.7 screen px at zoom 4
        {H::nube, {12, 10}, 1, false},
        {H::cota, {10, 13}, 1, true},
    };
    // Each case reopens the plan so only its own shape is counted. The size test uses page
    // distance times zoom, so 2 px at zoom 1 is too short while 3 px is enough.
    for (const Caso& caso : casos) {
        sesion.abrir(PlanoAnotado::nuevo(u"Planta"_s, 2100, 1400, std::nullopt));
        sesion.elegir(caso.herramienta);
        sesion.presionar({10, 10}, false, caso.zoom);
        sesion.mover(caso.b, false, caso.zoom);
        sesion.soltar(caso.b, false, caso.zoom);
        EXPECT_EQ(anotaciones().size(), caso.crea ? 1u : 0u) << caso.b.x() << " zoom " << caso.zoom;
    }
}

TEST_F(SesionAnotacionTest, MayusculasCuadraLaCajaYLlevaLaLineaA45Grados)
{
    arrastrar(H::rect, {0, 0}, {100, 60}, true);
    arrastrar(H::linea, {0, 0}, {100, 90}, true);
    ASSERT_EQ(anotaciones().size(), 2u);
    const Json& caja = anotaciones()[0];
    // With Shift, the box's b offset is made square, so |x| equals |y|.
    EXPECT_DOUBLE_EQ(std::abs(caja["b"]["x"].get<double>()), std::abs(caja["b"]["y"].get<double>()));
    const Json& linea = anotaciones()[1];
    // A 100 × 90 drag with Shift snaps to 45°, with equal x and y.
    EXPECT_NEAR(linea["b"]["x"].get<double>(), linea["b"]["y"].get<double>(), 1e-9);
    // New annotations go to the active layer capa-1 in the default colour, with an id prefixed
    // "a-".
    EXPECT_EQ(linea["capa"], "capa-1");
    EXPECT_EQ(linea["color"], "#d62828");
    EXPECT_TRUE(linea["id"].get<std::string>().starts_with("a-"));
}

TEST_F(SesionAnotacionTest, UnTrazoSeSimplificaYElResaltadorLoMarca)
{
    sesion.elegir(H::resaltador);
    sesion.presionar({0, 0}, false, 1);
    // Each move advances 1 px in x with a ±0.2 wobble, so every second move is under 1.5 px from
    // the last kept sample and is skipped: the start plus 50 kept samples gives 51.
    for (int x = 1; x <= 100; ++x)
        sesion.mover({double(x), x % 2 ? 0.2 : -0.2}, false, 1);
    // Samples closer than 1.5 screen pixels to the last one are not taken.
    EXPECT_EQ((*sesion.enCurso())["puntos"].size(), 51u);
    sesion.soltar({100, 0}, false, 1);
    ASSERT_EQ(anotaciones().size(), 1u);
    // On release, the near-straight stroke is simplified to its two ends.
    EXPECT_EQ(anotaciones()[0]["puntos"].size(), 2u);
    EXPECT_TRUE(anotaciones()[0]["resaltador"].get<bool>());
    EXPECT_EQ(anotaciones()[0]["color"], "#f5d90a");
}

TEST_F(SesionAnotacionTest, ConLaCapaActivaOcultaOBloqueadaNoSeCreaNada)
{
    for (int caso = 0; caso < 2; ++caso) {
        sesion.abrir(PlanoAnotado::nuevo(u"Planta"_s, 2100, 1400, std::nullopt));
        // Case 0 hides the active layer and case 1 locks it; reopening resets the layers between
        // cases.
        caso == 0 ? sesion.alternarVisible(u"capa-1"_s) : sesion.alternarBloqueo(u"capa-1"_s);
        sesion.elegir(H::lapiz);
        EXPECT_EQ(sesion.presionar({10, 10}, false, 1).error, SesionAnotacion::mensajeCapaInactiva);
        sesion.soltar({10, 10}, false, 1);
        EXPECT_EQ(clics(H::comentario, {{5, 5}}).error, SesionAnotacion::mensajeCapaInactiva);
        // A length attempt, including the closing click on its last point, is refused as well.
        EXPECT_EQ(clics(H::longitud, {{0, 0}, {100, 0}, {100, 0}}).error, SesionAnotacion::mensajeCapaInactiva);
        EXPECT_TRUE(anotaciones().empty());
    }
}

TEST_F(SesionAnotacionTest, LasMedidasSeCompletanYUnAreaCruzadaSeRechaza)
{
    // A click on the last point completes a length.
    clics(H::longitud, {{0, 0}, {200, 0}, {203, 2}});
    ASSERT_EQ(anotaciones().size(), 1u);
    // (203, 2) is √13 ≈ 3.6 px from (200, 0), near enough to count as a click on it. The result is
    // an open polyline, and the pending points are cleared.
    EXPECT_FALSE(anotaciones()[0]["cerrada"].get<bool>());
    EXPECT_TRUE(sesion.puntosMedida().empty());
    // A click within 8 px of the first vertex closes an area.
    clics(H::area, {{0, 0}, {100, 0}, {100, 100}, {6, 5}});
    ASSERT_EQ(anotaciones().size(), 2u);
    EXPECT_TRUE(anotaciones()[1]["cerrada"].get<bool>());
    // (6, 5) is √61 ≈ 7.8 px from (0, 0), so it closes the area instead of adding a vertex,
    // leaving three points.
    EXPECT_EQ(anotaciones()[1]["puntos"].size(), 3u);
    // A bow tie.
    clics(H::area, {{0, 0}, {100, 100}, {100, 0}, {0, 100}});
    RespuestaAnotacion respuesta;
    // Return finishes the pending area; a self-crossing contour is refused and its points are
    // discarded.
    sesion.tecla(Qt::Key_Return, {}, respuesta);
    EXPECT_EQ(respuesta.error, u"El contorno se cruza consigo mismo: su área no es válida."_s);
    EXPECT_EQ(anotaciones().size(), 2u);
    EXPECT_TRUE(sesion.puntosMedida().empty());
    // Two points are not an area: nothing, and no message.
    clics(H::area, {{0, 0}, {100, 0}});
    // Double-click finishes the two-point area silently.
    EXPECT_TRUE(sesion.dobleClic({100, 0}, 1).error.isEmpty());
    EXPECT_EQ(anotaciones().size(), 2u);
}

TEST_F(SesionAnotacionTest, UnaMedidaSinCalibrarSeReetiquetaAlCalibrar)
{
    clics(H::longitud, {{0, 0}, {150, 0}});
    RespuestaAnotacion fin;
    // Enter finishes the length; with no calibration, its label says so.
    sesion.tecla(Qt::Key_Enter, {}, fin);
    ASSERT_EQ(anotaciones().size(), 1u);
    EXPECT_EQ(etiquetaMedida(anotaciones()[0], sesion.opcionesEtiqueta()), u"sin calibrar"_s);

    const RespuestaAnotacion pedida = clics(H::calibrar, {{100, 100}, {300, 100}});
    ASSERT_TRUE(pedida.calibracion);
    // The two clicks are 200 px apart, and the session asks for their real length instead of
    // finishing.
    EXPECT_DOUBLE_EQ(pedida.calibracion->pixeles, 200);
    const int pasos = int(sesion.historial().pasosAtras());
    // Calling those 200 px 2 m gives 0.01 m per px, so the 150 px length reads 1.5 m. The tool
    // switches to cota afterwards.
    const RespuestaAnotacion hecha = sesion.aceptarCalibracion(*pedida.calibracion, 2, u"m"_s);
    EXPECT_EQ(hecha.aviso, u"Plano calibrado: las cotas y mediciones muestran medidas reales."_s);
    EXPECT_EQ(sesion.herramienta(), H::cota);
    EXPECT_EQ(etiquetaMedida(anotaciones()[0], sesion.opcionesEtiqueta()), u"1.5 m"_s);
    // The calibration stays out of the history.
    EXPECT_EQ(int(sesion.historial().pasosAtras()), pasos);
    // Removing the calibration returns labels to the uncalibrated text.
    sesion.quitarCalibracion();
    EXPECT_EQ(etiquetaMedida(anotaciones()[0], sesion.opcionesEtiqueta()), u"sin calibrar"_s);
    // Points 1 px apart or less do not ask for a length.
    EXPECT_FALSE(clics(H::calibrar, {{10, 10}, {11, 10}}).calibracion);
}

TEST_F(SesionAnotacionTest, UnPdfSeCalibraConLaEscalaDelDibujo)
{
    EXPECT_FALSE(sesion.puedeCalibrarConEscalaPdf()) << "a blank sheet has no printed scale";
    EXPECT_EQ(sesion.calibrarConEscalaPdf(u"1:100"_s).error, u"Escala no válida."_s);

    FondoPlano pdf;
    pdf.archivoId = QString(64, QLatin1Char('a'));
    pdf.tipo = u"pdf"_s;
    pdf.ppp = 150;
    pdf.mmPapelPorPx = 25.4 / 150; // the page rendered at 150 px per inch
    // A PDF background records millimetres of paper per pixel, which is what allows calibrating
    // from a printed scale.
    sesion.abrir(PlanoAnotado::nuevo(u"Planta"_s, 2100, 1400, pdf));
    ASSERT_TRUE(sesion.puedeCalibrarConEscalaPdf());
    clics(H::longitud, {{0, 0}, {150, 0}});
    RespuestaAnotacion fin;
    sesion.tecla(Qt::Key_Enter, {}, fin);
    ASSERT_EQ(anotaciones().size(), 1u);

    // An unparsable scale is refused and leaves the plan uncalibrated.
    EXPECT_EQ(sesion.calibrarConEscalaPdf(u"escala cualquiera"_s).error, u"Escala no válida."_s);
    EXPECT_FALSE(sesion.calibracion());
    const RespuestaAnotacion hecha = sesion.calibrarConEscalaPdf(u"1:100"_s);
    EXPECT_TRUE(hecha.error.isEmpty()) << hecha.error.toStdString();
    EXPECT_EQ(hecha.aviso, u"Calibrado con la escala del dibujo."_s);
    // 150 px at 150 ppi are 25.4 mm of paper, 2.54 m at 1:100.
    EXPECT_EQ(etiquetaMedida(anotaciones()[0], sesion.opcionesEtiqueta()), u"2.54 m"_s);
}

TEST_F(SesionAnotacionTest, ElNuevoComentarioSigueAlMayorAunqueSeBorrenLosMenores)
{
    for (int i = 0; i < 3; ++i) {
        const RespuestaAnotacion r = clics(H::comentario, {{100.0 * (i + 1), 100}});
        ASSERT_TRUE(r.texto);
        EXPECT_EQ(r.texto->titulo(), u"Comentario %1"_s.arg(i + 1));
        EXPECT_TRUE(r.texto->admiteVacio());
        // Only the first comment gets text, which is trimmed; the others are accepted empty.
        sesion.aceptarTexto(*r.texto, i == 0 ? u"Revisar muro  \n\n"_s : QString());
    }
    EXPECT_EQ(anotaciones()[0]["texto"], "Revisar muro");
    // Comments take pen width 2 and the session's text size, 30 on this plan.
    EXPECT_EQ(anotaciones()[0]["grosor"], 2);
    EXPECT_EQ(anotaciones()[0]["tamano"], 30);
    for (const QString& id : {QString::fromStdString(anotaciones()[0]["id"]), QString::fromStdString(anotaciones()[1]["id"])}) {
        sesion.seleccionar(id);
        sesion.eliminarSeleccion();
    }
    const RespuestaAnotacion r = clics(H::comentario, {{50, 50}});
    ASSERT_TRUE(r.texto);
    // With comments 1 and 2 deleted, the next number follows the highest one left, 3, rather than
    // the count, giving 4.
    EXPECT_EQ(r.texto->numero, 4);
    sesion.aceptarTexto(*r.texto, u"otro"_s);
    EXPECT_EQ(anotaciones().back()["numero"], 4);
    // The new annotation becomes the selection.
    EXPECT_EQ(sesion.idSeleccion(), QString::fromStdString(anotaciones().back()["id"]));
}

TEST_F(SesionAnotacionTest, MoverEsUnPasoDelHistorialYEmpiezaTrasTresPixeles)
{
    arrastrar(H::rect, {0, 0}, {100, 100});
    sesion.elegir(H::seleccionar);
    sesion.presionar({100, 50}, false, 1);
    sesion.mover({102, 50}, false, 1);
    EXPECT_EQ(anotaciones()[0]["a"]["x"], 0); // under 3 px: still
    // Once past 3 px, the drag moves the rectangle by the whole pointer offset from (100, 50) to
    // (150, 60): a.x goes from 0 to 50 and b.y from 100 to 110.
    for (int x = 103; x <= 150; ++x)
        sesion.mover({double(x), 60}, false, 1);
    sesion.soltar({150, 60}, false, 1);
    EXPECT_EQ(anotaciones()[0]["a"]["x"], 50);
    EXPECT_EQ(anotaciones()[0]["b"]["y"], 110);
    // The whole drag is one undo step. A second undo removes the rectangle, and two redos bring
    // both back.
    ASSERT_TRUE(sesion.deshacer());
    EXPECT_EQ(anotaciones()[0]["a"]["x"], 0);
    EXPECT_EQ(anotaciones()[0]["b"]["y"], 100);
    ASSERT_TRUE(sesion.deshacer());
    EXPECT_TRUE(anotaciones().empty());
    ASSERT_TRUE(sesion.rehacer());
    ASSERT_TRUE(sesion.rehacer());
    EXPECT_EQ(anotaciones()[0]["a"]["x"], 50);
}

TEST_F(SesionAnotacionTest, ElHistorialGuardaCienPasos)
{
    for (int i = 0; i < 101; ++i)
        arrastrar(H::linea, {0, double(i) * 10}, {100, double(i) * 10});
    // 101 lines are drawn, but only 100 steps are kept.
    EXPECT_EQ(sesion.historial().pasosAtras(), 100u);
    while (sesion.deshacer())
        ;
    // The oldest state (no annotations) was dropped: the first line stays.
    EXPECT_EQ(anotaciones().size(), 1u);
    // A new change clears what could be redone.
    arrastrar(H::linea, {0, 0}, {50, 50});
    EXPECT_FALSE(sesion.historial().puedeRehacer());
}

TEST_F(SesionAnotacionTest, BorrarUnaCapaSeDeshaceConSusAnotaciones)
{
    sesion.nuevaCapa();
    // A new layer becomes the active one and is named by its number.
    EXPECT_EQ(sesion.capaActiva(), u"capa-2"_s);
    EXPECT_EQ(sesion.plano().capas[1]["nombre"], "Capa 2");
    arrastrar(H::linea, {0, 0}, {100, 0});
    sesion.setCapaActiva(u"capa-1"_s);
    arrastrar(H::linea, {0, 50}, {100, 50});
    sesion.setCapaActiva(u"capa-2"_s);
    // Deleting the active layer removes its line and makes capa-1 active again.
    sesion.eliminarCapa(u"capa-2"_s);
    EXPECT_EQ(sesion.plano().capas.size(), 1u);
    EXPECT_EQ(anotaciones().size(), 1u);
    EXPECT_EQ(sesion.capaActiva(), u"capa-1"_s);
    // One undo restores both the layer and its annotation.
    ASSERT_TRUE(sesion.deshacer());
    EXPECT_EQ(sesion.plano().capas.size(), 2u);
    EXPECT_EQ(anotaciones().size(), 2u);
    // The last layer stays.
    sesion.eliminarCapa(u"capa-1"_s);
    // Deleting capa-1 leaves only capa-2, and the last layer then refuses deletion.
    sesion.eliminarCapa(u"capa-2"_s);
    EXPECT_EQ(sesion.plano().capas.size(), 1u);
}

TEST_F(SesionAnotacionTest, RenombrarUnaCapaEsUnPasoYUnNombreVacioNoCambiaNada)
{
    sesion.renombrarCapa(u"capa-1"_s, u"  Instalaciones   eléctricas "_s);
    // The name is trimmed, and inner runs of spaces collapse to one.
    EXPECT_EQ(sesion.plano().capas[0]["nombre"], "Instalaciones eléctricas");
    sesion.renombrarCapa(u"capa-1"_s, u"   "_s);
    sesion.renombrarCapa(u"capa-1"_s, u"Instalaciones eléctricas"_s);
    EXPECT_EQ(sesion.plano().capas[0]["nombre"], "Instalaciones eléctricas");
    ASSERT_TRUE(sesion.deshacer());
    EXPECT_EQ(sesion.plano().capas[0]["nombre"], "Anotaciones") << "one step, the blank and same names made none";
    EXPECT_FALSE(sesion.historial().puedeDeshacer());
}

TEST_F(SesionAnotacionTest, ElBorradorEsUnPasoYNoTocaCapasBloqueadas)
{
    arrastrar(H::linea, {0, 50}, {100, 50});
    arrastrar(H::linea, {0, 80}, {100, 80});
    sesion.nuevaCapa();
    arrastrar(H::linea, {0, 60}, {100, 60});
    sesion.alternarBloqueo(u"capa-2"_s);
    const size_t pasos = sesion.historial().pasosAtras();
    sesion.elegir(H::borrador);
    // The eraser stroke runs down x = 50 across all three lines; the one on locked capa-2
    // survives.
    sesion.presionar({50, 0}, false, 1);
    sesion.mover({50, 100}, false, 1);
    sesion.soltar({50, 100}, false, 1);
    EXPECT_EQ(anotaciones().size(), 1u);
    EXPECT_EQ(anotaciones()[0]["capa"], "capa-2");
    // Erasing two lines adds a single step.
    EXPECT_EQ(sesion.historial().pasosAtras(), pasos + 1);
    sesion.deshacer();
    EXPECT_EQ(anotaciones().size(), 3u);
}

TEST_F(SesionAnotacionTest, TeclasDeHerramientasDeshacerYEliminar)
{
    arrastrar(H::linea, {0, 0}, {100, 0});
    RespuestaAnotacion r;
    // R alone selects the rectangle tool and reports the key as handled. Alt+R and Ctrl+S are not
    // taken, and the tool stays.
    EXPECT_TRUE(sesion.tecla(Qt::Key_R, {}, r));
    EXPECT_EQ(sesion.herramienta(), H::rect);
    EXPECT_FALSE(sesion.tecla(Qt::Key_R, Qt::AltModifier, r));
    EXPECT_FALSE(sesion.tecla(Qt::Key_S, Qt::ControlModifier, r));
    EXPECT_EQ(sesion.herramienta(), H::rect);
    // Ctrl+Z undoes the line, and Ctrl+Shift+Z redoes it.
    sesion.tecla(Qt::Key_Z, Qt::ControlModifier, r);
    EXPECT_TRUE(anotaciones().empty());
    sesion.tecla(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, r);
    EXPECT_EQ(anotaciones().size(), 1u);
    // Backspace takes back a measuring point first, then deletes the selection.
    clics(H::seleccionar, {{50, 1}});
    // The click 1 px from the line selects it.
    ASSERT_FALSE(sesion.idSeleccion().isEmpty());
    sesion.tecla(Qt::Key_Delete, {}, r);
    EXPECT_TRUE(anotaciones().empty());
    sesion.tecla(Qt::Key_Y, Qt::ControlModifier, r);
    EXPECT_TRUE(anotaciones().empty()); // nothing to redo after a new change
    clics(H::longitud, {{0, 0}, {50, 0}});
    // Backspace takes back the second measuring point, and Escape then drops the rest.
    sesion.tecla(Qt::Key_Backspace, {}, r);
    EXPECT_EQ(sesion.puntosMedida().size(), 1u);
    sesion.tecla(Qt::Key_Escape, {}, r);
    EXPECT_TRUE(sesion.puntosMedida().empty());
}

TEST_F(SesionAnotacionTest, UnCambioDeEstiloSeAplicaALaSeleccionYQuedaComoEstilo)
{
    arrastrar(H::elipse, {0, 0}, {100, 100});
    // A click on the ellipse outline at (100, 50) selects it.
    clics(H::seleccionar, {{100, 50}});
    const size_t pasos = sesion.historial().pasosAtras();
    sesion.setColor(u"#2563c9"_s);
    sesion.setRelleno(true);
    EXPECT_EQ(anotaciones()[0]["color"], "#2563c9");
    EXPECT_TRUE(anotaciones()[0]["relleno"].get<bool>());
    // The colour change and the fill change each add one step.
    EXPECT_EQ(sesion.historial().pasosAtras(), pasos + 2);
    arrastrar(H::linea, {0, 200}, {100, 200});
    // The changed colour stays as the style for the next shape.
    EXPECT_EQ(anotaciones()[1]["color"], "#2563c9");
}

TEST_F(SesionAnotacionTest, DobleClicEnUnTextoLoEdita)
{
    // A note asks for its text and, unlike a comment, does not accept it empty.
    const RespuestaAnotacion r = clics(H::nota, {{10, 10}});
    ASSERT_TRUE(r.texto);
    EXPECT_EQ(r.texto->titulo(), u"Nota adhesiva"_s);
    EXPECT_FALSE(r.texto->admiteVacio());
    sesion.aceptarTexto(*r.texto, u"Ver detalle"_s);
    sesion.elegir(H::seleccionar);
    // Double-clicking inside the note with the select tool opens it for editing with its current
    // text.
    const RespuestaAnotacion editar = sesion.dobleClic({20, 20}, 1);
    ASSERT_TRUE(editar.texto);
    EXPECT_EQ(editar.texto->titulo(), u"Editar texto"_s);
    EXPECT_EQ(editar.texto->textoInicial, u"Ver detalle"_s);
    sesion.aceptarTexto(*editar.texto, u"Ver detalle 3"_s);
    EXPECT_EQ(anotaciones()[0]["texto"], "Ver detalle 3");
    // Editing replaces the text in place rather than adding an annotation.
    EXPECT_EQ(anotaciones().size(), 1u);
}

} // namespace
