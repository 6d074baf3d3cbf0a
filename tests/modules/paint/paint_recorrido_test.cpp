/*
 * Drives the Paint module end to end through a real window. The fixture installs a scripted
 * platform over a temporary store, mounts the content area in a 1440×900 window and routes router
 * changes to it. Each test then navigates, clicks widgets and checks the repositories, the router
 * and the floating notice. Dialogs that block in their own loop are answered from a timer armed
 * before the call that opens them. Screenshots in both themes are written only when
 * VELLISCA_CAPTURAS names a folder.
 */
#include "impresion_qt.h"

#include "almacen_temporal.h"
#include "base/enrutador.h"
#include "esperar.h"
#include "files/plataforma.h"
#include "files/plataforma_actual.h"
#include "files/servicios_guionizados.h"
#include "host/captura.h"
#include "host/pantallas.h"
#include "models/documento_paint.h"
#include "models/escala_plano.h"
#include "models/repositorio_dibujos.h"
#include "models/repositorio_paint.h"
#include "models/repositorio_paneles.h"
#include "modules/paint/dialogo_calibrar_referencia.h"
#include "modules/paint/dialogo_enviar_paneles.h"
#include "modules/paint/dialogo_exportar_dibujo.h"
#include "modules/paint/dialogo_nuevo_dibujo.h"
#include "modules/paint/dialogo_pagina_pdf.h"
#include "modules/paint/editor_dibujo.h"
#include "modules/paint/inicio_paint.h"
#include "modules/paint/lienzo_dibujo.h"
#include "modules/paint/panel_lateral_dibujo.h"
#include "modules/paint/pantalla_paint.h"
#include "pdf/pdf_prueba.h"
#include "shell/apariencia.h"
#include "shell/area_contenido.h"
#include "shell/aviso_flotante.h"
#include "shell/campo_numero.h"
#include "shell/interruptor.h"
#include "shell/preguntar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace vellisca;
using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// Builds an in-memory PDF whose page N (counting from 1) carries the single text line "Planta N",
// so the page dialog has a real page count to validate against.
QByteArray pdfDePaginas(int paginas)
{
    std::vector<prueba::PaginaPdf> lista(static_cast<size_t>(paginas));
    for (int i = 0; i < paginas; ++i)
        lista[size_t(i)].lineas.push_back({72, 700, 14, u"Planta %1"_s.arg(i + 1)});
    return prueba::crearPdf(lista);
}

