/*
 * Tests the scale module's screen and its tabs by driving real Qt widgets the way a user would:
 * typing into fields found by object name, picking drop-down options, clicking buttons and
 * pressing Enter, then reading label texts, tables and notices. The helpers near the top do that
 * finding, typing and reading. The Ventana fixture wires a content area to the router so that
 * routes pick which screen and tab are shown. Some tests swap process-wide state (settings
 * storage, platform services, the exercise tab's random source and score store) and put the
 * previous values back when they finish.
 */
#include "impresion_qt.h"

#include "almacen_temporal.h"
#include "base/ajustes.h"
#include "base/enrutador.h"
#include "base/error.h"
#include "files/plataforma.h"
#include "files/plataforma_actual.h"
#include "files/servicios_guionizados.h"
#include "host/pantallas.h"
#include "modules/escala/modelo/escala_actual.h"
#include "modules/escala/modelo/regla_grafica.h"
#include "modules/escala/pantalla_escala.h"
#include "modules/escala/pestana_aprender.h"
#include "modules/escala/pestana_calculadora.h"
#include "modules/escala/pestana_comparar.h"
#include "modules/escala/pestana_conversor.h"
#include "modules/escala/pestana_laminas.h"
#include "modules/escala/pestana_regla.h"
#include "modules/escala/selector_escala.h"
#include "modules/escala/tabla_escala.h"
#include "shell/area_contenido.h"
#include "shell/aviso.h"
#include "shell/aviso_flotante.h"
#include "shell/campo_numero.h"
#include "shell/campo_seleccion.h"
#include "shell/pestanas.h"
#include "shell/tarjeta.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace vellisca;
using namespace Qt::StringLiterals;

namespace {

// Replaces what a field holds by typing, as a user would.
void escribir(QLineEdit* editor, const QString& texto)
{
    // Focus, select-all and Backspace clear whatever the field held, so the clicks that follow
    // replace the text instead of appending to it, and each keystroke fires the same change
    // signals real typing would.
    editor->setFocus();
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, texto);
}

// Finds the editor by object name anywhere under raiz. An ASSERT in a void helper ends only this
// helper, so a missing field is reported but the calling test keeps running.
void escribir(QWidget* raiz, const char* id, const QString& texto)
{
    auto* editor = raiz->findChild<QLineEdit*>(QString::fromLatin1(id));
    ASSERT_NE(editor, nullptr) << id;
    escribir(editor, texto);
}

// Returns an empty string when no label has that name, so an absent label and an empty one read
// the same here. Tests that need to tell them apart call findChild and compare it with nullptr.
QString textoDe(QWidget* raiz, const char* nombre)
{
    auto* etiqueta = raiz->findChild<QLabel*>(QString::fromLatin1(nombre));
    return etiqueta ? etiqueta->text() : QString();
}

// Picks an option in a drop-down the way a click on it would.
void elegir(QComboBox* combo, const QString& valor)
{
    // findData matches the option's stored value, such as "mm" or "A4", not its visible text.
    // setCurrentIndex does not emit activated on its own, so it is emitted by hand to reach slots
    // connected to that signal.
    const int indice = combo->findData(valor);
    ASSERT_GE(indice, 0) << valor.toStdString();
    combo->setCurrentIndex(indice);
    emit combo->activated(indice);
}

// Widgets added to a visible screen show once the event loop runs.
std::vector<Aviso*> avisos(QWidget* raiz, TipoAviso tipo)
{
    // Only notices of the given type that are visible relative to raiz are returned, so hidden
    // notices left in the tree are not counted.
    QCoreApplication::processEvents();
    std::vector<Aviso*> encontrados;
    for (Aviso* aviso : raiz->findChildren<Aviso*>())
        if (aviso->tipo() == tipo && aviso->isVisibleTo(raiz))
            encontrados.push_back(aviso);
    return encontrados;
}

QString textoAviso(Aviso* aviso)
{
    // Reads the first QLabel found inside the notice; the notice must contain one, since the
    // result is used without a null check.
    return aviso->findChild<QLabel*>()->text();
}

// A window with the content area bound to the router and a toast, as the program sets them up.
class Ventana : public ::testing::Test {
protected:
    // The layout reparents the area into the window. The connection lets route changes made by
    // clicks, such as a tab button, reach the area. The window is shown so that visibility checks
    // and the floating toast behave as they do on screen.
    void SetUp() override
    {
        ventana.resize(1440, 900);
        auto* columna = new QVBoxLayout(&ventana);
        columna->addWidget(area);
        QObject::connect(&Enrutador::instancia(), &Enrutador::rutaCambiada, area, &AreaContenido::mostrarRuta);
        AvisoFlotante::instalarEn(&ventana);
        ventana.show();
    }

    // Resets the router to the given fragment and then shows the resulting route in the area
    // directly.
    void ir(const QString& fragmento)
    {
        Enrutador::instancia().reiniciar(fragmento);
        area->mostrarRuta(Enrutador::instancia().ruta());
    }

