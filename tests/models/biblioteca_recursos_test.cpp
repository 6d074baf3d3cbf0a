/*
 * Tests the resource library, which copies files into a content store and keeps one record per
 * resource in the biblioteca collection. The fixture writes source files to a temporary folder and
 * points both the record store and the file store at one temporary store's folder. The tests cover
 * deduplication by content, batches that store no record when cancelled or failing, the size check
 * at 209715200 bytes, and edits that keep stored fields the model does not know.
 */
#include "impresion_qt.h"

#include "almacen_temporal.h"
#include "files/almacen_archivos.h"
#include "models/biblioteca_recursos.h"
#include "store/colecciones.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vellisca;

namespace {

class BibliotecaRecursosTest : public ::testing::Test {
protected:
    // Writes bytes under the temporary source folder and returns the full path.
    QString escribir(const QString& nombre, const QByteArray& bytes)
    {
        const QString ruta = origen_.filePath(nombre);
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return ruta;
    }

    // Members initialise in declaration order, and archivos_ needs almacen_'s folder while
    // biblioteca_ needs both, so this order matters.
    QTemporaryDir origen_;
    AlmacenTemporal almacen_;
    AlmacenArchivos archivos_{almacen_.carpeta()};
    BibliotecaRecursos biblioteca_{*almacen_, archivos_};
};

TEST_F(BibliotecaRecursosTest, ElMismoArchivoDosVecesSeGuardaUnaVez)
{
    const QString a = escribir(QStringLiteral("silla-oficina.DWG"), "contenido de la silla");
    // This copy has the same bytes as the first file under another name and category.
    const QString copia = escribir(QStringLiteral("otra.dwg"), "contenido de la silla");
    const QString b = escribir(QStringLiteral("foto.tar.jpg"), "otro contenido");
    const auto r = biblioteca_.agregar({{a, QStringLiteral("Mobiliario")}, {copia, QStringLiteral("Otros")},
                                        {b, QStringLiteral("Imágenes y referencias")}},
                                       QStringLiteral("Casa; casa, planta"));
    // The copy is skipped as repeated because only its content is compared, not its name or
    // category.
    EXPECT_EQ(r.agregados, 2);
    EXPECT_EQ(r.repetidos, 1);
    const auto lista = biblioteca_.listar();
    ASSERT_EQ(lista.size(), 2u);
    // The test does not rely on listar's order.
    const Recurso& silla = lista[0].nombre == QStringLiteral("silla-oficina") ? lista[0] : lista[1];
    const Recurso& foto = lista[0].nombre == QStringLiteral("silla-oficina") ? lista[1] : lista[0];
    EXPECT_EQ(silla.categoria, QStringLiteral("Mobiliario"));
    EXPECT_EQ(silla.archivo.nombre, QStringLiteral("silla-oficina.DWG"));
    // The extension is lowercased and the original file name is kept as given.
    EXPECT_EQ(silla.archivo.extension, QStringLiteral("dwg"));
    // The stored size is 21, the byte length of the content.
    EXPECT_EQ(silla.archivo.tamano, 21);
    // The tag text "Casa; casa, planta" yields casa and planta: split on ';' and ',', lowercased,
    // with duplicates removed.
    EXPECT_EQ(silla.etiquetas, (QStringList{QStringLiteral("casa"), QStringLiteral("planta")}));
    EXPECT_TRUE(silla.id.startsWith(QStringLiteral("rec-")));
    EXPECT_EQ(biblioteca_.leerCopia(silla), QByteArray("contenido de la silla"));
    // Only the last extension is removed from the name, so foto.tar.jpg becomes foto.tar.
    EXPECT_EQ(foto.nombre, QStringLiteral("foto.tar"));

    // A later batch skips what the library already holds.
    const auto otra = biblioteca_.agregar({{b, QStringLiteral("Otros")}}, {});
    // The check also runs across batches, against content already held.
    EXPECT_EQ(otra.agregados, 0);
    EXPECT_EQ(otra.repetidos, 1);
    EXPECT_EQ(biblioteca_.listar().size(), 2u);

    // imagenes returns only the jpg resource, with its bytes read back.
    ASSERT_EQ(biblioteca_.imagenes().size(), 1u);
    EXPECT_EQ(biblioteca_.imagenes()[0].bytes, QByteArray("otro contenido"));
}

TEST_F(BibliotecaRecursosTest, CancelarOFallarNoGuardaNingunRegistro)
{
    // A 3 MB file gives the progress callback several calls.
    const QString a = escribir(QStringLiteral("a.pdf"), QByteArray(3 << 20, 'a'));
    const QString b = escribir(QStringLiteral("b.pdf"), "b");
    int llamadas = 0;
    // b is processed first; the callback returns false on its third call, which cancels the batch.
    EXPECT_THROW(biblioteca_.agregar({{b, {}}, {a, {}}}, {},
                                     [&](qint64 hecho, qint64 total) {
                                         EXPECT_LE(hecho, total);
                                         return ++llamadas < 3;
                                     }),
                 OperacionCancelada);
    // b was copied before the cancel, yet no record remains.
    EXPECT_TRUE(biblioteca_.listar().empty());

    // A missing source file raises Error, and the earlier file in the batch is not recorded
    // either.
    EXPECT_THROW(biblioteca_.agregar({{b, {}}, {origen_.filePath(QStringLiteral("no-existe.pdf")), {}}}, {}), Error);
    EXPECT_TRUE(biblioteca_.listar().empty());
}

TEST_F(BibliotecaRecursosTest, LosArchivosDeMasDe200MBQuedanFuera)
{
    const auto disperso = [&](const char* nombre, qint64 tamano) {
        const QString ruta = origen_.filePath(QString::fromLatin1(nombre));
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // Sparse files let the limit be tested without writing 200 MB.
        EXPECT_TRUE(f.resize(tamano)); // sparse: nothing is written
        return ruta;
    };
    const QString justo = disperso("justo.dwg", 209715200);
    const QString grande = disperso("grande.dwg", 209715201);
    // revisarTamanos is static, so it needs no store.
    const auto revision = BibliotecaRecursos::revisarTamanos({justo, grande});
    // Exactly 200 × 1024 × 1024 bytes is accepted, and one byte more is omitted.
    EXPECT_EQ(revision.aceptadas, std::vector<QString>{justo});
    // Omitted files are reported by file name only.
    EXPECT_EQ(revision.omitidas, QStringList{QStringLiteral("grande.dwg")});
}

TEST_F(BibliotecaRecursosTest, EditarYQuitarConservanLoAjeno)
{
    const QString a = escribir(QStringLiteral("a.pdf"), "a");
    biblioteca_.agregar({{a, {}}}, {});
    Recurso r = biblioteca_.listar().at(0);
    auto guardado = almacen_->obtener(colecciones::biblioteca, r.id)->datos;
    // A field unknown to the model is written straight into the stored record.
    guardado["deOtraVersion"] = true;
    almacen_->guardar(colecciones::biblioteca, r.id, guardado);

    r.nombre = QStringLiteral("Norma");
    r.favorito = true;
    // guardar updates the model's fields inside the stored JSON and leaves other keys in place.
    biblioteca_.guardar(r);
    const auto datos = almacen_->obtener(colecciones::biblioteca, r.id)->datos;
    EXPECT_EQ(datos["nombre"], "Norma");
    EXPECT_EQ(datos["favorito"], true);
    EXPECT_EQ(datos["deOtraVersion"], true);

    biblioteca_.quitar(r.id);
    EXPECT_TRUE(biblioteca_.listar().empty());
    // quitar removes the record but keeps the copied content in the file store.
    EXPECT_TRUE(archivos_.existeContenido(r.archivo.id));
}

} // namespace
