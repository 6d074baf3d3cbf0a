/*
 * Drives the measuring tab of the scale screen through a real window, acting as a user would. Each
 * test installs a scripted platform over a temporary store and starts on "#/escala/medir". It then
 * clicks buttons, clicks image points on the canvas and types into the known-length dialog. The
 * fixture's helpers share the content area and the floating notice, and results are read from the
 * tab's session, its labels, the router fragment and the calibrations collection. SetUp installs
 * the platform before any screen is shown, and TearDown deletes the area and flushes deferred
 * deletes before removing the platform.
 */
#include "impresion_qt.h"

#include "almacen_temporal.h"
#include "base/enrutador.h"
#include "esperar.h"
#include "files/almacen_archivos.h"
#include "files/id_contenido.h"
#include "files/plataforma.h"
#include "files/plataforma_actual.h"
#include "files/servicios_guionizados.h"
#include "host/pantallas.h"
#include "modules/escala/modelo/plano_medido.h"
#include "modules/escala/pantalla_escala.h"
#include "modules/escala/pestana_medir.h"
#include "shell/area_contenido.h"
#include "shell/aviso.h"
#include "shell/aviso_flotante.h"
#include "shell/campo_numero.h"
#include "shell/dialogo_medida_conocida.h"
#include "shell/lienzo.h"
#include "store/colecciones.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace vellisca;
using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// Encodes a solid image of the given size as PNG bytes. Different sizes give different content,
// and so different ids: 1600 × 1200 and 1200 × 1600 open as two separate plans.
QByteArray png(int ancho, int alto, QColor color = Qt::lightGray)
{
    QImage imagen(ancho, alto, QImage::Format_RGB32);
    imagen.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, "PNG");
    return bytes;
}

class PestanaMedirTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The platform gets the store's temporary folder and the scripted services, so every file
        // dialog the tab opens is answered from servicios->respuestasAbrir instead of a real
        // dialog.
        establecerPlataforma(servicios, std::make_shared<Plataforma>(almacen.carpeta(), *servicios));
        ventana.resize(1440, 900);
        auto* columna = new QVBoxLayout(&ventana);
        columna->addWidget(area);
        // Without this connection, routes changed through irA or the router would never reach the
        // area, and the tab would not be rebuilt or reloaded.
        QObject::connect(&Enrutador::instancia(), &Enrutador::rutaCambiada, area, &AreaContenido::mostrarRuta);
        aviso = AvisoFlotante::instalarEn(&ventana);
        ventana.show();
        // Mouse clicks and key presses sent by QTest need an active window; the test stops here
        // rather than failing later in confusing ways.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
        ir(u"#/escala/medir"_s);
    }

    void TearDown() override
    {
        // The area is removed while the platform is still installed. The DeferredDelete flush lets
        // objects queued with deleteLater go before the platform is taken away.
        delete area;
        area = nullptr;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        establecerPlataforma(nullptr, nullptr);
    }

    void ir(const QString& fragmento)
    {
        // Resets the router to the fragment and makes the area show the resulting route at once.
        Enrutador::instancia().reiniciar(fragmento);
        area->mostrarRuta(Enrutador::instancia().ruta());
    }

    PestanaMedir* pestana() const
    {
        // Yields null while the area shows another screen or another tab, so the tests can wait
        // for the measuring tab to come back after navigation.
        auto* pantalla = qobject_cast<PantallaEscala*>(area->pantalla());
        return pantalla ? qobject_cast<PestanaMedir*>(pantalla->pestanaActual()) : nullptr;
    }

    QString archivo(const QString& nombre, const QByteArray& bytes)
    {
        // Source images live in their own temporary folder, apart from the store, so a test can
        // check that opening alone copied nothing into the store's "archivos" folder.
        const QString ruta = QDir(carpetaArchivos.path()).filePath(nombre);
        QFile salida(ruta);
        EXPECT_TRUE(salida.open(QIODevice::WriteOnly));
        salida.write(bytes);
        return ruta;
    }

    // Opens a file through the button, as a user would, and waits for the worker.
    void abrir(const QString& ruta)
    {
        // The answer must be queued before the click, because the click opens the scripted file
        // dialog straight away.
        servicios->respuestasAbrir.push_back({ruta});
        PestanaMedir* p = pestana();
        QPushButton* boton = p->findChild<QPushButton*>(u"abrirImagen"_s);
        // Once a plan is shown, the open button is hidden and "otraImagen" takes its place.
        if (!boton->isVisible())
            boton = p->findChild<QPushButton*>(u"otraImagen"_s);
        QTest::mouseClick(boton, Qt::LeftButton);
        // The image is loaded in the background; the tab reports ocupado() until that work is
        // done.
        ASSERT_TRUE(esperarHasta([&] { return !pestana()->ocupado(); }));
    }

    void clic(QPointF imagen, Qt::MouseButton boton = Qt::LeftButton)
    {
        Lienzo* lienzo = pestana()->lienzo();
        // Maps the image point to widget pixels through the canvas's current view, so a click hits
        // the same image point whatever the pan.
        QTest::mouseClick(lienzo, boton, {}, paginaAPantalla(lienzo->vista(), imagen).toPoint());
    }

    // Marks a reference of 200 px and gives the known-length dialog's field the focus.
    QLineEdit* marcarReferencia()
    {
        // With this view, image points (100,100) and (300,100) land inside the canvas and stay 200
        // image px apart.
        pestana()->lienzo()->setVista(Vista{1, 0, 0});
        clic({100, 100});
        clic({300, 100});
        // The dialog opens after the second point. It is looked up under the window because it is
        // not a child of the tab.
        auto* dialogo = ventana.findChild<DialogoMedidaConocida*>();
        if (!dialogo) {
            ADD_FAILURE() << "the known-length dialog did not open";
            return nullptr;
        }
        QLineEdit* editor = dialogo->medida()->editor();
        editor->setFocus();
        return editor;
    }

    // Calibrates with a 200 px reference of `texto` metres.
    void calibrar(const QString& texto)
    {
        QLineEdit* editor = marcarReferencia();
        ASSERT_NE(editor, nullptr);
        // Typing "2" and pressing Return accepts the dialog with 2 m for the 200 px reference.
        QTest::keyClicks(editor, texto);
        QTest::keyClick(editor, Qt::Key_Return);
        // Deletes the closed dialog at once. Otherwise a later findChild<DialogoMedidaConocida*>
        // could find this old dialog instead of the new one.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::optional<Json> guardado(const QString& id) const
    {
        // Yields nullopt while nothing has been saved yet under that plan id.
        const auto registro = almacen->obtener(colecciones::calibraciones, id);
        return registro ? std::optional(registro->datos) : std::nullopt;
    }

    std::vector<QString> textosAviso(TipoAviso tipo) const
    {
        // Lets queued work create its notices before they are collected.
        QCoreApplication::processEvents();
        std::vector<QString> textos;
        // Hidden notices stay as children of the tab, so only those visible within the tab count.
        for (Aviso* a : pestana()->findChildren<Aviso*>())
            if (a->tipo() == tipo && a->isVisibleTo(pestana()))
                textos.push_back(a->findChild<QLabel*>()->text());
        return textos;
    }

    AlmacenTemporal almacen;
    QTemporaryDir carpetaArchivos;
    std::shared_ptr<prueba::ServiciosGuionizados> servicios = std::make_shared<prueba::ServiciosGuionizados>();
    QWidget ventana;
    // The area builds its screens through crearPantalla. The layout in SetUp makes it a child of
    // the window.
    AreaContenido* area = new AreaContenido(&crearPantalla);
    AvisoFlotante* aviso = nullptr;
};

