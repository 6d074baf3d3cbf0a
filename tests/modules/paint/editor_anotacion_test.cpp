/*
 * Exercises the annotation editor through its real widgets. Each test stores a plan picture and
 * its document in a temporary store, routes to the paint screen, waits until the editor reports it
 * is open, and then drives tools with simulated clicks, drags and keys. The fixture installs a
 * platform backed by scripted services before the window is shown, and it clears that platform
 * only after the widgets are gone. Exports are answered by queueing a save path in those services.
 * Assertions read the session's annotation JSON, the stored record, the exported files and the
 * floating notice.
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
#include "host/captura.h"
#include "host/pantallas.h"
#include "models/calibracion.h"
#include "models/documento_paint.h"
#include "modules/paint/dialogo_texto_anotacion.h"
#include "modules/paint/editor_anotacion.h"
#include "modules/paint/panel_anotacion.h"
#include "modules/paint/pantalla_paint.h"
#include "shell/apariencia.h"
#include "shell/area_contenido.h"
#include "shell/aviso_flotante.h"
#include "shell/campo_numero.h"
#include "shell/dialogo_medida_conocida.h"
#include "shell/lienzo.h"
#include "shell/trabajo_con_progreso.h"
#include "store/colecciones.h"
#include "store/documento_enlazado.h"

#include <poppler-qt6.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace vellisca;
using namespace Qt::StringLiterals;
using H = HerramientaAnotacion;
using Json = nlohmann::ordered_json;

namespace {

// Builds a light picture with a dark vertical line every 50 px and returns it encoded as PNG. An
// 800 px wide plan gets lines at x = 0, 50, …, 750, which is 16 lines, so the background is never
// uniform.
QByteArray planoPng(int ancho, int alto)
{
    QImage imagen(ancho, alto, QImage::Format_RGB32);
    imagen.fill(QColor(0xf4, 0xf4, 0xf0));
    for (int x = 0; x < ancho; x += 50)
        for (int y = 0; y < alto; ++y)
            imagen.setPixel(x, y, qRgb(40, 40, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, "PNG");
    return bytes;
}

class EditorAnotacionTest : public ::testing::Test {
protected:
    // The platform is built on the temporary store's folder and the scripted services, so every
    // file the editor saves or opens stays inside the test. Route changes are forwarded to the
    // content area, which is what lets a later navigation (irA) replace the screen. The window
    // must be active so that key clicks reach the focused widget.
    void SetUp() override
    {
        establecerPlataforma(servicios, std::make_shared<Plataforma>(almacen.carpeta(), *servicios));
        ventana.resize(1440, 900);
        auto* columna = new QVBoxLayout(&ventana);
        columna->addWidget(area);
        QObject::connect(&Enrutador::instancia(), &Enrutador::rutaCambiada, area, &AreaContenido::mostrarRuta);
        aviso = AvisoFlotante::instalarEn(&ventana);
        ventana.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    }

    // The area is deleted before deferred deletes are flushed and before the platform is cleared.
    // Objects queued for deletion are therefore destroyed while the platform is still installed.
    void TearDown() override
    {
        delete area;
        area = nullptr;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        establecerPlataforma(nullptr, nullptr);
    }

    // A plan picture stored as the program stores it, and its document.
    QString crearDocumento(const QString& nombre, int ancho, int alto)
    {
        // The bytes are kept so a test can compare them with an exported project or discard the
        // stored copy by its content id.
        fondo = planoPng(ancho, alto);
        const QString archivoId = idContenido(fondo);
        almacenArchivos().guardarContenido(archivoId, fondo);
        FondoPlano f;
        f.archivoId = archivoId;
        f.nombreOriginal = u"planta.png"_s;
        const QString id = u"paint-prueba"_s;
        // The id is fixed, so each test works on a single document.
        almacen->guardar(colecciones::paint, id, PlanoAnotado::nuevo(nombre, ancho, alto, f).aJson());
        return id;
    }

    // Resets the router to the document's route and shows it at once. It returns null if the
    // screen or its view is not an annotation editor, or if the editor never reports open within
    // the wait. A missing document still yields an editor, which shows a way back.
    EditorAnotacion* abrir(const QString& id)
    {
        Enrutador::instancia().reiniciar(u"#/paint/doc/"_s + id);
        area->mostrarRuta(Enrutador::instancia().ruta());
        auto* pantalla = qobject_cast<PantallaPaint*>(area->pantalla());
        auto* editor = pantalla ? qobject_cast<EditorAnotacion*>(pantalla->vista()) : nullptr;
        if (!editor || !esperarHasta([&] { return editor->abierto(); }))
            return nullptr;
        QApplication::processEvents();
        return editor;
    }

    QPoint enPantalla(EditorAnotacion* editor, QPointF p) const
    {
        return paginaAPantalla(editor->lienzo()->vista(), p).toPoint();
    }

    // Picks the tool through its button, then sends a press, ten intermediate moves and a release.
    // Tools that follow the path, such as the eraser and the highlighter, therefore see the whole
    // stroke. From (100,200) to (250,200) the moves land at x = 115, 130, …, 250.
    void arrastrar(EditorAnotacion* editor, H herramienta, QPointF a, QPointF b)
    {
        QTest::mouseClick(editor->botonHerramienta(herramienta), Qt::LeftButton);
        Lienzo* lienzo = editor->lienzo();
        QTest::mousePress(lienzo, Qt::LeftButton, {}, enPantalla(editor, a));
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(lienzo, enPantalla(editor, a + (b - a) * (i / 10.0)));
        QTest::mouseRelease(lienzo, Qt::LeftButton, {}, enPantalla(editor, b));
    }

    void clic(EditorAnotacion* editor, QPointF p)
    {
        QTest::mouseClick(editor->lienzo(), Qt::LeftButton, {}, enPantalla(editor, p));
    }

    std::optional<Json> guardado(const QString& id) const
    {
        const auto registro = almacen->obtener(colecciones::paint, id);
        return registro ? std::optional(registro->datos) : std::nullopt;
    }

    // The path is queued as the scripted answer to the save dialog before the button is clicked.
    // The helper then waits up to 10 s for the background job to finish and checks the notice that
    // names the written path.
    QString exportar(EditorAnotacion* editor, const QString& boton, const QString& archivo)
    {
        const QString ruta = QDir(salida.path()).filePath(archivo);
        servicios->respuestasGuardar.push_back(ruta);
        QTest::mouseClick(editor->botonBarra(boton), Qt::LeftButton);
        EXPECT_TRUE(esperarHasta([] { return !TrabajoConProgreso::hayTrabajoEnCurso(); }, 10000));
        QApplication::processEvents();
        EXPECT_EQ(aviso->texto(), u"Exportado: "_s + ruta);
        return ruta;
    }

    AlmacenTemporal almacen;
    QTemporaryDir salida;
    QByteArray fondo;
    // Shared with the platform; it records the filters and suggested names the save dialogs were
    // given.
    std::shared_ptr<prueba::ServiciosGuionizados> servicios = std::make_shared<prueba::ServiciosGuionizados>();
    QWidget ventana;
    // Created with the screen factory and deleted explicitly in TearDown, ahead of the window that
    // holds it.
    AreaContenido* area = new AreaContenido(&crearPantalla);
    AvisoFlotante* aviso = nullptr;
};

TEST_F(EditorAnotacionTest, RecorridoCompletoConExportacionesYSalidaDentroDeLaEspera)
{
    // The colon in the title matters later, when the suggested export name is checked.
    const QString id = crearDocumento(u"Planta: nivel 1"_s, 800, 600);
    EditorAnotacion* editor = abrir(id);
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->fondo().isNull());
    EXPECT_EQ(editor->botonHerramienta(H::nube)->toolTip(), u"Nube de revisión (N)"_s);
    // A fixed view makes the page points passed to clic and arrastrar land at predictable places
    // on the canvas.
    editor->lienzo()->setVista(Vista{1, 0, 0});

    // Calibrate 200 px = 2 m.
    QTest::mouseClick(editor->botonHerramienta(H::calibrar), Qt::LeftButton);
    EXPECT_EQ(editor->findChild<QLabel*>(u"ayudaHerramienta"_s)->text(),
              u"Calibrar: Marca los extremos de una medida conocida e indica cuánto mide en la realidad."_s);
    // The two clicks are 200 page units apart. Entering 2 makes that 2 m, so the 150-unit
    // dimension drawn below reads 1.5 m.
    clic(editor, {100, 100});
    clic(editor, {300, 100});
    auto* medida = ventana.findChild<DialogoMedidaConocida*>();
    ASSERT_NE(medida, nullptr);
    QTest::keyClicks(medida->medida()->editor(), u"2"_s);
    QTest::keyClick(medida->medida()->editor(), Qt::Key_Return);
    // Flushing deferred deletes disposes of the closed measurement dialog before the checks that
    // follow.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(aviso->texto(), u"Plano calibrado: las cotas y mediciones muestran medidas reales."_s);
    // After calibrating, the editor moves on to the dimension tool by itself.
    EXPECT_EQ(editor->sesion().herramienta(), H::cota);

    arrastrar(editor, H::cota, {100, 200}, {250, 200});
    const Json& anotaciones = editor->sesion().plano().anotaciones;
    ASSERT_EQ(anotaciones.size(), 1u);
    EXPECT_EQ(etiquetaCota(anotaciones[0], editor->sesion().opcionesEtiqueta()), u"1.5 m"_s);
    // The cloud becomes annotation 1. The eraser and undo steps below rely on that index.
    arrastrar(editor, H::nube, {300, 300}, {420, 380});

    QTest::mouseClick(editor->botonHerramienta(H::comentario), Qt::LeftButton);
    clic(editor, {550, 120});
    auto* dialogo = ventana.findChild<DialogoTextoAnotacion*>();
    ASSERT_NE(dialogo, nullptr);
    EXPECT_EQ(dialogo->peticion().titulo(), u"Comentario 1"_s);
    // Typed where the student types: with the focus in the field, a space is a space and not the canvas's pan.
    dialogo->campo()->setFocus();
    QTest::keyClicks(dialogo->campo(), u"Revisar muro"_s);
    // For pictures of the dialog: VELLISCA_CAPTURAS=folder writes it there in both themes.
    if (const QString carpeta = qEnvironmentVariable("VELLISCA_CAPTURAS"); !carpeta.isEmpty()) {
        for (const auto& [tema, nombre] : {std::pair{NombreTema::claro, "claro"}, std::pair{NombreTema::oscuro, "oscuro"}}) {
            Apariencia::instancia().aplicar(tema, TamanoInterfaz::normal);
            capturarVentana(ventana, QSize(1024, 680), carpeta + u"/dialogo-texto-"_s + QLatin1String(nombre) + u".png"_s);
        }
        Apariencia::instancia().aplicar(NombreTema::claro, TamanoInterfaz::normal);
        ventana.resize(1440, 900);
        QApplication::processEvents();
    }
    // Ctrl+Return accepts the dialog. The comment becomes annotation 2, after the dimension and
    // the cloud, and it is numbered 1.
    QTest::keyClick(dialogo->campo(), Qt::Key_Return, Qt::ControlModifier);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(anotaciones.size(), 3u);
    EXPECT_EQ(anotaciones[2]["numero"], 1);
    EXPECT_EQ(anotaciones[2]["texto"], "Revisar muro");
    // The comments panel creates its button asynchronously, named after the annotation's id, so
    // the test waits for it.
    EXPECT_TRUE(esperarHasta([&] { return editor->findChild<QPushButton*>(u"comentario-"_s +
                                                                         QString::fromStdString(anotaciones[2]["id"])); }));

    arrastrar(editor, H::resaltador, {50, 450}, {350, 450});
    ASSERT_EQ(anotaciones.size(), 4u);
    EXPECT_TRUE(anotaciones[3]["resaltador"].get<bool>());

    // The eraser along the cloud's left edge takes the cloud only.
    arrastrar(editor, H::borrador, {300, 250}, {300, 420});
    ASSERT_EQ(anotaciones.size(), 3u);
    EXPECT_EQ(anotaciones[1]["tipo"], "comentario");

    const QString png = exportar(editor, u"exportarPng"_s, u"plano.png"_s);
    EXPECT_EQ(QImageReader(png).size(), QSize(800, 600));
    EXPECT_EQ(servicios->filtrosVistos.back().front().nombre, u"Imagen PNG"_s);
    // In the suggested name, the colon of "Planta: nivel 1" becomes a hyphen and "-anotado.png" is
    // appended.
    EXPECT_EQ(servicios->sugeridos.back(), u"Planta- nivel 1-anotado.png"_s);
    const QString pdf = exportar(editor, u"exportarPdf"_s, u"plano.pdf"_s);
    auto documento = Poppler::Document::load(pdf);
    ASSERT_TRUE(documento);
    EXPECT_EQ(documento->info(u"Title"_s), u"Planta: nivel 1"_s);
    const QSizeF pagina = documento->page(0)->pageSizeF();
    // The PDF page is 600 × 450 for an 800 × 600 picture, 0.75 of each pixel dimension.
    EXPECT_NEAR(pagina.width(), 600, 0.01);
    EXPECT_NEAR(pagina.height(), 450, 0.01);
    const QString proyecto = exportar(editor, u"exportarProyecto"_s, u"plano.vepaint"_s);
    QFile archivo(proyecto);
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    // The project file carries the exact background bytes along with the current three
    // annotations.
    const ProyectoPaint leido = leerProyectoPaint(archivo.readAll());
    EXPECT_EQ(leido.fondo, fondo);
    EXPECT_EQ(leido.documento["anotaciones"].size(), 3u);

    // Undo brings the cloud back; leaving at once still writes it.
    editor->lienzo()->setFocus();
    QTest::keyClick(editor->lienzo(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(anotaciones.size(), 4u);
    EXPECT_TRUE(editor->enlace()->hayPendiente());
    // Leaving right away, before any delayed save, must still flush the pending write. The stored
    // record then has four annotations and keeps the calibration.
    irA(u"paint"_s);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto registro = guardado(id);
    ASSERT_TRUE(registro);
    ASSERT_EQ((*registro)["anotaciones"].size(), 4u);
    EXPECT_EQ((*registro)["anotaciones"][1]["tipo"], "nube");
    EXPECT_TRUE((*registro)["calibracion"].is_object());
}

TEST_F(EditorAnotacionTest, UnDocumentoQueNoExisteOfreceVolver)
{
    // The id has no record, yet the editor still opens. It shows a button that routes back to the
    // paint list.
    EditorAnotacion* editor = abrir(u"paint-no-existe"_s);
    ASSERT_NE(editor, nullptr);
    auto* volver = editor->findChild<QPushButton*>(u"volverDocumentos"_s);
    ASSERT_NE(volver, nullptr);
    EXPECT_TRUE(volver->isVisibleTo(editor));
    QTest::mouseClick(volver, Qt::LeftButton);
    EXPECT_EQ(Enrutador::instancia().fragmento(), u"#/paint"_s);
}

TEST_F(EditorAnotacionTest, SinLaCopiaDelFondoSeAbreIgualYLoDice)
{
    const QString id = crearDocumento(u"Planta"_s, 400, 300);
    // Discarding the stored copy of the background makes the editor open without a picture.
    almacenArchivos().descartarContenido(idContenido(fondo));
    EditorAnotacion* editor = abrir(id);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->fondo().isNull());
    // The notice names the original file name kept in the document, and annotations can still be
    // drawn.
    EXPECT_EQ(aviso->texto(),
              u"Falta la copia del archivo «planta.png». Las anotaciones se conservan; vuelve a importar el original."_s);
    editor->lienzo()->setVista(Vista{1, 0, 0});
    arrastrar(editor, H::linea, {10, 10}, {200, 10});
    EXPECT_EQ(editor->sesion().plano().anotaciones.size(), 1u);
}

TEST_F(EditorAnotacionTest, OtroColorEscribeElColorElegidoEnHexadecimal)
{
    EditorAnotacion* editor = abrir(crearDocumento(u"Planta"_s, 400, 300));
    ASSERT_NE(editor, nullptr);
    auto* otro = editor->panel()->findChild<QPushButton*>(u"otroColor"_s);
    ASSERT_NE(otro, nullptr);
    // The colour dialog is modal, so the click blocks inside its event loop. A zero-delay timer
    // scheduled before the click runs inside that loop and either picks the colour and accepts, or
    // rejects when given an invalid colour.
    const auto elegirEnElDialogo = [](const QColor& color) {
        QTimer::singleShot(0, [color] {
            auto* dialogo = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialogo, nullptr);
            EXPECT_EQ(dialogo->windowTitle(), u"Otro color"_s);
            if (color.isValid()) {
                dialogo->setCurrentColor(color);
                dialogo->accept();
            } else {
                dialogo->reject();
            }
        });
    };
    elegirEnElDialogo(QColor(0x12, 0x3a, 0xbc));
    QTest::mouseClick(otro, Qt::LeftButton);
    // The chosen colour is stored as a lowercase hex string.
    EXPECT_EQ(editor->sesion().estiloMostrado().color, u"#123abc"_s);
    // Cancelling keeps the colour.
    otro = editor->panel()->findChild<QPushButton*>(u"otroColor"_s);
    // An invalid colour makes the scripted dialog cancel, and the previous colour must remain.
    elegirEnElDialogo(QColor());
    QTest::mouseClick(otro, Qt::LeftButton);
    EXPECT_EQ(editor->sesion().estiloMostrado().color, u"#123abc"_s);
}

TEST_F(EditorAnotacionTest, ElNombreDeUnaCapaLaEligeYSeRenombraAlEscribir)
{
    const QString id = crearDocumento(u"Planta"_s, 400, 300);
    EditorAnotacion* editor = abrir(id);
    ASSERT_NE(editor, nullptr);
    // A second layer is added, and the first is made active again so the click below has to switch
    // layers.
    editor->sesion().nuevaCapa();
    editor->sesion().setCapaActiva(u"capa-1"_s);
    editor->panel()->reconstruir();
    // Every row's field shares the object name nombreCapa, so the row is found by its "capa"
    // property. The lookup runs again each time because the panel may rebuild its rows.
    const auto campoDe = [&](const QString& capa) -> QLineEdit* {
        for (QLineEdit* campo : editor->panel()->findChildren<QLineEdit*>(u"nombreCapa"_s))
            if (campo->property("capa").toString() == capa)
                return campo;
        return nullptr;
    };
    ASSERT_NE(campoDe(u"capa-2"_s), nullptr);
    QTest::mouseClick(campoDe(u"capa-2"_s), Qt::LeftButton);
    ASSERT_TRUE(esperarHasta([&] { return campoDe(u"capa-2"_s) && campoDe(u"capa-2"_s)->hasFocus(); }))
        << "the rebuilt row keeps the focus";
    EXPECT_EQ(editor->sesion().capaActiva(), u"capa-2"_s);
    QLineEdit* campo = campoDe(u"capa-2"_s);
    const auto herramienta = editor->sesion().herramienta();
    campo->selectAll();
    // The tool must not change. That proves letters typed into the field were not taken as tool
    // shortcuts.
    QTest::keyClicks(campo, u"Cotas"_s); // tool keys do not reach the editor from a text field
    QTest::keyClick(campo, Qt::Key_Return);
    // Return commits the rename of the second layer; the first layer keeps its name.
    ASSERT_TRUE(esperarHasta([&] { return editor->sesion().plano().capas[1]["nombre"] == "Cotas"; }));
    EXPECT_EQ(editor->sesion().herramienta(), herramienta);
    EXPECT_EQ(editor->sesion().plano().capas[0]["nombre"], "Anotaciones");
}

} // namespace

namespace {

Json punto(double x, double y)
{
    return Json{{"x", x}, {"y", y}};
}

// One annotation of every kind on a calibrated 1600 × 1000 plan.
Json anotacionesDeCadaTipo()
{
    Json lista = Json::array();
    auto agregar = [&](Json a, const char* color = "#d62828", double grosor = 3) {
        a["id"] = "a-" + std::to_string(lista.size() + 1);
        a["capa"] = "capa-1";
        a["color"] = color;
        a["grosor"] = grosor;
        a["opacidad"] = 1;
        lista.push_back(std::move(a));
    };
    agregar(Json{{"tipo", "trazo"}, {"resaltador", true},
                 {"puntos", Json::array({punto(150, 650), punto(600, 660), punto(900, 640)})}},
            "#f5d90a", 24);
    agregar(Json{{"tipo", "trazo"}, {"resaltador", false},
                 {"puntos", Json::array({punto(150, 150), punto(200, 110), punto(260, 170), punto(330, 120)})}});
    agregar(Json{{"tipo", "linea"}, {"a", punto(150, 250)}, {"b", punto(450, 250)}}, "#2563c9");
    agregar(Json{{"tipo", "flecha"}, {"a", punto(500, 320)}, {"b", punto(700, 220)}}, "#7c3aed");
    agregar(Json{{"tipo", "rect"}, {"a", punto(150, 320)}, {"b", punto(420, 520)}, {"relleno", true}}, "#2a9d8f");
    agregar(Json{{"tipo", "elipse"}, {"a", punto(1150, 150)}, {"b", punto(1450, 330)}, {"relleno", false}}, "#f77f00");
    agregar(Json{{"tipo", "nube"}, {"a", punto(1000, 450)}, {"b", punto(1350, 620)}});
    agregar(Json{{"tipo", "cota"}, {"a", punto(150, 850)}, {"b", punto(750, 850)}}, "#0f1f3d", 2);
    agregar(Json{{"tipo", "medida"}, {"cerrada", false}, {"puntos", Json::array({punto(850, 850), punto(1100, 850), punto(1100, 700)})}},
            "#2563c9", 3);
    agregar(Json{{"tipo", "medida"}, {"cerrada", true},
                 {"puntos", Json::array({punto(1200, 700), punto(1500, 700), punto(1500, 930), punto(1200, 930)})}},
            "#2a9d8f", 3);
    agregar(Json{{"tipo", "texto"}, {"p", punto(480, 400)}, {"texto", "Muro a demoler"}, {"tamano", 28}}, "#d62828");
    agregar(Json{{"tipo", "nota"}, {"p", punto(760, 100)}, {"texto", "Verificar vano\nde la puerta"}, {"tamano", 22}});
    agregar(Json{{"tipo", "comentario"}, {"p", punto(1050, 280)}, {"numero", 1}, {"texto", "Falta cota"}, {"tamano", 30}});
    agregar(Json{{"tipo", "comentario"}, {"p", punto(700, 560)}, {"numero", 2}, {"texto", ""}, {"tamano", 30}}, "#2563c9");
    return lista;
}

} // namespace

TEST_F(EditorAnotacionTest, PintaCadaTipoSobreElPlano)
{
    const QString id = crearDocumento(u"Planta calibrada"_s, 1600, 1000);
    // The stored document is read back, given the fourteen annotations and a calibration, and
    // saved again before the editor opens it.
    Json datos = *guardado(id);
    datos["anotaciones"] = anotacionesDeCadaTipo();
    datos["calibracion"] = calibracionAJson(createCalibration({{100, 100}, {300, 100}, 2, u"m"_s}));
    almacen->guardar(colecciones::paint, id, datos);
    // For pictures of the screen: VELLISCA_FIXTURA_ANOTACION=folder keeps this data folder there.
    if (const QString destino = qEnvironmentVariable("VELLISCA_FIXTURA_ANOTACION"); !destino.isEmpty()) {
        QDir().mkpath(destino);
        // The store's whole folder, hidden files included, is copied with cp -a, and a non-zero
        // exit fails the test.
        ASSERT_TRUE(QProcess::execute(u"cp"_s, {u"-a"_s, almacen.carpeta() + u"/."_s, destino}) == 0);
    }
    EditorAnotacion* editor = abrir(id);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->sesion().plano().anotaciones.size(), 14u);
    // At zoom 0.5 the whole 1600 × 1000 plan fits, and page points halve on the canvas.
    editor->lienzo()->setVista(Vista{0.5, 0, 0});
    const QImage con = editor->lienzo()->canvas().convertToFormat(QImage::Format_RGB32);
    // Hiding capa-1 removes every annotation, so the second picture is the plan alone.
    editor->sesion().alternarVisible(u"capa-1"_s);
    const QImage sin = editor->lienzo()->canvas().convertToFormat(QImage::Format_RGB32);
    const qreal r = con.devicePixelRatio();
    // A point on each annotation, in page pixels: each one changes the picture near there.
    const QPointF puntos[] = {{610, 655}, {312, 132}, {310, 250}, {600, 270}, {310, 410}, {1150, 240}, {1000, 535},
                              {460, 850}, {1100, 682}, {1350, 760}, {492, 418}, {810, 150}, {1050, 280}, {700, 560}};
    // Scales a page point by the zoom and by the device pixel ratio, then looks for any differing
    // pixel in the surrounding 5 × 5 block. With ratio 1, (610,655) maps to (305,328), since 327.5
    // rounds up.
    auto cambia = [&](QPointF p) {
        const QPoint centro = (p * 0.5 * r).toPoint();
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy)
                if (con.pixel(centro + QPoint(dx, dy)) != sin.pixel(centro + QPoint(dx, dy)))
                    return true;
        return false;
    };
    for (const QPointF& p : puntos)
        EXPECT_TRUE(cambia(p)) << p.x() << ", " << p.y();
    // The comments' panel lists both, the empty one as "(sin texto)".
    QApplication::processEvents();
    // a-14 is the comment whose text is empty.
    auto* vacio = editor->findChild<QPushButton*>(u"comentario-a-14"_s);
    ASSERT_NE(vacio, nullptr);
    EXPECT_EQ(vacio->text(), u"(sin texto)"_s);
}
