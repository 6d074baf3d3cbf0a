/*
 * Reads, repairs, writes and summarises architectural programmes stored as JSON.
 * normalizeProgramme turns a stored record into a Programa, replacing bad or missing values with
 * defaults. programaAJson writes it back in a fixed key order and appends the keys it does not own
 * from the record it was read from; normalizarProgramaJson chains the two. programmeTotals groups
 * rooms by zone and derives net, allowance and total areas, and both exports, programmeCsv and
 * cuadroAreas, are built on those totals. The templates and the zone palette seed new programmes,
 * and validateProgramme only reports warnings without changing anything.
 */
#include "models/programa.h"

#include "base/color.h"
#include "base/numeros.h"
#include "models/panel.h"
#include "store/identificadores.h"

#include <algorithm>

#include <cmath>

namespace vellisca {

using Json = nlohmann::ordered_json;

namespace {

// Any stored value read as text, as the record's text fields accept it; nothing when absent or of no simple kind.
std::optional<QString> comoTexto(const Json& datos, const char* clave)
{
    // Input that is not an object yields nothing, so callers fall back to their defaults.
    if (!datos.is_object())
        return std::nullopt;
    const auto it = datos.find(clave);
    if (it == datos.end())
        return std::nullopt;
    // Strings come back unchanged, and numbers are formatted by numeroComoTexto, so a stored 12 is
    // read as text rather than dropped; null, arrays and objects yield nothing.
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    if (it->is_number())
        return numeroComoTexto(it->get<double>());
    if (it->is_boolean())
        return it->get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    return std::nullopt;
}

// Gives a finite number stored under `clave`; a string such as "12" is not converted, so it reads
// as absent.
std::optional<double> comoNumero(const Json& datos, const char* clave)
{
    if (!datos.is_object())
        return std::nullopt;
    const auto it = datos.find(clave);
    if (it == datos.end() || !it->is_number())
        return std::nullopt;
    const double x = it->get<double>();
    // Infinity and NaN are refused here so that no later sum or percentage is poisoned by them.
    return std::isfinite(x) ? std::optional(x) : std::nullopt;
}

// Absent, non-numeric, non-finite or negative values all give `porDefecto`; for example, a stored
// cantidad of -2 becomes 1 and an areaUnitaria of "abc" becomes 0.
double noNegativo(const Json& datos, const char* clave, double porDefecto)
{
    const auto x = comoNumero(datos, clave);
    return x && *x >= 0 ? *x : porDefecto;
}

// Keeps the object entries of an array field that carry a string "id"; entries without one are
// dropped, so they vanish when the record is written back. The pointers point into `datos`, which
// must outlive the list.
std::vector<const Json*> conId(const Json& datos, const char* clave)
{
    std::vector<const Json*> lista;
    if (!datos.is_object())
        return lista;
    const auto it = datos.find(clave);
    if (it == datos.end() || !it->is_array())
        return lista;
    for (const Json& entrada : *it)
        if (entrada.is_object() && entrada.contains("id") && entrada["id"].is_string())
            lista.push_back(&entrada);
    return lista;
}

std::string utf8(const QString& texto)
{
    return texto.toStdString();
}

} // namespace

// Built once on the first call; the same array serves both the palette and colorDeZona.
const std::array<QString, 8>& zonePalette()
{
    static const std::array<QString, 8> paleta = {
        QStringLiteral("#fad02c"), QStringLiteral("#7cc6a4"), QStringLiteral("#8fb8e8"), QStringLiteral("#f2a07b"),
        QStringLiteral("#c3a6e0"), QStringLiteral("#b7b7b7"), QStringLiteral("#f6c6d8"), QStringLiteral("#c69045"),
    };
    return paleta;
}

const QString& colorDeZona(std::size_t indice)
{
    // Wraps around the eight entries, so index 8 takes entry 0 and index 9 takes entry 1.
    return zonePalette()[indice % zonePalette().size()];
}

const std::vector<PlantillaPrograma>& programmeTemplates()
{
    // Turns UTF-8 literals into a QStringList so that accented room names such as "Baño" keep
    // their letters.
    auto l = [](std::initializer_list<const char*> nombres) {
        QStringList lista;
        for (const char* n : nombres)
            lista << QString::fromUtf8(n);
        return lista;
    };
    // Built once and kept for the life of the program; programmeFromTemplate matches these ids,
    // and the "vacio" entry has no zones.
    static const std::vector<PlantillaPrograma> plantillas = {
        {QStringLiteral("vacio"), QStringLiteral("Programa vacío"), {}},
        {QStringLiteral("vivienda"),
         QStringLiteral("Vivienda unifamiliar"),
         {{QStringLiteral("Zona social"), l({"Sala", "Comedor", "Estudio", "Terraza"})},
          {QStringLiteral("Zona íntima"), l({"Dormitorio principal", "Dormitorio", "Baño"})},
          {QStringLiteral("Zona de servicio"), l({"Cocina", "Lavandería", "Patio de servicio", "Depósito"})}}},
        {QStringLiteral("biblioteca"),
         QStringLiteral("Biblioteca"),
         {{QStringLiteral("Zona pública"),
           l({"Hall de ingreso", "Recepción y préstamo", "Sala de lectura", "Sala infantil", "Hemeroteca"})},
          {QStringLiteral("Zona administrativa"), l({"Dirección", "Oficinas", "Sala de reuniones"})},
          {QStringLiteral("Zona de servicio"),
           l({"Depósito de libros", "Servicios higiénicos", "Cuarto de limpieza"})}}},
        {QStringLiteral("centro-salud"),
         QStringLiteral("Centro de salud"),
         {{QStringLiteral("Zona de atención"), l({"Admisión", "Sala de espera", "Consultorios", "Tópico"})},
          {QStringLiteral("Zona administrativa"), l({"Dirección", "Archivo"})},
          {QStringLiteral("Zona de servicios generales"),
           l({"Almacén", "Servicios higiénicos", "Cuarto de limpieza"})}}},
        {QStringLiteral("colegio"),
         QStringLiteral("Institución educativa"),
         {{QStringLiteral("Zona pedagógica"), l({"Aulas", "Laboratorio", "Biblioteca", "Sala de usos múltiples"})},
          {QStringLiteral("Zona administrativa"), l({"Dirección", "Secretaría", "Sala de profesores"})},
          {QStringLiteral("Zona de servicios"), l({"Servicios higiénicos", "Cafetería", "Depósito"})},
          {QStringLiteral("Zona recreativa"), l({"Patio", "Losa deportiva"})}}},
    };
    return plantillas;
}

Programa newProgramme(const QString& nombre)
{
    Programa programa;
    programa.nombre = nombre;
    return programa;
}

Programa programmeFromTemplate(const QString& plantillaId, const QString& nombre)
{
    // Each template whose id matches adds its zones; with no match the loop adds nothing and the
    // named empty programme is returned.
    Programa programa = newProgramme(nombre);
    for (const PlantillaPrograma& plantilla : programmeTemplates()) {
        if (plantilla.id != plantillaId)
            continue;
        for (const PlantillaPrograma::Zona& zona : plantilla.zonas) {
            const QString zonaId = idElemento(QStringLiteral("z"));
            // The colour is picked from the zone count before the push, so the first zone takes
            // palette entry 0, the second entry 1, and so on.
            programa.zonas.push_back({zonaId, zona.nombre, colorDeZona(programa.zonas.size())});
            for (const QString& ambiente : zona.ambientes) {
                // Rooms keep the defaults of AmbientePrograma, quantity 1 and area 0, so
                // validateProgramme reports every template room as having no area until one is
                // entered.
                AmbientePrograma a;
                a.id = idElemento(QStringLiteral("a"));
                a.zonaId = zonaId;
                a.nombre = ambiente;
                programa.ambientes.push_back(a);
            }
        }
    }
    return programa;
}

Programa normalizeProgramme(const Json& datos)
{
    Programa programa;
    // A missing name, or one of no simple kind, takes programa::sinNombre; description and project
    // id default to empty, which programaAJson then leaves out.
    programa.nombre = comoTexto(datos, "nombre").value_or(programa::sinNombre);
    programa.descripcion = comoTexto(datos, "descripcion").value_or(QString());
    programa.proyectoId = comoTexto(datos, "proyectoId").value_or(QString());
    // Zones and rooms without a string id are skipped. A room's zonaId is not checked here, and
    // one that points at no zone ends up in the "Sin zona" group of programmeTotals.
    for (const Json* zona : conId(datos, "zonas")) {
        ZonaPrograma z;
        z.id = QString::fromStdString((*zona)["id"].get<std::string>());
        z.nombre = comoTexto(*zona, "nombre").value_or(QStringLiteral("Zona"));
        // A colour reaches the PDF and the SVG as it stands, so anything that is not one takes the zone's entry.
        const auto color = comoTexto(*zona, "color");
        // The fallback index is the number of zones already kept, so entries skipped for lacking
        // an id do not shift the colours.
        z.color = color && esColorValido(*color) ? *color : colorDeZona(programa.zonas.size());
        programa.zonas.push_back(z);
    }
    for (const Json* ambiente : conId(datos, "ambientes")) {
        AmbientePrograma a;
        a.id = QString::fromStdString((*ambiente)["id"].get<std::string>());
        a.zonaId = comoTexto(*ambiente, "zonaId").value_or(QString());
        a.nombre = comoTexto(*ambiente, "nombre").value_or(QString());
        a.cantidad = noNegativo(*ambiente, "cantidad", 1);
        a.areaUnitaria = noNegativo(*ambiente, "areaUnitaria", 0);
        // usuarios stays absent unless a number is stored; a stored negative or non-finite number
        // becomes 0 rather than absent.
        if (ambiente->contains("usuarios") && (*ambiente)["usuarios"].is_number())
            a.usuarios = noNegativo(*ambiente, "usuarios", 0);
        a.notas = comoTexto(*ambiente, "notas").value_or(QString());
        programa.ambientes.push_back(a);
    }
    // Negative allowances become 0, while values above 100 are kept so that validateProgramme can
    // warn about them.
    programa.circulacion = noNegativo(datos, "circulacion", 0);
    programa.muros = noNegativo(datos, "muros", 0);
    return programa;
}

void agregarClavesAjenas(Json& escrito, const Json& leido, std::initializer_list<const char*> propias)
{
    // When either side is not an object, nothing is appended.
    if (!leido.is_object() || !escrito.is_object())
        return;
    for (const auto& [clave, valor] : leido.items()) {
        const bool propia = std::any_of(propias.begin(), propias.end(), [&](const char* p) { return clave == p; });
        // A key already written is never replaced, and ordered_json places each appended key after
        // the written ones, in the order `leido` had them.
        if (!propia && !escrito.contains(clave))
            escrito[clave] = valor;
    }
}

Json programaAJson(const Programa& programa, const Json& leido)
{
    Json datos = Json::object();
    // The version is written on every save whatever `leido` held, because "version" is among the
    // owned keys and so is never copied from it.
    datos["version"] = 1;
    datos["nombre"] = utf8(programa.nombre);
    // An empty description or project id is left out; because both are still listed as owned, an
    // old value in `leido` is not brought back by agregarClavesAjenas.
    if (!programa.descripcion.isEmpty())
        datos["descripcion"] = utf8(programa.descripcion);
    if (!programa.proyectoId.isEmpty())
        datos["proyectoId"] = utf8(programa.proyectoId);
    Json zonas = Json::array();
    for (const ZonaPrograma& z : programa.zonas)
        zonas.push_back(Json{{"id", utf8(z.id)}, {"nombre", utf8(z.nombre)}, {"color", utf8(z.color)}});
    datos["zonas"] = std::move(zonas);
    Json ambientes = Json::array();
    for (const AmbientePrograma& a : programa.ambientes) {
        Json j = Json::object();
        j["id"] = utf8(a.id);
        j["zonaId"] = utf8(a.zonaId);
        j["nombre"] = utf8(a.nombre);
        j["cantidad"] = numeroJson(a.cantidad);
        j["areaUnitaria"] = numeroJson(a.areaUnitaria);
        // usuarios is written only when set and notas only when non-empty, matching how
        // normalizeProgramme reads them back as absent or empty.
        if (a.usuarios)
            j["usuarios"] = numeroJson(*a.usuarios);
        if (!a.notas.isEmpty())
            j["notas"] = utf8(a.notas);
        ambientes.push_back(std::move(j));
    }
    datos["ambientes"] = std::move(ambientes);
    datos["circulacion"] = numeroJson(programa.circulacion);
    datos["muros"] = numeroJson(programa.muros);
    agregarClavesAjenas(datos, leido,
                        {"version", "nombre", "descripcion", "proyectoId", "zonas", "ambientes", "circulacion", "muros"});
    return datos;
}

Json normalizarProgramaJson(const Json& datos)
{
    // Reading and then writing repairs the record while keeping the unknown top-level keys of
    // `datos`.
    return programaAJson(normalizeProgramme(datos), datos);
}

TotalesPrograma programmeTotals(const Programa& programa)
{
    TotalesPrograma totales;
    // One group per zone is created first, in zone order, so group i matches programa.zonas[i] and
    // rooms can be routed by index.
    for (const ZonaPrograma& zona : programa.zonas) {
        GrupoTotales grupo;
        grupo.zona = zona;
        totales.zonas.push_back(std::move(grupo));
    }
    GrupoTotales sinZona;
    for (const AmbientePrograma& ambiente : programa.ambientes) {
        // Rooms whose zonaId matches no zone collect in sinZona; when zone ids are duplicated, the
        // first matching zone takes the room.
        GrupoTotales* destino = &sinZona;
        for (std::size_t i = 0; i < programa.zonas.size(); ++i)
            if (programa.zonas[i].id == ambiente.zonaId) {
                // The pointer stays valid because nothing is pushed onto totales.zonas until the
                // room loop ends.
                destino = &totales.zonas[i];
                break;
            }
        // Each room's subtotal is rounded before it is added, so a group subtotal is the sum of
        // the rounded figures the tables show; for example, quantity 2 at 12.5 m² gives 25.
        const double subtotal = redondear(ambiente.cantidad * ambiente.areaUnitaria);
        destino->ambientes.push_back(ambiente);
        destino->subtotales.push_back(subtotal);
        destino->subtotal += subtotal;
        // numAmbientes counts units, not rows, so a row with cantidad 3 adds 3.
        totales.numAmbientes += ambiente.cantidad;
    }
    if (!sinZona.ambientes.empty())
        totales.zonas.push_back(std::move(sinZona));
    double suma = 0;
    for (const GrupoTotales& grupo : totales.zonas)
        suma += grupo.subtotal;
    totales.areaNeta = redondear(suma);
    for (GrupoTotales& grupo : totales.zonas) {
        grupo.subtotal = redondear(grupo.subtotal);
        // Percentages divide the rounded subtotal by the net area; when the net area is zero,
        // every group shows 0 instead of dividing by zero.
        grupo.porcentaje = totales.areaNeta > 0 ? redondear(grupo.subtotal / totales.areaNeta * 100) : 0;
    }
    totales.numAmbientes = redondear(totales.numAmbientes);
    // Both allowances are percentages of the net area; for example, a net area of 100 m² with
    // circulacion 20 and muros 10 gives 20 m² and 10 m², for a total of 130 m².
    totales.areaCirculacion = redondear(totales.areaNeta * programa.circulacion / 100);
    totales.areaMuros = redondear(totales.areaNeta * programa.muros / 100);
    totales.areaTotal = redondear(totales.areaNeta + totales.areaCirculacion + totales.areaMuros);
    return totales;
}

QStringList validateProgramme(const Programa& programa)
{
    QStringList avisos;
    // Adds a warning only once, so several unnamed rooms produce a single "sin nombre" line, and
    // two rooms with the same name and the same fault share one line.
    auto agregar = [&](const QString& aviso) {
        if (!avisos.contains(aviso))
            avisos << aviso;
    };
    for (const AmbientePrograma& ambiente : programa.ambientes) {
        const QString nombre = ambiente.nombre.trimmed();
        const QString mostrado = nombre.isEmpty() ? programa::ambienteSinNombre : nombre;
        if (nombre.isEmpty())
            agregar(QStringLiteral("Hay un ambiente sin nombre."));
        if (ambiente.areaUnitaria <= 0)
            agregar(QStringLiteral("«%1» no tiene área.").arg(mostrado));
        // Rejects fractions and anything under one: a quantity of 2.5 or 0 raises the warning,
        // while 3 passes.
        if (ambiente.cantidad != std::floor(ambiente.cantidad) || ambiente.cantidad < 1)
            agregar(QStringLiteral("«%1»: la cantidad debe ser un número entero mayor que cero.").arg(mostrado));
    }
    // Only the upper limit is checked here; normalizeProgramme already turns negative percentages
    // into 0.
    if (programa.circulacion > 100 || programa.muros > 100)
        agregar(QStringLiteral("Los porcentajes de circulación y muros no pueden superar el 100 %."));
    return avisos;
}

namespace {

QString celdaCsv(const QString& texto)
{
    // A cell is quoted only when it holds the separator, a quote or a line break, and inner quotes
    // are doubled, so a"b becomes "a""b".
    if (!texto.contains(u';') && !texto.contains(u'"') && !texto.contains(u'\n') && !texto.contains(u'\r'))
        return texto;
    QString doblado = texto;
    doblado.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + doblado + u'"';
}

} // namespace

QString programmeCsv(const Programa& programa)
{
    // Rows follow programmeTotals: each zone's rooms with their rounded subtotals, then that
    // zone's subtotal row, in the group order of the totals.
    const TotalesPrograma totales = programmeTotals(programa);
    std::vector<QStringList> filas;
    filas.push_back({QStringLiteral("Zona"), QStringLiteral("Ambiente"), QStringLiteral("Cantidad"),
                     QStringLiteral("Área unitaria (m²)"), QStringLiteral("Subtotal (m²)"), QStringLiteral("Usuarios"),
                     QStringLiteral("Notas")});
    for (const GrupoTotales& grupo : totales.zonas) {
        const QString zona = grupo.nombre();
        for (std::size_t i = 0; i < grupo.ambientes.size(); ++i) {
            const AmbientePrograma& a = grupo.ambientes[i];
            // Room names go out as stored, so an unnamed room leaves its cell empty, and usuarios
            // is blank when absent.
            filas.push_back({zona, a.nombre, numeroComoTexto(a.cantidad), numeroComoTexto(a.areaUnitaria),
                             numeroComoTexto(grupo.subtotales[i]),
                             a.usuarios ? numeroComoTexto(*a.usuarios) : QString(), a.notas});
        }
        filas.push_back({zona, QStringLiteral("Subtotal ") + zona, QString(), QString(),
                         numeroComoTexto(grupo.subtotal), QString(),
                         formatearNumero(grupo.porcentaje, 1) + QStringLiteral(" % del área neta")});
    }
    // An empty row joins to an empty line, which separates the zones from the totals.
    filas.push_back({});
    // Total rows fill only the label and subtotal columns and leave off their trailing cells.
    auto fila = [&](const QString& etiqueta, double valor) {
        filas.push_back({QString(), etiqueta, QString(), QString(), numeroComoTexto(valor)});
    };
    fila(QStringLiteral("Área neta"), totales.areaNeta);
    fila(QStringLiteral("Circulación (%1 %)").arg(numeroComoTexto(programa.circulacion)), totales.areaCirculacion);
    fila(QStringLiteral("Muros y estructura (%1 %)").arg(numeroComoTexto(programa.muros)), totales.areaMuros);
    fila(QStringLiteral("Área total"), totales.areaTotal);

    const QString fin = QStringLiteral("\r\n");
    // The byte-order mark and the "sep=;" line come before the programme name, so the table header
    // sits on the third line; the name is escaped like any other cell.
    QString texto = QChar(0xFEFF) + QStringLiteral("sep=;") + fin + celdaCsv(programa.nombre) + fin;
    for (const QStringList& celdas : filas) {
        QStringList escritas;
        for (const QString& celda : celdas)
            escritas << celdaCsv(celda);
        // Row widths vary, because cells are not padded to the header's seven columns.
        texto += escritas.join(u';') + fin;
    }
    return texto;
}

CuadroAreas cuadroAreas(const Programa& programa)
{
    using Tipo = FilaCuadroAreas::Tipo;
    // Built from the same totals as the CSV, so both exports show the same figures.
    const TotalesPrograma totales = programmeTotals(programa);
    CuadroAreas cuadro;
    cuadro.nombre = programa.nombre;
    auto m2 = [](double x) { return formatearNumero(x); };
    cuadro.filas.push_back({Tipo::cabecera, QStringLiteral("Ambiente"), QStringLiteral("Cant."),
                            QStringLiteral("Área unit. (m²)"), QStringLiteral("Subtotal (m²)"), {}});
    for (const GrupoTotales& grupo : totales.zonas) {
        FilaCuadroAreas cabeza{Tipo::zona, grupo.nombre(), {}, {}, {}, {}};
        // A zone whose colour cannot be read falls back to a light grey, and the "Sin zona" group
        // always gets a fixed grey.
        cabeza.fondo = grupo.zona ? leerColor(grupo.zona->color).value_or(QColor::fromRgbF(0.9f, 0.9f, 0.9f))
                                  : QColor(0xee, 0xee, 0xee);
        // Whatever alpha the parsed colour carries, the row background is set fully opaque.
        if (cabeza.fondo)
            cabeza.fondo->setAlpha(255);
        cuadro.filas.push_back(cabeza);
        for (std::size_t i = 0; i < grupo.ambientes.size(); ++i) {
            const AmbientePrograma& a = grupo.ambientes[i];
            // Unlike the CSV, an unnamed room is printed as programa::ambienteSinNombre.
            const QString nombre = a.nombre.trimmed().isEmpty() ? programa::ambienteSinNombre : a.nombre;
            cuadro.filas.push_back({Tipo::ambiente, nombre, formatearNumero(a.cantidad), m2(a.areaUnitaria),
                                    m2(grupo.subtotales[i]), {}});
        }
        // The subtotal label writes the zoneless group as lower-case "sin zona", while its heading
        // row uses programa::sinZona.
        const QString nombreGrupo = grupo.zona ? grupo.zona->nombre : QStringLiteral("sin zona");
        cuadro.filas.push_back({Tipo::subtotal,
                                QStringLiteral("Subtotal %1 (%2 %)").arg(nombreGrupo, formatearNumero(grupo.porcentaje, 1)),
                                {}, {}, m2(grupo.subtotal), {}});
    }
    // A blank spacer row separates the zone groups from the net, allowance and total rows.
    cuadro.filas.push_back({Tipo::espacio, {}, {}, {}, {}, {}});
    cuadro.filas.push_back({Tipo::neta, QStringLiteral("Área neta"), {}, {}, m2(totales.areaNeta), {}});
    cuadro.filas.push_back({Tipo::porcentaje,
                            QStringLiteral("Circulación (%1 %)").arg(formatearNumero(programa.circulacion, 1)), {}, {},
                            m2(totales.areaCirculacion), {}});
    cuadro.filas.push_back({Tipo::porcentaje,
                            QStringLiteral("Muros y estructura (%1 %)").arg(formatearNumero(programa.muros, 1)), {},
                            {}, m2(totales.areaMuros), {}});
    cuadro.filas.push_back({Tipo::total, QStringLiteral("ÁREA TOTAL"), {}, {}, m2(totales.areaTotal), {}});
    return cuadro;
}

} // namespace vellisca
