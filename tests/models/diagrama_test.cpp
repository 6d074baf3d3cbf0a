/*
 * Tests diagrams: building a bubble diagram or an organisation chart from a room programme,
 * normalising stored JSON into a valid Diagrama, and the geometry helpers for bounds, hit tests,
 * text colour, bubble size and text wrapping. diagramaDesdePrograma lays out nodes and the legend
 * from the programme's zones and rooms. normalizarDiagrama replaces invalid values with defaults
 * and drops elements that cannot be used. Its output passes through diagramaAJson and a second
 * normalisation unchanged.
 */
#include "models/diagrama.h"

#include "impresion_qt.h"

#include <gtest/gtest.h>

using namespace vellisca;
using Json = nlohmann::ordered_json;

namespace {

AmbientePrograma ambiente(const char* id, const char* zona, const char* nombre, double area)
{
    // Only the fields the layout reads are set; the rest keep their defaults.
    AmbientePrograma a;
    a.id = QString::fromUtf8(id);
    a.zonaId = QString::fromUtf8(zona);
    a.nombre = QString::fromUtf8(nombre);
    a.areaUnitaria = area;
    return a;
}

const NodoDiagrama* nodoConTexto(const Diagrama& d, const QString& texto)
{
    // Returns the first node with that text, or null, so node texts within a test must be unique.
    for (const NodoDiagrama& n : d.nodos)
        if (n.texto == texto)
            return &n;
    return nullptr;
}

} // namespace

TEST(DiagramaDesdePrograma, BurbujasProporcionalesAlArea)
{
    Programa p = newProgramme(QStringLiteral("Casa"));
    // Depósito's zone id "otra" is not among the zones, so it goes to the grey Sin zona group.
    p.zonas = {{"z1", "Social", "#fad02c"}};
    p.ambientes = {ambiente("a1", "z1", "Sala", 40), ambiente("a2", "z1", "Baño", 10), ambiente("a3", "z1", "Patio", 0),
                   ambiente("a4", "otra", "Depósito", 10)};
    const Diagrama d = diagramaDesdePrograma(p, QStringLiteral("burbujas"), QStringLiteral("prog1"));
    EXPECT_EQ(d.nombre, QStringLiteral("Burbujas · Casa"));
    EXPECT_EQ(d.tipo, QStringLiteral("burbujas"));
    EXPECT_EQ(d.programaId, QStringLiteral("prog1"));
    EXPECT_TRUE(d.conexiones.empty());
    struct Caso {
        const char* texto;
        double lado, x, y;
        const char* detalle;
        const char* relleno;
    };
    // Row one: 160, 80, 56 side by side 30 apart; "Sin zona" starts a row 50 below the tallest bubble.
    const Caso casos[] = {{"Sala", 160, 80, 80, "40 m²", "#fad02c"},
                          {"Baño", 80, 230, 40, "10 m²", "#fad02c"},
                          {"Patio", 56, 328, 28, "", "#fad02c"},
                          {"Depósito", 80, 40, 250, "10 m²", "#e5e5e5"}};
    // The largest area, 40 m², gets side 160; 10 m² gets 160 × √(10/40) = 80; 0 m² falls to the 56
    // minimum. Centres follow from the sides: 160/2 = 80, 160 + 30 + 80/2 = 230, and 160 + 30 + 80
    // + 30 + 56/2 = 328. Each y is half the side, so row tops align at 0. The Sin zona row starts
    // at 160 + 50, putting its bubble centre at 210 + 40 = 250.
    ASSERT_EQ(d.nodos.size(), 4u);
    for (const Caso& c : casos) {
        const NodoDiagrama* n = nodoConTexto(d, QString::fromUtf8(c.texto));
        ASSERT_TRUE(n) << c.texto;
        EXPECT_EQ(n->forma, QStringLiteral("circulo"));
        EXPECT_EQ(n->ancho, c.lado) << c.texto;
        EXPECT_EQ(n->alto, c.lado) << c.texto;
        EXPECT_DOUBLE_EQ(n->x, c.x) << c.texto;
        EXPECT_DOUBLE_EQ(n->y, c.y) << c.texto;
        EXPECT_EQ(n->detalle, QString::fromUtf8(c.detalle)) << c.texto;
        EXPECT_EQ(n->relleno, QString::fromUtf8(c.relleno)) << c.texto;
    }
    // The legend has two entries: the one zone and Sin zona.
    ASSERT_EQ(d.leyenda.size(), 2u);
    EXPECT_EQ(d.leyenda[1].texto, QStringLiteral("Sin zona"));
}