// Each test gets its own temporary store, output folder, scripted services and window, so
// repositories start empty and queued open/save answers never leak between tests.
class PaintRecorrido : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The platform goes in before anything is shown, so every screen the area builds reads the
        // temporary store and takes its file-dialog answers from servicios.
        establecerPlataforma(servicios, std::make_shared<Plataforma>(almacen.carpeta(), *servicios));
        ventana.resize(1440, 900);
        auto* columna = new QVBoxLayout(&ventana);
        columna->setContentsMargins(0, 0, 0, 0);
        columna->addWidget(area);
        // Navigation reaches the area only through this signal: without it irA changes the route
        // but the area keeps its old screen.
        QObject::connect(&Enrutador::instancia(), &Enrutador::rutaCambiada, area, &AreaContenido::mostrarRuta);
        // Tests read the last message shown through aviso->texto().
        aviso = AvisoFlotante::instalarEn(&ventana);
        ventana.show();
        // Clicks and isVisible checks need the window mapped on screen first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    }

    void TearDown() override
    {
        // Replaces any question handler a test installed, so it cannot answer questions in the
        // next test.
        responderPreguntasCon({});
        // The area and any widgets queued with deleteLater are destroyed while the platform still
        // exists; only then is the platform cleared.
        delete area;
        area = nullptr;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        establecerPlataforma(nullptr, nullptr);
    }

    void ir(const QString& ruta)
    {
        // Splits "modulo/sub/id": "paint/nuevo" gives ("paint", "nuevo", ""), and "paint" gives
        // ("paint", "", ""). section(u'/', 2) keeps everything after the second slash, so an id
        // containing slashes stays whole.
        irA(ruta.section(u'/', 0, 0), ruta.section(u'/', 1, 1), ruta.section(u'/', 2));
        // Lets the route change reach the area before the caller inspects it.
        QApplication::processEvents();
    }

    // These return null while another module or another Paint view is showing, which lets tests
    // poll them with esperarHasta.
    PantallaPaint* pantalla() const { return qobject_cast<PantallaPaint*>(area->pantalla()); }
    EditorDibujo* editor() const { return pantalla() ? qobject_cast<EditorDibujo*>(pantalla()->vista()) : nullptr; }
    InicioPaint* inicio() const { return pantalla() ? qobject_cast<InicioPaint*>(pantalla()->vista()) : nullptr; }

    // Writes the bytes under the output folder and returns the path, which tests queue as the next
    // "open file" answer.
    QString archivo(const QString& nombre, const QByteArray& bytes)
    {
        const QString ruta = QDir(salida.path()).filePath(nombre);
        QFile f(ruta);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return ruta;
    }

    // The page dialog waits in its own loop: it is answered from a timer.
    void responderPagina(int pagina)
    {
        // The 50 ms timer fires inside the dialog's own loop. It first types pagina + 10, which
        // lies past the end of the test PDFs, so accept must stay disabled; for example, 2 is
        // typed as 12 and then as 2, which enables it.
        QTimer::singleShot(50, &ventana, [this, pagina] {
            auto* dialogo = ventana.findChild<DialogoPaginaPdf*>();
            ASSERT_NE(dialogo, nullptr);
            QLineEdit* campo = dialogo->campo()->editor();
            campo->selectAll();
            QTest::keyClicks(campo, QString::number(pagina + 10));
            EXPECT_FALSE(dialogo->aceptar()->isEnabled());
            campo->selectAll();
            QTest::keyClicks(campo, QString::number(pagina));
            ASSERT_TRUE(dialogo->aceptar()->isEnabled());
            capturar(u"dialogo-pagina"_s);
            QTest::mouseClick(dialogo->aceptar(), Qt::LeftButton);
        });
    }

    // VELLISCA_CAPTURAS=folder writes what the window shows now, in both themes.
    void capturar(const QString& nombre)
    {
        const QString carpeta = qEnvironmentVariable("VELLISCA_CAPTURAS");
        if (carpeta.isEmpty())
            return;
        // Captures are written as <carpeta>/<nombre>-claro.png and -oscuro.png at 1024×680.
        for (const auto& [tema, sufijo] : {std::pair{NombreTema::claro, "claro"}, std::pair{NombreTema::oscuro, "oscuro"}}) {
            Apariencia::instancia().aplicar(tema, TamanoInterfaz::normal);
            capturarVentana(ventana, QSize(1024, 680), carpeta + u"/"_s + nombre + u"-"_s + QLatin1String(sufijo) + u".png"_s);
        }
        // Restores the light theme and the fixture size, so later checks run under the same layout
        // whether or not captures were taken.
        Apariencia::instancia().aplicar(NombreTema::claro, TamanoInterfaz::normal);
        ventana.resize(1440, 900);
        QApplication::processEvents();
    }

    DialogoExportarDibujo* abrirExportar()
    {
        // The export button is found by its tooltip; if several buttons match, the last one is
        // used.
        QToolButton* boton = nullptr;
        for (QToolButton* b : editor()->findChildren<QToolButton*>())
            if (b->toolTip() == u"Exportar"_s)
                boton = b;
        EXPECT_NE(boton, nullptr);
        QTest::mouseClick(boton, Qt::LeftButton);
        return ventana.findChild<DialogoExportarDibujo*>();
    }

    AlmacenTemporal almacen;
    QTemporaryDir salida;
    std::shared_ptr<prueba::ServiciosGuionizados> servicios = std::make_shared<prueba::ServiciosGuionizados>();
    QWidget ventana;
    // Created without a parent; SetUp's layout places it in ventana, and TearDown deletes it
    // explicitly before the platform is cleared.
    AreaContenido* area = new AreaContenido(&crearPantalla);
    AvisoFlotante* aviso = nullptr;
};

