/*
 * Checks the room programme model: totals by zone, repair of stored JSON, writing back to JSON,
 * templates, validation warnings and CSV export. dosZonas builds the reference programme used
 * throughout. Zone A holds 2 × 12.5 m² plus 20 m², zone B holds 3 × 0.1 m², and circulation and
 * walls are set to 25 % and 10 %. Tests change a copy of it for each case.
 */
#include "models/programa.h"

#include "impresion_qt.h"

#include <gtest/gtest.h>

using namespace vellisca;
using Json = nlohmann::ordered_json;

namespace {

// Sets only id, zone, name, quantity and unit area; every other field keeps AmbientePrograma's
// default.
AmbientePrograma ambiente(const char* id, const char* zona, const char* nombre, double cantidad, double area)
{
    AmbientePrograma a;
    a.id = QString::fromUtf8(id);
    a.zonaId = QString::fromUtf8(zona);
    a.nombre = QString::fromUtf8(nombre);
    a.cantidad = cantidad;
    a.areaUnitaria = area;
    return a;
}

Programa dosZonas()
{
    Programa p = newProgramme(QStringLiteral("Prueba"));
    // Each zone is an id, a name and a colour.
    p.zonas = {{"z1", "A", "#fad02c"}, {"z2", "B", "#7cc6a4"}};
    p.ambientes = {ambiente("a1", "z1", "Sala", 2, 12.5), ambiente("a2", "z1", "Comedor", 1, 20),
                   ambiente("a3", "z2", "Baño", 3, 0.1)};
    p.circulacion = 25;
    p.muros = 10;
    return p;
}

} // namespace

TEST(ProgrammeTotals, SubtotalesPorcentajesYAreaTotal)
{
    Programa p = dosZonas();
    p.zonas.push_back({"z3", "Vacía", "#8fb8e8"});
    p.ambientes.push_back(ambiente("a4", "borrada", "Huérfano", 2, 1.5));
    // Zone A is 2 × 12.5 + 20 = 45, B is 0.3 and the orphan row is 2 × 1.5 = 3, so the net area is
    // 48.3. A's share is 45 / 48.3 ≈ 93.17 %.
    const TotalesPrograma t = programmeTotals(p);
    ASSERT_EQ(t.zonas.size(), 4u); // the empty zone stays, the orphan opens "Sin zona" last
    struct Fila {
        const char* nombre;
        double subtotal;
        double porcentaje;
    };
    const Fila esperadas[] = {{"A", 45, 93.1677018634},
                              {"B", 0.3, 0.621118012422},
                              {"Vacía", 0, 0},
                              {"Sin zona", 3, 6.21118012422}};
    // nombre() is a method, so the orphan row can show "Sin zona" even though its zona is empty.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(t.zonas[i].nombre(), QString::fromUtf8(esperadas[i].nombre));
        EXPECT_DOUBLE_EQ(t.zonas[i].subtotal, esperadas[i].subtotal) << i;
        EXPECT_DOUBLE_EQ(t.zonas[i].porcentaje, esperadas[i].porcentaje) << i;
    }
    EXPECT_FALSE(t.zonas[3].zona.has_value());
    EXPECT_DOUBLE_EQ(t.zonas[1].subtotales[0], 0.3); // 3 × 0.1 without the floating-point noise
    // numAmbientes adds up quantities, 2 + 1 + 3 + 2 = 8, not the number of rows.
    EXPECT_DOUBLE_EQ(t.numAmbientes, 8);
    EXPECT_DOUBLE_EQ(t.areaNeta, 48.3);
}

TEST(ProgrammeTotals, CasoDeReferencia)
{
    const TotalesPrograma t = programmeTotals(dosZonas());
    ASSERT_EQ(t.zonas.size(), 2u);
    // Each percentage applies to the net area on its own: 45.3 × 0.25 = 11.325 and 45.3 × 0.10 =
    // 4.53, giving a total of 45.3 + 11.325 + 4.53 = 61.155.
    const std::pair<double, double> valores[] = {
        {t.zonas[0].subtotal, 45},          {t.zonas[1].subtotal, 0.3},          {t.areaNeta, 45.3},
        {t.zonas[0].porcentaje, 99.3377483444}, {t.zonas[1].porcentaje, 0.662251655629}, {t.areaCirculacion, 11.325},
        {t.areaMuros, 4.53},                {t.areaTotal, 61.155},
    };
    for (const auto& [obtenido, esperado] : valores)
        EXPECT_DOUBLE_EQ(obtenido, esperado);
    const TotalesPrograma vacio = programmeTotals(newProgramme(QStringLiteral("x")));
    EXPECT_TRUE(vacio.zonas.empty());
    EXPECT_EQ(vacio.areaTotal, 0);
}