TEST_F(PestanaMedirTest, CalibrarMedirYVolverDentroDeLaEspera)
{
    ASSERT_NE(pestana(), nullptr);
    EXPECT_TRUE(pestana()->findChild<QWidget*>(u"vacioMedir"_s)->isVisibleTo(pestana()));
    const QByteArray bytes = png(1600, 1200);
    abrir(archivo(u"plano.png"_s, bytes));
    // A plan's id comes from its content bytes, not from its file name. The route fragment and the
    // stored file both use it.
    const QString id = idContenido(bytes);
    EXPECT_EQ(pestana()->idPlano(), id);
    EXPECT_FALSE(pestana()->findChild<QWidget*>(u"vacioMedir"_s)->isVisibleTo(pestana()));
    EXPECT_EQ(Enrutador::instancia().fragmento(), u"#/escala/medir/"_s + id);
    EXPECT_TRUE(almacenArchivos().existeContenido(id));
    // Before calibration only the calibrate tool works; distance is disabled and its tooltip says
    // why.
    EXPECT_EQ(pestana()->sesion().herramienta(), HerramientaMedir::calibrar);
    EXPECT_FALSE(pestana()->botonHerramienta(HerramientaMedir::distancia)->isEnabled());
    EXPECT_EQ(pestana()->botonHerramienta(HerramientaMedir::distancia)->toolTip(), u"Primero calibra la imagen"_s);

    // Worked: a 200 px reference of 2 m gives 2000 mm / 200 px = 10 mm per pixel, which the
    // formula label shows.
    calibrar(u"2"_s);
    EXPECT_EQ(aviso->texto(), u"Imagen calibrada. La calibración se guarda automáticamente."_s);
    EXPECT_EQ(pestana()->sesion().herramienta(), HerramientaMedir::distancia);
    EXPECT_EQ(pestana()->findChild<QLabel*>(u"formulaCalibracion"_s)->text(),
              u"1 px = 10 mm reales\nReferencia: 2 m"_s);

    // A horizontal span of 35 px × 10 mm = 350 mm, shown as "0.35 m".
    clic({100, 200});
    clic({135, 200});
    ASSERT_EQ(pestana()->sesion().plano().mediciones.size(), 1u);
    EXPECT_EQ(pestana()->findChild<QLabel*>(u"valorMedicion"_s)->text(), u"0.35 m"_s);
    // Saving waits 400 ms after a change, so right after the measurement the record has no
    // measurements yet.
    EXPECT_FALSE(guardado(id) && !(*guardado(id))["mediciones"].empty()) << "still inside the 400 ms wait";
    // A kept screen that is hidden has been left.
    pestana()->hide();
    // Hiding the tab must have written the pending measurement without waiting out the delay.
    ASSERT_TRUE(guardado(id));
    EXPECT_EQ((*guardado(id))["mediciones"].size(), 1u);
    pestana()->show();

    // Another tab before the wait is over, then back through the route.
    clic({100, 300});
    clic({100, 400});
    irA(u"escala"_s, u"calculadora"_s);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Leaving through the router saved the second measurement before its wait was over.
    EXPECT_EQ((*guardado(id))["mediciones"].size(), 2u);
    irA(u"escala"_s, u"medir"_s, id);
    // Coming back by route reloads the plan in the background, so the test waits for the id and
    // for the tab to stop being busy.
    ASSERT_TRUE(esperarHasta([&] { return pestana() && pestana()->idPlano() == id && !pestana()->ocupado(); }));
    ASSERT_EQ(pestana()->sesion().plano().mediciones.size(), 2u);
    EXPECT_EQ(pestana()->sesion().herramienta(), HerramientaMedir::distancia);
    // The first value label still belongs to the first measurement, 0.35 m.
    EXPECT_EQ(pestana()->findChildren<QLabel*>(u"valorMedicion"_s).value(0)->text(), u"0.35 m"_s);
}

