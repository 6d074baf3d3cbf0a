/*
 * Drives the norm page end to end inside the project window. Generated PDFs are written to a
 * temporary folder and imported into the store; then the test navigates by route and waits until
 * the viewer really shows the expected page. The first test covers highlights handed over from a
 * search, the page field, notes, search inside the document, zoom, the review dialog, and
 * replacing the document with a new version. The second covers an unknown norm, a record whose PDF
 * copy is absent, and the data dialog. Most steps finish asynchronously, so each action is
 * followed by esperarHasta on a condition rather than an immediate check.
 */
#include "esperar.h"
#include "modules/proyectos/ventana_proyectos.h"

#include "base/fechas.h"
#include "files/almacen_archivos.h"
#include "models/biblioteca_normativa.h"
#include "models/importacion_normativa.h"
#include "modules/normativa/dialogo_datos_norma.h"
#include "modules/normativa/dialogo_revision_norma.h"
#include "modules/normativa/pagina_norma.h"
#include "modules/normativa/pantalla_normativa.h"
#include "modules/normativa/visor_pdf_norma.h"
#include "pdf/pdf_prueba.h"
#include "shell/aviso.h"
#include "shell/campo_fecha.h"
#include "shell/tarjeta.h"
#include "store/identificadores.h"

#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QListWidget>
#include <QTextEdit>

using namespace vellisca;
using json = nlohmann::ordered_json;

namespace {

class PaginaNormaTest : public VentanaProyectos {
protected:
    // Yields null while another screen is current; pagina() passes that null on.
    PantallaNormativa* normativa() const { return qobject_cast<PantallaNormativa*>(marco->area()->pantalla()); }
    PaginaNorma* pagina() const { return normativa() ? normativa()->paginaNorma() : nullptr; }

    // A norm A.120 whose PDF has `paginas` pages; page 7 speaks of ramps, the others of stairs.
    PdfLeido importar(const QString& nombre, int paginas, const QString& extra = {})
    {
        // Every page is A4 in points (595 × 842) with a heading and one body line. Only page 7
        // speaks of ramps, which lets highlight and search checks target that page.
        std::vector<prueba::PaginaPdf> lista;
        for (int i = 1; i <= paginas; ++i)
            lista.push_back({595, 842,
                             {{72, 770, 12, QStringLiteral("Artículo %1.- %2").arg(i).arg(i == 7 ? QStringLiteral("Rampas") : QStringLiteral("Escaleras"))},
                              {72, 740, 12, i == 7 ? QStringLiteral("La rampa tendrá un ancho mínimo de 90 cm.")
                                                   : QStringLiteral("Los peldaños tendrán un paso de 25 cm ") + extra}}});
        // The file is closed before readPdfFile reads it back from the same path, so every byte is
        // on disk.
        const QString ruta = origen.filePath(nombre);
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(prueba::crearPdf(lista));
        f.close();
        return readPdfFile(ruta, nombre, ahora());
    }

    // A page counts as shown only when neither the norm nor its document is loading, the viewer is
    // visible and has pages, and alDia holds. Without alDia, a stale bitmap from an earlier
    // request would pass.
    bool mostrada(int numero) const
    {
        PaginaNorma* p = pagina();
        return p && !p->cargando() && !p->documentoCargando() && p->visor()->isVisible() && p->visor()->alDia() &&
               p->visor()->paginas() > 0 && p->visor()->pagina() == numero;
    }