TEST(NormalizeProgramme, ReparaLoGuardadoEnSuOrden)
{
    const Json guardado = Json::parse(R"({
        "muros": -3, "nombre": 42, "descripcion": "", "circulacion": "20",
        "zonas": [{"id": "z1"}, {"nombre": "sin id"}, {"id": "z2", "nombre": "B", "color": "\"/><script>"},
                  {"id": "z3", "color": "#abc"}, 7],
        "ambientes": [
            {"id": "a1", "zonaId": "z1", "cantidad": -2, "areaUnitaria": "12", "usuarios": "5"},
            {"id": "a2", "nombre": "Aula", "cantidad": 2.5, "areaUnitaria": 40, "usuarios": -4, "notas": ""},
            {"id": "a3", "usuarios": 12, "notas": "al norte"},
            {"id": 3}]
    })");
    // The numeric name 42 becomes the text "42", while the string "20" for circulation and the
    // negative walls value both become 0.
    const Programa p = normalizeProgramme(guardado);
    EXPECT_EQ(p.nombre, QStringLiteral("42"));
    EXPECT_EQ(p.circulacion, 0);
    EXPECT_EQ(p.muros, 0);
    // The zone without an id and the bare number 7 are dropped, leaving three. A missing name
    // becomes "Zona", and a missing or invalid colour takes the palette colour for its position,
    // while the short hex "#abc" is kept.
    ASSERT_EQ(p.zonas.size(), 3u);
    EXPECT_EQ(p.zonas[0].nombre, QStringLiteral("Zona"));
    EXPECT_EQ(p.zonas[0].color, QStringLiteral("#fad02c"));
    EXPECT_EQ(p.zonas[1].color, QStringLiteral("#7cc6a4")); // not a colour: the palette entry of its place
    EXPECT_EQ(p.zonas[2].color, QStringLiteral("#abc"));
    ASSERT_EQ(p.ambientes.size(), 3u);
    struct Caso {
        double cantidad, area;
        std::optional<double> usuarios;
    };
    // A negative or missing quantity becomes 1, a string area becomes 0, a string user count is
    // dropped and a negative one becomes 0, while 2.5 is kept. The room whose id is a number is
    // dropped.
    const Caso casos[] = {{1, 0, std::nullopt}, {2.5, 40, 0.0}, {1, 0, 12.0}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(p.ambientes[i].cantidad, casos[i].cantidad) << i;
        EXPECT_EQ(p.ambientes[i].areaUnitaria, casos[i].area) << i;
        EXPECT_EQ(p.ambientes[i].usuarios, casos[i].usuarios) << i;
    }
    EXPECT_EQ(p.ambientes[2].notas, QStringLiteral("al norte"));

    // The writer emits keys in a fixed order and leaves out empty description, notes and missing
    // user counts.
    const Json escrito = programaAJson(p);
    std::vector<std::string> claves;
    for (const auto& [clave, valor] : escrito.items())
        claves.push_back(clave);
    EXPECT_EQ(claves, (std::vector<std::string>{"version", "nombre", "zonas", "ambientes", "circulacion", "muros"}));
    EXPECT_EQ(escrito["ambientes"][0].dump(),
              R"({"id":"a1","zonaId":"z1","nombre":"","cantidad":1,"areaUnitaria":0})");
    // Reading the written JSON back must give an equal programme.
    EXPECT_EQ(normalizeProgramme(escrito), p);
    EXPECT_EQ(normalizeProgramme(Json()).nombre, QStringLiteral("Programa sin nombre"));

    // A newer version's field survives a save; a field this version owns and left out does not come back.
    const Json leido = Json::parse(R"({"nombre": "P", "descripcion": "vieja", "plano": {"escala": 50}})");
    Programa editado = normalizeProgramme(leido);
    editado.descripcion.clear();
    // Passing the read JSON keeps keys the model does not know, such as "plano", placed after the
    // known ones. The description, now cleared, is not copied back from it.
    const Json guardado2 = programaAJson(editado, leido);
    EXPECT_FALSE(guardado2.contains("descripcion"));
    EXPECT_EQ(guardado2.back(), Json::parse(R"({"escala": 50})"));
    EXPECT_EQ(normalizarProgramaJson(leido)["plano"]["escala"], 50);
}

