/*
 * Tests the panel export dialog against a scripted platform: each save-dialog answer is queued in
 * respuestasGuardar, and every suggested name is recorded in sugeridos. Each test then checks the
 * written file, the project's "archivos" list and the notice text. The fixture creates a project
 * named "Museo" for every test, and panelVinculado builds a small sheet linked to it. The
 * cancelled-save test queues no save answer at all.
 */
#include "almacen_temporal.h"
#include "esperar.h"
#include "files/plataforma.h"
#include "files/plataforma_actual.h"
#include "files/servicios_guionizados.h"
#include "models/panel.h"
#include "models/proyecto.h"
#include "models/repositorio_proyectos.h"
#include "modules/paneles/dialogo_exportar_panel.h"
#include "ventana_con_aviso.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>

using namespace vellisca;
using Json = nlohmann::ordered_json;

namespace {

class DialogoExportarPanelTest : public PruebaConVentana {
protected:
    void SetUp() override
    {
        PruebaConVentana::SetUp();
        // Base SetUp runs first so the window and notice exist; the platform is then rebuilt over
        // this test's temporary store.
        servicios = std::make_shared<prueba::ServiciosGuionizados>();
        establecerPlataforma(servicios, std::make_shared<Plataforma>(almacen.carpeta(), *servicios));
        proyectoId = crearProyecto(Proyecto::desdeJson(Json{{"nombre", "Museo"}}));
    }
    void TearDown() override { establecerPlataforma(nullptr, nullptr); }

    // A small sheet linked to the project, exported at 72 ppp.
    Json panelVinculado() const
    {
        // A 200 × 100 mm sheet at 72 ppp exports as 200/25.4·72 = 566.9 → 567 by 100/25.4·72 =
        // 283.5 → 283 px, the size checked after saving.
        Json panel = createPanel(QStringLiteral("Fachada"), QStringLiteral("personalizado"),
                                 QStringLiteral("horizontal"), TamanoMm{200, 100});
        panel["proyectoId"] = proyectoId.toStdString();
        panel["ppp"] = 72;
        return panel;
    }

    DialogoExportarPanel* abrir(const Json& panel)
    {
        // The dialog is parented to the window; tests hold it in a QPointer, which becomes null if
        // the dialog is deleted on closing.
        auto* dialogo = new DialogoExportarPanel(panel, &ventana, FuentesExportacion{});
        dialogo->abrir();
        return dialogo;
    }

    // Returns an empty array when the project has no "archivos" key yet.
    Json archivosDelProyecto() const { return leerProyecto(proyectoId)->datos.value("archivos", Json::array()); }

    AlmacenTemporal almacen;
    QTemporaryDir destino;
    std::shared_ptr<prueba::ServiciosGuionizados> servicios;
    QString proyectoId;
};

} // namespace

TEST_F(DialogoExportarPanelTest, GuardadoVaAlArchivoYAlProyecto)
{
    const QString ruta = destino.filePath(QStringLiteral("fachada.png"));
    servicios->respuestasGuardar.push_back(ruta);
    QPointer<DialogoExportarPanel> dialogo = abrir(panelVinculado());
    dialogo->elegirFormato(QStringLiteral("png"));
    ASSERT_TRUE(dialogo->copiaProyecto() && dialogo->copiaProyecto()->isChecked());
    dialogo->botonExportar()->click();
    // The export button stays disabled while the job runs, so a second click cannot start another
    // export.
    EXPECT_FALSE(dialogo->botonExportar()->isEnabled());
    // Done means the dialog was deleted or hidden; either counts.
    ASSERT_TRUE(esperarHasta([&] { return dialogo.isNull() || !dialogo->isVisible(); }, 20000));
    EXPECT_EQ(aviso->texto(), QStringLiteral("Panel exportado (PNG, 72 ppp). Copia guardada en el proyecto «Museo»."));
    EXPECT_EQ(servicios->sugeridos, QStringList{QStringLiteral("Fachada.png")});
    EXPECT_EQ(QImage(ruta).size(), QSize(567, 283));
    ASSERT_EQ(archivosDelProyecto().size(), 1u);
    EXPECT_EQ(archivosDelProyecto()[0]["nombre"], "Fachada.png");

    // The same picture again: the project keeps one entry and says so.
    servicios->respuestasGuardar.push_back(ruta);
    dialogo = abrir(panelVinculado());
    dialogo->elegirFormato(QStringLiteral("png"));
    dialogo->botonExportar()->click();
    ASSERT_TRUE(esperarHasta([&] { return dialogo.isNull() || !dialogo->isVisible(); }, 20000));
    EXPECT_EQ(aviso->texto(),
              QStringLiteral("Panel exportado (PNG, 72 ppp). La copia ya estaba en el proyecto «Museo»."));
    EXPECT_EQ(archivosDelProyecto().size(), 1u);
}