TEST_F(PaintRecorrido, NuevoDibujoReferenciaPdfExportacionesYEnvioAPaneles)
{
    // The new-drawing dialog opens with name, sheet and scale defaults already filled in; creating
    // it stores exactly one drawing.
    ir(u"paint/nuevo"_s);
    DialogoNuevoDibujo* nuevo = nullptr;
    ASSERT_TRUE(esperarHasta([&] { return (nuevo = ventana.findChild<DialogoNuevoDibujo*>()) != nullptr; }));
    EXPECT_EQ(nuevo->nombre()->text(), u"Planta de distribución"_s);
    EXPECT_EQ(nuevo->hoja()->currentText(), u"A3"_s);
    EXPECT_EQ(nuevo->escala()->currentText(), u"1:100"_s);
    capturar(u"dialogo-nuevo-dibujo"_s);
    QTest::mouseClick(nuevo->crear(), Qt::LeftButton);
    ASSERT_TRUE(esperarHasta([&] { return editor() && editor()->cargado(); }));
    const QString id = editor()->idDibujo();
    EXPECT_EQ(editor()->dibujo().nombre, u"Planta de distribución"_s);
    EXPECT_EQ(repositorioDibujos().listar().size(), 1u);

    // A PDF of two pages as the reference: page 2 is asked for.
    servicios->respuestasAbrir.push_back({archivo(u"planos.pdf"_s, pdfDePaginas(2))});
    // Armed before importarReferencia because the import blocks in the page dialog; the open-file
    // answer queued above supplies the PDF.
    responderPagina(2);
    editor()->panelLateral()->importarReferencia();
    ASSERT_TRUE(editor()->dibujo().referencia);
    // A reference taken from a PDF carries a paper size (papelMm).
    EXPECT_TRUE(editor()->dibujo().referencia->papelMm);
    EXPECT_EQ(aviso->texto(), u"Imagen de referencia colocada. Calíbrala con una medida conocida para dibujar encima a escala."_s);
    EXPECT_FALSE(editor()->referencia().isNull());
    // Calibrate: a second click on the first point cancels; then the 2 m marked measure 5 m in reality.
    EditorDibujo* e = editor();
    // A fixed view makes aPantalla map the same metre coordinates to the same pixels on every run.
    e->setVista({100, 100, 100});
    const ReferenciaDibujo antes = *e->dibujo().referencia;
    e->setModoReferencia(EditorDibujo::ModoReferencia::calibrar);
    auto clic = [&](QPointF metros) {
        QTest::mouseClick(e->lienzo(), Qt::LeftButton, {}, e->vista().aPantalla(metros).toPoint());
    };
    // Two clicks on the same point cancel the first point, so no dialog opens. The next pair,
    // (1,1) and (3,1), marks 2 m.
    clic({1, 1});
    clic({1, 1});
    EXPECT_EQ(ventana.findChild<DialogoCalibrarReferencia*>(), nullptr);
    clic({1, 1});
    clic({3, 1});
    auto* calibrar = ventana.findChild<DialogoCalibrarReferencia*>();
    ASSERT_NE(calibrar, nullptr);
    // "tres" is not a number: calibrating shows the error label and keeps the dialog open.
    QTest::keyClicks(calibrar->campo(), u"tres"_s);
    QTest::mouseClick(calibrar->calibrar(), Qt::LeftButton);
    EXPECT_TRUE(calibrar->error()->isVisible());
    calibrar->campo()->clear();
    // 500 cm is 5 m, against 2 m marked, so the factor is 2.5. The width grows by 2.5 and x is
    // scaled about the first point at x = 1: new x = 1 − (1 − old x)·2.5, so an old x of 0 becomes
    // −1.5.
    QTest::keyClicks(calibrar->campo(), u"500 cm"_s);
    capturar(u"dialogo-calibrar"_s);
    QTest::mouseClick(calibrar->calibrar(), Qt::LeftButton);
    EXPECT_EQ(aviso->texto(), u"Imagen calibrada: ahora sus medidas coinciden con las del dibujo."_s);
    EXPECT_NEAR(e->dibujo().referencia->ancho, antes.ancho * 2.5, 1e-9);
    EXPECT_NEAR(e->dibujo().referencia->x, 1 - (1 - antes.x) * 2.5, 1e-9);
    EXPECT_EQ(e->modoReferencia(), EditorDibujo::ModoReferencia::ninguno);
    // Flushes deferred deletes so the closed calibration dialog is gone before later findChild
    // lookups.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Visits tabs 2, 1 and 0 for captures and leaves the element tab selected.
    editor()->panelLateral()->pestanas()->setCurrentIndex(2);
    capturar(u"editor-hoja"_s);
    editor()->panelLateral()->pestanas()->setCurrentIndex(1);
    capturar(u"editor-capas"_s);
    editor()->panelLateral()->pestanas()->setCurrentIndex(0);
    capturar(u"editor-elemento"_s);

    // PNG at 300 ppp, the whole A3 sheet.
    DialogoExportarDibujo* exportar = abrirExportar();
    ASSERT_NE(exportar, nullptr);
    EXPECT_TRUE(exportar->conReferencia()->isVisible());
    // A3 is 420 × 297 mm. At 300 ppp that is 420/25.4·300 = 4960.6 → 4961 px and 297/25.4·300 =
    // 3507.9 → 3508 px, the size checked in the written PNG.
    exportar->elegirResolucion(300);
    EXPECT_EQ(exportar->lineaTamano()->text(), u"4961 × 3508 px · hoja A3 (420 × 297 mm) a escala 1:100"_s);
    capturar(u"dialogo-exportar"_s);
    const QString png = QDir(salida.path()).filePath(u"planta.png"_s);
    servicios->respuestasGuardar.push_back(png);
    QSignalSpy fin(exportar, &DialogoExportarDibujo::terminado);
    QTest::mouseClick(exportar->accion(), Qt::LeftButton);
    // While the job runs, the action button reads "Generando…". The first argument of terminado is
    // true on success; the wait allows up to 60 s.
    EXPECT_TRUE(exportar->trabajando());
    EXPECT_EQ(exportar->accion()->text(), u"Generando…"_s);
    ASSERT_TRUE(fin.wait(60000));
    EXPECT_TRUE(fin.front().front().toBool());
    EXPECT_EQ(QImageReader(png).size(), QSize(4961, 3508));
    EXPECT_EQ(aviso->texto(), u"Lámina exportada en PNG (420 × 297 mm, escala 1:100)."_s);
    // The suggested file name is the drawing name plus the format's extension.
    EXPECT_EQ(servicios->sugeridos.back(), u"Planta de distribución.png"_s);

    // A second export stopped midway leaves no file and the dialog open.
    exportar->elegirFormato(FormatoExportacionDibujo::pdf);
    const QString pdf = QDir(salida.path()).filePath(u"planta.pdf"_s);
    servicios->respuestasGuardar.push_back(pdf);
    fin.clear();
    QTest::mouseClick(exportar->accion(), Qt::LeftButton);
    // Waits for a percentage in the progress text, so the cancel lands on a running job rather
    // than one that has not started.
    ASSERT_TRUE(esperarHasta([&] { return exportar->progreso()->text().contains(u'%'); }, 20000));
    capturar(u"dialogo-exportar-trabajando"_s);
    QTest::mouseClick(exportar->botonCancelar(), Qt::LeftButton);
    ASSERT_TRUE(fin.wait(5000));
    EXPECT_FALSE(fin.front().front().toBool());
    EXPECT_FALSE(QFile::exists(pdf));
    // No planta*.pdf file may remain under any name matching that pattern, not just the chosen
    // path.
    EXPECT_TRUE(QDir(salida.path()).entryList({u"planta*"_s}).filter(u".pdf"_s).isEmpty());
    EXPECT_FALSE(exportar->trabajando());
    EXPECT_TRUE(exportar->isVisible());
    exportar->cerrar();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // To a new A3 panel: the A3 sheet keeps its scale and the panel opens.
    QToolButton* botonPaneles = nullptr;
    for (QToolButton* b : editor()->findChildren<QToolButton*>())
        if (b->toolTip() == u"Enviar a Paneles"_s)
            botonPaneles = b;
    ASSERT_NE(botonPaneles, nullptr);
    QTest::mouseClick(botonPaneles, Qt::LeftButton);
    auto* enviar = ventana.findChild<DialogoEnviarPaneles*>();
    ASSERT_NE(enviar, nullptr);
    EXPECT_EQ(enviar->formato()->currentText(), u"A3"_s);
    EXPECT_EQ(enviar->orientacion()->currentData().toString(), u"horizontal"_s);
    // No panel exists yet, so the "existing panel" choice is disabled.
    EXPECT_FALSE(enviar->existente()->isEnabled());
    EXPECT_EQ(enviar->nota()->text(), u"El plano se coloca a su tamaño real (420 × 297 mm): impreso el panel al 100 %, "
                                      "la escala 1:100 se conserva."_s);
    // A 420 × 297 mm sheet does not fit an A4 panel at 1:100, so the note proposes 1:150.
    // Switching back to A3 restores the full-size note before sending.
    enviar->formato()->setCurrentIndex(enviar->formato()->findText(u"A4"_s));
    EXPECT_TRUE(enviar->nota()->text().startsWith(u"La lámina (420 × 297 mm) no cabe a 1:100 en ese panel: se colocará a 1:150"_s))
        << enviar->nota()->text().toStdString();
    enviar->formato()->setCurrentIndex(enviar->formato()->findText(u"A3"_s));
    capturar(u"dialogo-enviar-paneles"_s);
    QTest::mouseClick(enviar->enviar(), Qt::LeftButton);
    EXPECT_EQ(aviso->texto(), u"Plano añadido al panel a escala real 1:100. Queda vinculado al dibujo."_s);
    // Sending creates exactly one panel, routes to paneles/<its id>, and links the first element
    // to the drawing at scale 100.
    const std::vector<RegistroAlmacenado> lista = paneles().listar();
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(Enrutador::instancia().ruta().modulo, u"paneles"_s);
    EXPECT_EQ(Enrutador::instancia().ruta().id, lista[0].id);
    const Json& plano = lista[0].datos["elementos"][0];
    EXPECT_EQ(plano["dibujoId"], id.toStdString());
    EXPECT_EQ(plano["referencia"], true);
    EXPECT_NEAR(planScale(plano), 100, 1e-6);
}