TEST_F(PestanaMedirTest, LaMismaImagenConOtroNombreRecuperaSuRegistro)
{
    const QByteArray bytes = png(1600, 1200);
    abrir(archivo(u"plano.png"_s, bytes));
    calibrar(u"2"_s);
    // Different bytes under a new name give a different id, so this opens as a new plan.
    abrir(archivo(u"copia con otro nombre.png"_s, png(1200, 1600)));
    EXPECT_NE(pestana()->idPlano(), idContenido(bytes));
    abrir(archivo(u"renombrado.png"_s, bytes));
    // The renamed file has the original bytes, so it recovers the first record. The stored name
    // "plano.png" is kept and the calibration is restored.
    EXPECT_EQ(pestana()->idPlano(), idContenido(bytes));
    EXPECT_EQ(pestana()->sesion().plano().nombre, u"plano.png"_s);
    EXPECT_EQ(aviso->texto(), u"Este plano ya estaba calibrado: se recuperó su calibración y sus mediciones."_s);
    EXPECT_EQ(pestana()->sesion().herramienta(), HerramientaMedir::distancia);
}

// Each unopenable file must end in an error notice, no current plan, no file copied into the store
// and no calibration record.
TEST_F(PestanaMedirTest, LoQueNoSePuedeAbrirNoGuardaNada)
{
    struct Caso {
        QString nombre;
        QByteArray bytes;
        QString mensaje;
    };
    const Caso casos[] = {
        {u"plano.pdf"_s, "%PDF-1.4",
         u"Para medir sobre un PDF, ábrelo en Vellisca Paint (permite elegir la página y calibrarla)."_s},
        {u"plano.dwg"_s, "AC1027", u"El formato de «plano.dwg» no es compatible. Usa PNG, JPG, WEBP, GIF o BMP."_s},
        {u"roto.png"_s, "\x89PNG no es una imagen", {}},
    };
    for (const Caso& c : casos) {
        abrir(archivo(c.nombre, c.bytes));
        EXPECT_EQ(aviso->tipo(), TipoMensaje::error) << c.nombre.toStdString();
        // The broken PNG's message text is not fixed here; only the error type is checked.
        if (!c.mensaje.isEmpty())
            EXPECT_EQ(aviso->texto(), c.mensaje);
        EXPECT_TRUE(pestana()->idPlano().isEmpty());
        EXPECT_TRUE(QDir(almacen.carpeta() + u"/archivos"_s).isEmpty(QDir::Files)) << c.nombre.toStdString();
        EXPECT_TRUE(almacen->listar(colecciones::calibraciones).empty());
    }
}

// Each id differs only in form from a content id: a path step, upper case, one character short, or
// a first pair replaced by "zz".
TEST_F(PestanaMedirTest, UnIdDeRutaQueNoEsDeContenidoNoLeeNingunArchivo)
{
    const QString valido = idContenido(png(1200, 900));
    // Content and a record planted under ids that only differ in form: reading them would show a plan.
    const QStringList ids = {u"../x"_s, valido.toUpper(), valido.left(63), u"zz"_s + valido.mid(2)};
    for (const QString& id : ids) {
        // Content is planted only under ids that the file store itself accepts; the rest are
        // skipped.
        if (!AlmacenArchivos::esIdentificadorValido(id))
            continue;
        almacenArchivos().guardarContenido(id, png(1200, 900));
        almacen->guardar(colecciones::calibraciones, id, {{"nombre", "plantado.png"}});
    }
    for (const QString& id : ids) {
        aviso->hide();
        // Every malformed id must be refused before any background read starts. The tab shows the
        // not-found notice and stays in its empty state.
        pestana()->mostrarId(id);
        EXPECT_FALSE(pestana()->ocupado()) << id.toStdString();
        EXPECT_TRUE(aviso->isVisible());
        EXPECT_EQ(aviso->texto(), u"No se encontró el plano guardado. Vuelve a abrir la imagen."_s);
        EXPECT_TRUE(pestana()->idPlano().isEmpty());
        EXPECT_TRUE(pestana()->findChild<QWidget*>(u"vacioMedir"_s)->isVisibleTo(pestana()));
    }
    // Through the router as well, and a well-formed id with nothing stored.
    for (const QString& fragmento : {u"#/escala/medir/..%2Fx"_s, u"#/escala/medir/"_s + valido}) {
        aviso->hide();
        // Leaving to the calculator first makes the next fragment a real route change.
        irA(u"escala"_s, u"calculadora"_s);
        Enrutador::instancia().irAFragmento(fragmento);
        ASSERT_NE(pestana(), nullptr);
        EXPECT_EQ(aviso->texto(), u"No se encontró el plano guardado. Vuelve a abrir la imagen."_s)
            << fragmento.toStdString();
    }
}