TEST_F(DialogoExportarPanelTest, DialogoDeGuardarCanceladoNoEscribeNadaNiEnElProyecto)
{
    QPointer<DialogoExportarPanel> dialogo = abrir(panelVinculado());
    int terminadas = 0;
    // With no save answer queued, the dialog still emits exportacionTerminada once. It suggests
    // "Fachada.pdf", PDF being the default format, and writes nothing.
    QObject::connect(dialogo, &DialogoExportarPanel::exportacionTerminada, [&] { ++terminadas; });
    dialogo->botonExportar()->click();
    ASSERT_TRUE(esperarHasta([&] { return terminadas == 1; }, 20000));
    EXPECT_EQ(servicios->sugeridos, QStringList{QStringLiteral("Fachada.pdf")});
    EXPECT_TRUE(archivosDelProyecto().empty());
    EXPECT_TRUE(aviso->texto().isEmpty());
    EXPECT_TRUE(QDir(destino.path()).isEmpty());
}

TEST_F(DialogoExportarPanelTest, ProyectoBorradoNoCopiaNiDaError)
{
    Json panel = panelVinculado();
    // An id with no stored project: the file is still written and the notice, of type ok, omits
    // the project sentence.
    panel["proyectoId"] = "proyecto-borrado";
    const QString ruta = destino.filePath(QStringLiteral("fachada.jpg"));
    servicios->respuestasGuardar.push_back(ruta);
    QPointer<DialogoExportarPanel> dialogo = abrir(panel);
    dialogo->elegirFormato(QStringLiteral("jpg"));
    dialogo->botonExportar()->click();
    ASSERT_TRUE(esperarHasta([&] { return dialogo.isNull() || !dialogo->isVisible(); }, 20000));
    EXPECT_EQ(aviso->texto(), QStringLiteral("Panel exportado (JPG, 72 ppp)."));
    EXPECT_EQ(aviso->tipo(), TipoMensaje::ok);
    EXPECT_TRUE(QFile::exists(ruta));
}

