#include "impresion_qt.h"

#include "esperar.h"
#include "ventana_proyectos.h"

#include "models/documento_paint.h"
#include "models/proyecto.h"
#include "models/repositorio_proyectos.h"
#include "modules/proyectos/lista_proyectos.h"
#include "shell/miniaturas_archivos.h"
#include "modules/proyectos/pagina_proyecto.h"
#include "modules/proyectos/pestana_archivos.h"
#include "shell/pestanas.h"
#include "shell/trabajo_con_progreso.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QThreadPool>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>

using namespace vellisca;
using Json = nlohmann::ordered_json;

namespace {

class PaginaProyectoPrueba : public VentanaProyectos {
protected:
    void SetUp() override
    {
        VentanaProyectos::SetUp();
        MiniaturasArchivos::instancia().vaciar();
    }

    // A project holding one stored copy of each file, newest first as the program adds them.
    QString proyectoCon(const QString& nombre, const QStringList& rutas)
    {
        Proyecto p = Proyecto::desdeJson(Json{{"nombre", nombre.toStdString()}});
        for (const QString& ruta : rutas)
            p.archivos.insert(p.archivos.begin(),
                              ArchivoProyecto::desdeJson(agregarArchivo(ruta, Plataforma::nombreDeRuta(ruta))));
        return crearProyectoConArchivos(p);
    }

    QString crearProyectoConArchivos(const Proyecto& p)
    {
        const QString id = crearProyecto(Proyecto::desdeJson(Json{{"nombre", p.nombre.toStdString()}}));
        Json doc = proyecto(id);
        doc["archivos"] = Proyecto(p).aJson()["archivos"];
        guardarProyecto(id, doc);
        return id;
    }

    // Each row of the files tab: the file's name and its thumbnail.
    std::vector<std::pair<QString, QLabel*>> filasArchivos(PestanaArchivos* pestana)
    {
        std::vector<std::pair<QString, QLabel*>> filas;
        for (QWidget* fila : pestana->findChildren<QWidget*>(QStringLiteral("archivo")))
            filas.emplace_back(fila->findChild<QLabel*>(QStringLiteral("nombre-archivo"))->text(),
                               fila->findChild<QLabel*>(QStringLiteral("miniatura")));
        return filas;
    }