    // Yields null when the area shows no screen or a screen of another type, which is why tests
    // assert on it before use.
    PantallaEscala* pantalla() const { return qobject_cast<PantallaEscala*>(area->pantalla()); }

    QWidget ventana;
    // Built with the same screen factory the settings test calls; it has no parent until SetUp
    // adds it to the window's layout.
    AreaContenido* area = new AreaContenido(&crearPantalla);
};

using PantallaEscalaTest = Ventana;

// The bare module route opens the calculator at 1:100. The same PantallaEscala object then serves
// every sub-route, so a scale chosen on one tab is still in force on the others, and an unknown
// sub-route falls back to the calculator.
TEST_F(PantallaEscalaTest, LasPestanasSiguenLaRutaYLaEscalaSobrevive)
{
    ir(u"#/escala"_s);
    ASSERT_NE(pantalla(), nullptr);
    EXPECT_EQ(pantalla()->sub(), u"calculadora"_s);
    EXPECT_NE(qobject_cast<PestanaCalculadora*>(pantalla()->pestanaActual()), nullptr);
    EXPECT_EQ(pantalla()->escala()->escala(), makeScale(100));

    // A scale chosen in the calculator is still in force on the graphic scale tab.
    PantallaEscala* primera = pantalla();
    // Clicking the 75 chip in the calculator's selector makes 1:75 the shared scale that the later
    // tabs read.
    QTest::mouseClick(pantalla()->pestanaActual()->findChild<SelectorEscala*>()->chip(75), Qt::LeftButton);
    // Comparing pointers afterwards shows that a change of sub-route reuses the screen instead of
    // building a new one.
    irA(u"escala"_s, u"regla"_s);
    EXPECT_EQ(pantalla(), primera);
    EXPECT_EQ(pantalla()->sub(), u"regla"_s);
    ASSERT_NE(qobject_cast<PestanaRegla*>(pantalla()->pestanaActual()), nullptr);
    // At 1:75 one real metre is 1000 mm ÷ 75 = 13.33 mm on paper; 0.013333 is 1/75 printed to six
    // decimals.
    EXPECT_EQ(textoDe(pantalla()->pestanaActual(), "formula"),
              u"Cada tramo representa 1 m reales y mide 13.33 mm en el papel (1000 mm × 0.013333 = 13.33 mm)."_s);

    // Clicking a tab goes through the route.
    auto* pestanas = pantalla()->findChild<Pestanas*>();
    // The click changes the router's fragment, and only the connection made in SetUp carries that
    // change back to the area, which is why the tab and the selection follow.
    QTest::mouseClick(pestanas->boton(u"laminas"_s), Qt::LeftButton);
    EXPECT_EQ(Enrutador::instancia().fragmento(), u"#/escala/laminas"_s);
    EXPECT_NE(qobject_cast<PestanaLaminas*>(pantalla()->pestanaActual()), nullptr);
    EXPECT_EQ(pestanas->seleccionada(), u"laminas"_s);

    // Each pair is the sub-route requested and the tab expected to be shown; "otra" is no tab, so
    // the calculator is expected.
    const std::pair<const char*, const char*> rutas[] = {
        {"comparar", "comparar"}, {"conversor", "conversor"}, {"aprender", "aprender"},
        {"medir", "medir"},       {"otra", "calculadora"},
    };
    for (const auto& [sub, mostrada] : rutas) {
        irA(u"escala"_s, QString::fromLatin1(sub));
        EXPECT_EQ(pantalla()->sub(), QString::fromLatin1(mostrada)) << sub;
        EXPECT_EQ(pestanas->seleccionada(), QString::fromLatin1(mostrada)) << sub;
    }
    // After all the navigation the screen is still the first one, the 1:75 chosen at the start
    // survives, and the area reports no error.
    EXPECT_EQ(pantalla(), primera);
    EXPECT_EQ(pantalla()->escala()->escala(), makeScale(75));
    EXPECT_TRUE(area->error().isEmpty());
}

// Runs without the window fixture. A stored preference of 50 gives 1:50, while 0, null or a
// missing key all fall back to 1:100.
TEST(PantallaEscala, LaEscalaInicialVieneDeLosAjustes)
{
    const std::pair<nlohmann::ordered_json, Scale> casos[] = {
        {{{"escalaPreferida", 50}}, makeScale(50)},
        {{{"escalaPreferida", 0}}, makeScale(100)},
        {{{"escalaPreferida", nullptr}}, makeScale(100)},
        {nlohmann::ordered_json::object(), makeScale(100)},
    };
    for (const auto& [registro, esperada] : casos) {
        // The first function supplies the record that cargar reads; the second receives writes and
        // discards them, so the cases do not leak into each other.
        Ajustes::instancia().setAlmacenamiento([registro] { return std::optional(registro); },
                                               [](const nlohmann::ordered_json&) {});
        Ajustes::instancia().cargar();
        // A fresh screen is built for each case, so the scale it starts with comes from the
        // settings just loaded.
        std::unique_ptr<PantallaModulo> pantalla(crearPantalla(u"escala"_s));
        auto* escala = qobject_cast<PantallaEscala*>(pantalla.get());
        ASSERT_NE(escala, nullptr);
        EXPECT_EQ(escala->escala()->escala(), esperada) << registro.dump();
    }
    // Empty storage functions and a reload leave the settings without the last case's record for
    // the tests that follow.
    Ajustes::instancia().setAlmacenamiento({}, {});
    Ajustes::instancia().cargar();
}