    // Holds the generated PDFs and is removed together with the fixture.
    QTemporaryDir origen;
};

TEST_F(PaginaNormaTest, ResaltadosNotasRevisionYVersiones)
{
    const AlmacenArchivos archivos(almacen.carpeta());
    const PdfLeido primero = importar(QStringLiteral("A.120 2019.pdf"), 14);
    // Importing as new norm A.120 gives the record the id norma-a-120, which the routes and
    // readNorm calls below rely on.
    storeImport(*almacen, archivos, primero, DestinoImportacion::nueva(QStringLiteral("A.120"), QStringLiteral("Accesibilidad")), ahora());

    // From a search match: page 7 with the searched words highlighted.
    setPendingHighlights({QStringLiteral("rampa")});
    irA(QStringLiteral("normativa"), QStringLiteral("norma"), QStringLiteral("norma-a-120@7"));
    // The longer wait covers loading and drawing the PDF.
    ASSERT_TRUE(esperarHasta([&] { return mostrada(7); }, 10000));
    PaginaNorma* p = pagina();
    VisorPdfNorma* v = p->visor();
    // The heading "Rampas" and the line about the ramp; nothing of the other runs.
    ASSERT_EQ(v->resaltados().size(), 2u);
    for (const CajaTexto& c : v->resaltados())
        EXPECT_TRUE(c.texto.contains(QStringLiteral("ampa"))) << c.texto.toStdString();
    EXPECT_EQ(v->etiquetaResaltados()->text(), QStringLiteral("2 resaltados en esta página"));
    EXPECT_EQ(v->paginas(), 14);
    EXPECT_FALSE(v->imagen().isNull());
    // A freshly opened page starts in fit-to-width mode.
    EXPECT_TRUE(v->ajustando());

    // Reopened later the hand-off is gone: the same page without highlights.
    irA(QStringLiteral("normativa"), QStringLiteral("biblioteca"));
    irA(QStringLiteral("normativa"), QStringLiteral("norma"), QStringLiteral("norma-a-120@7"));
    ASSERT_TRUE(esperarHasta([&] { return mostrada(7); }, 10000));
    EXPECT_TRUE(p->visor()->resaltados().empty());
    EXPECT_FALSE(p->visor()->etiquetaResaltados()->isVisible());

    // The page field takes only a page of the document; anything else puts the number back.
    for (const QString& malo : {QStringLiteral("abc"), QStringLiteral("0"), QStringLiteral("15")}) {
        // Every rejected value puts back the current page number and leaves the page as it was. 15
        // is past the 14 pages.
        v->campoPagina()->setText(malo);
        QTest::keyClick(v->campoPagina(), Qt::Key_Return);
        EXPECT_EQ(v->campoPagina()->text(), QStringLiteral("7")) << malo.toStdString();
        EXPECT_EQ(v->pagina(), 7);
    }
    v->campoPagina()->setText(QStringLiteral("12"));
    QTest::keyClick(v->campoPagina(), Qt::Key_Return);
    ASSERT_TRUE(esperarHasta([&] { return mostrada(12); }, 10000));

    // A note on the page shown, then one without a page.
    EXPECT_EQ(p->vincularPagina()->text(), QStringLiteral(" Vincular a la página 12"));
    p->nuevaNota()->setPlainText(QStringLiteral("Revisar el paso"));
    // The button stores the note linked to page 12. Calling anadirNota directly with the box
    // unchecked stores one with no page.
    QTest::mouseClick(p->botonAnadirNota(), Qt::LeftButton);
    p->vincularPagina()->setChecked(false);
    p->nuevaNota()->setPlainText(QStringLiteral("General"));
    p->anadirNota();
    auto n = readNorm(*almacen, QStringLiteral("norma-a-120"));
    // The newest note comes first, so index 1 holds the earlier, page-linked note.
    ASSERT_EQ(n->notas.size(), 2u);
    EXPECT_EQ(n->notas[1]["texto"], "Revisar el paso");
    EXPECT_EQ(n->notas[1]["pagina"], 12);
    EXPECT_FALSE(n->notas[0].contains("pagina"));

    // Search inside: the article heading, then choosing it highlights and turns the page.
    p->busqueda()->setText(QStringLiteral("art. 7"));
    ASSERT_EQ(p->coincidencias()->count(), 1);
    EXPECT_TRUE(p->coincidencias()->item(0)->text().startsWith(QStringLiteral("Pág. 7 · Art. 7")));
    p->elegirCoincidencia(0);
    ASSERT_TRUE(esperarHasta([&] { return mostrada(7) && !p->visor()->resaltados().empty(); }, 10000));
    // The norm's code appears in no page text, so it finds nothing.
    p->busqueda()->setText(QStringLiteral("A.120"));
    EXPECT_EQ(p->coincidencias()->count(), 0);

    // Zoom out eight times stops at 30 %, in at 400 %.
    for (int i = 0; i < 8; ++i)
        v->alejar();
    EXPECT_DOUBLE_EQ(v->zoom(), 0.3);
    EXPECT_EQ(v->etiquetaZoom()->text(), QStringLiteral("30 %"));
    // Drawn at min(96 × zoom × pixel ratio, 400) ppp.
    ASSERT_TRUE(esperarHasta([&] { return mostrada(7); }, 10000));
    // At 30 % the dpi is under the cap, so it is exactly 96 × 0.3 × pixel ratio.
    EXPECT_NEAR(v->pppMostrado(), 96 * 0.3 * v->devicePixelRatioF(), 1e-9);
    // Twelve steps in from 30 % reach the 400 % ceiling.
    for (int i = 0; i < 12; ++i)
        v->acercar();
    EXPECT_DOUBLE_EQ(v->zoom(), 4.0);
    ASSERT_TRUE(esperarHasta([&] { return mostrada(7); }, 10000));
    // At pixel ratio 1 this is 384, under the cap. From a ratio of 1.25 upward the cap of 400
    // wins.
    EXPECT_DOUBLE_EQ(v->pppMostrado(), std::min(96 * 4.0 * v->devicePixelRatioF(), 400.0));
    // Goes back to fit-to-width before the next steps.
    v->ajustarAncho();

    // A review dated tomorrow cannot be saved; today can.
    p->abrirRevision();
    auto* r = qobject_cast<DialogoRevisionNorma*>(p->dialogo());
    ASSERT_TRUE(r);
    // The review dialog proposes "verified" as its result.
    EXPECT_EQ(r->resultado()->currentData().toString(), norma::verificada);
    // A future date disables saving and shows the date error.
    r->fecha()->setFecha(QDate::fromString(hoy(), Qt::ISODate).addDays(1));
    EXPECT_FALSE(r->botonGuardar()->isEnabled());
    EXPECT_EQ(r->errorFecha()->text(), QStringLiteral("Indica una fecha válida (no futura)."));
    r->fecha()->setFecha(QDate::fromString(hoy(), Qt::ISODate));
    ASSERT_TRUE(r->botonGuardar()->isEnabled());
    QTest::mouseClick(r->botonGuardar(), Qt::LeftButton);
    EXPECT_EQ(aviso->texto(), QStringLiteral("Revisión registrada."));
    n = readNorm(*almacen, QStringLiteral("norma-a-120"));
    EXPECT_EQ(n->estado, norma::verificada);
    EXPECT_EQ(n->fechaRevision, hoy());
    EXPECT_EQ(n->revisadoPor, QStringLiteral("Tú"));

    // A new version: the first goes to the versions with its review, and can be viewed from page 1.
    const PdfLeido segundo = importar(QStringLiteral("A.120 2023.pdf"), 9, QStringLiteral("(2023)"));
    // The queued path answers the next open-file dialog.
    servicios->respuestasAbrir.push_back({segundo.ruta});
    QString pregunta;
    // Records the confirmation text and accepts it.
    responderPreguntasCon([&](const QString& t) {
        pregunta = t;
        return true;
    });
    p->importarDocumento();
    // Success is both the toast and page 1 of the new 9-page document being shown.
    ASSERT_TRUE(esperarHasta([&] { return aviso->texto() == QStringLiteral("Documento importado.") && mostrada(1); }, 10000));
    EXPECT_EQ(pregunta, QStringLiteral("El documento actual (A.120 2019.pdf) pasará al historial de versiones y la norma "
                                       "volverá a quedar «pendiente de verificación». ¿Continuar?"));
    n = readNorm(*almacen, QStringLiteral("norma-a-120"));
    EXPECT_EQ(n->archivo->nombre, QStringLiteral("A.120 2023.pdf"));
    EXPECT_EQ(n->estado, norma::sinVerificar);
    ASSERT_EQ(n->versiones.size(), 1u);
    // The version entry keeps the review state and date the replaced document had.
    EXPECT_EQ(n->versiones[0]["estado"], "verificada");
    EXPECT_EQ(n->versiones[0]["fechaRevision"], hoy().toStdString());
    EXPECT_TRUE(p->tarjetaVersiones()->isVisible());
    EXPECT_EQ(p->visor()->paginas(), 9);

    // Viewing version 0 loads the old 14-page PDF with a notice and a way back.
    p->verVersion(0);
    ASSERT_TRUE(esperarHasta([&] { return mostrada(1) && p->visor()->paginas() == 14; }, 10000));
    EXPECT_TRUE(p->avisoVersion()->isVisible());
    EXPECT_TRUE(boton(p, QStringLiteral("Volver al documento actual")));
    // nullopt returns to the current document and hides the notice.
    p->verVersion(std::nullopt);
    ASSERT_TRUE(esperarHasta([&] { return mostrada(1) && p->visor()->paginas() == 9; }, 10000));
    EXPECT_FALSE(p->avisoVersion()->isVisible());

    // The same file again changes nothing.
    servicios->respuestasAbrir.push_back({segundo.ruta});
    // Importing the file that is already current is refused, and the version history stays at one
    // entry.
    p->importarDocumento();
    ASSERT_TRUE(esperarHasta([&] { return aviso->texto() == QStringLiteral("Ese archivo ya es el documento actual de esta norma."); }, 10000));
    EXPECT_EQ(readNorm(*almacen, QStringLiteral("norma-a-120"))->versiones.size(), 1u);
}

TEST_F(PaginaNormaTest, NoEncontradaCopiaQueFaltaYDatos)
{
    // An id with no record shows the empty state once loading ends.
    irA(QStringLiteral("normativa"), QStringLiteral("norma"), QStringLiteral("norma-nada"));
    ASSERT_TRUE(esperarHasta([&] { return pagina() && !pagina()->cargando(); }));
    EXPECT_TRUE(pagina()->vacio()->isVisible());

    // A document record whose copy is not in the data folder.
    Norma n;
    n.codigo = QStringLiteral("A.010");
    n.titulo = QStringLiteral("Condiciones generales");
    n.archivo = DocumentoNorma{QString(64, QLatin1Char('d')), QStringLiteral("a010.pdf"), 10, 3, true, ahora()};
    saveNorm(*almacen, QStringLiteral("norma-a-010"), n);
    irA(QStringLiteral("normativa"), QStringLiteral("norma"), QStringLiteral("norma-a-010"));
    PaginaNorma* p = pagina();
    ASSERT_TRUE(esperarHasta([&] { return !p->cargando() && !p->documentoCargando() && p->norma(); }));
    // The missing-copy warning replaces the viewer.
    EXPECT_TRUE(p->avisoFaltaCopia()->isVisible());
    EXPECT_FALSE(p->visor()->isVisible());

    // Editing the code keeps the record's id.
    p->abrirDatos();
    auto* d = qobject_cast<DialogoDatosNorma*>(p->dialogo());
    ASSERT_TRUE(d);
    // A link that is not a web address disables saving and shows the link error.
    d->enlace()->setText(QStringLiteral("javascript:alert(1)"));
    EXPECT_FALSE(d->botonGuardar()->isEnabled());
    EXPECT_TRUE(d->errorEnlace()->isVisible());
    d->enlace()->setText(QStringLiteral("https://example.org/a010.pdf"));
    // The code is normalised ("a 011" becomes "A.011"), but the record keeps its id norma-a-010.
    d->codigo()->setText(QStringLiteral("a 011"));
    ASSERT_TRUE(d->botonGuardar()->isEnabled());
    QTest::mouseClick(d->botonGuardar(), Qt::LeftButton);
    EXPECT_EQ(aviso->texto(), QStringLiteral("Datos guardados."));
    const auto guardada = readNorm(*almacen, QStringLiteral("norma-a-010"));
    EXPECT_EQ(guardada->codigo, QStringLiteral("A.011"));
    EXPECT_EQ(guardada->enlaceOficial, QStringLiteral("https://example.org/a010.pdf"));
}

} // namespace