// The planted record has a text width, a reference with a single point, an unknown "nube" type and
// an area with one point.
TEST_F(PestanaMedirTest, UnRegistroRotoDeUnaCopiaSeAbreReparado)
{
    const QByteArray bytes = png(1000, 600);
    const QString id = idContenido(bytes);
    almacenArchivos().guardarContenido(id, bytes);
    almacen->guardar(colecciones::calibraciones, id,
                     {{"nombre", "de la copia.png"},
                      {"ancho", "?"},
                      {"calibracion", {{"referencia", {{"p1", 1}}}}},
                      {"mediciones",
                       {{{"tipo", "distancia"}, {"puntos", {{{"x", 0}, {"y", 0}}, {{"x", 10}, {"y", 0}}}}},
                        {{"tipo", "nube"}, {"puntos", Json::array()}},
                        {{"tipo", "area"}, {"puntos", {{{"x", 0}, {"y", 0}}}}}}}});
    irA(u"escala"_s, u"medir"_s, id);
    // Opening by route reads the stored record in the background.
    ASSERT_TRUE(esperarHasta([&] { return pestana()->idPlano() == id && !pestana()->ocupado(); }));
    const PlanoMedido& plano = pestana()->sesion().plano();
    EXPECT_EQ(plano.nombre, u"de la copia.png"_s);
    // The size comes from the image itself, 1000 × 600, not from the stored "?".
    EXPECT_EQ(plano.ancho, 1000);
    EXPECT_EQ(plano.alto, 600);
    EXPECT_FALSE(plano.calibracion);
    // Only the two-point distance measurement survives. The incomplete calibration is dropped, so
    // the tool goes back to calibrate.
    ASSERT_EQ(plano.mediciones.size(), 1u);
    EXPECT_EQ(pestana()->sesion().herramienta(), HerramientaMedir::calibrar);
    // 1000 × 600 is not a low-resolution picture.
    EXPECT_TRUE(textosAviso(TipoAviso::advertencia).empty());

    // Forcing a save writes the repaired record: the numeric width, a null calibration and a
    // generated id "medicion-1".
    pestana()->guardarYa();
    const Json escrito = *guardado(id);
    EXPECT_EQ(escrito["ancho"], 1000);
    EXPECT_EQ(escrito["calibracion"], Json(nullptr));
    EXPECT_EQ(escrito["mediciones"].size(), 1u);
    EXPECT_EQ(escrito["mediciones"][0]["id"], "medicion-1");
}