TEST_F(PantallaEscalaTest, MedirEmpiezaSinPlano)
{
    // Only labels visible within the tab are collected, so hidden texts cannot satisfy the checks
    // below.
    ir(u"#/escala/medir"_s);
    QWidget* pestana = pantalla()->pestanaActual();
    QStringList textos;
    for (QLabel* etiqueta : pestana->findChildren<QLabel*>())
        if (etiqueta->isVisibleTo(pestana))
            textos << etiqueta->text();
    EXPECT_TRUE(textos.contains(u"Abre la imagen de un plano para calibrarla y medir sobre ella."_s)) << textos.join(u"|"_s).toStdString();
    EXPECT_TRUE(textos.contains(
        u"Formatos: PNG, JPG, WEBP, GIF y BMP. Se guarda una copia; el archivo original no se modifica."_s));
    auto* abrir = pestana->findChild<QPushButton*>(u"abrirImagen"_s);
    ASSERT_NE(abrir, nullptr);
    EXPECT_EQ(abrir->text(), u"Abrir imagen"_s);
    EXPECT_TRUE(abrir->isEnabled());
}

TEST(PestanaCalculadora, DeLaRealidadAlPlanoYDeVuelta)
{
    EscalaActual escala(makeScale(100));
    PestanaCalculadora pestana(&escala);
    pestana.show();
    EXPECT_EQ(textoDe(&pestana, "resultado"), u"5 cm"_s);

    // A decimal comma is accepted: 12,5 m is 1250 cm, and 1250 ÷ 50 gives the 25 cm checked once
    // the scale is 1:50.
    escribir(&pestana, "medida", u"12,5"_s);
    // Typing into the selector's custom field changes the shared EscalaActual, not just this tab's
    // display.
    escribir(pestana.findChild<SelectorEscala*>()->personalizada(), u"1:50"_s);
    EXPECT_EQ(escala.escala(), makeScale(50));
    EXPECT_EQ(textoDe(&pestana, "resultado"), u"25 cm"_s);
    EXPECT_EQ(textoDe(&pestana, "resumen"), u"A escala 1:50, 12.5 m reales se dibujan con 25 cm."_s);
    EXPECT_EQ(textoDe(&pestana, "formula"), u"Fórmula: medida en el plano = medida real × (a ÷ b)\n"
                                            "1. Pasar la medida real a cm: 12.5 m = 1250 cm\n"
                                            "2. Dividir entre el denominador de la escala: 1250 ÷ 50 = 25 cm"_s);

    // Swapping keeps the number and trades the units.
    QTest::mouseClick(pestana.findChild<QPushButton*>(u"invertir"_s), Qt::LeftButton);
    // The number stays and its meaning flips to centimetres on paper: 12.5 cm × 50 = 625 cm, shown
    // as 6.25 m.
    EXPECT_FALSE(pestana.realAPlano());
    EXPECT_EQ(pestana.findChild<QLineEdit*>(u"medida"_s)->text(), u"12,5"_s);
    EXPECT_EQ(pestana.findChild<QLineEdit*>(u"medida"_s)->accessibleName(), u"Medida en el plano"_s);
    EXPECT_EQ(textoDe(&pestana, "resultado"), u"6.25 m"_s);
    EXPECT_EQ(textoDe(&pestana, "resumen"), u"A escala 1:50, 12.5 cm medidos en el plano equivalen a 6.25 m reales."_s);

    // An emptied measure shows no result at all.
    escribir(&pestana, "medida", QString());
    // The result label is removed outright, not merely emptied.
    EXPECT_EQ(pestana.findChild<QLabel*>(u"resultado"_s), nullptr);
}

