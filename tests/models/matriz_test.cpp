/*
 * Tests the room relationship matrix. Ratings live in valores under one key per unordered pair of
 * room ids, and fijarValor returns an updated copy. ponderacion totals and ranks the rooms, and
 * normalizarMatriz repairs stored JSON. diagramaPonderado lays the ranking out as a diagram,
 * matrizDesdePrograma builds a matrix from a programme, and matrizCsv exports it.
 */
#include "models/matriz.h"

#include "impresion_qt.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vellisca;
using Json = nlohmann::ordered_json;

namespace {

// Rooms get the ids m1, m2, … in the order given, all with one colour.
Matriz conAmbientes(std::initializer_list<const char*> nombres)
{
    Matriz m = nuevaMatriz(QStringLiteral("M"));
    int i = 0;
    for (const char* nombre : nombres)
        m.ambientes.push_back({QStringLiteral("m%1").arg(++i), QString::fromUtf8(nombre), QStringLiteral("#fff3bf")});
    return m;
}

// Collects room names in row order so that rankings can be compared as one list.
QStringList nombres(const std::vector<FilaPonderacion>& filas)
{
    QStringList lista;
    for (const FilaPonderacion& f : filas)
        lista << f.ambiente.nombre;
    return lista;
}

} // namespace

TEST(Matriz, ParesSimetricosYNiveles)
{
    Matriz m = conAmbientes({"A", "B", "C"});
    // The pair key is stored with the ids in sorted order, so (m2, m1) and (m1, m2) read the same
    // value.
    m = fijarValor(m, QStringLiteral("m2"), QStringLiteral("m1"), 2);
    EXPECT_EQ(m.valores, (std::map<QString, int>{{QStringLiteral("m1|m2"), 2}}));
    EXPECT_EQ(valorPar(m, QStringLiteral("m1"), QStringLiteral("m2")), 2);
    EXPECT_EQ(valorPar(m, QStringLiteral("m1"), QStringLiteral("m1")), 0);
    // A room paired with itself reads 0, and setting that pair leaves the matrix unchanged.
    EXPECT_EQ(fijarValor(m, QStringLiteral("m1"), QStringLiteral("m1"), 3), m);
    // 0 → 1 → 2 → 3 → 0 with the default levels; an unknown value starts over.
    const std::pair<int, int> pasos[] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {7, 0}};
    for (const auto& [desde, hasta] : pasos)
        EXPECT_EQ(siguienteNivel(m, desde), hasta) << desde;
    // Stepping from 3 gives 0, and a 0 rating removes the key instead of storing it.
    m = fijarValor(m, QStringLiteral("m1"), QStringLiteral("m2"), siguienteNivel(m, 3));
    EXPECT_TRUE(m.valores.empty());
    m = fijarValor(fijarValor(m, QStringLiteral("m1"), QStringLiteral("m2"), 1), QStringLiteral("m3"), QStringLiteral("m2"), 3);
    // Removing m2 drops every rating that involves it, here both m1|m2 and m2|m3.
    const Matriz sin = quitarAmbiente(m, QStringLiteral("m2"));
    EXPECT_EQ(sin.ambientes.size(), 2u);
    EXPECT_TRUE(sin.valores.empty());
    EXPECT_EQ(nivelDe(m, 2)->nombre, QStringLiteral("Necesaria"));
    EXPECT_FALSE(nivelDe(m, 9));
}

TEST(Ponderacion, EmpatesYOrdenEspanol)
{
    Matriz m = conAmbientes({"C", "A", "B", "D"});
    // A: 3 + 3 + 1 = 7, B: 3 + 3 + 1 = 7, C: 3 + 3 = 6, D: 1 + 1 = 2.
    m = fijarValor(m, QStringLiteral("m2"), QStringLiteral("m3"), 3);
    m = fijarValor(m, QStringLiteral("m2"), QStringLiteral("m1"), 3);
    m = fijarValor(m, QStringLiteral("m3"), QStringLiteral("m1"), 3);
    m = fijarValor(m, QStringLiteral("m2"), QStringLiteral("m4"), 1);
    m = fijarValor(m, QStringLiteral("m3"), QStringLiteral("m4"), 1);
    // total sums a room's ratings, relaciones counts its rated pairs, and puesto is a competition
    // rank. A and B tie at 7 and share place 1, C follows at 3 and D at 4.
    const auto filas = ponderacion(m);
    EXPECT_EQ(nombres(filas), (QStringList{"A", "B", "C", "D"}));
    const int esperados[][3] = {{7, 3, 1}, {7, 3, 1}, {6, 2, 3}, {2, 2, 4}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(filas[i].total, esperados[i][0]) << i;
        EXPECT_EQ(filas[i].relaciones, esperados[i][1]) << i;
        EXPECT_EQ(filas[i].puesto, esperados[i][2]) << i;
    }
    // With every total at 0, each room ranks 1 and the order falls to Spanish collation: accents
    // and case are ignored and Ñ sorts after N.
    const auto ceros = ponderacion(conAmbientes({"Ñandú", "Nube", "aula", "Área"}));
    EXPECT_EQ(nombres(ceros), (QStringList{"Área", "aula", "Nube", "Ñandú"}));
    for (const FilaPonderacion& f : ceros)
        EXPECT_EQ(f.puesto, 1);
}

