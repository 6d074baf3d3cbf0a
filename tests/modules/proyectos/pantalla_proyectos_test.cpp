/*
 * Drives the projects screens through the whole program frame from the VentanaProyectos fixture.
 * Each test navigates with irA, acts on widgets with QTest clicks and keystrokes, then checks both
 * what the screens show and what the temporary store holds through proyecto(). File dialogs are
 * scripted by queueing answers on servicios before the button that opens them, and confirmations
 * are answered by a callback set with responderPreguntasCon, which TearDown clears. Writes that
 * happen later on the event loop are awaited with esperarHasta instead of being checked at once. A
 * few plain tests call static text helpers of the indicator, the project card and the files tab
 * directly.
 */
#include "impresion_qt.h"

#include "esperar.h"

#include "almacen_temporal.h"
#include "ventana_proyectos.h"
#include "base/enrutador.h"
#include "files/id_contenido.h"
#include "files/plataforma.h"
#include "files/plataforma_actual.h"
#include "files/servicios_guionizados.h"
#include "host/pantallas.h"
#include "models/repositorio_proyectos.h"
#include "modules/proyectos/lista_proyectos.h"
#include "modules/proyectos/modelo/enlace_proyecto.h"
#include "modules/proyectos/modelo/paquete_proyecto.h"
#include "modules/proyectos/pagina_proyecto.h"
#include "modules/proyectos/pantalla_proyectos.h"
#include "modules/proyectos/pestana_archivos.h"
#include "modules/proyectos/pestana_notas.h"
#include "modules/proyectos/pestana_referencias.h"
#include "modules/proyectos/tarjeta_proyecto.h"
#include "modules/proyectos/tarjeta_tareas.h"
#include "shell/area_contenido.h"
#include "shell/aviso_flotante.h"
#include "shell/barra_superior.h"
#include "shell/buscador.h"
#include "shell/dialogo.h"
#include "shell/estrella_favorito.h"
#include "shell/marco.h"
#include "shell/pestanas.h"
#include "shell/preguntar.h"
#include "shell/trabajo_con_progreso.h"
#include "store/colecciones.h"
#include "store/indice_busqueda.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

using namespace vellisca;
using Json = nlohmann::ordered_json;