TEST_F(DialogoExportarPanelTest, CancelarDetieneLaExportacionSinDejarArchivo)
{
    // An A2 at 300 ppp (34.8 MP) takes seconds to compose and encode.
    Json panel = createPanel(QStringLiteral("Grande"), QStringLiteral("A2"));
    panel["ppp"] = 300;
    servicios->respuestasGuardar.push_back(destino.filePath(QStringLiteral("grande.png")));
    QPointer<DialogoExportarPanel> dialogo = abrir(panel);
    dialogo->elegirFormato(QStringLiteral("png"));
    int terminadas = 0;
    QObject::connect(dialogo, &DialogoExportarPanel::exportacionTerminada, [&] { ++terminadas; });
    dialogo->botonExportar()->click();
    // A non-empty progress line shows the job is running before Escape and cancel are tried.
    ASSERT_TRUE(esperarHasta([&] { return !dialogo->lineaProgreso()->text().isEmpty(); }));
    EXPECT_TRUE(dialogo->barra()->isVisible());
    EXPECT_TRUE(dialogo->botonCancelar()->isEnabled());
    QTest::keyClick(dialogo, Qt::Key_Escape); // closing is refused while exporting
    EXPECT_TRUE(dialogo->isVisible());
    dialogo->botonCancelar()->click();
    ASSERT_TRUE(esperarHasta([&] { return terminadas == 1; }, 2000));
    EXPECT_TRUE(dialogo->isVisible());
    EXPECT_FALSE(dialogo->barra()->isVisible());
    EXPECT_TRUE(dialogo->botonExportar()->isEnabled());
    // sugeridos stays empty: the save dialog had not been reached when the job was cancelled.
    EXPECT_TRUE(servicios->sugeridos.isEmpty());
    EXPECT_TRUE(QDir(destino.path()).isEmpty());
    EXPECT_TRUE(aviso->texto().isEmpty());
    dialogo->botonCancelar()->click(); // idle again: "Cancelar" closes
    EXPECT_TRUE(esperarHasta([&] { return dialogo.isNull() || !dialogo->isVisible(); }));
}

TEST_F(DialogoExportarPanelTest, ResolucionesResumenYAvisos)
{
    // A1 stored at 600 ppp: 600 does not fit, so the dialog opens at 150; 300 ppp gives 69.7 MP.
    Json panel = createPanel(QStringLiteral("A1"), QStringLiteral("A1"));
    panel["ppp"] = 600;
    panel["elementos"] = Json::array({newImageElement(10, 10, 50, 50)});
    QPointer<DialogoExportarPanel> dialogo = abrir(panel);
    EXPECT_EQ(dialogo->ppp(), 150);
    EXPECT_EQ(dialogo->formato(), QStringLiteral("pdf"));
    // Without a project link, no "copy to project" checkbox is created.
    EXPECT_EQ(dialogo->copiaProyecto(), nullptr);
    QComboBox* lista = dialogo->listaResoluciones();
    lista->setCurrentIndex(lista->findData(300));
    EXPECT_EQ(lista->currentText(), QStringLiteral("300 ppp · impresión de alta calidad — 7016 × 9933 px"));
    EXPECT_EQ(dialogo->resumen()->text(),
              QStringLiteral("594 × 841 mm → 7016 × 9933 px (69.7 MP, ≈ 266 MB de memoria durante la exportación)."));
    // Joins the text of every label visible inside the dialog, so notes can be checked by their
    // wording.
    const auto textos = [&] {
        QStringList t;
        for (const QLabel* etiqueta : dialogo->findChildren<QLabel*>())
            if (etiqueta->isVisibleTo(dialogo))
                t << etiqueta->text();
        return t.join(u'\n');
    };
    EXPECT_TRUE(textos().contains(QStringLiteral("El PDF tiene el tamaño real del papel (594 × 841 mm)")));
    EXPECT_TRUE(textos().contains(
        QStringLiteral("Hay 1 marco(s) de imagen vacíos: se exportarán como recuadros grises.")));
    // Switching to PNG hides the note about the PDF's real paper size.
    dialogo->elegirFormato(QStringLiteral("png"));
    EXPECT_FALSE(textos().contains(QStringLiteral("El PDF tiene el tamaño real")));

    // A0: 300 ppp is offered disabled, marked too large.
    QPointer<DialogoExportarPanel> a0 = abrir(createPanel(QStringLiteral("A0"), QStringLiteral("A0")));
    QComboBox* listaA0 = a0->listaResoluciones();
    const int i300 = listaA0->findData(300);
    EXPECT_TRUE(listaA0->itemText(i300).endsWith(QStringLiteral(" (demasiado grande)")));
    const auto* modelo = qobject_cast<QStandardItemModel*>(listaA0->model());
    // The oversized resolution stays listed but its model item is disabled, so it cannot be
    // picked.
    EXPECT_FALSE(modelo->item(i300)->isEnabled());
    a0->cerrar();
    dialogo->cerrar();
}