TEST(NormalizarMatriz, CalificacionesYNivelesGuardados)
{
    const Json guardado = Json::parse(R"({
        "ambientes": [{"id": "b", "nombre": "B", "color": "\"/><script>"}, {"id": "a", "nombre": "A"},
                      {"id": "c", "nombre": "C"}, {"nombre": "sin id"}],
        "valores": {"b|a": 2, "a|c": 4, "b|c": 2.5, "a|a": 1, "a|zz": 1, "c|b": 3, "a|b": 0},
        "niveles": [{"valor": 0, "nombre": "Nada"}, {"valor": 1.5}, {"valor": 1}]
    })");
    // Rooms without an id are dropped and an invalid colour is replaced. Levels with non-integer
    // values are dropped and unnamed ones get "Nivel n". Ratings for self pairs, unknown rooms and
    // non-integer or out-of-range values are discarded.
    const Matriz m = normalizarMatriz(guardado);
    EXPECT_EQ(m.nombre, QStringLiteral("Matriz de relaciones"));
    ASSERT_EQ(m.ambientes.size(), 3u);
    EXPECT_EQ(m.ambientes[0].color, QStringLiteral("#fff3bf"));
    // Only one level above 0 survives, so the highest value is 1: ratings of 2 and 3 go as well.
    ASSERT_EQ(m.niveles.size(), 2u);
    EXPECT_EQ(m.niveles[1].nombre, QStringLiteral("Nivel 1"));
    EXPECT_TRUE(m.valores.empty());

    Json conDefecto = guardado;
    conDefecto.erase("niveles");
    // With the default levels up to 3, b|a 2 becomes a|b 2 and c|b 3 becomes b|c 3. a|c 4 is too
    // high, and the later a|b 0 does not overwrite the 2.
    const Matriz d = normalizarMatriz(conDefecto);
    EXPECT_EQ(d.niveles, nivelesPorDefecto());
    EXPECT_EQ(d.valores, (std::map<QString, int>{{QStringLiteral("a|b"), 2}, {QStringLiteral("b|c"), 3}}));
    // Writing to JSON and normalizing again gives back the same matrix.
    EXPECT_EQ(normalizarMatriz(matrizAJson(d)), d);

    const Json malos = Json::parse(R"({"niveles": [{"valor": 0}, {"valor": 1, "grosor": 90, "estilo": "ondas"},
                                                   {"valor": "2"}]})");
    const Matriz r = normalizarMatriz(malos);
    ASSERT_EQ(r.niveles.size(), 2u);
    // A thickness of 90 is clamped to 20, and an unknown style becomes "continua". A value given
    // as a string drops its level.
    EXPECT_EQ(r.niveles[1].grosor, 20);
    EXPECT_EQ(r.niveles[1].estilo, QStringLiteral("continua"));
    // A level list with nothing above 0 falls back to the defaults.
    EXPECT_EQ(normalizarMatriz(Json::parse(R"({"niveles": [{"valor": 0}]})")).niveles, nivelesPorDefecto());
}

