/*
 * Drives the calculators screen through its real widgets, as a student would, and reads back what
 * is visible. The fixture builds the screen around a study timer whose clock is the test's own
 * millisecond counter. Its helpers look up fields and results by object name inside the current
 * tab, type into fields key by key, and collect visible results and error notices. The tests cover
 * tab routing, each calculator's live results and messages, the stair profile drawing, and the
 * study timer's buttons and durations.
 */
#include "impresion_qt.h"

#include "base/enrutador.h"
#include "models/registro_estudio.h"
#include "models/temporizador_estudio.h"
#include "modules/calculadoras/anillo_estudio.h"
#include "modules/calculadoras/dato_resultado.h"
#include "modules/calculadoras/pantalla_calculadoras.h"
#include "modules/calculadoras/perfil_escalera.h"
#include "modules/calculadoras/pestana_areas.h"
#include "modules/calculadoras/pestana_estudio.h"
#include "shell/aviso.h"
#include "shell/campo_seleccion.h"
#include "shell/pestanas.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainterPath>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace vellisca;

namespace {

// Drives a calculators screen the way a student would, on a timer whose clock the test holds.
class PantallaCalculadorasPrueba : public ::testing::Test {
protected:
    // The router is reset first, so every test starts on the calculators route and fragment checks
    // are not affected by earlier tests.
    void SetUp() override
    {
        Enrutador::instancia().reiniciar(QStringLiteral("#/calculadoras"));
        temporizador.setRegistro(registro);
        // A fixed date keeps every finished block in the same day's count.
        temporizador.setFecha([] { return QStringLiteral("2025-03-07"); });
        pantalla = std::make_unique<PantallaCalculadoras>(temporizador);
        pantalla->resize(1200, 900);
        pantalla->show();
        // Visibility checks in the helpers only mean something once the window is really exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pantalla.get()));
    }

    // Switches to a sub-route and lets queued events run, so the new tab is laid out before it is
    // inspected.
    void abrir(const QString& pestana)
    {
        pantalla->mostrar(pestana, {});
        QCoreApplication::processEvents();
    }

    QWidget* actual() const { return pantalla->pestana(pantalla->pestanaActual()); }

    // A missing field is reported with its id, but the null pointer is still returned to the
    // caller.
    QLineEdit* campo(const QString& id) const
    {
        auto* editor = actual()->findChild<QLineEdit*>(id);
        EXPECT_NE(editor, nullptr) << id.toStdString();
        return editor;
    }

    // Clearing and then typing key by key goes through the same editing signals a user triggers;
    // empty text just leaves the field cleared.
    static void escribir(QLineEdit* editor, const QString& texto)
    {
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, texto);
    }

    // "valor detalle" of the visible result with that label; empty when it is not on screen.
    QString dato(const QString& etiqueta) const
    {
        for (const DatoResultado* dato : actual()->findChildren<DatoResultado*>())
            if (dato->etiqueta() == etiqueta && dato->isVisible())
                return (dato->valor() + QLatin1Char(' ') + dato->detalle()).trimmed();
        return {};
    }

    // Texts of the error notices on screen, in order.
    QStringList errores() const
    {
        // Only visible notices of the error type count, and only their non-empty labels, so a
        // hidden or informational notice never shows up here.
        QStringList textos;
        for (const Aviso* aviso : actual()->findChildren<Aviso*>())
            if (aviso->tipo() == TipoAviso::error && aviso->isVisible())
                for (const QLabel* etiqueta : aviso->findChildren<QLabel*>())
                    if (!etiqueta->text().isEmpty())
                        textos << etiqueta->text();
        return textos;
    }

    bool muestraTexto(const QString& texto) const
    {
        QCoreApplication::processEvents(); // rows added to a shown layout appear on the next turn
        for (const QLabel* etiqueta : actual()->findChildren<QLabel*>())
            if (etiqueta->isVisible() && etiqueta->text() == texto)
                return true;
        return false;
    }