TEST(ProgrammeFromTemplate, ZonasYAmbientesConColoresDeLaPaleta)
{
    // The template gives generated ids prefixed "z-" and "a-", zone colours taken from the palette
    // by index, and rooms of quantity 1 and area 0 left to fill in.
    const Programa p = programmeFromTemplate(QStringLiteral("colegio"), QStringLiteral("Colegio"));
    ASSERT_EQ(p.zonas.size(), 4u);
    EXPECT_EQ(p.zonas[3].nombre, QStringLiteral("Zona recreativa"));
    EXPECT_EQ(p.zonas[3].color, zonePalette()[3]);
    EXPECT_TRUE(p.zonas[0].id.startsWith(QStringLiteral("z-")));
    ASSERT_EQ(p.ambientes.size(), 12u);
    EXPECT_EQ(p.ambientes.back().nombre, QStringLiteral("Losa deportiva"));
    EXPECT_EQ(p.ambientes.back().zonaId, p.zonas[3].id);
    EXPECT_TRUE(p.ambientes[0].id.startsWith(QStringLiteral("a-")));
    for (const AmbientePrograma& a : p.ambientes) {
        EXPECT_EQ(a.cantidad, 1);
        EXPECT_EQ(a.areaUnitaria, 0);
    }
    EXPECT_EQ(programmeTemplates().size(), 5u);
    EXPECT_TRUE(programmeFromTemplate(QStringLiteral("vacio"), QStringLiteral("x")).zonas.empty());
}

TEST(ValidateProgramme, AvisosEnOrdenSinRepetir)
{
    Programa p = newProgramme(QStringLiteral("x"));
    p.ambientes = {ambiente("a1", "", "  ", 1, 0), ambiente("a2", "", "", 1, 5), ambiente("a3", "", "Aula", 1.5, 3),
                   ambiente("a4", "", "Patio", 0, 10)};
    p.muros = 101;
    EXPECT_EQ(validateProgramme(p),
              (QStringList{QStringLiteral("Hay un ambiente sin nombre."), QStringLiteral("«(sin nombre)» no tiene área."),
                           QStringLiteral("«Aula»: la cantidad debe ser un número entero mayor que cero."),
                           QStringLiteral("«Patio»: la cantidad debe ser un número entero mayor que cero."),
                           QStringLiteral("Los porcentajes de circulación y muros no pueden superar el 100 %.")}));
    // The reference programme raises no warning.
    EXPECT_TRUE(validateProgramme(dosZonas()).isEmpty());
}

TEST(ProgrammeCsv, BytesExactos)
{
    Programa p = dosZonas();
    p.nombre = QStringLiteral("Casa \"Ñ\"");
    p.ambientes[0].nombre = QStringLiteral("Sala; comedor");
    p.ambientes[1].usuarios = 4;
    p.ambientes[1].notas = QStringLiteral("línea 1\nlínea 2");
    p.circulacion = 12.5;
    // The CSV starts with a BOM and a "sep=;" hint and ends each row with CRLF. Fields holding
    // ";", quotes or newlines are quoted with doubled quotes, and the inner newline stays LF.
    // Circulation 12.5 % of 45.3 = 5.6625, so the total is 45.3 + 5.6625 + 4.53 = 55.4925.
    const QString esperado = QStringLiteral(
        "\uFEFFsep=;\r\n"
        "\"Casa \"\"Ñ\"\"\"\r\n"
        "Zona;Ambiente;Cantidad;Área unitaria (m²);Subtotal (m²);Usuarios;Notas\r\n"
        "A;\"Sala; comedor\";2;12.5;25;;\r\n"
        "A;Comedor;1;20;20;4;\"línea 1\nlínea 2\"\r\n"
        "A;Subtotal A;;;45;;99.3 % del área neta\r\n"
        "B;Baño;3;0.1;0.3;;\r\n"
        "B;Subtotal B;;;0.3;;0.7 % del área neta\r\n"
        "\r\n"
        ";Área neta;;;45.3\r\n"
        ";Circulación (12.5 %);;;5.6625\r\n"
        ";Muros y estructura (10 %);;;4.53\r\n"
        ";Área total;;;55.4925\r\n");
    EXPECT_EQ(programmeCsv(p), esperado);
}