// Starts from an empty store: the drawings title is hidden and the documents title counts 0.
TEST_F(PaintRecorrido, InicioCreaLienzoYAnotaLaSegundaPaginaDeUnPdf)
{
    ir(u"paint"_s);
    ASSERT_NE(inicio(), nullptr);
    EXPECT_FALSE(inicio()->tituloDibujos()->isVisible());
    EXPECT_EQ(inicio()->tituloDocumentos()->text(), u"Mis documentos (0)"_s);
    capturar(u"inicio-vacio"_s);

    // "Crear" stores a blank A3 canvas and routes to its "doc" view; its id is kept to tell it
    // apart from the PDF document.
    QTest::mouseClick(inicio()->boton(u"Crear"_s), Qt::LeftButton);
    ASSERT_TRUE(esperarHasta([&] { return Enrutador::instancia().ruta().sub == u"doc"_s; }));
    const QString lienzo = Enrutador::instancia().ruta().id;
    const PlanoAnotado hoja = PlanoAnotado::desdeJson(repositorioPaint().leer(lienzo)->datos);
    EXPECT_EQ(hoja.nombre, u"Lienzo A3"_s);
    EXPECT_EQ(hoja.ancho, 2480);

    ir(u"paint"_s);
    servicios->respuestasAbrir.push_back({archivo(u"entrega.pdf"_s, pdfDePaginas(3))});
    // Three pages are offered and page 2 is chosen. The wait requires a "doc" route whose id
    // differs from the canvas.
    responderPagina(2);
    QTest::mouseClick(inicio()->boton(u"Abrir archivo"_s), Qt::LeftButton);
    ASSERT_TRUE(esperarHasta([&] { return Enrutador::instancia().ruta().id != lienzo && Enrutador::instancia().ruta().sub == u"doc"_s; }));
    const PlanoAnotado pagina = PlanoAnotado::desdeJson(repositorioPaint().leer(Enrutador::instancia().ruta().id)->datos);
    EXPECT_EQ(pagina.nombre, u"entrega (pág. 2)"_s);
    EXPECT_EQ(pagina.fondo->pagina, 2);

    // Back home: both documents listed, a drawing card after creating one; deleting asks and reloads.

    ir(u"paint"_s);
    // Both documents are listed, the PDF one in the first row, each with its source text in column
    // 1.
    EXPECT_EQ(inicio()->tituloDocumentos()->text(), u"Mis documentos (2)"_s);
    QTableWidget* tabla = inicio()->tablaDocumentos();
    ASSERT_EQ(tabla->rowCount(), 2);
    EXPECT_EQ(tabla->item(0, 1)->text(), u"entrega.pdf · pág. 2"_s);
    EXPECT_EQ(tabla->item(1, 1)->text(), u"Lienzo en blanco"_s);
    EXPECT_EQ(tabla->item(0, 3)->text(), u"No"_s);
    // The drawing is saved straight to the repository with an empty id, so the home view shows it
    // only after recargar.
    Dibujo d = nuevoDibujo(u"Vivienda"_s, u"A1"_s);
    repositorioDibujos().guardar({}, dibujoAJson(d));
    inicio()->recargar();
    EXPECT_EQ(inicio()->tituloDibujos()->text(), u"Mis dibujos arquitectónicos (1)"_s);
    EXPECT_TRUE(inicio()->findChild<QLabel*>() != nullptr);
    capturar(u"inicio-lleno"_s);
    // The handler accepts only this exact question text and answers false to any other.
    responderPreguntasCon([](const QString& pregunta) {
        return pregunta == u"¿Eliminar «Vivienda»? Irá a la papelera (Configuración) y podrás restaurarlo."_s;
    });
    QToolButton* borrar = nullptr;
    // The delete button is found by its accessible name, which embeds the drawing's name.
    for (QToolButton* b : inicio()->findChildren<QToolButton*>())
        if (b->accessibleName() == u"Eliminar «Vivienda»"_s)
            borrar = b;
    ASSERT_NE(borrar, nullptr);
    QTest::mouseClick(borrar, Qt::LeftButton);
    // Deletion waits on the answered question and then reloads; the wait ends once the repository
    // lists no drawings.
    ASSERT_TRUE(esperarHasta([&] { return repositorioDibujos().listar().empty(); }));
    EXPECT_EQ(aviso->texto(), u"Dibujo enviado a la papelera."_s);
}

} // namespace