TEST(PestanaCalculadora, EscalaPersonalizada)
{
    EscalaActual escala(makeScale(100));
    PestanaCalculadora pestana(&escala);
    pestana.show();
    auto* selector = pestana.findChild<SelectorEscala*>();
    // 1,5:100 becomes makeScale(100, 1.5). The result scales with it: 5 cm at 1:100 becomes 7.5
    // cm, and since this is no preset, no chip may be marked active.
    escribir(selector->personalizada(), u"1,5:100"_s);
    EXPECT_EQ(escala.escala(), makeScale(100, 1.5));
    EXPECT_EQ(selector->personalizada()->text(), u"1,5:100"_s);
    for (const double n : presetScales())
        EXPECT_FALSE(selector->chip(n)->property("activa").toBool()) << n;
    EXPECT_EQ(textoDe(&pestana, "resultado"), u"7.5 cm"_s);

    // A text that is not a scale keeps the last one and says how to write it.
    QTest::keyClick(selector->personalizada(), Qt::Key_End);
    QTest::keyClicks(selector->personalizada(), u":"_s);
    EXPECT_EQ(escala.escala(), makeScale(100, 1.5));
    EXPECT_EQ(textoDe(&pestana, "resultado"), u"7.5 cm"_s);
    EXPECT_EQ(selector->mensaje(), u"Escribe la escala como 1:125, 1/125 o 125."_s);
    EXPECT_TRUE(selector->personalizada()->property("invalido").toBool());
    escribir(selector->personalizada(), u"1:"_s);
    EXPECT_EQ(selector->mensaje(), u"Escribe la escala como 1:125, 1/125 o 125."_s);

    // A chip clears the custom field and its hint and marks itself active; 5 cm at 1:100 becomes
    // 25 cm at 1:20.
    QTest::mouseClick(selector->chip(20), Qt::LeftButton);
    EXPECT_EQ(escala.escala(), makeScale(20));
    EXPECT_TRUE(selector->personalizada()->text().isEmpty());
    EXPECT_TRUE(selector->mensaje().isEmpty());
    EXPECT_TRUE(selector->chip(20)->property("activa").toBool());
    EXPECT_EQ(textoDe(&pestana, "resultado"), u"25 cm"_s);

    // A scale that is not a chip shows in the field when set from elsewhere.
    escala.fijar(makeScale(125));
    EXPECT_EQ(selector->personalizada()->text(), u"1:125"_s);
}

// The scale is worked out from one paper measure and one real measure. For example 2.5 m = 250 cm,
// and 250 ÷ 2.5 gives 1:100. With 2.4 cm, 250 ÷ 2.4 = 104.17, which is no standard value, so the
// nearest one, 1:100, is named as well. 5 cm on paper for 2.5 cm real gives an enlargement, 2:1.
TEST(PestanaCalculadora, EscalaDeUnPlanoImpreso)
{
    EscalaActual escala(makeScale(100));
    PestanaCalculadora pestana(&escala);
    pestana.show();
    EXPECT_EQ(pestana.findChild<QLabel*>(u"resultadoEscala"_s), nullptr);

    // One row per case: two measures as typed, the unit value picked for each, the expected scale
    // text, and whether the nearest-standard sentence must appear.
    struct Caso {
        const char* papel;
        const char* unidadPapel;
        const char* real;
        const char* unidadReal;
        const char* escala;
        bool normalizada;
    };
    const Caso casos[] = {
        {"2.5", "cm", "2.5", "m", "1:100", false},
        {"2.4", "cm", "2.5", "m", "1:104.17", true},
        {"5", "cm", "2.5", "cm", "2:1", false},
    };
    for (const Caso& caso : casos) {
        escribir(&pestana, "medidaPapel", QString::fromLatin1(caso.papel));
        escribir(&pestana, "medidaCota", QString::fromLatin1(caso.real));
        auto unidades = pestana.findChildren<CampoSeleccion*>();
        // The last two pickers of the tab belong to this card: paper, then real.
        elegir(unidades[unidades.size() - 2]->combo(), QString::fromLatin1(caso.unidadPapel));
        elegir(unidades.back()->combo(), QString::fromLatin1(caso.unidadReal));
        EXPECT_EQ(textoDe(&pestana, "resultadoEscala"), QString::fromLatin1(caso.escala)) << caso.escala;
        const QString explicacion = textoDe(&pestana, "explicacionEscala");
        EXPECT_TRUE(explicacion.startsWith(u"Escala = medida real ÷ medida en el papel (ambas en la misma unidad)."_s));
        EXPECT_EQ(explicacion.contains(u"La escala normalizada más cercana es <b>1:100</b>."_s), caso.normalizada)
            << caso.escala;
    }

    // A real measure of 0 waits like an empty field instead of dividing by zero.
    escribir(&pestana, "medidaCota", u"0"_s);
    EXPECT_EQ(pestana.findChild<QLabel*>(u"resultadoEscala"_s), nullptr);
    EXPECT_TRUE(avisos(&pestana, TipoAviso::error).empty());
    // A paper measure of 0 is the calculation's own error.
    escribir(&pestana, "medidaCota", u"3"_s);
    // A paper measure of 0 yields exactly one visible error notice, carrying the calculation's own
    // message.
    escribir(&pestana, "medidaPapel", u"0"_s);
    const auto errores = avisos(&pestana, TipoAviso::error);
    ASSERT_EQ(errores.size(), 1u);
    EXPECT_EQ(textoAviso(errores.front()), u"La medida en el plano debe ser mayor que cero."_s);
}