    // Searches the whole screen rather than the current tab, because some buttons, such as links
    // to other modules, sit outside the tabs.
    QPushButton* boton(const QString& texto) const
    {
        for (QPushButton* boton : pantalla->findChildren<QPushButton*>())
            if (boton->text() == texto)
                return boton;
        ADD_FAILURE() << "no hay botón " << texto.toStdString();
        return nullptr;
    }

    // Seconds become milliseconds, truncated; tic makes the timer read the advanced clock at once
    // instead of waiting for a real tick.
    void pasar(double segundos)
    {
        ahora += static_cast<qint64>(segundos * 1000);
        temporizador.tic();
    }

    // Declared before temporizador so the clock exists when the timer is built; pantalla is
    // declared last, so it is destroyed before the timer it uses.
    qint64 ahora = 0;
    std::shared_ptr<RegistroEstudioEnMemoria> registro = std::make_shared<RegistroEstudioEnMemoria>();
    // The timer takes its time from this lambda, so only pasar moves it forward.
    TemporizadorEstudio temporizador{[this] { return ahora; }};
    std::unique_ptr<PantallaCalculadoras> pantalla;
};

TEST_F(PantallaCalculadorasPrueba, CadaPestanaTieneSuRuta)
{
    // An empty or unknown sub-route falls back to the areas tab, and the tab bar must agree with
    // the tab shown.
    const struct {
        QString sub;
        QString mostrada;
    } casos[] = {
        {QString(), QStringLiteral("areas")},
        {QStringLiteral("otra"), QStringLiteral("areas")},
        {QStringLiteral("escaleras"), QStringLiteral("escaleras")},
        {QStringLiteral("estudio"), QStringLiteral("estudio")},
    };
    for (const auto& caso : casos) {
        abrir(caso.sub);
        EXPECT_EQ(pantalla->pestanaActual(), caso.mostrada) << caso.sub.toStdString();
        EXPECT_EQ(pantalla->findChild<Pestanas*>()->seleccionada(), caso.mostrada);
    }

    // Picking a tab rewrites the router fragment.
    QTest::mouseClick(pantalla->findChild<Pestanas*>()->boton(QStringLiteral("pendientes")), Qt::LeftButton);
    EXPECT_EQ(Enrutador::instancia().fragmento(), QStringLiteral("#/calculadoras/pendientes"));

    abrir(QStringLiteral("escaleras"));
    // These buttons leave the module and route to the scale module's pages.
    QTest::mouseClick(boton(QStringLiteral("Conversor de unidades")), Qt::LeftButton);
    EXPECT_EQ(Enrutador::instancia().fragmento(), QStringLiteral("#/escala/conversor"));
    QTest::mouseClick(boton(QStringLiteral("Formatos de lámina")), Qt::LeftButton);
    EXPECT_EQ(Enrutador::instancia().fragmento(), QStringLiteral("#/escala/laminas"));
}

