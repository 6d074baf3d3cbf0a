/*
 * Tests the project model: validation messages, days until delivery and their text, the
 * web-address check, normalization, filtering, sorting and grouping by category, and the typed
 * Proyecto read and write through desdeJson and aJson. The helpers build stored records through
 * normalizarProyecto, so filters and sorts see the same default fields a loaded project has. They
 * also reduce results to id lists, so each expectation checks order as well as membership. The
 * date cases depend on the process time zone, which the CMake setup varies.
 */
#include "base/fechas.h"
#include "base/listas_por_id.h"
#include "models/proyecto.h"

#include "impresion_qt.h"

#include <gtest/gtest.h>

using namespace vellisca;
using Json = nlohmann::ordered_json;

namespace {

// Validates the whole project and returns only the message keyed by the given field. An empty
// QString stands for no message, so a case expecting "" passes when the field is absent from the
// result.
QString mensaje(const Json& proyecto, const char* campo)
{
    const auto mensajes = validarProyecto(proyecto);
    const auto it = mensajes.find(QString::fromLatin1(campo));
    return it == mensajes.end() ? QString() : it->second;
}

// All records share the same creation and update stamps by default, so only tests that pass their
// own stamps can tell records apart by time.
RegistroAlmacenado registro(const char* id, Json datos, const char* creado = "2025-01-01T00:00:00.000Z",
                            const char* actualizado = "2025-01-01T00:00:00.000Z")
{
    return {QStringLiteral("proyectos"), QString::fromLatin1(id), normalizarProyecto(datos), QString::fromLatin1(creado),
            QString::fromLatin1(actualizado)};
}

// Keeps the input order, so comparing against a QStringList also checks the order a filter or sort
// produced.
QStringList ids(const std::vector<RegistroAlmacenado>& registros)
{
    QStringList lista;
    for (const auto& r : registros)
        lista.append(r.id);
    return lista;
}

TEST(ValidarProyecto, NombreFechaYCategoria)
{
    // 120 is the name limit. The first case pads it with two spaces on each side, giving 124
    // characters, and still expects no message, so trimming comes before the length count.
    const std::string ciento20(120, 'a');
    struct Caso {
        Json proyecto;
        const char* campo;
        const char* esperado; // empty: no message
    };
    // Each case checks one field. Dates must be a real day in zero-padded YYYY-MM-DD with nothing
    // after it, so 2025-02-30, month 13, "3" for March and a time suffix all fail. The leap day
    // 2024-02-29 and an empty entrega give no message. Category trims to 60 and fails at 61.
    const Caso casos[] = {
        {{{"nombre", "  " + ciento20 + "  "}}, "nombre", ""},
        {{{"nombre", ciento20 + "b"}}, "nombre", "El nombre es demasiado largo (máximo 120 caracteres)."},
        {{{"nombre", "   "}}, "nombre", "Escribe un nombre para el proyecto."},
        {Json::object(), "nombre", "Escribe un nombre para el proyecto."},
        {{{"nombre", "x"}, {"entrega", "2025-02-30"}}, "entrega", "La fecha de entrega no es válida."},
        {{{"nombre", "x"}, {"entrega", "2025-13-01"}}, "entrega", "La fecha de entrega no es válida."},
        {{{"nombre", "x"}, {"entrega", "2025-3-01"}}, "entrega", "La fecha de entrega no es válida."},
        {{{"nombre", "x"}, {"entrega", "2025-03-01T00:00"}}, "entrega", "La fecha de entrega no es válida."},
        {{{"nombre", "x"}, {"entrega", "2024-02-29"}}, "entrega", ""},
        {{{"nombre", "x"}, {"entrega", ""}}, "entrega", ""},
        {{{"nombre", "x"}, {"categoria", " " + std::string(60, 'c') + " "}}, "categoria", ""},
        {{{"nombre", "x"}, {"categoria", std::string(61, 'c')}},
         "categoria",
         "La categoría es demasiado larga (máximo 60 caracteres)."},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(mensaje(caso.proyecto, caso.campo), QString::fromUtf8(caso.esperado)) << caso.proyecto.dump();
    // Characters, not bytes: 120 accented letters are a valid name.
    QString acentos(120, QChar(0x00E1));
    // Each á takes two bytes in UTF-8, so this name is 240 bytes but 120 characters and must still
    // pass.
    EXPECT_TRUE(validarProyecto(Json{{"nombre", acentos.toStdString()}}).empty());
}

// Also run under several TZ values, daylight-saving ones among them (see tests/CMakeLists.txt).
TEST(EntregaDias, LosMismosEnCualquierZonaYCambioDeHora)
{
    struct Caso {
        const char* hoy;
        std::optional<QString> entrega;
        std::optional<int> dias;
    };
    // Each pair across a weekend expects 2 even where that weekend has 23 or 25 hours, so the
    // count is in calendar days, not elapsed time. A missing, empty or unparsable entrega gives no
    // count. For 2025-02-30, 28 February plus 2 days is 2 March, and 2 − 7 gives −5.
    const Caso casos[] = {
        {"2025-03-07", QStringLiteral("2025-03-07"), 0},
        {"2025-03-07", QStringLiteral("2025-03-08"), 1},
        {"2025-03-07", QStringLiteral("2025-03-06"), -1},
        // Across the spring and autumn changes of America, Europe and the southern hemisphere.
        {"2025-03-08", QStringLiteral("2025-03-10"), 2},
        {"2025-03-29", QStringLiteral("2025-03-31"), 2},
        {"2025-04-05", QStringLiteral("2025-04-07"), 2},
        {"2025-10-25", QStringLiteral("2025-10-27"), 2},
        {"2025-11-01", QStringLiteral("2025-11-03"), 2},
        {"2024-02-28", QStringLiteral("2024-03-01"), 2},
        {"2025-12-31", QStringLiteral("2026-01-01"), 1},
        {"2025-03-07", QStringLiteral("2025-03-07T23:59:59.000Z"), 0}, // only the date part counts
        {"2025-03-07", std::nullopt, std::nullopt},
        {"2025-03-07", QString(), std::nullopt},
        {"2025-03-07", QStringLiteral("pronto"), std::nullopt},
        {"2025-03-07", QStringLiteral("2025-02-30"), -5}, // not a day: counted as 2 March, as a calendar rolls over
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(diasHastaEntrega(caso.entrega, QDate::fromString(QString::fromLatin1(caso.hoy), Qt::ISODate)), caso.dias)
            << caso.hoy << " → " << caso.entrega.value_or(QStringLiteral("(nada)")).toStdString();

    // With the computer's own today.
    const QDate hoyLocal = QDate::fromString(hoy(), Qt::ISODate);
    // hoy() returns the local date as an ISO string, so these three checks tie diasHastaEntrega to
    // the machine's own today under each time zone the tests run in.
    EXPECT_EQ(diasHastaEntrega(hoy(), hoyLocal), 0);
    EXPECT_EQ(diasHastaEntrega(hoyLocal.addDays(1).toString(Qt::ISODate), hoyLocal), 1);
    EXPECT_EQ(diasHastaEntrega(hoyLocal.addDays(-1).toString(Qt::ISODate), hoyLocal), -1);
}

// A stored day that does not exist still has a count: its day and month roll over into the next ones.
TEST(EntregaDias, UnDiaImposibleSeCuentaComoElCalendario)
{
    struct Caso {
        const char* hoy;
        const char* entrega;
        std::optional<int> dias;
    };
    // Impossible parts carry over like a calendar. For "2026-00-01", month 0 is December 2025, and
    // 1 December 2025 to 1 December 2026 is 365 days in a non-leap year, giving −365. For
    // "2026-01-99", day 99 counts past January (31), February (28) and March (31) to 9 April,
    // which is 98 days after 1 January.
    const Caso casos[] = {
        {"2026-12-31", "2026-12-32", 1},               // 1 January 2027
        {"2026-12-01", "2026-13-01", 31},              // month 13: January of the next year
        {"2026-12-01", "2026-00-01", -365},            // month 0: December of the year before
        {"2026-03-01", "2026-03-00", -1},              // day 0: the last day of February
        {"2024-02-28", "2024-02-30", 2},               // a leap year's February has a 29th
        {"2026-01-01", "2026-01-99", 98},
        {"2026-01-01", "2026-12-32T10:00:00Z", 365},   // only the leading date counts
        {"2026-01-01", "0000-01-01", -739982},         // year 0 of the proleptic calendar
        {"2026-01-01", "2026-1-01", std::nullopt},     // not the YYYY-MM-DD form
        {"2026-01-01", " 2026-01-01", std::nullopt},
        {"2026-01-01", "２０２６-01-01", std::nullopt}, // digits of another script are not the form
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(diasHastaEntrega(QString::fromUtf8(caso.entrega), QDate::fromString(QString::fromLatin1(caso.hoy), Qt::ISODate)),
                  caso.dias)
            << caso.hoy << " → " << caso.entrega;
    // 2026-12-32 rolls to 1 January 2027. From 26 November that is 5 days to 1 December plus 31
    // for December, giving 36. The count then feeds straight into the text.
    EXPECT_EQ(textoEntrega(diasHastaEntrega(QStringLiteral("2026-12-32"), QDate(2026, 11, 26))),
              QStringLiteral("Faltan 36 días"));
}

TEST(TextoEntrega, CadaCaso)
{
    // Only no date, 0, 1 and −1 have their own wording. Other counts use the number, with "Faltan"
    // ahead and "Venció hace" behind.
    const std::pair<std::optional<int>, const char*> casos[] = {
        {std::nullopt, "Sin fecha de entrega"}, {0, "Se entrega hoy"},    {1, "Se entrega mañana"},
        {2, "Faltan 2 días"},                   {-1, "Venció ayer"},      {-5, "Venció hace 5 días"},
    };
    for (const auto& [dias, texto] : casos)
        EXPECT_EQ(textoEntrega(dias), QString::fromUtf8(texto));
}

TEST(EsUrl, SoloDireccionesWebConPunto)
{
    // Accepted: an http or https scheme in any case, outer spaces, and a host with a dot between
    // non-empty labels. Rejected: no scheme, any other scheme, a host without a dot, a dot at
    // either end, a space inside, and an empty host.
    for (const char* bueno : {"https://ejemplo.pe", "HTTP://a.b", "  http://www.ejemplo.com/ruta?x=1  ", "https://a.b.c/d"})
        EXPECT_TRUE(esUrl(QString::fromLatin1(bueno))) << bueno;
    for (const char* malo : {"ejemplo.pe", "ftp://a.b", "https://ejemplo", "https://.pe", "https://a.", "https://a b.pe",
                             "javascript:alert(1)", "file:///etc/passwd", "https://", "mailto:a@b.pe"})
        EXPECT_FALSE(esUrl(QString::fromLatin1(malo))) << malo;
}

TEST(NormalizarProyecto, SoloLlenaLoQueFalta)
{
    // Only the null nombre and the missing favorito, archivos and planos are filled. The odd
    // estado, the number in notas and the unknown extra key pass through untouched.
    const Json leido = normalizarProyecto(Json{{"nombre", nullptr}, {"estado", "raro"}, {"notas", 5}, {"extra", 1}});
    EXPECT_EQ(leido["nombre"], "(sin nombre)");
    EXPECT_EQ(leido["estado"], "raro"); // types and values are not judged
    EXPECT_EQ(leido["notas"], 5);
    EXPECT_EQ(leido["extra"], 1);
    EXPECT_EQ(leido["favorito"], false);
    EXPECT_EQ(leido["archivos"], Json::array());
    EXPECT_EQ(leido["planos"], Json::array());
    // Even a null document comes back with the default estado.
    EXPECT_EQ(normalizarProyecto(Json())["estado"], "en-curso");
}

TEST(FiltrarProyectos, EstadoCategoriaFavoritosYTexto)
{
    // a has a padded category and is a favorite. b is archived, and c is delivered with a blank
    // category. d can only be found through its note text, a reference's title and nota, and a
    // file name.
    const std::vector<RegistroAlmacenado> todos = {
        registro("a", {{"nombre", "Biblioteca"}, {"categoria", " Taller V "}, {"favorito", true}}),
        registro("b", {{"nombre", "Vivienda"}, {"estado", "archivado"}, {"categoria", "Taller V"}}),
        registro("c", {{"nombre", "Museo"}, {"estado", "entregado"}, {"categoria", "   "}}),
        registro("d", {{"nombre", "Mercado"},
                       {"notas", {{{"texto", "Corrección del jurado"}}}},
                       {"referencias", {{{"titulo", "Libro"}, {"nota", "Ábaco útil"}}}},
                       {"archivos", {{{"nombre", "terreno.JPG"}}}}}),
    };
    struct Caso {
        FiltroProyectos filtro;
        QStringList esperados;
    };
    // Field order is texto, categoria, estado, favoritos. A default-built filter hides the
    // archived b, while an explicit empty estado shows all four. Category matching trims, so "
    // Taller V " matches "Taller V". "(sin categoría)" takes both blank and missing categories.
    // Every search word must match somewhere, ignoring case and accents. "taller biblio" matches a
    // through its category and name together, and "vivienda" finds nothing because b is archived.
    const Caso casos[] = {
        {{}, {"a", "c", "d"}},
        {{{}, {}, QString(), false}, {"a", "b", "c", "d"}},
        {{{}, {}, QStringLiteral("archivado"), false}, {"b"}},
        {{{}, QStringLiteral("Taller V"), QString(), false}, {"a", "b"}},
        {{{}, QStringLiteral("(sin categoría)"), QString(), false}, {"c", "d"}},
        {{{}, {}, QStringLiteral("activos"), true}, {"a"}},
        {{QStringLiteral("correccion JURADO"), {}, QStringLiteral("activos"), false}, {"d"}},
        {{QStringLiteral("abaco libro"), {}, QStringLiteral("activos"), false}, {"d"}},
        {{QStringLiteral("terreno.jpg"), {}, QStringLiteral("activos"), false}, {"d"}},
        {{QStringLiteral("taller biblio"), {}, QStringLiteral("activos"), false}, {"a"}},
        {{QStringLiteral("vivienda"), {}, QStringLiteral("activos"), false}, {}},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(ids(filtrarProyectos(todos, caso.filtro)), caso.esperados)
            << caso.filtro.texto.toStdString() << "|" << caso.filtro.categoria.toStdString() << "|"
            << caso.filtro.estado.toStdString();
}

TEST(OrdenarProyectos, LasCuatroFormas)
{
    const std::vector<RegistroAlmacenado> todos = {
        registro("1", {{"nombre", "Ñandú"}}, "2025-01-03T00:00:00.000Z", "2025-01-04T00:00:00.000Z"),
        registro("2", {{"nombre", "árbol"}, {"entrega", "2025-05-01"}}, "2025-01-01T00:00:00.000Z",
                 "2025-01-09T00:00:00.000Z"),
        registro("3", {{"nombre", "Casa"}}, "2025-01-02T00:00:00.000Z", "2025-01-02T00:00:00.000Z"),
        registro("4", {{"nombre", "zócalo"}, {"entrega", "2025-04-01"}}, "2025-01-05T00:00:00.000Z",
                 "2025-01-01T00:00:00.000Z"),
        registro("5", {{"nombre", "Barco"}, {"entrega", "2025-05-01"}}, "2025-01-04T00:00:00.000Z",
                 "2025-01-03T00:00:00.000Z"),
    };
    // "recientes" goes by update stamp, newest first: 2 (01-09), 1 (01-04), 5 (01-03), 3 (01-02),
    // 4 (01-01).
    EXPECT_EQ(ids(ordenarProyectos(todos, QStringLiteral("recientes"))), (QStringList{"2", "1", "5", "3", "4"}));
    // "creacion" goes by creation stamp, newest first: 4 (01-05), 5, 1, 3, 2 (01-01).
    EXPECT_EQ(ids(ordenarProyectos(todos, QStringLiteral("creacion"))), (QStringList{"4", "5", "1", "3", "2"}));
    // Spanish order: accents and case do not count, ñ after n.
    EXPECT_EQ(ids(ordenarProyectos(todos, QStringLiteral("nombre"))), (QStringList{"2", "5", "3", "1", "4"}));
    // Undated last, by name; equal dates by name.
    EXPECT_EQ(ids(ordenarProyectos(todos, QStringLiteral("entrega"))), (QStringList{"4", "2", "5", "3", "1"}));
}

// By name, case and accents do not count and equal names keep the order they came in; ñ is its own letter.
TEST(OrdenarProyectos, PorNombreSinMayusculasNiAcentosYEstable)
{
    // Each id is the index the name came in at, so equal names that keep their input order show a
    // stable sort.
    const struct {
        std::vector<const char*> nombres;
        QStringList esperados; // ids: the position each name came in
    } casos[] = {
        {{"Ángel", "angel", "Angel"}, {"0", "1", "2"}},
        {{"angel", "Ángel", "ÁNGEL", "ángel"}, {"0", "1", "2", "3"}},
        {{"Zoe", "Ángel", "angel", "árbol", "Angel"}, {"1", "2", "4", "3", "0"}},
        {{"Ñandú", "Nube", "nandu", "Oca"}, {"2", "1", "0", "3"}},
        {{"Pena", "Peña", "pena", "peña"}, {"0", "2", "1", "3"}},
        {{"Éter", "Etapa", "élite"}, {"2", "1", "0"}},
    };
    // In the third case, Ángel, angel and Angel tie and keep 1, 2, 4, and árbol follows them
    // because n comes before r. In the fourth, nandu sorts before Nube, and Ñandú comes after both
    // but before Oca. In the fifth, Pena and pena tie (0, 2) ahead of Peña and peña (1, 3).
    for (const auto& caso : casos) {
        std::vector<RegistroAlmacenado> registros;
        for (size_t i = 0; i < caso.nombres.size(); ++i)
            registros.push_back(registro(std::to_string(i).c_str(), {{"nombre", caso.nombres[i]}}));
        EXPECT_EQ(ids(ordenarProyectos(registros, QStringLiteral("nombre"))), caso.esperados) << caso.nombres[0];
    }
}

TEST(CategoriasYCarpetas, SinCategoriaAlFinal)
{
    const std::vector<RegistroAlmacenado> todos = {
        registro("1", {{"nombre", "a"}, {"categoria", "taller"}}),
        registro("2", {{"nombre", "b"}}),
        registro("3", {{"nombre", "c"}, {"categoria", " Ética "}}),
        registro("4", {{"nombre", "d"}, {"categoria", "  "}}),
        registro("5", {{"nombre", "e"}, {"categoria", "taller"}}),
    };
    // Categories come back trimmed and without repeats, sorted with accents ignored, so Ética
    // comes before taller. Blank and missing ones are left out.
    EXPECT_EQ(categoriasDe(todos), (QStringList{"Ética", "taller"}));
    // The "(sin categoría)" group comes after the named ones and holds both missing and blank
    // categories. Each group keeps its projects in input order.
    const auto grupos = agruparPorCategoria(todos);
    ASSERT_EQ(grupos.size(), 3u);
    EXPECT_EQ(grupos[0].categoria, QStringLiteral("Ética"));
    EXPECT_EQ(grupos[1].categoria, QStringLiteral("taller"));
    EXPECT_EQ(ids(grupos[1].proyectos), (QStringList{"1", "5"}));
    EXPECT_EQ(grupos[2].categoria, QStringLiteral("(sin categoría)"));
    EXPECT_EQ(ids(grupos[2].proyectos), (QStringList{"2", "4"}));
}

} // namespace

namespace {

// ordered_json keeps keys in insertion order, so this list shows whether aJson writes keys where
// the stored document had them.
QStringList claves(const Json& objeto)
{
    QStringList lista;
    for (const auto& [clave, valor] : objeto.items())
        lista.append(QString::fromStdString(clave));
    return lista;
}

} // namespace

// A document of another version, with values of unexpected kinds and entries the program cannot read, comes
// back exactly as it was stored, and an edit touches only what it changed.
TEST(ProyectoTipado, LoQueNoConoceVuelveIntactoYEnSuSitio)
{
    // Mixes unknown keys (color, version), values of the wrong kind (favorito as text, entrega as
    // a number, descripcion null) and array entries that are not objects ("suelta", 3).
    const Json guardado = Json::parse(R"({
        "color":"#ff0", "nombre":"Museo", "estado":"entregado", "favorito":"si", "version":7,
        "notas":[{"id":"n1","texto":"Uno","fecha":"2025-01-01","autor":"Ana"},"suelta",{"id":"n2","texto":5}],
        "referencias":[{"id":"r1","titulo":"Libro","url":"https://a.pe","pagina":12,"fecha":"f"}],
        "archivos":[{"id":"c1","nombre":"a.png","tipo":"imagen","tamano":10.5,"agregado":"g","hash":"x"}],
        "planos":["p1",3,"p2"], "descripcion":null, "entrega":20250101, "categoria":"Taller"})");
    const Proyecto leido = Proyecto::desdeJson(guardado);
    // The comparison uses dump(), so reading and writing unchanged must reproduce the text
    // exactly, order included.
    EXPECT_EQ(leido.aJson().dump(), guardado.dump());
    EXPECT_EQ(normalizarProyecto(guardado).dump(), guardado.dump());

    Proyecto editado = leido;
    editado.notas[0].texto = QStringLiteral("Uno, corregida");
    editado.referencias[0].url.clear();
    editado.categoria = QStringLiteral("Taller VI");
    const Json escrito = editado.aJson();
    // Same keys in the same order after edits to a note, a reference and the category.
    EXPECT_EQ(claves(escrito), claves(guardado)) << escrito.dump();
    EXPECT_EQ(escrito["categoria"], "Taller VI");
    EXPECT_EQ(escrito["entrega"], 20250101);
    EXPECT_EQ(escrito["favorito"], "si");
    // The edited note still carries the unknown "autor" key.
    EXPECT_EQ(escrito["notas"][0], Json::parse(R"({"id":"n1","texto":"Uno, corregida","fecha":"2025-01-01","autor":"Ana"})"));
    // After the edit, the string entry "suelta" is no longer in the notes array, so n2 sits at
    // index 1. It keeps its numeric texto.
    EXPECT_EQ(escrito["notas"][1], Json::parse(R"({"id":"n2","texto":5})")) << "an unedited entry keeps its values";
    // Clearing url removes that key, and the unknown pagina stays.
    EXPECT_EQ(escrito["referencias"][0], Json::parse(R"({"id":"r1","titulo":"Libro","pagina":12,"fecha":"f"})"));
    EXPECT_EQ(escrito["archivos"], guardado["archivos"]);
    EXPECT_EQ(escrito["planos"], guardado["planos"]);
}

TEST(ProyectoTipado, UnProyectoNuevoSaleEnElOrdenDeSusCampos)
{
    Proyecto nuevo;
    nuevo.nombre = QStringLiteral("Casa");
    nuevo.descripcion = QStringLiteral("d");
    nuevo.entrega = QStringLiteral("2025-05-01");
    nuevo.categoria = QStringLiteral("c");
    // Trailing {} fields are left empty and do not show up in the output. For example, the
    // reference's empty url gives no "url" key.
    ponerPrimero(nuevo.notas, NotaProyecto{QStringLiteral("n"), QStringLiteral("t"), QStringLiteral("f"), {}});
    ponerPrimero(nuevo.referencias, ReferenciaProyecto{QStringLiteral("r"), QStringLiteral("t"), {}, QStringLiteral("n"),
                                                       QStringLiteral("f"), {}});
    ponerPrimero(nuevo.archivos, ArchivoProyecto{QStringLiteral("a"), QStringLiteral("x.pdf"), QStringLiteral("pdf"), 3,
                                                 QStringLiteral("g"), {}});
    ponerPrimero(nuevo.planos, QStringLiteral("p"));
    // A new project writes its keys in a fixed order. It gets the default estado "en-curso" and
    // favorito false, and tamano 3 is written as an integer.
    EXPECT_EQ(nuevo.aJson().dump(),
              R"({"nombre":"Casa","descripcion":"d","entrega":"2025-05-01","categoria":"c","estado":"en-curso",)"
              R"("favorito":false,"notas":[{"id":"n","texto":"t","fecha":"f"}],)"
              R"("referencias":[{"id":"r","titulo":"t","nota":"n","fecha":"f"}],)"
              R"("archivos":[{"id":"a","nombre":"x.pdf","tipo":"pdf","tamano":3,"agregado":"g"}],"planos":["p"]})");
    // Emptied optional texts leave the document.
    Proyecto vaciado = Proyecto::desdeJson(nuevo.aJson());
    vaciado.descripcion.clear();
    vaciado.entrega.clear();
    EXPECT_FALSE(vaciado.aJson().contains("descripcion"));
    EXPECT_FALSE(vaciado.aJson().contains("entrega"));
}

TEST(ProyectoTipado, CamposQueFaltanOEstanRotos)
{
    struct Caso {
        const char* guardado;
        QString nombre;
        QString estado;
        bool favorito;
        size_t notas;
        QString visible;
    };
    // Null values fall back to defaults, but values of the wrong kind leave nombre and estado
    // empty in the typed object, while the visible name still reads "(sin nombre)". A blank name
    // is kept as stored but shown as "(sin nombre)". " Casa " is shown untrimmed. favorito "si"
    // reads as false, and only the object entry in notas counts.
    const Caso casos[] = {
        {R"({})", QStringLiteral("(sin nombre)"), QStringLiteral("en-curso"), false, 0, QStringLiteral("(sin nombre)")},
        {R"("no es objeto")", QStringLiteral("(sin nombre)"), QStringLiteral("en-curso"), false, 0,
         QStringLiteral("(sin nombre)")},
        {R"({"nombre":null,"estado":null,"favorito":null,"notas":null})", QStringLiteral("(sin nombre)"),
         QStringLiteral("en-curso"), false, 0, QStringLiteral("(sin nombre)")},
        {R"({"nombre":42,"estado":5,"favorito":"si","notas":5})", QString(), QString(), false, 0,
         QStringLiteral("(sin nombre)")},
        {R"({"nombre":"   ","favorito":true,"notas":[1,{"texto":"x"}]})", QStringLiteral("   "),
         QStringLiteral("en-curso"), true, 1, QStringLiteral("(sin nombre)")},
        {R"({"nombre":" Casa ","estado":"raro"})", QStringLiteral(" Casa "), QStringLiteral("raro"), false, 0,
         QStringLiteral(" Casa ")},
    };
    for (const Caso& caso : casos) {
        const Json guardado = Json::parse(caso.guardado);
        const Proyecto p = Proyecto::desdeJson(guardado);
        EXPECT_EQ(p.nombre, caso.nombre) << caso.guardado;
        EXPECT_EQ(p.estado, caso.estado) << caso.guardado;
        EXPECT_EQ(p.favorito, caso.favorito) << caso.guardado;
        EXPECT_EQ(p.notas.size(), caso.notas) << caso.guardado;
        EXPECT_EQ(nombreVisible(p), caso.visible) << caso.guardado;
        // The raw-JSON name helper must agree with the typed one for every case.
        EXPECT_EQ(nombreVisibleProyecto(guardado), caso.visible) << caso.guardado;
        // Reading what was written gives the same project.
        EXPECT_EQ(Proyecto::desdeJson(p.aJson()).aJson(), p.aJson()) << caso.guardado;
    }
}