TEST(DiagramaPonderado, RadioYLineasPorNivel)
{
    struct Caso {
        int ambientes;
        double radio;
    };
    // The circle radius grows with the room count: 160 for 3 rooms, 340 for 10.
    for (const Caso c : {Caso{3, 160}, Caso{10, 340}}) {
        Matriz m = nuevaMatriz(QStringLiteral("Casa"));
        for (int i = 0; i < c.ambientes; ++i)
            m.ambientes.push_back({QStringLiteral("m%1").arg(i), QStringLiteral("A%1").arg(i), QStringLiteral("#8fb8e8")});
        m = fijarValor(m, QStringLiteral("m0"), QStringLiteral("m1"), 3);
        m = fijarValor(m, QStringLiteral("m1"), QStringLiteral("m2"), 1);
        const Diagrama d = diagramaPonderado(m);
        EXPECT_EQ(d.nombre, QStringLiteral("Diagrama ponderado · Casa"));
        EXPECT_EQ(d.tipo, QStringLiteral("relaciones"));
        ASSERT_EQ(int(d.nodos.size()), c.ambientes);
        // The first ranked room (A1, Σ 4) sits at the top.
        EXPECT_EQ(d.nodos[0].texto, QStringLiteral("A1"));
        EXPECT_EQ(d.nodos[0].detalle, QStringLiteral("Σ 4"));
        EXPECT_EQ(QPointF(d.nodos[0].x, d.nodos[0].y), QPointF(0, -c.radio));
        EXPECT_EQ(d.nodos[0].ancho, 110);
        ASSERT_EQ(d.conexiones.size(), 2u);
        for (const ConexionDiagrama& con : d.conexiones)
            EXPECT_EQ(con.grosor, con.etiqueta == QLatin1String("3") ? 8 : 1.5);
        // The legend lists the levels above 0, starting with "1 · Deseable" drawn dotted.
        ASSERT_EQ(d.leyenda.size(), 3u);
        EXPECT_EQ(d.leyenda[0].texto, QStringLiteral("1 · Deseable"));
        EXPECT_EQ(d.leyenda[0].estilo, QStringLiteral("punteada"));
    }
    // Level 0 never draws, even with a thickness.
    Matriz m = conAmbientes({"A", "B"});
    m.niveles[0].grosor = 5;
    EXPECT_TRUE(diagramaPonderado(m).conexiones.empty());
}

TEST(MatrizDesdePrograma, AmbientesPorZonaYCsv)
{
    Programa p = newProgramme(QStringLiteral("Casa"));
    p.proyectoId = QStringLiteral("proy1");
    p.zonas = {{"z1", "Social", "#fad02c"}};
    AmbientePrograma suelto;
    suelto.id = QStringLiteral("a1");
    suelto.zonaId = QStringLiteral("nada");
    suelto.nombre = QStringLiteral("Sala; comedor");
    AmbientePrograma sinNombre;
    sinNombre.id = QStringLiteral("a2");
    sinNombre.zonaId = QStringLiteral("z1");
    p.ambientes = {suelto, sinNombre};
    // Rooms come out with fresh ids prefixed "m-" and unnamed rooms are labelled "(sin nombre)". A
    // room takes its zone colour, or grey when the zone is unknown. The matrix keeps the programme
    // and project ids.
    Matriz m = matrizDesdePrograma(p, QStringLiteral("prog1"));
    EXPECT_EQ(m.nombre, QStringLiteral("Relaciones · Casa"));
    EXPECT_EQ(m.programaId, QStringLiteral("prog1"));
    EXPECT_EQ(m.proyectoId, QStringLiteral("proy1"));
    ASSERT_EQ(m.ambientes.size(), 2u);
    EXPECT_EQ(m.ambientes[0].nombre, QStringLiteral("(sin nombre)"));
    EXPECT_EQ(m.ambientes[0].color, QStringLiteral("#fad02c"));
    EXPECT_EQ(m.ambientes[1].color, QStringLiteral("#e5e5e5"));
    EXPECT_TRUE(m.ambientes[0].id.startsWith(QStringLiteral("m-")));
    m = fijarValor(m, m.ambientes[0].id, m.ambientes[1].id, 2);
    // The export starts with a byte-order mark and a "sep=;" line, and uses CRLF line ends. It
    // quotes fields containing ";", puts "—" on the diagonal, ends each row with the room's total
    // and closes with the level list.
    EXPECT_EQ(matrizCsv(m), QStringLiteral("\uFEFFsep=;\r\n"
                                           "Relaciones · Casa\r\n"
                                           ";(sin nombre);\"Sala; comedor\";Ponderación\r\n"
                                           "(sin nombre);—;2;2\r\n"
                                           "\"Sala; comedor\";2;—;2\r\n"
                                           "\r\n"
                                           "Niveles\r\n"
                                           "0;Sin relación\r\n"
                                           "1;Deseable\r\n"
                                           "2;Necesaria\r\n"
                                           "3;Directa\r\n"));
}
