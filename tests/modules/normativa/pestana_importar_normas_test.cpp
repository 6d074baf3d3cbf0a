/*
 * Tests the import tab of the normative screen: a batch of PDFs reviewed row by row before import,
 * then JSON packages, export and category management. Files are written into a temporary folder
 * and picked through answers queued on the fake services for the open and save dialogs, and a
 * callback answers confirmations. Imports and reloads finish asynchronously, so each action waits
 * on the review dialog or on the library reaching an expected norm count.
 */
#include "esperar.h"
#include "modules/proyectos/ventana_proyectos.h"

#include "base/fechas.h"
#include "models/biblioteca_normativa.h"
#include "models/paquete_normativa.h"
#include "modules/normativa/dialogo_revisar_importacion.h"
#include "modules/normativa/pantalla_normativa.h"
#include "modules/normativa/pestana_importar_normas.h"
#include "pdf/pdf_prueba.h"
#include "shell/trabajo_con_progreso.h"

#include <QFile>

using namespace vellisca;
using json = nlohmann::ordered_json;

namespace {

class PestanaImportarNormasTest : public VentanaProyectos {
protected:
    PantallaNormativa* normativa() const { return qobject_cast<PantallaNormativa*>(marco->area()->pantalla()); }

    // Opens the import tab and waits for the library. It uses EXPECT rather than ASSERT because it
    // must return a value, and it returns null if the screen is missing.
    PestanaImportarNormas* abrirPestana()
    {
        irA(QStringLiteral("normativa"), QStringLiteral("importar"));
        PantallaNormativa* p = normativa();
        EXPECT_TRUE(p);
        EXPECT_TRUE(esperarHasta([&] { return p && p->biblioteca() && !p->cargando(); }));
        return p ? p->importar() : nullptr;
    }

    // True once the screen has finished loading and the library holds exactly `normas` norms.
    bool recargada(std::size_t normas) const
    {
        PantallaNormativa* p = normativa();
        return p && !p->cargando() && p->biblioteca() && p->biblioteca()->normas.size() == normas;
    }

    // The file closes when f goes out of scope at the return, before anyone reads it.
    QString escribir(const QString& nombre, const QByteArray& bytes)
    {
        const QString ruta = origen.filePath(nombre);
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return ruta;
    }

    // Each page gets its own number after the text, so the pages differ.
    static QByteArray pdf(const QString& texto, int paginas = 1)
    {
        std::vector<prueba::PaginaPdf> lista;
        for (int i = 0; i < paginas; ++i)
            lista.push_back({595, 842, {{72, 770, 10, texto + QStringLiteral(" página %1").arg(i + 1)}}});
        return prueba::crearPdf(lista);
    }

    QTemporaryDir origen;
};

TEST_F(PestanaImportarNormasTest, LoteDeTresPdfConRevision)
{
    PestanaImportarNormas* t = abrirPestana();
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->botonPaginaOficial()->isVisible()); // the index names no official page
    EXPECT_FALSE(t->botonExportar()->isEnabled());

    const QString v1 = escribir(QStringLiteral("A.120 2019.pdf"),
                                pdf(QStringLiteral("Norma A.120 accesibilidad universal en edificaciones, versión de 2019"), 3));
    const QString v2 = escribir(QStringLiteral("A.120 2023.pdf"),
                                pdf(QStringLiteral("Norma A.120 accesibilidad universal en edificaciones, versión de 2023"), 4));
    const QString otro = escribir(QStringLiteral("manual.pdf"), pdf(QStringLiteral("Reglamento de la norma EM.110"), 2));
    // Not a PDF: reading it fails, while the other three files still go on to review.
    const QString texto = escribir(QStringLiteral("notas.txt"), "texto");
    // One open dialog returns all four paths.
    servicios->respuestasAbrir.push_back({v1, v2, otro, texto});
    t->elegirPdf();
    // Choosing is disabled while the files are read and enabled again once the review opens.
    EXPECT_FALSE(t->botonElegirPdf()->isEnabled());
    ASSERT_TRUE(esperarHasta([&] { return t->revision() != nullptr; }, 10000));
    EXPECT_TRUE(t->botonElegirPdf()->isEnabled());
    EXPECT_TRUE(t->estado()->text().isEmpty());
    // The open dialog offered a PDF filter.
    EXPECT_EQ(servicios->filtrosVistos.back().front().nombre, QStringLiteral("Documentos PDF"));
    // The failure toast counts and names the unreadable file.
    EXPECT_EQ(aviso->texto(), QStringLiteral("No se pudieron leer 1 archivos. notas.txt: «notas.txt» no es un PDF."));

