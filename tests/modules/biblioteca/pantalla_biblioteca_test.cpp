/*
 * Drives the library screen end to end inside the project window fixture. Files are written to a
 * temporary directory, and the open-file, open-with and save calls are answered and recorded by
 * servicios. It covers adding files through the dialog with duplicate and size checks, filtering
 * by side list, type and text, favourites, and opening the detail from the route and the global
 * search. It also covers editing, moving to the trash, failure and cancellation while copying, and
 * saving a copy. Additions and thumbnails finish asynchronously, so their results are awaited with
 * esperarHasta.
 */
#include "esperar.h"
#include "modules/proyectos/ventana_proyectos.h"

#include "modules/biblioteca/delegado_tarjeta_recurso.h"
#include "modules/biblioteca/detalle_recurso.h"
#include "modules/biblioteca/dialogo_agregar_recursos.h"
#include "modules/biblioteca/pantalla_biblioteca.h"
#include "shell/barra_superior.h"
#include "shell/buscador.h"
#include "shell/trabajo_con_progreso.h"
#include "store/indice_busqueda.h"

#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QListView>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>

using namespace vellisca;

namespace {

class PantallaBibliotecaTest : public VentanaProyectos {
protected:
    PantallaBiblioteca* biblioteca() const
    {
        // Null unless the library is the current screen.
        return qobject_cast<PantallaBiblioteca*>(marco->area()->pantalla());
    }
    QString escribir(const QString& nombre, const QByteArray& bytes)
    {
        // A failed open is reported, but the path is still returned, so the caller's later steps
        // show where things went wrong.
        const QString ruta = origen.filePath(nombre);
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return ruta;
    }
    QString idDe(const QString& nombre) const
    {
        // Scans the stored records for a matching "nombre" and returns an empty id when none
        // matches.
        for (const auto& r : almacen->listar(colecciones::biblioteca))
            if (r.datos.value("nombre", "") == nombre.toStdString())
                return r.id;
        return {};
    }
    // Removed with the fixture, taking every written file with it.
    QTemporaryDir origen;
};

TEST_F(PantallaBibliotecaTest, AnadirFiltrarEditarAbrirYQuitar)
{
    irA(QStringLiteral("biblioteca"));
    PantallaBiblioteca* p = biblioteca();
    ASSERT_TRUE(p);
    EXPECT_TRUE(boton(p, QStringLiteral("Ver recursos de Vellisca")));

    QImage imagen(64, 32, QImage::Format_RGB32);
    imagen.fill(Qt::red);
    const QString foto = origen.filePath(QStringLiteral("foto.png"));
    ASSERT_TRUE(imagen.save(foto));
    // The name contains a colon, which is replaced when the file is opened later on.
    const QString silla = escribir(QStringLiteral("silla:oficina.dwg"), "bloque de silla");
    // It has the same bytes as silla, so only one of the two is stored: three files are picked,
    // but two records result.
    const QString repetida = escribir(QStringLiteral("copia.dwg"), "bloque de silla");
    // The next open-file request is answered with these three paths.
    servicios->respuestasAbrir.push_back({silla, repetida, foto});
    p->anadirArchivos();

    auto* dialogo = marco->findChild<DialogoAgregarRecursos*>();
    ASSERT_TRUE(dialogo);
    // The dialog suggests a category for each picked file, in picking order. The third file, the
    // image, is moved from the suggested textures category to images.
    EXPECT_EQ(dialogo->categoria(0)->currentText(), QStringLiteral("Mobiliario"));
    EXPECT_EQ(dialogo->categoria(2)->currentText(), QStringLiteral("Texturas y materiales"));
    dialogo->categoria(2)->setCurrentText(QStringLiteral("Imágenes y referencias"));
    dialogo->etiquetas()->setText(QStringLiteral("Casa, oficina"));
    QTest::mouseClick(dialogo->botonAgregar(), Qt::LeftButton);
    ASSERT_TRUE(esperarHasta([&] { return almacen->listar(colecciones::biblioteca).size() == 2; }));
    ASSERT_TRUE(esperarHasta([&] { return p->nombresMostrados().size() == 2; }));
    EXPECT_EQ(aviso->texto(), QStringLiteral("2 recurso(s) añadidos a tu biblioteca."));
    // Names are shown without their extension and sorted, so "foto" comes before "silla:oficina".
    EXPECT_EQ(p->nombresMostrados(), (QStringList{QStringLiteral("foto"), QStringLiteral("silla:oficina")}));

    // The picture gets its thumbnail on a worker.
    EXPECT_TRUE(esperarHasta([&] { return p->miniaturas().size() == 1; }));

    // Filters: the side list toggles, the type and the text narrow.
    p->elegirLado(QStringLiteral("Mobiliario"));
    EXPECT_EQ(p->nombresMostrados(), QStringList{QStringLiteral("silla:oficina")});
    // Choosing the same side entry a second time clears that filter.
    p->elegirLado(QStringLiteral("Mobiliario"));
    EXPECT_EQ(p->nombresMostrados().size(), 2);
    // The same through a click on the side list, which rebuilds itself.
    const auto clicEnLado = [&](const QString& inicio) {
        // Side items read as "Name (count)", so they are matched by prefix. The click lands on the
        // item's centre in viewport coordinates.
        for (int i = 0; i < p->lado()->count(); ++i)
            if (p->lado()->item(i)->text().startsWith(inicio))
                QTest::mouseClick(p->lado()->viewport(), Qt::LeftButton, {},
                                  p->lado()->visualItemRect(p->lado()->item(i)).center());
    };
    clicEnLado(QStringLiteral("Mobiliario ("));
    EXPECT_TRUE(esperarHasta([&] { return p->nombresMostrados() == QStringList{QStringLiteral("silla:oficina")}; }));
    clicEnLado(QStringLiteral("Todo ("));
    EXPECT_TRUE(esperarHasta([&] { return p->nombresMostrados().size() == 2; }));
    p->tipos()->setCurrentIndex(p->tipos()->findText(QStringLiteral(".png")));
    // setCurrentIndex alone does not emit activated, which fires only for user choices, so the
    // test emits it to run the screen's handler.
    emit p->tipos()->activated(p->tipos()->currentIndex());
    EXPECT_EQ(p->nombresMostrados(), QStringList{QStringLiteral("foto")});
    p->tipos()->setCurrentIndex(0);
    emit p->tipos()->activated(0);
    p->busqueda()->setText(QStringLiteral("OFICINA dwg"));
    // Each word must match on its own and case is ignored, so "OFICINA dwg" finds the .dwg file
    // whose name contains "oficina".
    EXPECT_EQ(p->nombresMostrados(), QStringList{QStringLiteral("silla:oficina")});
    p->busqueda()->setText(QStringLiteral("nada de esto"));
    EXPECT_EQ(p->estado()->text(), QStringLiteral("Ningún recurso coincide con la búsqueda."));
    p->busqueda()->clear();

    // The star flips the flag without opening the card, and the favourite goes first.
    const QString idSilla = idDe(QStringLiteral("silla:oficina"));
    QListView* rejilla = p->rejilla();
    // Row 1 is silla, which sorts after foto. The rect is shrunk by 6 px on each side before the
    // delegate is asked for its star area.
    const QRect tarjeta = rejilla->visualRect(rejilla->model()->index(1, 0)).adjusted(6, 6, -6, -6);
    QTest::mouseClick(rejilla->viewport(), Qt::LeftButton, {}, DelegadoTarjetaRecurso::zonaEstrella(tarjeta).center());
    ASSERT_TRUE(esperarHasta([&] { return p->nombresMostrados().value(0) == QStringLiteral("silla:oficina"); }));
    EXPECT_EQ(almacen->obtener(colecciones::biblioteca, idSilla)->datos["favorito"], true);
    EXPECT_FALSE(p->detalle()->isVisible());
    // The "*" entry lists favourites only, and an empty string clears the side filter.
    p->elegirLado(QStringLiteral("*"));
    EXPECT_EQ(p->nombresMostrados(), QStringList{QStringLiteral("silla:oficina")});
    p->elegirLado(QString());

    // The global search's address opens the detail; an unknown id shows the list alone.
    Enrutador::instancia().irAFragmento(QStringLiteral("#/biblioteca/r/") + idSilla);
    // The "#/biblioteca/r/<id>" route, the same one the global search uses, has opened the detail
    // for that id.
    ASSERT_TRUE(p->detalle()->isVisible());
    EXPECT_EQ(p->detalle()->recurso().id, idSilla);
    Enrutador::instancia().irAFragmento(QStringLiteral("#/biblioteca/r/rec-no-existe"));
    EXPECT_FALSE(p->detalle()->isVisible());
    Enrutador::instancia().irAFragmento(QStringLiteral("#/biblioteca/r/") + idSilla);
    // With the detail open, the smallest window still needs no sideways scrolling.
    marco->resize(1024, 680);
    // Gives the layout time to apply the new size before the scroll bar is checked.
    QTest::qWait(30);
    ASSERT_NE(marco->area()->desplazable(), nullptr);
    EXPECT_FALSE(marco->area()->desplazable()->horizontalScrollBar()->isVisible());

    // Opened under a name every system takes.
    ASSERT_TRUE(p->detalle()->boton(QStringLiteral("Abrir con su programa")));
    QTest::mouseClick(p->detalle()->boton(QStringLiteral("Abrir con su programa")), Qt::LeftButton);
    ASSERT_TRUE(esperarHasta([&] { return !servicios->rutasAbiertas.isEmpty(); }));
    // The colon in "silla:oficina" has become a hyphen in the opened file's name.
    EXPECT_TRUE(servicios->rutasAbiertas.last().endsWith(QStringLiteral("/silla-oficina.dwg")))
        << servicios->rutasAbiertas.last().toStdString();

    // Editing: a blank name is refused, then the record is saved.
    ASSERT_TRUE(p->detalle()->boton(QStringLiteral("Editar datos")));
    QTest::mouseClick(p->detalle()->boton(QStringLiteral("Editar datos")), Qt::LeftButton);
    ASSERT_TRUE(esperarHasta([&] { return p->detalle()->editando(); }));
    p->detalle()->campoNombre()->setText(QStringLiteral("   "));
    p->detalle()->guardarEdicion();
    EXPECT_EQ(aviso->texto(), QStringLiteral("El nombre no puede quedar vacío."));
    p->detalle()->campoNombre()->setText(QStringLiteral("  Silla giratoria "));
    // Tags are split on both ';' and ',', lowercased and deduplicated, so "Silla; silla,
    // ergonómica" is stored as ["silla","ergonómica"]. The name is stored trimmed.
    p->detalle()->campoEtiquetas()->setText(QStringLiteral("Silla; silla, ergonómica"));
    p->detalle()->campoDescripcion()->setPlainText(QStringLiteral("Con ruedas"));
    p->detalle()->guardarEdicion();
    EXPECT_EQ(aviso->texto(), QStringLiteral("Recurso actualizado."));
    const auto datos = almacen->obtener(colecciones::biblioteca, idSilla)->datos;
    EXPECT_EQ(datos["nombre"], "Silla giratoria");
    EXPECT_EQ(datos["etiquetas"], nlohmann::ordered_json({"silla", "ergonómica"}));
    EXPECT_EQ(datos["descripcion"], "Con ruedas");
    EXPECT_FALSE(p->detalle()->editando());

    // Removing asks, sends the record to the trash and keeps the stored copy.
    QString pregunta;
    // Every confirmation question is answered yes, and its text is kept for the check below.
    responderPreguntasCon([&](const QString& texto) {
        pregunta = texto;
        return true;
    });
    ASSERT_TRUE(p->detalle()->boton(QStringLiteral("Quitar de la biblioteca")));
    QTest::mouseClick(p->detalle()->boton(QStringLiteral("Quitar de la biblioteca")), Qt::LeftButton);
    ASSERT_TRUE(esperarHasta([&] { return !almacen->obtener(colecciones::biblioteca, idSilla); }));
    EXPECT_EQ(pregunta, QStringLiteral("¿Quitar «Silla giratoria» de tu biblioteca? Irá a la papelera (Configuración)."));
    // The trash keeps the removed record under the key "biblioteca/<id>".
    EXPECT_TRUE(almacen->obtener(colecciones::papelera, colecciones::biblioteca + QLatin1Char('/') + idSilla));
    EXPECT_EQ(aviso->texto(), QStringLiteral("Recurso enviado a la papelera."));
    EXPECT_TRUE(esperarHasta([&] { return p->nombresMostrados() == QStringList{QStringLiteral("foto")}; }));
    EXPECT_FALSE(p->detalle()->isVisible());
}

TEST_F(PantallaBibliotecaTest, LosArchivosGrandesQuedanFueraYElRepetidoSeAvisa)
{
    irA(QStringLiteral("biblioteca"));
    PantallaBiblioteca* p = biblioteca();
    const QString grande = origen.filePath(QStringLiteral("enorme.dwg"));
    {
        QFile f(grande);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // This is one byte over the 200 MB limit (200 × 1024 × 1024 = 209715200). resize sets the
        // size without writing any data.
        ASSERT_TRUE(f.resize(209715201));
    }
    servicios->respuestasAbrir.push_back({grande});
    p->anadirArchivos();
    EXPECT_EQ(aviso->texto(), QStringLiteral("Se omitieron archivos de más de 200 MB: enorme.dwg"));
    // With nothing left to add, no dialog opens.
    EXPECT_FALSE(marco->findChild<DialogoAgregarRecursos*>());

    const QString a = escribir(QStringLiteral("a.pdf"), "mismo");
    // It has the same content as a.pdf, so only one record is added.
    const QString b = escribir(QStringLiteral("b.pdf"), "mismo");
    servicios->respuestasAbrir.push_back({a, b});
    p->anadirArchivos();
    auto* dialogo = marco->findChild<DialogoAgregarRecursos*>();
    ASSERT_TRUE(dialogo);
    EXPECT_EQ(dialogo->botonAgregar()->text(), QStringLiteral("Añadir a la biblioteca"));
    QTest::mouseClick(dialogo->botonAgregar(), Qt::LeftButton);
    ASSERT_TRUE(esperarHasta([&] { return p->nombresMostrados().size() == 1; }));
    EXPECT_EQ(aviso->texto(), QStringLiteral("1 recurso(s) añadidos a tu biblioteca."));
}

TEST_F(PantallaBibliotecaTest, LosRepetidosSeAvisanAntesQueLosAnadidos)
{
    irA(QStringLiteral("biblioteca"));
    PantallaBiblioteca* p = biblioteca();
    const QString conocido = escribir(QStringLiteral("conocido.pdf"), "ya en la biblioteca");
    servicios->respuestasAbrir.push_back({conocido});
    p->anadirArchivos();
    QTest::mouseClick(marco->findChild<DialogoAgregarRecursos*>()->botonAgregar(), Qt::LeftButton);
    ASSERT_TRUE(esperarHasta([&] { return p->nombresMostrados().size() == 1; }));

    QStringList avisos;
    // aviso keeps only its last text, so every notice shown is collected through mostrado to check
    // their order.
    QObject::connect(aviso, &AvisoFlotante::mostrado, [&](const QString& texto) { avisos.append(texto); });
    const QString nuevo = escribir(QStringLiteral("nuevo.pdf"), "otro contenido");
    servicios->respuestasAbrir.push_back({conocido, nuevo});
    p->anadirArchivos();
    QTest::mouseClick(marco->findChild<DialogoAgregarRecursos*>()->botonAgregar(), Qt::LeftButton);
    ASSERT_TRUE(esperarHasta([&] { return p->nombresMostrados().size() == 2; }));
    // conocido is already stored from the first round, so its duplicate notice comes before the
    // count of new additions.
    EXPECT_EQ(avisos, (QStringList{QStringLiteral("1 archivo(s) ya estaban en la biblioteca y no se duplicaron."),
                                   QStringLiteral("1 recurso(s) añadidos a tu biblioteca.")}));
}

TEST_F(PantallaBibliotecaTest, UnFalloOUnaCancelacionNoGuardanNadaYElDialogoSigueUsable)
{
    irA(QStringLiteral("biblioteca"));
    PantallaBiblioteca* p = biblioteca();

    // A file gone between the picker and the copy: the error is shown and the buttons work again.
    const QString efimero = escribir(QStringLiteral("efimero.dwg"), "se borra");
    const QString bueno = escribir(QStringLiteral("bueno.dwg"), "se queda");
    servicios->respuestasAbrir.push_back({bueno, efimero});
    p->anadirArchivos();
    QPointer<DialogoAgregarRecursos> dialogo = marco->findChild<DialogoAgregarRecursos*>();
    ASSERT_TRUE(dialogo);
    // The file disappears after it was picked but before the copy starts.
    ASSERT_TRUE(QFile::remove(efimero));
    QTest::mouseClick(dialogo->botonAgregar(), Qt::LeftButton);
    ASSERT_TRUE(esperarHasta([&] { return aviso->tipo() == TipoMensaje::error && !aviso->texto().isEmpty(); }));
    ASSERT_TRUE(esperarHasta([&] { return !TrabajoConProgreso::hayTrabajoEnCurso(); }));
    // The whole batch is refused: bueno copied without trouble, yet it is not stored either.
    EXPECT_TRUE(almacen->listar(colecciones::biblioteca).empty());
    ASSERT_TRUE(dialogo);
    EXPECT_TRUE(dialogo->botonAgregar()->isEnabled());
    EXPECT_TRUE(dialogo->botonCancelar()->isEnabled());
    EXPECT_EQ(dialogo->botonAgregar()->text(), QStringLiteral("Añadir a la biblioteca"));
    QTest::mouseClick(dialogo->botonCancelar(), Qt::LeftButton);
    ASSERT_TRUE(esperarHasta([&] {
        // Posted deferred deletions are flushed here, since plain event processing does not run
        // them. The QPointer turns null once the dialog is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return dialogo.isNull();
    }));

    // Cancelled while copying: no record, and the dialog is ready again.
    QStringList grandes;
    for (const char* nombre : {"a.dwg", "b.dwg", "c.dwg"}) {
        QFile f(origen.filePath(QString::fromLatin1(nombre)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(nombre); // distinct contents
        // Each file is exactly 200 MB, so the size limit lets it through, and it is large enough
        // that the copy is still running when cancelled.
        ASSERT_TRUE(f.resize(209715200));
        grandes.append(f.fileName());
    }
    servicios->respuestasAbrir.push_back(grandes);
    p->anadirArchivos();
    dialogo = marco->findChild<DialogoAgregarRecursos*>();
    ASSERT_TRUE(dialogo);
    QTest::mouseClick(dialogo->botonAgregar(), Qt::LeftButton);
    QPushButton* cancelarTrabajo = nullptr;
    // The progress job's visible "Cancelar" button is found by its text, leaving out the dialog's
    // button with the same label.
    ASSERT_TRUE(esperarHasta([&] {
        for (QPushButton* b : marco->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Cancelar") && b != dialogo->botonCancelar() && b->isVisible())
                cancelarTrabajo = b;
        return cancelarTrabajo != nullptr;
    }));
    QTest::mouseClick(cancelarTrabajo, Qt::LeftButton);
    // Allows up to 20000 ms for the cancelled copy to finish.
    ASSERT_TRUE(esperarHasta([&] { return !TrabajoConProgreso::hayTrabajoEnCurso(); }, 20000));
    EXPECT_TRUE(almacen->listar(colecciones::biblioteca).empty());
    ASSERT_TRUE(dialogo);
    EXPECT_TRUE(dialogo->botonAgregar()->isEnabled());
}

TEST_F(PantallaBibliotecaTest, LaBusquedaGeneralAbreElRecurso)
{
    const QString lamina = escribir(QStringLiteral("Lámina de cortes.pdf"), "cortes");
    servicios->respuestasAbrir.push_back({lamina});
    irA(QStringLiteral("biblioteca"));
    PantallaBiblioteca* p = biblioteca();
    p->anadirArchivos();
    QTest::mouseClick(marco->findChild<DialogoAgregarRecursos*>()->botonAgregar(), Qt::LeftButton);
    ASSERT_TRUE(esperarHasta([&] { return p->nombresMostrados().size() == 1; }));
    irA(QStringLiteral("calendario"));

    // Builds a search index over the store and makes it the search box's document source.
    auto indiceBusqueda = std::make_shared<IndiceBusqueda>(*almacen);
    Buscador::setFuenteDocumentos(
        [indiceBusqueda](const QString& consulta) { return indiceBusqueda->buscarDocumentos(consulta); });
    struct SinFuente {
        // Clears the shared source when the test ends, even when an ASSERT returns early, so no
        // later test sees this index.
        ~SinFuente() { Buscador::setFuenteDocumentos({}); }
    } sinFuente;
    Buscador* buscador = marco->barra()->buscador();
    buscador->setFocus();
    int indice = -1;
    ASSERT_TRUE(esperarHasta([&] {
        // The text is typed again on each try, so a new query runs once the index has the record.
        // The unaccented "lamina" must still find "Lámina".
        buscador->clear();
        QTest::keyClicks(buscador, QStringLiteral("lamina de cortes"));
        const auto& resultados = buscador->resultados();
        for (int i = 0; i < static_cast<int>(resultados.size()); ++i)
            if (resultados[i].titulo == QStringLiteral("Lámina de cortes"))
                indice = i;
        return indice >= 0;
    })) << [&] {
        std::string vistos;
        for (const auto& r : buscador->resultados())
            vistos += r.titulo.toStdString() + "; ";
        return vistos;
    }();
    // Fifty Up presses reach the top of the results, and then indice Down presses select the
    // match.
    for (int i = 0; i < 50; ++i)
        QTest::keyClick(buscador, Qt::Key_Up);
    for (int i = 0; i < indice; ++i)
        QTest::keyClick(buscador, Qt::Key_Down);
    QTest::keyClick(buscador, Qt::Key_Return);
    const QString id = idDe(QStringLiteral("Lámina de cortes"));
    EXPECT_EQ(Enrutador::instancia().fragmento(), QStringLiteral("#/biblioteca/r/") + id);
    // Fetched again after navigating away to calendario and back, rather than reusing the earlier
    // pointer.
    p = biblioteca();
    ASSERT_TRUE(p);
    ASSERT_TRUE(esperarHasta([&] { return p->detalle()->isVisible(); }));
    EXPECT_EQ(p->detalle()->recurso().id, id);
}

TEST_F(PantallaBibliotecaTest, LaCopiaSeGuardaConElFiltroDeSuExtension)
{
    // DXF text content, compared byte for byte in the copy.
    const QString plano = escribir(QStringLiteral("corte.dxf"), "0\nSECTION");
    servicios->respuestasAbrir.push_back({plano});
    irA(QStringLiteral("biblioteca"));
    PantallaBiblioteca* p = biblioteca();
    p->anadirArchivos();
    QTest::mouseClick(marco->findChild<DialogoAgregarRecursos*>()->botonAgregar(), Qt::LeftButton);
    ASSERT_TRUE(esperarHasta([&] { return p->nombresMostrados().size() == 1; }));
    Enrutador::instancia().irAFragmento(QStringLiteral("#/biblioteca/r/") + idDe(QStringLiteral("corte")));
    ASSERT_TRUE(p->detalle()->isVisible());

    const QString destino = origen.filePath(QStringLiteral("copia.dxf"));
    // The next save request is answered with this path.
    servicios->respuestasGuardar = {destino};
    QTest::mouseClick(p->detalle()->boton(QStringLiteral("Guardar una copia en…")), Qt::LeftButton);
    ASSERT_TRUE(esperarHasta([&] { return aviso->texto() == QStringLiteral("Copia guardada."); }));
    ASSERT_FALSE(servicios->filtrosVistos.empty());
    const auto& filtros = servicios->filtrosVistos.back();
    ASSERT_EQ(filtros.size(), 1u);
    // The save dialog offers one filter named after the file's extension and suggests the stored
    // name with that extension.
    EXPECT_EQ(filtros[0].nombre, QStringLiteral(".dxf"));
    EXPECT_EQ(filtros[0].extensiones, QStringList{QStringLiteral("dxf")});
    EXPECT_EQ(servicios->sugeridos.back(), QStringLiteral("corte.dxf"));
    QFile copia(destino);
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    // The copy holds the original bytes.
    EXPECT_EQ(copia.readAll(), QByteArray("0\nSECTION"));
}

} // namespace