TEST_F(PestanaMedirTest, AvisosDeLaImagenYDeLaCalibracion)
{
    // 800 × 600 triggers the low-resolution warning, which 1000 × 600 does not.
    abrir(archivo(u"pequeno.png"_s, png(800, 600)));
    EXPECT_EQ(textosAviso(TipoAviso::advertencia),
              std::vector<QString>({u"Imagen de baja resolución: cada clic tiene un error grande. Usa un escaneo de mayor "
                                    "calidad si es posible."_s}));
    EXPECT_EQ(pestana()->findChild<QLabel*>(u"tamanoPlano"_s)->text(), u"800 × 600 px"_s);
    EXPECT_EQ(pestana()->findChild<QLabel*>(u"sinMediciones"_s)->text(), u"Calibra la imagen para poder medir."_s);

    calibrar(u"2"_s);
    clic({10, 10});
    clic({45, 10});
    // A check 3 % off: every value struck through under a red notice, and measuring goes on.
    ASSERT_TRUE(pestana()->sesion().elegir(HerramientaMedir::comprobar));
    clic({100, 150});
    clic({100, 250});
    auto* dialogo = ventana.findChild<DialogoMedidaConocida*>();
    ASSERT_NE(dialogo, nullptr);
    QTest::keyClicks(dialogo->medida()->editor(), u"1.03"_s);
    QTest::keyClick(dialogo->medida()->editor(), Qt::Key_Return);
    EXPECT_EQ(aviso->texto(), u"Referencia de comprobación añadida."_s);
    clic({10, 300});
    clic({45, 300});
    // Both labels are counted: the measurement made before the check and the one made after it.
    const auto valores = pestana()->findChildren<QLabel*>(u"valorMedicion"_s);
    ASSERT_EQ(valores.size(), 2);
    for (QLabel* valor : valores) {
        EXPECT_TRUE(valor->font().strikeOut());
        EXPECT_EQ(valor->toolTip(), u"Medida no fiable"_s);
    }
    EXPECT_NE(pestana()->findChild<Aviso*>(u"medidasNoFiables"_s), nullptr);

    // Removing the check reference clears the strike-through from every value.
    QTest::mouseClick(pestana()->findChild<QPushButton*>(u"quitarComprobacion"_s), Qt::LeftButton);
    QCoreApplication::processEvents();
    for (QLabel* valor : pestana()->findChildren<QLabel*>(u"valorMedicion"_s))
        EXPECT_FALSE(valor->font().strikeOut());
}

TEST_F(PestanaMedirTest, ElBotonCentralDesplazaSinMarcarYElEspacioEscribeEnElDialogo)
{
    abrir(archivo(u"plano.png"_s, png(1600, 1200)));
    Lienzo* lienzo = pestana()->lienzo();
    lienzo->setVista(Vista{1, 0, 0});
    QTest::mousePress(lienzo, Qt::MiddleButton, {}, {100, 100});
    // The move event is built by hand so that it carries the middle button as held during the
    // drag.
    QMouseEvent mover(QEvent::MouseMove, QPointF(150, 120), lienzo->mapToGlobal(QPointF(150, 120)), Qt::NoButton,
                      Qt::MiddleButton, {});
    QApplication::sendEvent(lienzo, &mover);
    QTest::mouseRelease(lienzo, Qt::MiddleButton, {}, {150, 120});
    // Dragging by (50, 20) shifts the view by exactly that and adds no point in progress.
    EXPECT_EQ(lienzo->vista(), (Vista{1, 50, 20}));
    EXPECT_TRUE(pestana()->sesion().enCurso().empty());

    // Escape, Backspace and Enter outside text fields act on the points in progress.
    clic({100, 100});
    EXPECT_EQ(pestana()->sesion().enCurso().size(), 1u);
    // Escape on the canvas drops the single point in progress.
    QTest::keyClick(lienzo, Qt::Key_Escape);
    EXPECT_TRUE(pestana()->sesion().enCurso().empty());

    QLineEdit* editor = marcarReferencia();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, u"1"_s);
    // Inside the dialog's field, Space types a space and does not trigger the canvas's space
    // state.
    QTest::keyClick(editor, Qt::Key_Space);
    QTest::keyClicks(editor, u"5"_s);
    EXPECT_EQ(editor->text(), u"1 5"_s);
    EXPECT_FALSE(lienzo->espacioPulsado());
    // Backspace edits the text rather than removing a point.
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(editor->text(), u"1 "_s);
}

} // namespace