    DialogoRevisarImportacion* d = t->revision();
    // One row per readable PDF; the text file is left out.
    ASSERT_EQ(d->filas().size(), 3u);
    EXPECT_EQ(d->destino(0)->accessibleName(), QStringLiteral("Destino de A.120 2019.pdf"));
    // An empty library: every row proposes a new norm with the recognised code.
    EXPECT_EQ(d->destino(0)->currentData().toString(), QStringLiteral("nueva"));
    EXPECT_EQ(d->codigo(0)->text(), QStringLiteral("A.120"));
    EXPECT_EQ(d->codigo(2)->text(), QStringLiteral("EM.110"));
    // The title comes from the file name without its extension.
    EXPECT_EQ(d->titulo(2)->text(), QStringLiteral("manual"));
    EXPECT_EQ(d->botonImportar()->text(), QStringLiteral("Importar 3"));
    EXPECT_TRUE(d->botonImportar()->isEnabled());
    // A row to import without a code blocks the whole batch.
    d->codigo(2)->clear();
    EXPECT_FALSE(d->botonImportar()->isEnabled());
    d->destino(2)->setCurrentIndex(0); // No importar
    // Once that row is skipped, the count drops to 2 and import is allowed again.
    EXPECT_EQ(d->botonImportar()->text(), QStringLiteral("Importar 2"));
    EXPECT_TRUE(d->botonImportar()->isEnabled());

    QTest::mouseClick(d->botonImportar(), Qt::LeftButton);
    // Two norms result from the two kept rows.
    ASSERT_TRUE(esperarHasta([&] { return t->revision() == nullptr && recargada(2); }, 10000));
    EXPECT_EQ(aviso->texto(), QStringLiteral("2 documentos importados. Quedan pendientes de verificación hasta que los "
                                             "revises."));
    // Both new rows had the same code: the second took a fresh id.
    const auto a120 = readNorm(*almacen, QStringLiteral("norma-a-120"));
    ASSERT_TRUE(a120 && a120->archivo);
    // The first row took the plain id norma-a-120.
    EXPECT_EQ(a120->archivo->nombre, QStringLiteral("A.120 2019.pdf"));
    EXPECT_EQ(a120->archivo->paginas, 3);

    // Again the two versions, now both to the existing norm: the notes tell what will happen.
    servicios->respuestasAbrir.push_back({v1, v2});
    t->elegirPdf();
    ASSERT_TRUE(esperarHasta([&] { return t->revision() != nullptr; }, 10000));
    d = t->revision();
    EXPECT_EQ(d->destino(0)->currentData().toString(), QStringLiteral("omitir")); // already its document
    // Both rows are sent to the existing A.120.
    d->destino(0)->setCurrentIndex(d->destino(0)->findData(QStringLiteral("norma-a-120")));
    d->destino(1)->setCurrentIndex(d->destino(1)->findData(QStringLiteral("norma-a-120")));
    const QString varios = QStringLiteral("Varios archivos van a la misma norma: solo el último quedará como documento "
                                          "principal.");
    // Each row explains its own effect and repeats the warning shared by rows that target the same
    // norm.
    EXPECT_EQ(d->notas(0), (QStringList{QStringLiteral("Este mismo archivo ya está importado en A.120."), varios}));
    EXPECT_EQ(d->notas(1), (QStringList{QStringLiteral("A.120 ya tiene un PDF (A.120 2019.pdf): pasará al historial de "
                                                       "versiones."),
                                        varios}));
    QTest::mouseClick(d->botonImportar(), Qt::LeftButton);
    ASSERT_TRUE(esperarHasta([&] { return t->revision() == nullptr && !normativa()->cargando(); }, 10000));
    const auto tras = readNorm(*almacen, QStringLiteral("norma-a-120"));
    // The last row becomes the main document and the 2019 file moves to versions. Re-importing it
    // did not add a second entry.
    EXPECT_EQ(tras->archivo->nombre, QStringLiteral("A.120 2023.pdf"));
    ASSERT_EQ(tras->versiones.size(), 1u);
    EXPECT_EQ(tras->versiones[0]["archivo"]["nombre"], "A.120 2019.pdf");
    // A new document sets the norm back to unverified.
    EXPECT_EQ(tras->estado, norma::sinVerificar);
}