namespace {

using ProyectosPrueba = VentanaProyectos;

TEST_F(ProyectosPrueba, CrearAdjuntarVerEnLaListaYEnLaBusqueda)
{
    // The "nuevo" sub-route opens the list with its creation dialog, which can appear after the
    // route is handled, hence the wait before using it.
    irA(QStringLiteral("proyectos"), QStringLiteral("nuevo"));
    ASSERT_NE(pantalla(), nullptr);
    ASSERT_TRUE(esperarHasta([&] { return pantalla()->lista()->dialogoNuevo() != nullptr; }));
    Dialogo* dialogo = pantalla()->lista()->dialogoNuevo();
    EXPECT_EQ(dialogo->geometry(), marco->rect()) << "the backdrop covers the whole window";
    auto* nombre = dialogo->findChild<QLineEdit*>(QStringLiteral("nombre"));
    auto* crear = dialogo->findChild<QPushButton*>(QStringLiteral("crear"));
    ASSERT_TRUE(nombre && crear);

    // The name's message waits for the first attempt; nothing is created meanwhile.
    QTest::mouseClick(crear, Qt::LeftButton);
    EXPECT_TRUE(hijo<QLabel>(dialogo, QStringLiteral("Escribe un nombre para el proyecto."))->isVisible());
    EXPECT_TRUE(almacen->listar(colecciones::proyectos).empty());
    QTest::keyClicks(nombre, QStringLiteral("Biblioteca municipal"));
    QTest::keyClicks(dialogo->findChild<QLineEdit*>(QStringLiteral("categoria")), QStringLiteral("Taller V"));
    // Once the name is valid, the router moves to the new project's page, with sub "p" and an id
    // prefixed "proyecto-", and the category typed in the dialog is already in the stored
    // document.
    QTest::mouseClick(crear, Qt::LeftButton);

    const Ruta ruta = Enrutador::instancia().ruta();
    ASSERT_EQ(ruta.sub, QStringLiteral("p"));
    EXPECT_TRUE(ruta.id.startsWith(QStringLiteral("proyecto-")));
    EXPECT_EQ(proyecto(ruta.id)["categoria"], "Taller V");
    PaginaProyecto* pagina = pantalla()->pagina();
    ASSERT_NE(pagina, nullptr);
    EXPECT_EQ(pagina->campoNombre()->text(), QStringLiteral("Biblioteca municipal"));

    // Attach a picture: copied into the stored files, listed first, saved at once.
    const QString foto = originales.filePath(QStringLiteral("terreno.png"));
    // A real 40×30 image is written so that the attachment is classed as "imagen" and its bytes
    // can be compared with the stored copy.
    QImage imagen(40, 30, QImage::Format_RGB32);
    imagen.fill(Qt::darkGreen);
    ASSERT_TRUE(imagen.save(foto));
    // One answer is queued for each click on the add button below: the first adds the picture, and
    // the second offers the same path again to reach the duplicate message.
    servicios->respuestasAbrir = {{foto}, {foto}};
    QTest::mouseClick(pagina->archivos()->botonAnadir(), Qt::LeftButton);
    ASSERT_TRUE(esperarHasta([&] { return aviso->texto() == QStringLiteral("1 archivo añadido (se guardó una copia)."); }));
    const Json archivos = proyecto(ruta.id)["archivos"];
    ASSERT_EQ(archivos.size(), 1u);
    EXPECT_EQ(archivos[0]["nombre"], "terreno.png");
    EXPECT_EQ(archivos[0]["tipo"], "imagen");
    // The stored copy must match the source byte for byte; the lambda reads the original file for
    // the comparison.
    EXPECT_EQ(leerArchivoProyecto(QString::fromStdString(archivos[0]["id"])), [&] {
        QFile f(foto);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }());
    // The tab's label carries the number of attachments.
    EXPECT_EQ(pagina->pestanas()->boton(QStringLiteral("archivos"))->text(), QStringLiteral("Imágenes y archivos (1)"));
    QTest::mouseClick(pagina->archivos()->botonAnadir(), Qt::LeftButton);
    // Offering the same file again leaves the list at one entry and reports it in the toast.
    ASSERT_TRUE(esperarHasta([&] { return aviso->texto() == QStringLiteral("Esos archivos ya estaban en el proyecto."); }));
    EXPECT_EQ(proyecto(ruta.id)["archivos"].size(), 1u);

    // Back in the list: the card under its folder, the count line, and the global search.
    irA(QStringLiteral("proyectos"));
    ListaProyectos* lista = pantalla()->lista();
    ASSERT_NE(lista, nullptr);
    ASSERT_EQ(lista->tarjetas().size(), 1u);
    EXPECT_EQ(lista->tarjetas()[0]->accessibleName(), QStringLiteral("Biblioteca municipal"));
    EXPECT_EQ(lista->carpetas(), QStringList{QStringLiteral("Taller V")});
    EXPECT_EQ(lista->pie()->text(), QStringLiteral("1 de 1 proyectos."));
    // The list's search also looks at attachment names, so "terreno" finds the project through its
    // picture, while "museo" matches nothing and the footer drops to 0 of 1.
    QTest::keyClicks(lista->buscador(), QStringLiteral("terreno"));
    EXPECT_EQ(lista->tarjetas().size(), 1u);
    lista->buscador()->clear();
    QTest::keyClicks(lista->buscador(), QStringLiteral("museo"));
    EXPECT_TRUE(lista->tarjetas().empty());
    EXPECT_EQ(lista->pie()->text(), QStringLiteral("0 de 1 proyectos."));

    // "Quitar filtros" clears every filter, and the favourites chip looks switched off again.
    QPushButton* chipFavoritos = hijo<QPushButton>(lista, QStringLiteral("Favoritos"));
    ASSERT_NE(chipFavoritos, nullptr);
    // Takes the colour of the most opaque pixel of the chip's 19×19 icon, so a change that only
    // recolours the star can be seen. Because the comparison is strict, the first pixel found wins
    // a tie.
    auto colorIcono = [&] {
        const QImage imagen = chipFavoritos->icon().pixmap(QSize(19, 19)).toImage();
        QColor masOpaco(Qt::transparent);
        for (int y = 0; y < imagen.height(); ++y)
            for (int x = 0; x < imagen.width(); ++x)
                if (imagen.pixelColor(x, y).alpha() > masOpaco.alpha())
                    masOpaco = imagen.pixelColor(x, y);
        return masOpaco.rgb();
    };
    const QRgb apagado = colorIcono();
    QTest::mouseClick(chipFavoritos, Qt::LeftButton);
    EXPECT_NE(colorIcono(), apagado);
    // The clear-filters button only appears while a filter is on, so it is awaited before the
    // click.
    ASSERT_TRUE(esperarHasta([&] { return boton(lista, QStringLiteral("Quitar filtros")) != nullptr; }));
    QTest::mouseClick(boton(lista, QStringLiteral("Quitar filtros")), Qt::LeftButton);
    EXPECT_FALSE(chipFavoritos->isChecked());
    EXPECT_EQ(colorIcono(), apagado);
    EXPECT_TRUE(lista->buscador()->text().isEmpty());
    EXPECT_EQ(lista->pie()->text(), QStringLiteral("1 de 1 proyectos."));

    // A click on the card opens the page; the list it came from goes once the click is over.
    lista->buscador()->clear();
    QTest::keyClicks(lista->buscador(), QStringLiteral("biblioteca"));
    ASSERT_EQ(lista->tarjetas().size(), 1u);
    // A QPointer becomes null when the old list is deleted, which lets the wait below see it go
    // without touching a dangling pointer.
    QPointer<ListaProyectos> listaVieja = lista;
    QTest::mouseClick(lista->tarjetas()[0], Qt::LeftButton);
    EXPECT_EQ(Enrutador::instancia().ruta().id, ruta.id);
    ASSERT_NE(pantalla()->pagina(), nullptr);
    EXPECT_TRUE(esperarHasta([&] { return listaVieja.isNull(); }));

    // A fresh index over the same store must find the project from a partial two-word query,
    // reported as type "proyecto" with the project's route.
    IndiceBusqueda indice(*almacen);
    const auto resultados = indice.buscarDocumentos(QStringLiteral("biblioteca muni"));
    ASSERT_FALSE(resultados.empty());
    EXPECT_EQ(resultados[0].ruta.id, ruta.id);
    EXPECT_EQ(resultados[0].tipo, QStringLiteral("proyecto"));
}

TEST_F(ProyectosPrueba, UnNombreInvalidoRetieneLosCambiosYPreguntaAlSalir)
{
    const QString id = crearProyecto(Proyecto::desdeJson(Json{{"nombre", "Museo"}}));
    irA(QStringLiteral("proyectos"), QStringLiteral("p"), id);
    PaginaProyecto* pagina = pantalla()->pagina();
    ASSERT_NE(pagina, nullptr);
    EXPECT_TRUE(pagina->indicador()->text().startsWith(QStringLiteral("Guardado")));

    // Selecting everything and deleting it empties the name, which marks the page unsaved and
    // shows the blocking message.
    pagina->campoNombre()->selectAll();
    QTest::keyClick(pagina->campoNombre(), Qt::Key_Delete);
    EXPECT_EQ(pagina->mensajeNombre()->text(),
              QStringLiteral("Escribe un nombre para el proyecto. No se guardará hasta que lo corrijas."));
    EXPECT_EQ(pagina->indicador()->text(), QStringLiteral("Sin guardar"));
    QTest::keyClicks(pagina->descripcion(), QStringLiteral("Encargo nuevo"));
    // Waiting past the link's save delay, plus a margin, shows that nothing was written while the
    // name is empty: the old name stays and the description key is still absent.
    QTest::qWait(EnlaceProyecto::esperaMs + 150);
    EXPECT_EQ(proyecto(id)["nombre"], "Museo");
    EXPECT_FALSE(proyecto(id).contains("descripcion"));

    // Leaving asks; refusing keeps the user on the project, inside the module and out of it.
    QStringList preguntas;
    // Every question is recorded and refused. Two navigations, one inside the projects module and
    // one to another module, must each ask, and both must leave the route and the page as they
    // were.
    responderPreguntasCon([&](const QString& pregunta) {
        preguntas.append(pregunta);
        return false;
    });
    irA(QStringLiteral("proyectos"));
    irA(QStringLiteral("calendario"));
    EXPECT_EQ(preguntas.size(), 2);
    EXPECT_EQ(Enrutador::instancia().ruta().id, id);
    EXPECT_EQ(pantalla()->pagina(), pagina);

    // A valid name again writes everything typed meanwhile.
    QTest::keyClicks(pagina->campoNombre(), QStringLiteral("Museo de sitio"));
    // Typing a name back lets the held edits through, so the description typed earlier is written
    // together with the name.
    EXPECT_TRUE(esperarHasta([&] { return proyecto(id)["nombre"] == "Museo de sitio"; }));
    EXPECT_EQ(proyecto(id)["descripcion"], "Encargo nuevo");
    EXPECT_TRUE(pagina->mensajeNombre()->isHidden());
    EXPECT_TRUE(esperarHasta([&] { return pagina->indicador()->text().startsWith(QStringLiteral("Guardado · ")); }));

    // With nothing unsaved, leaving asks nothing; the page writes its last edit on the way out.
    QTest::keyClicks(pagina->descripcion(), QStringLiteral("."));
    irA(QStringLiteral("proyectos"));
    EXPECT_EQ(preguntas.size(), 2);
    EXPECT_EQ(proyecto(id)["descripcion"], "Encargo nuevo.");
}

// A project written by another version keeps what this one does not know when it is edited here.
TEST_F(ProyectosPrueba, EditarConservaLoQueOtraVersionGuardo)
{
    // The document is stored directly, with its keys in a fixed order and with fields the page
    // does not edit, such as an author on the note and a revision number.
    const QString id = QStringLiteral("proyecto-otra");
    almacen->guardar(colecciones::proyectos, id, Json::parse(R"({"color":"#0a0","nombre":"Museo","estado":"en-curso",
        "favorito":false,"notas":[{"id":"n1","texto":"Vieja","fecha":"2025-01-01T00:00:00.000Z","autor":"Ana"}],
        "referencias":[],"archivos":[],"planos":[],"revision":3})"));
    irA(QStringLiteral("proyectos"), QStringLiteral("p"), id);
    PaginaProyecto* pagina = pantalla()->pagina();
    ASSERT_NE(pagina, nullptr);
    // Adding a note puts it first. The new note's stored object has three keys, while the older
    // note keeps its author.
    QTest::keyClicks(pagina->notas()->nueva(), QStringLiteral("Nueva"));
    QTest::mouseClick(pagina->notas()->botonAnadir(), Qt::LeftButton);
    ASSERT_TRUE(esperarHasta([&] { return proyecto(id)["notas"].size() == 2; }));
    const Json guardado = proyecto(id);
    // ordered_json keeps insertion order, so the joined key list checks that the save kept every
    // original key in its place and added none.
    QStringList claves;
    for (const auto& [clave, valor] : guardado.items())
        claves.append(QString::fromStdString(clave));
    EXPECT_EQ(claves.join(QLatin1Char(',')),
              QStringLiteral("color,nombre,estado,favorito,notas,referencias,archivos,planos,revision"));
    EXPECT_EQ(guardado["notas"][0]["texto"], "Nueva");
    EXPECT_EQ(guardado["notas"][0].size(), 3u);
    EXPECT_EQ(guardado["notas"][1]["autor"], "Ana");
    EXPECT_EQ(guardado["revision"], 3);
}

TEST_F(ProyectosPrueba, LasTareasDelProyectoYSuCasilla)
{
    const QString id = crearProyecto(Proyecto::desdeJson(Json{{"nombre", "Vivienda"}}));
    irA(QStringLiteral("proyectos"), QStringLiteral("p"), id);
    TarjetaTareas* tareas = pantalla()->pagina()->tareas();
    // The add button stays disabled until the title field has text.
    EXPECT_FALSE(tareas->botonAgregar()->isEnabled());
    // Surrounding spaces are trimmed before the task is stored.
    QTest::keyClicks(tareas->titulo(), QStringLiteral("  Maqueta de estudio "));
    QTest::mouseClick(tareas->botonAgregar(), Qt::LeftButton);
    auto guardadas = tareasDeProyecto(id);
    ASSERT_EQ(guardadas.size(), 1u);
    EXPECT_EQ(guardadas[0].datos["titulo"], "Maqueta de estudio");
    EXPECT_EQ(guardadas[0].datos["estado"], "pendiente");
    EXPECT_TRUE(guardadas[0].id.startsWith(QStringLiteral("tarea-")));

    // Each task's checkbox is named after the task id, and its accessible name carries the title.
    QCheckBox* casilla = tareas->findChild<QCheckBox*>(guardadas[0].id);
    ASSERT_NE(casilla, nullptr);
    EXPECT_EQ(casilla->accessibleName(), QStringLiteral("Hecha: Maqueta de estudio"));
    casilla->click();
    // Done through the program's one state change: the moment it was done comes along.
    ASSERT_TRUE(esperarHasta([&] { return tareasDeProyecto(id)[0].datos["estado"] == "hecha"; }));
    EXPECT_TRUE(tareasDeProyecto(id)[0].datos.contains("hecha"));
    // The card rebuilds its checkboxes after the change, which leaves the old pointer stale, so
    // the test waits for a new widget under the same id before clicking again.
    ASSERT_TRUE(esperarHasta([&] { return tareas->findChild<QCheckBox*>(guardadas[0].id) != casilla; }));
    tareas->findChild<QCheckBox*>(guardadas[0].id)->click();
    ASSERT_TRUE(esperarHasta([&] { return tareasDeProyecto(id)[0].datos["estado"] == "pendiente"; }));
    // Unticking returns the task to "pendiente" and removes the "hecha" key altogether.
    EXPECT_FALSE(tareasDeProyecto(id)[0].datos.contains("hecha"));
}

TEST_F(ProyectosPrueba, ReferenciasSoloConEnlacesWebYEliminarVaALaPapelera)
{
    const QString id = crearProyecto(Proyecto::desdeJson(Json{{"nombre", "Mercado"}}));
    irA(QStringLiteral("proyectos"), QStringLiteral("p"), id);
    PaginaProyecto* pagina = pantalla()->pagina();
    PestanaReferencias* referencias = pagina->referencias();
    QTest::keyClicks(referencias->titulo(), QStringLiteral("Mercado de Santa Caterina"));
    // A link that is not a web address disables the add button and shows the link message; a https
    // address then clears the message.
    QTest::keyClicks(referencias->enlaceWeb(), QStringLiteral("javascript:alert(1)"));
    EXPECT_FALSE(referencias->botonAnadir()->isEnabled());
    EXPECT_FALSE(referencias->mensajeEnlace()->isHidden());
    referencias->enlaceWeb()->clear();
    QTest::keyClicks(referencias->enlaceWeb(), QStringLiteral("https://ejemplo.pe/mercado"));
    EXPECT_TRUE(referencias->mensajeEnlace()->isHidden());
    QTest::mouseClick(referencias->botonAnadir(), Qt::LeftButton);
    // Structural changes are written at once, on the next turn of the event loop.
    ASSERT_TRUE(esperarHasta([&] { return proyecto(id)["referencias"].size() == 1; }));
    EXPECT_EQ(proyecto(id)["referencias"][0]["url"], "https://ejemplo.pe/mercado");
    // No note was typed, and the stored reference has no "nota" key at all rather than an empty
    // one.
    EXPECT_FALSE(proyecto(id)["referencias"][0].contains("nota"));

    // With a task linked to the project, deleting leaves two entries in the trash rather than one.
    guardarTarea({}, Json{{"titulo", "T"}, {"estado", "pendiente"}, {"proyectoId", id.toStdString()}});
    QString pregunta;
    responderPreguntasCon([&](const QString& texto) {
        pregunta = texto;
        return true;
    });
    // The confirmation is answered yes. The page then leaves the project route, and the project
    // document is gone from its collection.
    pagina->eliminar();
    EXPECT_TRUE(pregunta.startsWith(QStringLiteral("¿Eliminar «Mercado»? Irá a la papelera")));
    EXPECT_EQ(aviso->texto(), QStringLiteral("Proyecto enviado a la papelera."));
    EXPECT_EQ(Enrutador::instancia().ruta().sub, QString());
    EXPECT_FALSE(almacen->obtener(colecciones::proyectos, id));
    EXPECT_EQ(almacen->listar(colecciones::papelera).size(), 2u);
}

TEST_F(ProyectosPrueba, ExportarEImportarDesdeLasPantallas)
{
    // The colon in the name must become a hyphen in the file name suggested for the package, as
    // checked after the export.
    const QString id = crearProyecto(Proyecto::desdeJson(Json{{"nombre", "Taller: final"}}));
    Json doc = proyecto(id);
    doc["archivos"] = Json::array({agregarArchivo(QStringLiteral("memoria.pdf"), QByteArray("%PDF memoria"))});
    guardarProyecto(id, doc);
    irA(QStringLiteral("proyectos"), QStringLiteral("p"), id);
    const QString paquete = originales.filePath(QStringLiteral("salida.veproyecto"));
    // The save dialog's answer is queued before exporting, and the name suggested to that dialog
    // is read back from servicios->sugeridos.
    servicios->respuestasGuardar = {paquete};
    pantalla()->pagina()->exportar();
    ASSERT_TRUE(esperarHasta([&] { return aviso->texto() == QStringLiteral("Proyecto exportado con sus archivos y planos."); }));
    EXPECT_EQ(servicios->sugeridos.last(), QStringLiteral("Taller- final.veproyecto"));
    ASSERT_TRUE(QFile::exists(paquete));

    irA(QStringLiteral("proyectos"));
    servicios->respuestasAbrir = {{paquete}};
    // Importing the package creates a project with a different id and opens its page, leaving the
    // exported project as it was.
    pantalla()->lista()->importar();
    ASSERT_TRUE(esperarHasta([&] { return aviso->texto() == QStringLiteral("Proyecto importado como un proyecto nuevo."); }));
    const Ruta ruta = Enrutador::instancia().ruta();
    EXPECT_EQ(ruta.sub, QStringLiteral("p"));
    EXPECT_NE(ruta.id, id);
    EXPECT_EQ(proyecto(ruta.id)["nombre"], "Taller: final");

    // A broken package: its message, nothing new.
    QFile roto(originales.filePath(QStringLiteral("roto.veproyecto")));
    ASSERT_TRUE(roto.open(QIODevice::WriteOnly));
    // A package whose version field is 2 is refused. The wait is for the background job to end,
    // after which the message names the version and there are still two projects.
    roto.write("{\"formato\":\"vellisca-proyecto\",\"version\":2}");
    roto.close();
    irA(QStringLiteral("proyectos"));
    servicios->respuestasAbrir = {{roto.fileName()}};
    pantalla()->lista()->importar();
    ASSERT_TRUE(esperarHasta([&] { return !TrabajoConProgreso::hayTrabajoEnCurso(); }));
    EXPECT_EQ(aviso->texto(), QStringLiteral("Versión de proyecto no compatible (2). Actualiza la aplicación."));
    EXPECT_EQ(almacen->listar(colecciones::proyectos).size(), 2u);
}

TEST(EnlaceProyecto, TextosDelIndicador)
{
    using Estado = EnlaceProyecto::Estado;
    // The moment is set in local time and turned into a UTC ISO mark, so the indicator must show
    // the local hours and minutes back whatever the machine's time zone.
    const QDateTime momento(QDate(2025, 3, 7), QTime(9, 5), Qt::LocalTime);
    const QString marca = momento.toUTC().toString(Qt::ISODateWithMs);
    EXPECT_EQ(EnlaceProyecto::textoEstado(Estado::guardado, marca), QStringLiteral("Guardado · 09:05"));
    // Without a mark, the saved text has no time part.
    EXPECT_EQ(EnlaceProyecto::textoEstado(Estado::guardado, {}), QStringLiteral("Guardado"));
    EXPECT_EQ(EnlaceProyecto::textoEstado(Estado::pendiente, marca), QStringLiteral("Cambios sin guardar…"));
    EXPECT_EQ(EnlaceProyecto::textoEstado(Estado::guardando, marca), QStringLiteral("Guardando…"));
    EXPECT_EQ(EnlaceProyecto::textoEstado(Estado::error, marca), QStringLiteral("Sin guardar"));
}

TEST(TarjetaProyecto, InsigniaDeEntregaPorCercania)
{
    const QDate hoy(2025, 3, 7);
    struct Caso {
        const char* estado;
        const char* entrega;
        const char* texto;
        const char* tono;
    };
    // With today fixed, a deadline three days ahead or less, today included, gives the "aviso"
    // tone and four days gives "info". A past deadline gives "error", and an archived project
    // shows only the date with no tone.
    const Caso casos[] = {
        {"en-curso", "2025-03-10", "10 mar. 2025 · Faltan 3 días", "aviso"},
        {"en-curso", "2025-03-11", "11 mar. 2025 · Faltan 4 días", "info"},
        {"en-curso", "2025-03-07", "7 mar. 2025 · Se entrega hoy", "aviso"},
        {"en-curso", "2025-03-02", "2 mar. 2025 · Venció hace 5 días", "error"},
        {"archivado", "2025-03-02", "2 mar. 2025", ""},
    };
    for (const Caso& caso : casos) {
        const Proyecto p = Proyecto::desdeJson(Json{{"estado", caso.estado}, {"entrega", caso.entrega}});
        EXPECT_EQ(TarjetaProyecto::textoInsigniaEntrega(p, hoy), QString::fromUtf8(caso.texto));
        EXPECT_EQ(TarjetaProyecto::tonoInsigniaEntrega(p, hoy), QString::fromUtf8(caso.tono));
    }
    // Small sizes are shown in whole kilobytes: 10 bytes are already 1 KB, and 1048575 bytes show
    // as 1024 KB rather than 1 MB. Then 3·1048576 + 524288 = 3670016 bytes show as 3.5 MB.
    EXPECT_EQ(PestanaArchivos::textoTamano(10), QStringLiteral("1 KB"));
    EXPECT_EQ(PestanaArchivos::textoTamano(1048575), QStringLiteral("1024 KB"));
    EXPECT_EQ(PestanaArchivos::textoTamano(3 * 1048576 + 524288), QStringLiteral("3.5 MB"));
}

// Whether some visible label inside shows the text character for character, whatever markup it looks like.
bool muestraTalCual(QWidget* dentro, const QString& texto)
{
    // Labels hidden within the window are skipped, so text kept in an invisible label does not
    // count as shown.
    for (const QLabel* etiqueta : dentro->findChildren<QLabel*>()) {
        if (!etiqueta->isVisibleTo(dentro->window()))
            continue;
        // A label that renders rich text must contain the escaped form, which proves the markup
        // would appear as characters. A plain label must contain the text unchanged.
        const bool rico = etiqueta->textFormat() == Qt::RichText ||
                          (etiqueta->textFormat() == Qt::AutoText && Qt::mightBeRichText(etiqueta->text()));
        if (etiqueta->text().contains(rico ? texto.toHtmlEscaped() : texto))
            return true;
    }
    return false;
}

TEST_F(ProyectosPrueba, UnNombreConMarcasSeMuestraTalCual)
{
    // The name, category and description all carry HTML tags, and every place that shows them must
    // show the tags as characters.
    const QString nombre = QStringLiteral("<b>Casa</b> de playa");
    const QString id = crearProyecto(Proyecto::desdeJson(Json{{"nombre", nombre.toStdString()},
                                                             {"categoria", "<i>Taller</i>"},
                                                             {"descripcion", "Frente al <u>mar</u>"}}));

    irA(QStringLiteral("proyectos"));
    ListaProyectos* lista = pantalla()->lista();
    ASSERT_NE(lista, nullptr);
    ASSERT_TRUE(esperarHasta([&] { return lista->tarjetas().size() == 1u; }));
    const struct {
        const char* donde;
        QString texto;
    } enLaLista[] = {
        {"card name", nombre},
        {"card description", QStringLiteral("Frente al <u>mar</u>")},
        {"folder", QStringLiteral("<i>Taller</i>")},
    };
    // Each place is awaited separately, and the streamed label says which one failed.
    for (const auto& caso : enLaLista)
        EXPECT_TRUE(esperarHasta([&] { return muestraTalCual(lista, caso.texto); })) << caso.donde;

    auto indice = std::make_shared<IndiceBusqueda>(*almacen);
    // The search box's document source is a static hook. It is pointed at an index of this test's
    // store, and SinFuente's destructor resets it on leaving the scope so that later tests do not
    // see it.
    Buscador::setFuenteDocumentos([indice](const QString& consulta) { return indice->buscarDocumentos(consulta); });
    struct SinFuente {
        ~SinFuente() { Buscador::setFuenteDocumentos({}); }
    } sinFuente;
    Buscador* buscador = marco->barra()->buscador();
    buscador->setFocus();
    QTest::keyClicks(buscador, QStringLiteral("casa de playa"));
    EXPECT_TRUE(esperarHasta([&] { return muestraTalCual(buscador->lista(), nombre); })) << "search result";
    // Escape is pressed between queries. The no-results message quoting only the new query shows
    // that the box started empty again.
    QTest::keyClick(buscador, Qt::Key_Escape);
    QTest::keyClicks(buscador, QStringLiteral("<i>zzqx"));
    ASSERT_TRUE(buscador->listaAbierta());
    EXPECT_TRUE(esperarHasta(
        [&] { return muestraTalCual(buscador->lista(), QStringLiteral("Sin resultados para «<i>zzqx».")); }));
    QTest::keyClick(buscador, Qt::Key_Escape);

    irA(QStringLiteral("proyectos"), QStringLiteral("p"), id);
    ASSERT_NE(pantalla()->pagina(), nullptr);
    // Clicking the frame's star marks the open project as a favourite, and the toast quotes the
    // name with its tags.
    QTest::mouseClick(marco->estrella(), Qt::LeftButton);
    ASSERT_TRUE(esperarHasta([&] { return aviso->isVisible(); }));
    EXPECT_TRUE(muestraTalCual(aviso, QStringLiteral("«%1» añadido a Favoritos.").arg(nombre))) << "toast";

    // The favourites screen lists the project under its name, which must also appear literally.
    irA(QStringLiteral("favoritos"));
    EXPECT_TRUE(esperarHasta([&] { return muestraTalCual(marco->area(), nombre); })) << "favourites screen";
}

} // namespace