TEST(DiagramaDesdePrograma, OrganigramaConLaRaizAlCentro)
{
    Programa p = newProgramme(QStringLiteral("Biblioteca"));
    p.zonas = {{"z1", "A", "#fad02c"}, {"z2", "B", "#7cc6a4"}, {"z3", "C", "#8fb8e8"}, {"z4", "Vacía", "#b7b7b7"}};
    p.ambientes = {ambiente("a1", "z1", "Hall", 20), ambiente("a2", "z1", "Sala", 0), ambiente("a3", "z2", "Oficina", 12),
                   ambiente("a4", "z3", "Depósito", 8)};
    const Diagrama d = diagramaDesdePrograma(p, QStringLiteral("organigrama"), QString());
    ASSERT_EQ(d.nodos.size(), 8u); // root, three zones with rooms, four rooms; the empty zone is left out
    EXPECT_EQ(d.nodos[0].texto, QStringLiteral("Biblioteca"));
    // The root sits at x 200, over the middle of the three zone columns at 0, 200 and 400.
    EXPECT_EQ(d.nodos[0].x, 200);
    EXPECT_EQ(d.nodos[0].relleno, QStringLiteral("#111111"));
    // Zones sit at y 130, and rooms stack below their zone 90 apart, starting at 240.
    const std::pair<const char*, QPointF> posiciones[] = {{"A", {0, 130}},      {"Hall", {0, 240}},
                                                          {"Sala", {0, 330}},    {"B", {200, 130}},
                                                          {"Oficina", {200, 240}}, {"C", {400, 130}}};
    for (const auto& [texto, punto] : posiciones) {
        const NodoDiagrama* n = nodoConTexto(d, QString::fromUtf8(texto));
        ASSERT_TRUE(n) << texto;
        EXPECT_EQ(QPointF(n->x, n->y), punto) << texto;
    }
    EXPECT_EQ(nodoConTexto(d, QStringLiteral("Hall"))->detalle, QStringLiteral("20 m²"));
    EXPECT_TRUE(nodoConTexto(d, QStringLiteral("Sala"))->detalle.isEmpty());
    // The root to each zone, and a chain down each zone.
    EXPECT_EQ(d.conexiones.size(), 7u);
    // Three root-to-zone links plus the four links of the zone chains make the seven connections.
    EXPECT_TRUE(conectados(d, nodoConTexto(d, QStringLiteral("Hall"))->id, nodoConTexto(d, QStringLiteral("Sala"))->id));
    // The link is found even when queried from the zone towards the root.
    EXPECT_TRUE(conectados(d, nodoConTexto(d, QStringLiteral("A"))->id, d.nodos[0].id));
    // The three legend entries match the three zones that have rooms.
    EXPECT_EQ(d.leyenda.size(), 3u);
}

TEST(NormalizarDiagrama, ConexionesHuerfanasYColoresInvalidos)
{
    // Every part holds a bad value: a string x, a too-small width, markup and url or javascript
    // text in colours, an unknown shape, style and type, a self-loop, a dangling end, and elements
    // without an id.
    const Json guardado = Json::parse(R"json({
        "tipo": "otro", "nombre": "D",
        "nodos": [{"id": "n1", "x": "5", "ancho": 3, "relleno": "\"/><script>", "forma": "estrella"},
                  {"id": "n2", "x": 100, "borde": "rojo"}, {"texto": "sin id"}],
        "conexiones": [{"id": "c1", "de": "n1", "a": "n2", "grosor": 90, "color": "url(#x)", "estilo": "raro"},
                       {"id": "c2", "de": "n1", "a": "n1"}, {"id": "c3", "de": "n1", "a": "borrado"}],
        "leyenda": [{"id": "l1", "color": "javascript:", "texto": "Zona"}, {"color": "#fff"}]
    })json");
    const Diagrama d = normalizarDiagrama(guardado);
    // An unknown type becomes organigrama.
    EXPECT_EQ(d.tipo, QStringLiteral("organigrama"));
    // The node without an id is dropped.
    ASSERT_EQ(d.nodos.size(), 2u);
    // The string "5" is not taken as a number, so x falls to 0. Width 3 is raised to 20, and the
    // missing height becomes 64.
    EXPECT_EQ(d.nodos[0].x, 0);
    EXPECT_EQ(d.nodos[0].ancho, 20);
    EXPECT_EQ(d.nodos[0].alto, 64);
    EXPECT_EQ(d.nodos[0].forma, QStringLiteral("redondeado"));
    // Colours that are not hex fall back to defaults: a white fill and a dark border.
    EXPECT_EQ(d.nodos[0].relleno, QStringLiteral("#ffffff"));
    EXPECT_EQ(d.nodos[1].borde, QStringLiteral("#111111"));
    // The self-loop c2 and c3, which points at a missing node, are both removed.
    ASSERT_EQ(d.conexiones.size(), 1u);
    // A thickness of 90 is capped at 20.
    EXPECT_EQ(d.conexiones[0].grosor, 20);
    EXPECT_EQ(d.conexiones[0].color, QStringLiteral("#111111"));
    EXPECT_EQ(d.conexiones[0].estilo, QStringLiteral("continua"));
    // The legend entry without an id is dropped, and the bad colour becomes #e5e5e5.
    ASSERT_EQ(d.leyenda.size(), 1u);
    EXPECT_EQ(d.leyenda[0].color, QStringLiteral("#e5e5e5"));
    // Normalising must give the same diagram again after serialisation.
    EXPECT_EQ(normalizarDiagrama(diagramaAJson(d)), d);
}

