// Redraw of the diagram screens beside the 16 ms a 60 Hz display leaves for a frame (budget 8 ms each): a
// 60-room matrix (its grid, and its radial diagram with 1,000 connections) and a 200-element, 300-connection
// diagram at "Ver todo". Then the area table of a 60-room programme as PDF beside groff typesetting the same
// table with tbl (budget: half of groff's time). With --carpeta DIR it instead writes a data folder holding a
// programme, its bubble diagram and org chart and a rated 10-room matrix (for --captura), and prints their ids.
#include "medicion.h"

#include "files/programa_a_pdf.h"
#include "models/diagrama.h"
#include "models/matriz.h"
#include "models/programa.h"
#include "modules/organigramas/lienzo_diagrama.h"
#include "modules/ponderados/modelo_tabla_matriz.h"
#include "models/repositorio_diagramas.h"
#include "models/repositorio_matrices.h"
#include "models/repositorio_programas.h"
#include "render/vista_diagrama.h"
#include "store/almacen.h"
#include "store/almacen_actual.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>

using namespace vellisca;

namespace {

// Runs per measurement; medianaMs times each job this many times.
constexpr int repeticiones = 30;

// Returns the median of the runs in milliseconds.
template <typename F>
double medianaMs(F&& trabajo)
{
    std::vector<double> tiempos;
    for (int i = 0; i < repeticiones; ++i)
        tiempos.push_back(bench::cronometrar(trabajo));
    return bench::mediana(tiempos) * 1000;
}

Matriz matrizDe60()
{
    Matriz m = nuevaMatriz(QStringLiteral("Bench"));
    // Ids are zero-padded, m00 to m59, so they sort in room order.
    for (int i = 0; i < 60; ++i)
        m.ambientes.push_back({QStringLiteral("m%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Ambiente %1").arg(i),
                               colorDeZona(std::size_t(i))});
    QRandomGenerator azar(7);
    // The seed gives the same matrix every run. Draws of a room with itself are skipped, and the
    // loop runs until the matrix holds 1,000 values, each from 1 to 3.
    while (m.valores.size() < 1000) {
        const int a = int(azar.bounded(60)), b = int(azar.bounded(60));
        if (a != b)
            m = fijarValor(m, m.ambientes[std::size_t(a)].id, m.ambientes[std::size_t(b)].id, 1 + int(azar.bounded(3)));
    }
    return m;
}

Diagrama diagramaDe200()
{
    Diagrama d = nuevoDiagrama(QStringLiteral("Bench"), QStringLiteral("relaciones"));
    // Nodes sit on a 20-column, 10-row grid, 190 × 120 apart; every third one (67 of 200) is a
    // circle.
    for (int i = 0; i < 200; ++i)
        d.nodos.push_back(nuevoNodo((i % 20) * 190.0, (i / 20) * 120.0, QStringLiteral("Ambiente %1 con nombre").arg(i),
                                    i % 3 ? QStringLiteral("redondeado") : QStringLiteral("circulo"),
                                    colorDeZona(std::size_t(i))));
    QRandomGenerator azar(11);
    const QString estilos[] = {QStringLiteral("continua"), QStringLiteral("discontinua"), QStringLiteral("punteada")};
    // Self-pairs and pairs conectados already reports are drawn again, so the 300 connections join
    // distinct pairs. The line style cycles by count, and every fifth connection carries a label.
    while (d.conexiones.size() < 300) {
        const int a = int(azar.bounded(200)), b = int(azar.bounded(200));
        if (a == b || conectados(d, d.nodos[std::size_t(a)].id, d.nodos[std::size_t(b)].id))
            continue;
        ConexionDiagrama c = nuevaConexion(d.nodos[std::size_t(a)].id, d.nodos[std::size_t(b)].id,
                                           estilos[d.conexiones.size() % 3], QStringLiteral("fin"), 2);
        if (d.conexiones.size() % 5 == 0)
            c.etiqueta = QStringLiteral("3");
        d.conexiones.push_back(c);
    }
    return d;
}

Programa programaDe60()
{
    Programa p = newProgramme(QStringLiteral("Biblioteca municipal"));
    for (int z = 0; z < 6; ++z)
        p.zonas.push_back({QStringLiteral("z%1").arg(z), QStringLiteral("Zona %1").arg(z + 1), colorDeZona(std::size_t(z))});
    // Six zones of ten rooms each (i / 10); quantities cycle from 1 to 3 and unit areas rise from
    // 12.5 to 71.5.
    for (int i = 0; i < 60; ++i) {
        AmbientePrograma a;
        a.id = QStringLiteral("a%1").arg(i);
        a.zonaId = QStringLiteral("z%1").arg(i / 10);
        a.nombre = QStringLiteral("Sala de lectura número %1").arg(i + 1);
        a.cantidad = 1 + i % 3;
        a.areaUnitaria = 12.5 + i;
        p.ambientes.push_back(a);
    }
    p.circulacion = 25;
    p.muros = 10;
    return p;
}

// The same table for tbl: one row per line of the PDF's table.
QString tablaTbl(const CuadroAreas& cuadro)
{
    // tab(;) makes ';' the column separator, and "l r r r." sets the name column left-aligned and
    // the three figures right-aligned.
    QString t = QStringLiteral(".TS\ntab(;) expand;\nl r r r.\n");
    for (const FilaCuadroAreas& f : cuadro.filas) {
        // Spacer rows of the area table become vertical space in tbl.
        if (f.tipo == FilaCuadroAreas::Tipo::espacio) {
            t += QStringLiteral(".sp\n");
            continue;
        }
        t += QStringList{f.nombre, f.cantidad, f.areaUnitaria, f.subtotal}.join(u';') + u'\n';
    }
    // The table is set in Helvetica, with the table's name above it.
    return QStringLiteral(".ft H\n") + cuadro.nombre + QStringLiteral("\n.sp\n") + t + QStringLiteral(".TE\n");
}

// A house with areas, the two diagrams made from it and a 10-room matrix with some ratings.
void escribirMuestra(const QString& carpeta)
{
    establecerAlmacen(std::make_shared<Almacen>(carpeta));
    Programa p = programmeFromTemplate(QStringLiteral("vivienda"), QStringLiteral("Vivienda unifamiliar en Chaclacayo"));
    // Unit areas cycle over these eleven values by room index. The template must give at least
    // seven rooms for index 6 below.
    const double areas[] = {24, 14, 9, 12, 16, 11, 4.5, 10, 5, 8, 3};
    for (std::size_t i = 0; i < p.ambientes.size(); ++i)
        p.ambientes[i].areaUnitaria = areas[i % 11];
    p.ambientes[6].cantidad = 2;
    p.ambientes[6].usuarios = 4;
    p.circulacion = 20;
    p.muros = 12;
    const QString programaId = programas().guardar(QString(), programaAJson(p));
    const QString burbujas =
        diagramas().guardar(QString(), diagramaAJson(diagramaDesdePrograma(p, QStringLiteral("burbujas"), programaId)));
    const QString organigrama =
        diagramas().guardar(QString(), diagramaAJson(diagramaDesdePrograma(p, QStringLiteral("organigrama"), programaId)));
    Matriz m = matrizDesdePrograma(p, programaId);
    // The matrix keeps the first ten rooms, and the rated pairs index only rooms 0 to 9.
    m.ambientes.resize(10);
    const int pares[][3] = {{0, 1, 3}, {0, 2, 2}, {1, 7, 3}, {2, 3, 1}, {4, 5, 3}, {4, 6, 2},
                            {5, 6, 2}, {7, 8, 3}, {8, 9, 2}, {0, 4, 1}, {3, 9, 1}, {1, 2, 2}};
    for (const auto& [a, b, v] : pares)
        m = fijarValor(m, m.ambientes[std::size_t(a)].id, m.ambientes[std::size_t(b)].id, v);
    const QString matrizId = matrices().guardar(QString(), matrizAJson(m));
    // Each id is printed on its own line after the kind of record it belongs to.
    std::printf("programa %s\nburbujas %s\norganigrama %s\nmatriz %s\n", qPrintable(programaId), qPrintable(burbujas),
                qPrintable(organigrama), qPrintable(matrizId));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication aplicacion(argc, argv);
    // Index 0 is the program itself, so the flag must come later and be followed by a value; then
    // only the sample is written.
    if (const int i = aplicacion.arguments().indexOf(QStringLiteral("--carpeta")); i > 0 && i + 1 < argc) {
        escribirMuestra(aplicacion.arguments()[i + 1]);
        return 0;
    }
    QImage marco(1440, 900, QImage::Format_ARGB32_Premultiplied);

    const Matriz matriz = matrizDe60();
    ModeloTablaMatriz modelo;
    modelo.setMatriz(matriz);
    QTableView tabla;
    tabla.setModel(&modelo);
    // The delegate is parented to the table, which deletes it.
    tabla.setItemDelegate(new DelegadoCeldaMatriz(&tabla));
    tabla.horizontalHeader()->setDefaultSectionSize(40);
    tabla.verticalHeader()->setDefaultSectionSize(34);
    tabla.resize(1440, 900);
    const double rejilla = medianaMs([&] {
        // Clearing before each render keeps every frame the same work.
        marco.fill(Qt::white);
        tabla.render(&marco);
    });
    // Built once only for the connection count printed below; the timed job builds the diagram and
    // scene again on each run.
    const Diagrama radial = diagramaPonderado(matriz);
    const double radialMs = medianaMs([&] {
        const Escena escena = vistaDiagrama(diagramaPonderado(matriz));
        QPainter pintor(&marco);
        pintor.setRenderHint(QPainter::Antialiasing);
        // The smaller of the two ratios fits the whole scene into 1440 × 900 without distortion.
        const double escala = std::min(1440 / escena.ancho(), 900 / escena.alto());
        pintor.scale(escala, escala);
        escena.pintar(pintor, false);
    });

    LienzoDiagrama lienzo;
    lienzo.resize(1440, 900);
    lienzo.setDiagrama(diagramaDe200());
    lienzo.verTodo();
    const double grande = medianaMs([&] { lienzo.render(&marco); });
    // The same view after an edit: the display list is built again before the paint.
    const Diagrama grandeDiagrama = diagramaDe200();
    // Setting the diagram on each run makes every render build its display list again.
    const double grandeEditado = medianaMs([&] {
        lienzo.setDiagrama(grandeDiagrama);
        lienzo.render(&marco);
    });

    std::printf("Redibujo, mediana por fotograma (un fotograma a 60 Hz: 16.7 ms; presupuesto 8 ms)\n");
    std::printf("  matriz de 60 ambientes, rejilla             %7.2f ms\n", rejilla);
    std::printf("  matriz de 60, diagrama radial (%zu conexiones, armado y pintado) %7.2f ms\n",
                radial.conexiones.size(), radialMs);
    std::printf("  diagrama de 200 elementos y 300 conexiones, «Ver todo»  %7.2f ms\n", grande);
    std::printf("  el mismo tras una edición (lista de dibujo nueva)       %7.2f ms\n", grandeEditado);

    const CuadroAreas cuadro = cuadroAreas(programaDe60());
    QByteArray pdf;
    const double nuestro = medianaMs([&] { pdf = programaAPDF(cuadro); });
    QTemporaryDir carpeta;
    const QString entrada = carpeta.filePath(QStringLiteral("cuadro.t"));
    QFile archivo(entrada);
    archivo.open(QIODevice::WriteOnly);
    // tbl reads the table from a file, written here as Latin-1.
    archivo.write(tablaTbl(cuadro).toLatin1());
    archivo.close();
    std::vector<double> groff;
    // Ten groff runs. When groff cannot run, each time is negative, so the median and par are too,
    // and the line reports "no disponible".
    for (int i = 0; i < 10; ++i)
        groff.push_back(bench::ejecutarPar(QStringLiteral("groff"), {QStringLiteral("-t"), QStringLiteral("-Tpdf"), entrada}));
    const double par = bench::mediana(groff) * 1000;
    std::printf("Cuadro de áreas de 60 ambientes en PDF (%lld bytes)\n", static_cast<long long>(pdf.size()));
    std::printf("  programaAPDF                 %7.2f ms\n", nuestro);
    if (par < 0)
        std::printf("  groff -t -Tpdf               no disponible\n");
    else
        std::printf("  groff -t -Tpdf               %7.2f ms   (proporción %.2f, presupuesto 0.5)\n", par, nuestro / par);
    return 0;
}