    static void hastaQuieto()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
};

QColor colorDe(int i)
{
    return QColor::fromHsv(i * 36, 200, 220);
}

TEST_F(PaginaProyectoPrueba, AbreSinEsperarLasFotosYSusMiniaturasLleganDespues)
{
    // Ten 4000 × 3000 photos, each of its own colour; written fast (light compression), read in full like any.
    QStringList fotos;
    for (int i = 0; i < 10; ++i) {
        QImage foto(4000, 3000, QImage::Format_RGB32);
        foto.fill(colorDe(i));
        fotos.append(originales.filePath(QStringLiteral("foto-%1.png").arg(i)));
        ASSERT_TRUE(foto.save(fotos.last(), "PNG", 80));
    }
    const QString conFotos = proyectoCon(QStringLiteral("Con fotos"), fotos);
    const QString sinArchivos = proyectoCon(QStringLiteral("Sin archivos"), {});

    // From the list, as a student opens a project, until the page is on screen and the window has nothing left
    // to do: the photos are not read for that (how long it takes beside an empty project is measured in bench/).
    auto abrir = [&](const QString& id) {
        irA(QStringLiteral("proyectos"));
        hastaQuieto();
        irA(QStringLiteral("proyectos"), QStringLiteral("p"), id);
        hastaQuieto();
        EXPECT_TRUE(pantalla()->pagina() && pantalla()->pagina()->isVisible());
    };
    abrir(sinArchivos);

    // Nothing was decoded for a tab that was never shown.
    abrir(conFotos);
    PaginaProyecto* pagina = pantalla()->pagina();
    EXPECT_EQ(pagina->pestanaConstruida(QStringLiteral("archivos")), nullptr);
    EXPECT_EQ(MiniaturasArchivos::pendientes(), 0);

    // Shown: the rows at once, each thumbnail when the worker has read its photo, on the row of that photo.
    QTest::mouseClick(pagina->pestanas()->boton(QStringLiteral("archivos")), Qt::LeftButton);
    auto* archivos = qobject_cast<PestanaArchivos*>(pagina->pestanaConstruida(QStringLiteral("archivos")));
    ASSERT_NE(archivos, nullptr);
    ASSERT_EQ(filasArchivos(archivos).size(), 10u);
    auto todasLeidas = [&] {
        const auto filas = filasArchivos(archivos);
        return std::all_of(filas.begin(), filas.end(), [](const auto& f) { return f.second->property("leida").toBool(); });
    };
    ASSERT_TRUE(esperarHasta(todasLeidas, 60000));
    for (const auto& [nombre, caja] : filasArchivos(archivos)) {
        const int i = nombre.mid(5, 1).toInt();
        const QImage vista = caja->pixmap().toImage();
        EXPECT_EQ(vista.size() / vista.devicePixelRatio(), QSize(56, 42)) << nombre.toStdString();
        EXPECT_EQ(vista.pixelColor(vista.width() / 2, vista.height() / 2).rgb(), colorDe(i).rgb()) << nombre.toStdString();
    }

    // Opened again, the thumbnails come from what was already read: none is decoded a second time.
    abrir(conFotos);
    QTest::mouseClick(pantalla()->pagina()->pestanas()->boton(QStringLiteral("archivos")), Qt::LeftButton);
    archivos = pantalla()->pagina()->archivos();
    EXPECT_EQ(MiniaturasArchivos::pendientes(), 0);
    EXPECT_TRUE(todasLeidas());

    // Leaving while the worker still has photos to read: the answers are dropped, the rest is not read at all.
    MiniaturasArchivos::instancia().vaciar();
    abrir(conFotos);
    QTest::mouseClick(pantalla()->pagina()->pestanas()->boton(QStringLiteral("archivos")), Qt::LeftButton);
    EXPECT_GT(MiniaturasArchivos::pendientes(), 0);
    irA(QStringLiteral("proyectos"));
    EXPECT_TRUE(esperarHasta([] { return MiniaturasArchivos::pendientes() == 0; }, 5000));
    hastaQuieto();
    EXPECT_EQ(pantalla()->pagina(), nullptr);
}

TEST_F(PaginaProyectoPrueba, GuardarCopiaEnSegundoPlanoYSoltarlaAlSalir)
{
    QByteArray contenido(48 << 20, Qt::Uninitialized);
    for (qsizetype i = 0; i < contenido.size(); ++i)
        contenido[i] = char(i * 7919 >> 3);
    const QString origen = originales.filePath(QStringLiteral("plano.pdf"));
    {
        QFile archivo(origen);
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        archivo.write(contenido);
    }
    const QString id = proyectoCon(QStringLiteral("Copias"), {origen});
    irA(QStringLiteral("proyectos"), QStringLiteral("p"), id);
    PaginaProyecto* pagina = pantalla()->pagina();
    QTest::mouseClick(pagina->pestanas()->boton(QStringLiteral("archivos")), Qt::LeftButton);
    auto guardarCopia = [&] {
        auto* boton = pagina->archivos()->findChild<QToolButton*>();
        for (QToolButton* b : pagina->archivos()->findChildren<QToolButton*>())
            if (b->toolTip() == QStringLiteral("Guardar una copia en tu equipo"))
                boton = b;
        QTest::mouseClick(boton, Qt::LeftButton);
    };

    const QString destino = originales.filePath(QStringLiteral("copia.pdf"));
    servicios->respuestasGuardar = {destino};
    guardarCopia();
    ASSERT_TRUE(esperarHasta([&] { return aviso->texto() == QStringLiteral("Copia guardada."); }, 20000));
    QFile copia(destino);
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    EXPECT_TRUE(copia.readAll() == contenido);

    // Leaving the project while it copies: the work is asked to stop, says nothing afterwards, and leaves either
    // no file or the whole one, never a piece.
    const QString otro = originales.filePath(QStringLiteral("otra.pdf"));
    servicios->respuestasGuardar = {otro};
    aviso->mostrar(QStringLiteral("Antes de salir"), TipoMensaje::ok);
    guardarCopia();
    QCoreApplication::processEvents(); // the click's handler starts the copy
    ASSERT_TRUE(TrabajoConProgreso::hayTrabajoEnCurso());
    QPointer<PestanaArchivos> pestana = pagina->archivos();
    irA(QStringLiteral("proyectos"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(pestana.isNull());
    QThreadPool::globalInstance()->waitForDone();
    hastaQuieto();
    EXPECT_EQ(aviso->texto(), QStringLiteral("Antes de salir"));
    // The copy may have ended before the page closed; then the file is whole.
    const bool terminada = QFile::exists(otro);
    if (terminada) {
        QFile otra(otro);
        ASSERT_TRUE(otra.open(QIODevice::ReadOnly));
        EXPECT_TRUE(otra.readAll() == contenido) << "a piece of a copy";
    }
    EXPECT_EQ(QDir(originales.path()).entryList(QDir::Files | QDir::Hidden).size(), 2 + (terminada ? 1 : 0))
        << "no temporary file left";
}

TEST_F(PaginaProyectoPrueba, ExportarConUnNombreInvalidoNoExportaLoGuardado)
{
    const QString id = crearProyecto(Proyecto::desdeJson(Json{{"nombre", "Museo"}}));
    irA(QStringLiteral("proyectos"), QStringLiteral("p"), id);
    PaginaProyecto* pagina = pantalla()->pagina();
    pagina->campoNombre()->selectAll();
    QTest::keyClick(pagina->campoNombre(), Qt::Key_Delete);
    const int dialogos = int(servicios->sugeridos.size());
    servicios->respuestasGuardar = {originales.filePath(QStringLiteral("museo.veproyecto"))};

    QTest::mouseClick(boton(pagina, QStringLiteral("Exportar proyecto")), Qt::LeftButton);
    hastaQuieto();
    EXPECT_EQ(aviso->texto(), QStringLiteral("Escribe un nombre para el proyecto."));
    EXPECT_EQ(aviso->tipo(), TipoMensaje::error);
    EXPECT_EQ(servicios->sugeridos.size(), dialogos) << "no save dialog";
    EXPECT_FALSE(TrabajoConProgreso::hayTrabajoEnCurso());
    EXPECT_FALSE(QFile::exists(originales.filePath(QStringLiteral("museo.veproyecto"))));

    // With a name again, the export holds what is on screen.
    QTest::keyClicks(pagina->campoNombre(), QStringLiteral("Museo de sitio"));
    QTest::mouseClick(boton(pagina, QStringLiteral("Exportar proyecto")), Qt::LeftButton);
    ASSERT_TRUE(esperarHasta([&] { return aviso->texto().startsWith(QStringLiteral("Proyecto exportado")); }));
    EXPECT_EQ(servicios->sugeridos.last(), QStringLiteral("Museo de sitio.veproyecto"));
}

// At the smallest window the program allows, and at a large one: the page needs no sideways scrolling, its
// actions and every tab are on screen, and no text it writes is cut.
TEST_F(PaginaProyectoPrueba, CabeEnLaVentanaMasPequenaYAprovechaLaGrande)
{
    const QString id = crearProyecto(Proyecto::desdeJson(
        Json{{"nombre", "Centro cultural comunitario en el distrito de San Juan de Lurigancho"},
             {"entrega", "2027-01-20"},
             {"categoria", "Taller de diseño arquitectónico V"},
             {"descripcion", "Encargo del taller: un centro cultural con biblioteca, auditorio y talleres."}}));
    Json doc = proyecto(id);
    doc["notas"] = Json::array({Json{{"id", "nota-1"}, {"texto", "Revisar la escalera"}, {"fecha", "2026-05-01T10:00:00.000Z"}}});
    almacen->guardar(colecciones::paint, QStringLiteral("paint-1"),
                     PlanoAnotado::nuevo(QStringLiteral("Planta del primer nivel con cortes"), 800, 600, std::nullopt).aJson());
    doc["planos"] = Json::array({"paint-1", "paint-borrado"});
    guardarProyecto(id, doc);

    const struct {
        QSize ventana;
    } casos[] = {{{1024, 680}}, {{1280, 800}}, {{1440, 900}}, {{2560, 1440}}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(caso.ventana.width()).arg(caso.ventana.height()).toStdString());
        marco->resize(caso.ventana);
        irA(QStringLiteral("proyectos"));
        irA(QStringLiteral("proyectos"), QStringLiteral("p"), id);
        ASSERT_TRUE(esperarHasta([&] { return marco->size() == caso.ventana; }));
        hastaQuieto();
        PaginaProyecto* pagina = pantalla()->pagina();
        ASSERT_NE(pagina, nullptr);

        EXPECT_FALSE(desplazable()->horizontalScrollBar()->isVisible());
        EXPECT_TRUE(aLaVista(boton(pagina, QStringLiteral("Mis proyectos")), QStringLiteral("Mis proyectos")));
        EXPECT_TRUE(aLaVista(boton(pagina, QStringLiteral("Exportar proyecto")), QStringLiteral("Exportar proyecto")));
        EXPECT_TRUE(aLaVista(boton(pagina, QStringLiteral("Eliminar")), QStringLiteral("Eliminar")));
        EXPECT_TRUE(aLaVista(pagina->estrella(), QStringLiteral("star")));
        EXPECT_TRUE(aLaVista(pagina->campoNombre(), QStringLiteral("name")));
        for (const char* pestana : {"notas", "archivos", "planos", "obras", "referencias"})
            EXPECT_TRUE(aLaVista(pagina->pestanas()->boton(QString::fromLatin1(pestana)), QString::fromLatin1(pestana)));
        EXPECT_EQ(textosCortados(pagina), QStringList());
        EXPECT_TRUE(pagina->findChild<QLabel*>(QStringLiteral("hecho-entrega"))->text().startsWith(
            QStringLiteral("20 ene. 2027 · ")));

        // Every tab fits as well, tables included.
        for (const char* pestana : {"archivos", "planos", "obras", "referencias", "notas"}) {
            QTest::mouseClick(pagina->pestanas()->boton(QString::fromLatin1(pestana)), Qt::LeftButton);
            hastaQuieto();
            EXPECT_FALSE(desplazable()->horizontalScrollBar()->isVisible()) << pestana;
            for (QScrollBar* barra : pagina->findChildren<QScrollBar*>())
                EXPECT_FALSE(barra->orientation() == Qt::Horizontal && barra->isVisible()) << pestana;
            EXPECT_EQ(textosCortados(pagina), QStringList()) << pestana;
        }

        // On a wide screen the page keeps a readable width, centred in the content area.
        QWidget* vista = desplazable()->viewport();
        const int izquierda = pagina->mapTo(vista, QPoint(0, 0)).x();
        const int derecha = vista->width() - izquierda - pagina->width();
        EXPECT_LE(pagina->width(), 1400);
        EXPECT_LE(std::abs(izquierda - derecha), 2);
    }
}

} // namespace

namespace {

// The project screen is kept while the student is in the planner; what changed there shows on the way back.
TEST_F(PaginaProyectoPrueba, AlVolverMuestraLoQueCambioMientrasEstabaOculta)
{
    const QString id = crearProyecto(Proyecto::desdeJson(Json{{"nombre", "Museo"}}));
    irA(QStringLiteral("proyectos"), QStringLiteral("p"), id);
    ASSERT_NE(pantalla()->pagina(), nullptr);
    EXPECT_EQ(pantalla()->pagina()->campoNombre()->text(), QStringLiteral("Museo"));

    irA(QStringLiteral("planificador"));
    EXPECT_TRUE(marco->area()->modulosGuardados().contains(QStringLiteral("proyectos")));
    // A task of the project and the project's name change while its page is hidden.
    Json doc = proyecto(id);
    doc["nombre"] = "Museo de sitio";
    guardarProyecto(id, doc);

    irA(QStringLiteral("proyectos"), QStringLiteral("p"), id);
    ASSERT_NE(pantalla()->pagina(), nullptr);
    EXPECT_TRUE(esperarHasta([&] { return pantalla()->pagina()->campoNombre()->text() == QStringLiteral("Museo de sitio"); }));
}

} // namespace