// The comparison table has 8 rows. By default the first row, 1:10, shows 60 cm, and the last shows
// 1.2 cm, which is 600 ÷ 1.2 = 1:500. Its bar, 1.2 ÷ 60 = 2 %, is measured against the first row.
TEST(PestanaComparar, UnaMedidaEnCadaEscala)
{
    PestanaComparar pestana;
    pestana.show();
    auto* tabla = pestana.findChild<TablaEscala*>(u"comparacion"_s);
    ASSERT_NE(tabla, nullptr);
    ASSERT_EQ(tabla->filas(), 8);
    EXPECT_EQ(tabla->texto(0, 0), u"1:10"_s);
    EXPECT_EQ(tabla->texto(0, 1), u"60 cm"_s);
    EXPECT_EQ(tabla->texto(7, 1), u"1.2 cm"_s);
    EXPECT_EQ(tabla->celda(7, 2)->accessibleDescription(), u"2 %"_s);

    escribir(&pestana, "medida", u"5"_s);
    auto unidad = pestana.findChild<CampoSeleccion*>();
    elegir(unidad->combo(), u"mm"_s);
    // The table is looked up again after each change, as the tab builds a new one; at 0 it builds
    // none.
    tabla = pestana.findChild<TablaEscala*>(u"comparacion"_s);
    EXPECT_EQ(tabla->texto(0, 1), u"0.5 mm"_s);
    // Below a millimetre the bars are measured against 1 mm, never thinner than 0.4 %.
    EXPECT_EQ(tabla->celda(0, 2)->accessibleDescription(), u"50 %"_s);
    EXPECT_EQ(tabla->celda(7, 2)->accessibleDescription(), u"1 %"_s);
    escribir(&pestana, "medida", u"0,01"_s);
    tabla = pestana.findChild<TablaEscala*>(u"comparacion"_s);
    EXPECT_EQ(tabla->celda(7, 2)->accessibleDescription(), u"0.4 %"_s);

    escribir(&pestana, "medida", u"0"_s);
    EXPECT_EQ(pestana.findChild<TablaEscala*>(u"comparacion"_s), nullptr);
}

TEST(PestanaRegla, ExportaElSvgConSuNombre)
{
    AlmacenTemporal almacen;
    // Dialogue answers come from the scripted services, and files are written under the temporary
    // folder; the last line of the test clears the platform again.
    auto guion = std::make_shared<prueba::ServiciosGuionizados>();
    establecerPlataforma(guion, std::make_shared<Plataforma>(almacen.carpeta(), *guion));
    EscalaActual escala(makeScale(20));
    auto pestana = std::make_unique<PestanaRegla>(&escala);
    pestana->resize(1200, 900);
    pestana->show();
    AvisoFlotante* aviso = AvisoFlotante::instalarEn(pestana.get());
    auto* exportar = pestana->findChild<QPushButton*>(u"exportarSvg"_s);

    const QString ruta = almacen.carpeta() + u"/regla.svg"_s;
    // One answer is used per click: a writable path, an empty string standing for a cancelled
    // dialogue, and a path inside a folder that does not exist.
    guion->respuestasGuardar = {ruta, QString(), almacen.carpeta() + u"/no-existe/regla.svg"_s};
    QTest::mouseClick(exportar, Qt::LeftButton);
    // The suggested file name carries the scale, here 1:20, and the dialogue is offered exactly
    // one filter, for svg.
    EXPECT_EQ(guion->sugeridos, QStringList{u"regla-grafica-1-20.svg"_s});
    ASSERT_EQ(guion->filtrosVistos.size(), 1u);
    ASSERT_EQ(guion->filtrosVistos[0].size(), 1u);
    EXPECT_EQ(guion->filtrosVistos[0][0].nombre, u"Imagen SVG"_s);
    EXPECT_EQ(guion->filtrosVistos[0][0].extensiones, QStringList{u"svg"_s});
    QFile archivo(ruta);
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    // The saved text must equal what graphicScaleSvg returns for the same scale and arguments.
    EXPECT_EQ(QString::fromUtf8(archivo.readAll()), graphicScaleSvg(makeScale(20), 5, 20).svg);
    EXPECT_EQ(aviso->texto(), u"Regla gráfica guardada."_s);

    // Cancelling says nothing; a failed write says why.
    aviso->mostrar(QString(), TipoMensaje::ok);
    QTest::mouseClick(exportar, Qt::LeftButton);
    EXPECT_EQ(aviso->texto(), QString());
    QTest::mouseClick(exportar, Qt::LeftButton);
    EXPECT_FALSE(aviso->texto().isEmpty());
    EXPECT_EQ(aviso->tipo(), TipoMensaje::error);
    establecerPlataforma(nullptr, nullptr);
}