TEST_F(PantallaCalculadorasPrueba, AreasDeLasFigurasConSuUnidadYSusMensajes)
{
    abrir(QStringLiteral("areas"));
    // setCurrentIndex alone does not emit activated in Qt, so it is emitted by hand to act like a
    // user's choice.
    auto elegir = [this](const QString& selector, int indice) {
        QComboBox* combo = actual()->findChild<CampoSeleccion*>(selector)->combo();
        combo->setCurrentIndex(indice);
        emit combo->activated(indice);
    };
    // The defaults give 40 m² and 26 m, that is a base and height of 8 and 5; a base of 3 then
    // gives 15 m².
    EXPECT_EQ(dato(QStringLiteral("Área")), QStringLiteral("40 m²"));
    EXPECT_EQ(dato(QStringLiteral("Perímetro")), QStringLiteral("26 m"));
    EXPECT_TRUE(muestraTexto(QStringLiteral("A = base × altura\nP = 2 × (base + altura)")));

    // each figure keeps its own measures
    escribir(campo(QStringLiteral("rectangulo.base")), QStringLiteral("3"));
    EXPECT_EQ(dato(QStringLiteral("Área")), QStringLiteral("15 m²"));

    struct Caso {
        int indice;
        const char* area;
        const char* perimetro;
    };
    // Each figure keeps its own inputs: returning to the rectangle shows 3 × 5 = 15 m² and 2 × (3
    // + 5) = 16 m. The circle's π-based values are shown to four decimals.
    const Caso casos[] = {
        {1, "6 m²", "12 m"},
        {2, "12.5664 m²", "12.5664 m"},
        {3, "32 m²", "24.94 m"},
        {0, "15 m²", "16 m"},
    };
    for (const Caso& caso : casos) {
        elegir(QStringLiteral("figura"), caso.indice);
        EXPECT_EQ(dato(QStringLiteral("Área")), QString::fromUtf8(caso.area)) << caso.indice;
        EXPECT_EQ(dato(QStringLiteral("Perímetro")), QString::fromUtf8(caso.perimetro)) << caso.indice;
    }

    // the unit only names things: nothing is converted
    elegir(QStringLiteral("unidad"), 1);
    // Only the labels change with the unit: the figures stay as typed.
    EXPECT_EQ(dato(QStringLiteral("Área")), QStringLiteral("15 cm²"));
    EXPECT_TRUE(muestraTexto(QStringLiteral("Base (cm)")));

    // An emptied height is refused with the general message, and the area result disappears.
    escribir(campo(QStringLiteral("rectangulo.altura")), {});
    EXPECT_EQ(errores(), QStringList{QStringLiteral("Las medidas deben ser números mayores que cero.")});
    EXPECT_TRUE(dato(QStringLiteral("Área")).isEmpty());

    elegir(QStringLiteral("figura"), 1);
    // With the triangle's other default sides, a third side of 7 breaks the triangle inequality.
    escribir(campo(QStringLiteral("triangulo.c")), QStringLiteral("7"));
    EXPECT_EQ(errores(), QStringList{QStringLiteral(
        "Esos tres lados no forman un triángulo (la suma de dos lados debe superar al tercero).")});
}