TEST_F(PestanaImportarNormasTest, PaquetesExportacionYCategorias)
{
    PestanaImportarNormas* t = abrirPestana();
    ASSERT_TRUE(t);

    // A package that fails validation writes nothing and asks nothing.
    const QString malo = escribir(QStringLiteral("malo.json"),
                                  R"({"formato":"vellisca-normativa","version":1,"normas":[{"codigo":"A.010","titulo":"x","estado":"vigente"}]})");
    const QString roto = escribir(QStringLiteral("roto.json"), "{no");
    // Counts confirmations, to prove that invalid files never ask.
    int preguntas = 0;
    QString pregunta;
    responderPreguntasCon([&](const QString& texto) {
        ++preguntas;
        pregunta = texto;
        return true;
    });
    // Each bad file shows its own error toast.
    for (const auto& [ruta, mensaje] :
         {std::pair{malo, QStringLiteral("Estado desconocido en A.010: vigente.")},
          std::pair{roto, QStringLiteral("El archivo no es un JSON válido.")}}) {
        servicios->respuestasAbrir.push_back({ruta});
        t->importarPaquete();
        EXPECT_EQ(aviso->texto(), mensaje);
    }
    EXPECT_EQ(preguntas, 0);
    // Nothing reached the store.
    EXPECT_TRUE(almacen->listar(colecciones::normas).empty());

    // This package has a code to normalise ("a 120"), a source that is not a web address, and one
    // norm already reviewed.
    const QString bueno = escribir(QStringLiteral("bueno.json"), R"({"formato":"vellisca-normativa","version":1,
        "nombre":"Taller","fuente":"file:///etc/passwd","normas":[
        {"codigo":"A.010","titulo":"Condiciones generales","categorias":["Arquitectura","Taller"]},
        {"codigo":"a 120","titulo":"Accesibilidad","estado":"verificada","fechaRevision":"2026-01-02"}]})");
    servicios->respuestasAbrir.push_back({bueno});
    t->importarPaquete();
    // The confirmation names the package and its norm count before anything is written.
    EXPECT_EQ(pregunta, QStringLiteral("«Taller» contiene 2 normas. Se añadirán las nuevas y se actualizarán los datos "
                                       "de las existentes; tus PDF, notas y favoritos no se modifican. ¿Continuar?"));
    ASSERT_TRUE(esperarHasta([&] { return recargada(2); }, 10000));
    EXPECT_EQ(aviso->texto(), QStringLiteral("2 normas nuevas, 0 actualizadas, 0 sin cambios."));
    const auto a010 = almacen->obtener(colecciones::normas, QStringLiteral("norma-a-010"));
    ASSERT_TRUE(a010);
    // The source that is not a web address is not kept as a url.
    EXPECT_FALSE(a010->datos["fuente"].contains("url"));

    // Export: one-space indent, the date in the name, the count in the toast.
    ASSERT_TRUE(t->botonExportar()->isEnabled());
    const QString destino = origen.filePath(QStringLiteral("exportado.json"));
    servicios->respuestasGuardar.push_back(destino);
    QTest::mouseClick(t->botonExportar(), Qt::LeftButton);
    // The suggested file name carries today's date.
    EXPECT_EQ(servicios->sugeridos.back(), QStringLiteral("normativa-%1.json").arg(hoy()));
    EXPECT_EQ(aviso->texto(), QStringLiteral("Paquete exportado (2 normas)."));
    QFile exportado(destino);
    ASSERT_TRUE(exportado.open(QIODevice::ReadOnly));
    const QByteArray bytes = exportado.readAll();
    // The output uses a one-space indent with the format and version first.
    EXPECT_TRUE(bytes.startsWith("{\n \"formato\": \"vellisca-normativa\",\n \"version\": 1,"));
    // The exported bytes read back as a valid package with both norms.
    EXPECT_EQ(validatePackage(readPackage(bytes))["normas"].size(), 2u);

    // Categories: counts, a duplicate refused whatever its case, removal, and the defaults back.
    EXPECT_TRUE(t->chipsCategorias().contains(QStringLiteral("Arquitectura (1)")));
    // Adding is disabled while the field is empty.
    EXPECT_FALSE(t->botonAnadirCategoria()->isEnabled());
    EXPECT_EQ(t->nuevaCategoria()->maxLength(), 40);
    // The input is trimmed and compared without case, so this matches the existing Arquitectura.
    t->nuevaCategoria()->setText(QStringLiteral("  arquitectura "));
    t->anadirCategoria();
    EXPECT_EQ(aviso->texto(), QStringLiteral("Esa categoría ya existe."));
    // " Paisaje " is stored trimmed and appended last, with zero norms.
    t->nuevaCategoria()->setText(QStringLiteral(" Paisaje "));
    QTest::mouseClick(t->botonAnadirCategoria(), Qt::LeftButton);
    ASSERT_TRUE(esperarHasta([&] { return t->chipsCategorias().contains(QStringLiteral("Paisaje (0)")) && recargada(2); }));
    EXPECT_EQ(readCategories(*almacen).back(), QStringLiteral("Paisaje"));
    // Removing a category from the list leaves it on the norms that already carry it.
    t->quitarCategoria(QStringLiteral("Arquitectura"));
    ASSERT_TRUE(esperarHasta([&] { return !readCategories(*almacen).contains(QStringLiteral("Arquitectura")) && recargada(2); }));
    EXPECT_EQ(readNorm(*almacen, QStringLiteral("norma-a-010"))->categorias.front(), QStringLiteral("Arquitectura"));
    // Restablecer replaces the list with the default categories.
    QTest::mouseClick(boton(t, QStringLiteral("Restablecer")), Qt::LeftButton);
    EXPECT_EQ(readCategories(*almacen), normativa::categoriasPorDefecto());
}

} // namespace