// At 1:100 the drawing takes 806 − 506 = 300 by 574 − 394 = 180 mm of the useful area. The exact
// minimum scale is therefore 30000 ÷ 806, about 1:37.2, and the most detailed standard scale that
// fits is 1:50.
TEST(PestanaLaminas, AjusteSugerenciaYTodosLosFormatos)
{
    EscalaActual escala(makeScale(100));
    PestanaLaminas pestana(&escala);
    pestana.resize(1200, 1600);
    pestana.show();

    auto* tabla = pestana.findChild<TablaEscala*>(u"tablaLamina"_s);
    ASSERT_NE(tabla, nullptr);
    EXPECT_EQ(tabla->texto(1, 1), u"806 × 574 mm"_s);
    EXPECT_EQ(tabla->texto(2, 0), u"Abarca a 1:100"_s);
    EXPECT_EQ(tabla->texto(4, 1), u"12 %"_s);
    auto ok = avisos(&pestana, TipoAviso::ok);
    ASSERT_EQ(ok.size(), 1u);
    EXPECT_EQ(textoAviso(ok.front()), u"El dibujo cabe. Sobran 506 mm de ancho y 394 mm de alto en la zona útil."_s);
    EXPECT_EQ(textoDe(&pestana, "formulaMinima"),
              u"Escala mínima exacta = máx(ancho real ÷ ancho útil, alto real ÷ alto útil) = 1:37.2\n"
              "Escala normalizada más detallada que cabe: 1:50"_s);

    // The suggestion becomes the shared scale and then has nothing left to offer.
    auto* usar = pestana.findChild<QPushButton*>(u"usarSugerida"_s);
    ASSERT_NE(usar, nullptr);
    EXPECT_EQ(usar->text(), u"Usar 1:50"_s);
    // Pressing the suggestion sets the shared scale to 1:50. The button then vanishes, because the
    // current scale already equals the suggestion.
    QTest::mouseClick(usar, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(escala.escala(), makeScale(50));
    EXPECT_EQ(pestana.findChild<QPushButton*>(u"usarSugerida"_s), nullptr);
    // Any other scale brings it back, 2:50 included.
    escala.fijar(makeScale(50, 2));
    EXPECT_NE(pestana.findChild<QPushButton*>(u"usarSugerida"_s), nullptr);

    // At 1:20 the same drawing needs 1500 × 900 mm, so 1500 − 806 = 694 mm of width and 900 − 574
    // = 326 mm of height are missing.
    escala.fijar(makeScale(20));
    auto errores = avisos(&pestana, TipoAviso::error);
    ASSERT_EQ(errores.size(), 1u);
    EXPECT_EQ(textoAviso(errores.front()), u"El dibujo no cabe a 1:20: faltan 694 mm de ancho y 326 mm de alto."_s);

    // A title block that leaves nothing on A4 portrait is the only row the table cannot judge.
    auto combos = pestana.findChildren<CampoSeleccion*>();
    elegir(combos[0]->combo(), u"A4"_s);
    elegir(combos[1]->combo(), u"vertical"_s);
    elegir(combos[2]->combo(), u"derecha"_s);
    errores = avisos(&pestana, TipoAviso::error);
    ASSERT_EQ(errores.size(), 1u);
    EXPECT_EQ(textoAviso(errores.front()), u"Los márgenes y el cajetín ocupan toda la lámina."_s);
    // With no usable area the sheet table is removed. The all-formats table keeps its 10 rows, and
    // only its last row, A4 portrait, is marked invalid with a dash in place of a value.
    EXPECT_EQ(pestana.findChild<TablaEscala*>(u"tablaLamina"_s), nullptr);
    auto* todos = pestana.findChild<TablaEscala*>(u"tablaFormatos"_s);
    ASSERT_NE(todos, nullptr);
    ASSERT_EQ(todos->filas(), 10);
    for (int fila = 0; fila < 9; ++fila)
        EXPECT_NE(todos->texto(fila, 2), u"Márgenes no válidos"_s) << fila;
    EXPECT_EQ(todos->texto(9, 0), u"A4"_s);
    EXPECT_EQ(todos->texto(9, 1), u"vertical"_s);
    EXPECT_EQ(todos->texto(9, 2), u"Márgenes no válidos"_s);
    EXPECT_EQ(todos->texto(9, 3), u"—"_s);

    // A margin field that is not a number leaves its margin as it was.
    elegir(combos[2]->combo(), u"ninguno"_s);
    // The useful width grows by 5 mm, from 175 to 180 mm, once 20 is typed, so "abc" had left the
    // earlier, larger left margin in place.
    escribir(&pestana, "margenIzquierdo", u"abc"_s);
    EXPECT_EQ(pestana.findChild<TablaEscala*>(u"tablaLamina"_s)->texto(1, 1), u"175 × 277 mm"_s);
    escribir(&pestana, "margenIzquierdo", u"20"_s);
    EXPECT_EQ(pestana.findChild<TablaEscala*>(u"tablaLamina"_s)->texto(1, 1), u"180 × 277 mm"_s);

    // The card of every format stays put: its title follows the drawing, its one table is built again.
    auto* todosLosFormatos = pestana.findChild<Tarjeta*>(u"todosLosFormatos"_s);
    ASSERT_NE(todosLosFormatos, nullptr);
    auto tituloDe = [](QWidget* tarjeta) {
        for (QLabel* etiqueta : tarjeta->findChildren<QLabel*>())
            if (etiqueta->property("clase").toString() == u"titulo-tarjeta"_s)
                return etiqueta->text();
        return QString();
    };
    escribir(&pestana, "anchoDibujo", u"30"_s);
    EXPECT_EQ(pestana.findChild<Tarjeta*>(u"todosLosFormatos"_s), todosLosFormatos);
    EXPECT_TRUE(tituloDe(todosLosFormatos).startsWith(u"Todos los formatos para un dibujo de 30"_s))
        << tituloDe(todosLosFormatos).toStdString();
    EXPECT_EQ(todosLosFormatos->findChildren<TablaEscala*>(u"tablaFormatos"_s).size(), 1);

    // Without both drawing dimensions there is no fit and no table of formats.
    escribir(&pestana, "altoDibujo", QString());
    EXPECT_EQ(pestana.findChild<TablaEscala*>(u"tablaFormatos"_s), nullptr);
    EXPECT_FALSE(todosLosFormatos->isVisibleTo(&pestana));
    EXPECT_EQ(pestana.findChild<QLabel*>(u"formulaMinima"_s), nullptr);
}

TEST(PestanaConversor, CadaUnidadALaVez)
{
    PestanaConversor pestana;
    pestana.show();
    // Each unit's value is shown in its own row at once, and the row of the unit currently chosen
    // is highlighted.
    auto* longitud = pestana.findChild<TablaEscala*>(u"tablaLongitud"_s);
    auto* area = pestana.findChild<TablaEscala*>(u"tablaArea"_s);
    EXPECT_EQ(area->texto(5, 1), u"10.76391"_s);
    EXPECT_EQ(area->filaResaltada(), 2);
    EXPECT_EQ(longitud->texto(4, 1), u"39.370079"_s);
    EXPECT_EQ(longitud->filaResaltada(), 2);

    auto combos = pestana.findChildren<CampoSeleccion*>();
    // Picking another area unit moves the highlight from row 2 to row 3 and recomputes every row;
    // large values are grouped with commas.
    elegir(combos[1]->combo(), u"ha"_s);
    EXPECT_EQ(area->texto(2, 1), u"10,000"_s);
    EXPECT_EQ(area->filaResaltada(), 3);

    // An emptied value shows a dash in every row of the length table instead of numbers.
    escribir(&pestana, "valorLongitud", QString());
    for (int fila = 0; fila < longitud->filas(); ++fila)
        EXPECT_EQ(longitud->texto(fila, 1), u"—"_s) << fila;
}

// Keeps the score in memory and can be told to fail.
class MarcadorDePrueba : public MarcadorEjercicios {
public:
    // Reading and writing both throw while fallar is set. escrituras counts only writes that got
    // through, since the throw comes before the increment.
    std::optional<Marcador> leer() override
    {
        if (fallar)
            throw Error(u"sin almacén"_s);
        return guardado;
    }
    void guardar(const Marcador& marcador) override
    {
        if (fallar)
            throw Error(u"sin almacén"_s);
        guardado = marcador;
        ++escrituras;
    }
    std::optional<Marcador> guardado;
    bool fallar = false;
    int escrituras = 0;
};

class PestanaAprenderTest : public ::testing::Test {
protected:
    // Both hooks are static and shared by every tab built afterwards. A source that always returns
    // 0.0 fixes which exercise appears, and TearDown restores the previous hooks for the other
    // tests.
    void SetUp() override
    {
        fuenteAnterior = PestanaAprender::fuente();
        marcadorAnterior = PestanaAprender::marcador();
        PestanaAprender::fuente() = [] { return 0.0; };
        PestanaAprender::marcador() = marcador;
    }
    void TearDown() override
    {
        PestanaAprender::fuente() = fuenteAnterior;
        PestanaAprender::marcador() = marcadorAnterior;
    }

    std::shared_ptr<MarcadorDePrueba> marcador = std::make_shared<MarcadorDePrueba>();
    FuenteAleatoria fuenteAnterior;
    std::shared_ptr<MarcadorEjercicios> marcadorAnterior;
};

// With the source fixed, the exercise is 2 m at 1:10: 200 cm ÷ 10 = 20 cm. The stored 4 / 9
// becomes 5 / 10 on a right answer, and the next exercise also has the answer 20 cm.
TEST_F(PestanaAprenderTest, ComprobarContarYSeguir)
{
    marcador->guardado = Marcador{4, 9};
    PestanaAprender pestana;
    pestana.show();
    EXPECT_EQ(textoDe(&pestana, "aciertos"), u"Aciertos: 4 / 9"_s);
    EXPECT_EQ(textoDe(&pestana, "enunciado"), u"Un muro mide 2 m. ¿Cuántos centímetros mide dibujado a escala 1:10?"_s);
    auto* boton = pestana.findChild<QPushButton*>(u"enviar"_s);
    EXPECT_EQ(boton->text(), u"Comprobar"_s);
    EXPECT_FALSE(boton->isEnabled());

    // The submit button stays disabled until the answer field holds text.
    escribir(&pestana, "respuesta", u"20"_s);
    EXPECT_TRUE(boton->isEnabled());
    QTest::mouseClick(boton, Qt::LeftButton);
    EXPECT_EQ(textoDe(&pestana, "aciertos"), u"Aciertos: 5 / 10"_s);
    EXPECT_EQ(marcador->guardado, (Marcador{5, 10}));
    auto ok = avisos(&pestana, TipoAviso::ok);
    ASSERT_EQ(ok.size(), 1u);
    EXPECT_EQ(textoAviso(ok.front()), u"¡Correcto! La respuesta exacta es 20 cm."_s);
    EXPECT_EQ(textoDe(&pestana, "pasos"), u"1. Pasar la medida real a cm: 2 m = 200 cm\n"
                                          "2. Dividir entre el denominador de la escala: 200 ÷ 10 = 20 cm"_s);
    EXPECT_EQ(boton->text(), u"Siguiente ejercicio"_s);

    // The next submit brings a new exercise instead of counting again, with the field emptied.
    QTest::mouseClick(boton, Qt::LeftButton);
    EXPECT_EQ(marcador->guardado, (Marcador{5, 10}));
    EXPECT_EQ(boton->text(), u"Comprobar"_s);
    EXPECT_TRUE(pestana.findChild<QLineEdit*>(u"respuesta"_s)->text().isEmpty());
    EXPECT_EQ(pestana.findChild<Aviso*>(u"veredicto"_s), nullptr);

    // Ten times too large, submitted with Enter.
    escribir(&pestana, "respuesta", u"200"_s);
    // Enter submits like the button. 200 is ten times 20, so a wrong answer is counted (5 / 11)
    // and a hint about unit conversion is shown beside the error.
    QTest::keyClick(pestana.findChild<QLineEdit*>(u"respuesta"_s), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(pestana.comprobado());
    EXPECT_EQ(textoDe(&pestana, "aciertos"), u"Aciertos: 5 / 11"_s);
    auto errores = avisos(&pestana, TipoAviso::error);
    ASSERT_EQ(errores.size(), 1u);
    EXPECT_EQ(textoAviso(errores.front()), u"No es correcto. La respuesta es 20 cm."_s);
    auto pistas = avisos(&pestana, TipoAviso::advertencia);
    ASSERT_EQ(pistas.size(), 1u);
    EXPECT_EQ(textoAviso(pistas.front()), u"Tu respuesta es 10 veces mayor: revisa la conversión entre mm, cm y m."_s);

    // Enter again moves on; the field it came from is replaced safely.
    QTest::keyClick(pestana.findChild<QLineEdit*>(u"respuesta"_s), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(pestana.comprobado());

    auto* reiniciar = pestana.findChild<QPushButton*>(u"reiniciar"_s);
    EXPECT_TRUE(reiniciar->isVisibleTo(&pestana));
    // Resetting stores 0 / 0 and hides the reset button.
    QTest::mouseClick(reiniciar, Qt::LeftButton);
    EXPECT_EQ(textoDe(&pestana, "aciertos"), u"Aciertos: 0 / 0"_s);
    EXPECT_EQ(marcador->guardado, (Marcador{0, 0}));
    EXPECT_FALSE(reiniciar->isVisibleTo(&pestana));
}

// No test double is installed here, so the tab's default score store writes into the temporary
// store; only the random source is swapped and later restored.
TEST(PestanaAprender, ElMarcadorSeGuardaEnElAlmacen)
{
    AlmacenTemporal almacen;
    const FuenteAleatoria fuenteAnterior = PestanaAprender::fuente();
    PestanaAprender::fuente() = [] { return 0.0; };
    {
        PestanaAprender pestana;
        pestana.show();
        escribir(&pestana, "respuesta", u"2"_s);
        QTest::mouseClick(pestana.findChild<QPushButton*>(u"enviar"_s), Qt::LeftButton);
    }
    // The score lives under the keys progreso and escala as JSON holding hits and attempts.
    const auto registro = almacen->obtener(u"progreso"_s, u"escala"_s);
    ASSERT_TRUE(registro);
    EXPECT_EQ(registro->datos.dump(), R"({"aciertos":0,"intentos":1})");
    // Opening the tab again starts from the stored score.
    PestanaAprender otra;
    EXPECT_EQ(textoDe(&otra, "aciertos"), u"Aciertos: 0 / 1"_s);
    PestanaAprender::fuente() = fuenteAnterior;
}

// When the store throws on reading the tab starts at 0 / 0, and when it throws on writing the
// score still counts in memory, 1 / 1, with no write recorded.
TEST_F(PestanaAprenderTest, UnAlmacenQueFallaNoDetieneElEjercicio)
{
    marcador->fallar = true;
    PestanaAprender pestana;
    pestana.show();
    EXPECT_EQ(textoDe(&pestana, "aciertos"), u"Aciertos: 0 / 0"_s);
    escribir(&pestana, "respuesta", u"20"_s);
    QTest::mouseClick(pestana.findChild<QPushButton*>(u"enviar"_s), Qt::LeftButton);
    EXPECT_EQ(textoDe(&pestana, "aciertos"), u"Aciertos: 1 / 1"_s);
    EXPECT_EQ(marcador->escrituras, 0);
}

} // namespace