TEST_F(PantallaCalculadorasPrueba, PoligonoPorCoordenadas)
{
    abrir(QStringLiteral("areas"));
    QComboBox* figura = actual()->findChild<CampoSeleccion*>(QStringLiteral("figura"))->combo();
    // Index 4 is the polygon; its default vertices give 75 m² and a perimeter of 33.7082 m.
    figura->setCurrentIndex(4);
    emit figura->activated(4);
    EXPECT_EQ(dato(QStringLiteral("Área")), QStringLiteral("75 m²"));
    EXPECT_EQ(dato(QStringLiteral("Perímetro")), QStringLiteral("33.7082 m"));
    EXPECT_TRUE(muestraTexto(
        QStringLiteral("A = ½ |Σ (xᵢ·yᵢ₊₁ − xᵢ₊₁·yᵢ)|  (fórmula de Gauss)\nP = suma de los lados")));
    EXPECT_TRUE(muestraTexto(QStringLiteral("X (m)")));

    // vertices 2 and 3 swapped: the sides cross
    escribir(campo(QStringLiteral("Y del vértice 2")), QStringLiteral("6"));
    escribir(campo(QStringLiteral("Y del vértice 3")), QStringLiteral("0"));
    EXPECT_EQ(errores(), QStringList{QStringLiteral("El polígono se cruza a sí mismo: el área no es válida.")});
    escribir(campo(QStringLiteral("Y del vértice 2")), QStringLiteral("0"));
    escribir(campo(QStringLiteral("Y del vértice 3")), QStringLiteral("6,5")); // decimal comma
    EXPECT_TRUE(errores().isEmpty());
    QTest::keyClicks(campo(QStringLiteral("Y del vértice 3")), QStringLiteral("x")); // "6,5x": keeps 6.5
    auto* pestana = qobject_cast<PestanaAreas*>(actual());
    ASSERT_NE(pestana, nullptr);
    // Vertex 3 was typed as 6,5 with a comma; the trailing letter is ignored and its X keeps its
    // default of 10.
    EXPECT_EQ(pestana->vertices()[2], QPointF(10, 6.5));
    escribir(campo(QStringLiteral("X del vértice 4")), {}); // emptied: zero
    EXPECT_EQ(pestana->vertices()[3], QPointF(0, 9));

    auto quitar = [this](int vertice) {
        return actual()->findChild<QToolButton*>(QStringLiteral("Quitar vértice %1").arg(vertice));
    };
    // Removing vertices from the end leaves (0,0), (10,0) and (10,6.5); the processing lets the
    // removed rows go before the next lookup.
    QTest::mouseClick(quitar(5), Qt::LeftButton);
    QCoreApplication::processEvents();
    QTest::mouseClick(quitar(4), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(pestana->vertices().size(), 3u);
    EXPECT_EQ(quitar(4), nullptr);
    // At three vertices the remove buttons are disabled, since a polygon needs at least three.
    EXPECT_FALSE(quitar(1)->isEnabled());
    EXPECT_EQ(dato(QStringLiteral("Área")), QStringLiteral("32.5 m²")); // (0,0) (10,0) (10,6.5)

    QTest::mouseClick(boton(QStringLiteral("Vértice")), Qt::LeftButton);
    ASSERT_EQ(pestana->vertices().size(), 4u);
    // A new vertex starts at the origin, and its fields are named and labelled for accessibility
    // like the others.
    EXPECT_EQ(pestana->vertices().back(), QPointF(0, 0));
    EXPECT_TRUE(quitar(1)->isEnabled());
    EXPECT_EQ(campo(QStringLiteral("X del vértice 4"))->text(), QStringLiteral("0"));
    EXPECT_EQ(campo(QStringLiteral("X del vértice 4"))->accessibleName(), QStringLiteral("X del vértice 4"));
}

TEST_F(PantallaCalculadorasPrueba, PendientesConvierteSegunLoQueSeConoce)
{
    abrir(QStringLiteral("pendientes"));
    // The default rise and run give 7.5 %, which is about 4.289° and 1:13.33.
    EXPECT_EQ(dato(QStringLiteral("Porcentaje")), QStringLiteral("7.5%"));
    EXPECT_EQ(dato(QStringLiteral("Ángulo")), QStringLiteral("4.289°"));
    EXPECT_EQ(dato(QStringLiteral("Relación")), QStringLiteral("1:13.33"));

    // a needed field left empty shows nothing at all
    escribir(campo(QStringLiteral("horizontal")), {});
    // An empty needed field counts as still being typed: no result and no error.
    EXPECT_TRUE(dato(QStringLiteral("Porcentaje")).isEmpty());
    EXPECT_TRUE(errores().isEmpty());
    escribir(campo(QStringLiteral("horizontal")), QStringLiteral("0"));
    EXPECT_EQ(errores(), QStringList{QStringLiteral("El desnivel debe ser ≥ 0 y la longitud horizontal mayor que cero.")});

    // the %, degree and 1:n forms share one value, 8 at first
    QComboBox* conozco = pantalla->findChild<CampoSeleccion*>(QStringLiteral("conozco"))->combo();
    auto elegir = [conozco](int indice) {
        conozco->setCurrentIndex(indice);
        emit conozco->activated(indice);
    };
    elegir(1);
    EXPECT_EQ(dato(QStringLiteral("Porcentaje")), QStringLiteral("8%"));
    EXPECT_EQ(dato(QStringLiteral("Ángulo")), QStringLiteral("4.574°"));
    EXPECT_EQ(dato(QStringLiteral("Relación")), QStringLiteral("1:12.5"));
    escribir(campo(QStringLiteral("valor-pendiente")), QStringLiteral("0"));
    EXPECT_EQ(dato(QStringLiteral("Ángulo")), QStringLiteral("0°"));
    EXPECT_EQ(dato(QStringLiteral("Relación")), QStringLiteral("—"));

    elegir(2);
    // Switching to degrees keeps the number already in the field instead of converting it.
    EXPECT_EQ(campo(QStringLiteral("valor-pendiente"))->text(), QStringLiteral("0"));
    escribir(campo(QStringLiteral("valor-pendiente")), QStringLiteral("45"));
    EXPECT_EQ(dato(QStringLiteral("Porcentaje")), QStringLiteral("100%"));
    EXPECT_EQ(dato(QStringLiteral("Relación")), QStringLiteral("1:1"));
    escribir(campo(QStringLiteral("valor-pendiente")), QStringLiteral("90"));
    EXPECT_EQ(errores(), QStringList{QStringLiteral("El ángulo debe estar entre 0° y 90° (sin incluir 90°).")});
    EXPECT_TRUE(dato(QStringLiteral("Porcentaje")).isEmpty());
    EXPECT_EQ(campo(QStringLiteral("valor-pendiente"))->text(), QStringLiteral("90")); // the input stays as typed

    elegir(3);
    escribir(campo(QStringLiteral("valor-pendiente")), QStringLiteral("0"));
    EXPECT_EQ(errores(), QStringList{QStringLiteral("En la relación 1:n, n debe ser mayor que cero.")});
    // A ratio of 1:12,5, with a decimal comma, is 100 ÷ 12.5 = 8 %.
    escribir(campo(QStringLiteral("valor-pendiente")), QStringLiteral("12,5"));
    EXPECT_EQ(dato(QStringLiteral("Porcentaje")), QStringLiteral("8%"));
}

TEST_F(PantallaCalculadorasPrueba, RampaConSuRecorridoYSuFormula)
{
    abrir(QStringLiteral("pendientes"));
    // The default ramp, 0.6 m at 8 %, gives a run of 0.6 ÷ 0.08 = 7.5 m and a sloped length of
    // 7.524 m.
    EXPECT_EQ(dato(QStringLiteral("Longitud horizontal")), QStringLiteral("7.5 m"));
    EXPECT_TRUE(muestraTexto(QStringLiteral("Longitud inclinada: 7.524 m")));
    EXPECT_TRUE(muestraTexto(QStringLiteral("horizontal = desnivel ÷ (pendiente ÷ 100) = 0.6 ÷ 0.08")));

    // here an empty field is a zero, so the card explains itself
    escribir(campo(QStringLiteral("desnivel-rampa")), {});
    EXPECT_EQ(errores(), QStringList{QStringLiteral("El desnivel y la pendiente deben ser mayores que cero.")});
    EXPECT_TRUE(dato(QStringLiteral("Longitud horizontal")).isEmpty());
    escribir(campo(QStringLiteral("desnivel-rampa")), QStringLiteral("1.2"));
    escribir(campo(QStringLiteral("pendiente-rampa")), QStringLiteral("12.34567"));
    EXPECT_TRUE(errores().isEmpty());
    // The percentage shown inside the formula is rounded to four decimals: 12.34567 ÷ 100 appears
    // as 0.1235.
    EXPECT_TRUE(muestraTexto(QStringLiteral("horizontal = desnivel ÷ (pendiente ÷ 100) = 1.2 ÷ 0.1235")));
}

TEST_F(PantallaCalculadorasPrueba, EscalerasConFormulaYPerfil)
{
    abrir(QStringLiteral("escaleras"));
    // The defaults, 270 cm high, an 18 cm target riser and Blondel 63, match the first stair case
    // of the model tests.
    EXPECT_EQ(dato(QStringLiteral("Contrapasos")), QStringLiteral("15 × 18 cm"));
    EXPECT_EQ(dato(QStringLiteral("Pasos (huellas)")), QStringLiteral("14 × 27 cm"));
    EXPECT_EQ(dato(QStringLiteral("2C + P")), QStringLiteral("63 cm"));
    EXPECT_EQ(dato(QStringLiteral("Longitud horizontal del tramo")), QStringLiteral("3.78 m"));
    EXPECT_EQ(dato(QStringLiteral("Ángulo de inclinación")), QStringLiteral("33.69°"));
    EXPECT_TRUE(muestraTexto(QStringLiteral(
        "n = ⌈270 ÷ 18⌉ = 15 contrapasos · c = 270 ÷ 15 = 18 cm · p = 63 − 2 × 18 = 27 cm")));

    auto* perfil = actual()->findChild<PerfilEscalera*>();
    ASSERT_NE(perfil, nullptr);
    EXPECT_EQ(perfil->accessibleName(), QStringLiteral("Perfil de la escalera"));
    EXPECT_TRUE(perfil->isVisible());
    // 15 rises and 14 runs from the origin, inside the view box with its margins
    EXPECT_EQ(perfil->trazo().elementCount(), 1 + 15 + 14);
    EXPECT_EQ(perfil->trazo().currentPosition(), QPointF(14 * 27, -15 * 18));
    // The view box is the flight's extent widened by the margins in these numbers: x starts at −5
    // and the width is 378 + 20.
    EXPECT_EQ(perfil->caja(), QRectF(-5, -(270 + 10) + 5, 14 * 27 + 20, 270 + 15));
    EXPECT_EQ(perfil->grosor(), 280.0 / 150);
    // The drawing's height stays within the class's cap whatever the flight size.
    EXPECT_LE(perfil->height(), PerfilEscalera::altoMaximo);

    escribir(campo(QStringLiteral("altura")), QStringLiteral("280"));
    EXPECT_EQ(dato(QStringLiteral("Contrapasos")), QStringLiteral("16 × 17.5 cm"));
    EXPECT_EQ(dato(QStringLiteral("Pasos (huellas)")), QStringLiteral("15 × 28 cm"));

    // With a height of 280 the riser is 17.5, so a Blondel target of 30 gives a tread of 30 − 35 <
    // 0; the profile is hidden together with the results.
    escribir(campo(QStringLiteral("objetivo-blondel")), QStringLiteral("30"));
    EXPECT_EQ(errores(), QStringList{QStringLiteral(
        "Con esos valores el paso sería negativo: aumenta el objetivo de Blondel o reduce el contrapaso.")});
    EXPECT_FALSE(perfil->isVisible());
    escribir(campo(QStringLiteral("altura")), {});
    EXPECT_EQ(errores(), QStringList{QStringLiteral("Todas las medidas deben ser mayores que cero.")});

    // a very long flight draws only its first 30 steps
    escribir(campo(QStringLiteral("altura")), QStringLiteral("900"));
    escribir(campo(QStringLiteral("objetivo-blondel")), QStringLiteral("63"));
    EXPECT_EQ(dato(QStringLiteral("Contrapasos")), QStringLiteral("50 × 18 cm"));
    EXPECT_EQ(perfil->trazo().elementCount(), 1 + 30 + 29);
}

TEST_F(PantallaCalculadorasPrueba, ElTemporizadorSeManejaDesdeSuPestana)
{
    abrir(QStringLiteral("estudio"));
    auto* anillo = actual()->findChild<AnilloEstudio*>();
    ASSERT_NE(anillo, nullptr);
    QPushButton* principal = actual()->findChild<QPushButton*>(QStringLiteral("principal"));
    // The main button is marked primary whenever the timer is not running.
    EXPECT_EQ(principal->text(), QStringLiteral("Empezar"));
    EXPECT_TRUE(principal->property("primario").toBool());
    EXPECT_EQ(anillo->reloj(), QStringLiteral("25:00"));
    EXPECT_EQ(anillo->nombreFase(), QStringLiteral("Trabajo concentrado"));

    QTest::mouseClick(principal, Qt::LeftButton);
    EXPECT_TRUE(temporizador.activo());
    EXPECT_EQ(principal->text(), QStringLiteral("Pausar"));
    EXPECT_FALSE(principal->property("primario").toBool());
    pasar(75);
    // 75 s into the 25-minute block, the clock reads 23:45 and the ring has advanced 75 ÷ 1500.
    EXPECT_EQ(anillo->reloj(), QStringLiteral("23:45"));
    EXPECT_NEAR(anillo->avance(), 75.0 / 1500, 1e-12);

    QTest::mouseClick(principal, Qt::LeftButton);
    EXPECT_FALSE(temporizador.activo());
    EXPECT_EQ(principal->text(), QStringLiteral("Continuar"));
    EXPECT_TRUE(principal->property("primario").toBool());

    // a finished block: message, counts of the session and of the day
    QTest::mouseClick(principal, Qt::LeftButton);
    // 75 + 1425 = 1500 s completes the work block, so the timer moves on to a 5-minute short
    // break.
    pasar(1425);
    EXPECT_EQ(anillo->nombreFase(), QStringLiteral("Descanso corto"));
    EXPECT_EQ(anillo->reloj(), QStringLiteral("05:00"));
    EXPECT_TRUE(muestraTexto(QStringLiteral("¡Bloque terminado! Toca descansar.")));
    EXPECT_TRUE(muestraTexto(QStringLiteral(
        "Bloques en esta sesión: 1 · Hoy: 1. El temporizador sigue aunque cambies de módulo.")));

    // a skipped block counts for the session, not for the day
    QTest::mouseClick(boton(QStringLiteral("Saltar fase")), Qt::LeftButton);
    QTest::mouseClick(boton(QStringLiteral("Saltar fase")), Qt::LeftButton);
    EXPECT_EQ(anillo->nombreFase(), QStringLiteral("Descanso corto"));
    EXPECT_FALSE(muestraTexto(QStringLiteral("¡Bloque terminado! Toca descansar.")));
    EXPECT_TRUE(muestraTexto(QStringLiteral(
        "Bloques en esta sesión: 2 · Hoy: 1. El temporizador sigue aunque cambies de módulo.")));

    // Reset stops the timer and goes back to a full work block.
    QTest::mouseClick(boton(QStringLiteral("Reiniciar")), Qt::LeftButton);
    EXPECT_FALSE(temporizador.activo());
    EXPECT_EQ(anillo->reloj(), QStringLiteral("25:00"));
    EXPECT_EQ(principal->text(), QStringLiteral("Empezar"));
}

TEST_F(PantallaCalculadorasPrueba, CambiarUnaDuracionReiniciaElTemporizador)
{
    abrir(QStringLiteral("estudio"));
    temporizador.iniciar();
    pasar(30);
    // Editing a duration while the timer runs stops it and restarts the phase at the new length.
    escribir(campo(QStringLiteral("trabajo")), QStringLiteral("50"));
    EXPECT_FALSE(temporizador.activo());
    EXPECT_EQ(actual()->findChild<AnilloEstudio*>()->reloj(), QStringLiteral("50:00"));
    EXPECT_EQ(campo(QStringLiteral("trabajo"))->text(), QStringLiteral("50"));

    // taken to the nearest whole minute; below one is refused and changes nothing
    escribir(campo(QStringLiteral("descanso")), QStringLiteral("7,5"));
    EXPECT_EQ(temporizador.configuracion().descanso, 8);
    escribir(campo(QStringLiteral("cada-cuantos")), QStringLiteral("0"));
    EXPECT_EQ(temporizador.configuracion().cadaCuantos, 4);
    escribir(campo(QStringLiteral("cada-cuantos")), QStringLiteral("2"));
    // The fields are work, short break, long break and blocks between long breaks; the 15 was
    // never edited here.
    EXPECT_EQ(temporizador.configuracion(), (ConfiguracionEstudio{50, 8, 15, 2}));

    // a second visit to the tab shows the durations in force
    auto* otra = new PestanaEstudio(temporizador);
    otra->deleteLater();
    EXPECT_EQ(otra->findChild<QLineEdit*>(QStringLiteral("trabajo"))->text(), QStringLiteral("50"));
    EXPECT_EQ(otra->findChild<QLineEdit*>(QStringLiteral("cada-cuantos"))->text(), QStringLiteral("2"));
}

} // namespace