TEST(Diagrama, QuitarYConectados)
{
    Diagrama d = nuevoDiagrama(QStringLiteral("x"), QStringLiteral("relaciones"));
    d.nodos = {nuevoNodo(0, 0), nuevoNodo(200, 0), nuevoNodo(400, 0, QStringLiteral("C"), QStringLiteral("circulo"))};
    // A circle gets width 110 and a default node 150.
    EXPECT_EQ(d.nodos[2].ancho, 110);
    EXPECT_EQ(d.nodos[0].ancho, 150);
    d.conexiones = {nuevaConexion(d.nodos[0].id, d.nodos[1].id), nuevaConexion(d.nodos[1].id, d.nodos[2].id)};
    // Either direction counts, so the reverse duplicate is refused by whoever asks.
    EXPECT_TRUE(conectados(d, d.nodos[1].id, d.nodos[0].id));
    EXPECT_FALSE(conectados(d, d.nodos[0].id, d.nodos[2].id));
    // Removing the middle node also removes both connections that touch it.
    const Diagrama sin = quitarDelDiagrama(d, {d.nodos[1].id});
    EXPECT_EQ(sin.nodos.size(), 2u);
    EXPECT_TRUE(sin.conexiones.empty());
    // An empty diagram reports a fixed 800 × 500 area.
    EXPECT_EQ(limitesDiagrama(nuevoDiagrama(QStringLiteral("v"), QStringLiteral("burbujas"))), QRectF(0, 0, 800, 500));
    // Nodes are centred on their x. The x extents run from -75 (half of 150 left of 0) to 455
    // (half of 110 right of 400), and a 40 margin on each side gives -115 and a width of 610.
    EXPECT_EQ(limitesDiagrama(d), QRectF(-115, -95, 610, 190));
    // Hits: the last element whose box holds the point, a connection within 7 units of its centre line.
    EXPECT_EQ(nodoEn(d, {260, 30}), d.nodos[1].id);
    // (100, 40) falls in the gap between the first node's right edge at 75 and the second node's
    // left edge at 125.
    EXPECT_FALSE(nodoEn(d, {100, 40}));
    // The first connection runs along y 0 from x 0 to 200, so a point 6 units off is a hit and one
    // 8 units off is not.
    EXPECT_EQ(conexionEn(d, {100, 6}), d.conexiones[0].id);
    EXPECT_FALSE(conexionEn(d, {100, 8}));
}

TEST(Diagrama, ColorDelTextoYLadoDeBurbuja)
{
    // Dark fills get white text and light fills get dark text. The short #fff form is understood,
    // and an unparsable name falls back to dark text.
    const std::pair<const char*, const char*> colores[] = {
        {"#000000", "#ffffff"}, {"#fad02c", "#111111"}, {"#111111", "#ffffff"}, {"#fff", "#111111"}, {"rojo", "#111111"}};
    for (const auto& [relleno, texto] : colores)
        EXPECT_EQ(colorTexto(QString::fromLatin1(relleno)), QString::fromLatin1(texto)) << relleno;
    // 160 × √(1/1000) is about 5 and is raised to the 56 minimum. A zero maximum also gives the
    // minimum.
    EXPECT_EQ(ladoBurbuja(0, 40), 50);
    EXPECT_EQ(ladoBurbuja(10, 0, 160, 56), 56);
    EXPECT_EQ(ladoBurbuja(10, 40, 160, 56), 80);
    EXPECT_EQ(ladoBurbuja(1, 1000, 160, 56), 56);
}

TEST(LineasNodo, PalabrasLargasYSaltos)
{
    struct Caso {
        QString texto;
        double ancho;
        QStringList lineas;
    };
    const QString cuarenta(40, u'a');
    // Words wrap at the width. A long word breaks into hyphenated 17-character pieces at width 150
    // (17 + 17 + 6 = 40). Blank lines survive, empty text gives one empty line, and output stops
    // after six lines. At width 20, each piece holds three characters.
    const Caso casos[] = {
        {QStringLiteral("Sala de lectura infantil"), 150, {QStringLiteral("Sala de lectura"), QStringLiteral("infantil")}},
        {QString(18, u'b'), 150, {QString(18, u'b')}},
        {cuarenta, 150, {QString(17, u'a') + u'-', QString(17, u'a') + u'-', QString(6, u'a')}},
        {QStringLiteral("A\n\nB"), 150, {QStringLiteral("A"), QString(), QStringLiteral("B")}},
        {QString(), 150, {QString()}},
        {QStringLiteral("1\n2\n3\n4\n5\n6\n7"), 150,
         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
          QStringLiteral("6")}},
        {QStringLiteral("abcdef"), 20, {QStringLiteral("abc-"), QStringLiteral("def")}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(lineasNodo(c.texto, c.ancho), c.lineas) << c.texto.toStdString();
}
