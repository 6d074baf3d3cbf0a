/*
 * Reads and writes project records together with their notes, references and files, and filters,
 * sorts and groups stored project records for listing. Each type's desdeJson reads a JSON object
 * leniently and keeps it in `leido`. Each aJson re-reads that object and hands every field to
 * EscritorCampos along with a flag saying whether it still equals the stored value, so
 * normalizarProyecto's round trip starts from the stored document. Validation, the delivery
 * countdown (diasHastaEntrega, then textoEntrega) and URL checking work on single projects. The
 * list functions re-read each record's datos through Proyecto::desdeJson, and names compare with
 * one shared Spanish collator.
 */
#include "models/proyecto.h"

#include "base/busqueda.h"
#include "base/campos_json.h"

#include <QCollator>
#include <QRegularExpression>

#include <algorithm>

namespace vellisca {

using Json = nlohmann::ordered_json;

namespace proyecto {

// The states offered for a project, in display order; the list is built once.
const std::vector<Opcion>& estados()
{
    static const std::vector<Opcion> lista = {
        {enCurso, QStringLiteral("En curso")},
        {entregado, QStringLiteral("Entregado")},
        {archivado, QStringLiteral("Archivado")},
    };
    return lista;
}

// Returns the display label for a stored state; an unknown or empty state gives an empty label.
QString etiquetaEstado(const QString& estado)
{
    for (const Opcion& opcion : estados())
        if (opcion.valor == estado)
            return opcion.etiqueta;
    return {};
}

} // namespace proyecto

namespace {

// The entries of a list field that are objects; anything else reads as an empty list.
std::vector<const Json*> entradas(const Json& datos, const char* clave)
{
    std::vector<const Json*> lista;
    // find is only called on an object, and a non-array field or non-object entries give nothing,
    // so a malformed list reads as shorter rather than failing.
    const auto it = datos.is_object() ? datos.find(clave) : datos.end();
    if (it != datos.end() && it->is_array())
        for (const Json& elemento : *it)
            if (elemento.is_object())
                lista.push_back(&elemento);
    return lista;
}

const QCollator& colacion()
{
    // Built once on first use, with Spanish (Peru) rules and case ignored, and shared by every
    // name comparison and sort in this file.
    static const QCollator espanol = [] {
        QCollator c(QLocale(QLocale::Spanish, QLocale::Peru));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return espanol;
}

// Gives the date only when the text is exactly YYYY-MM-DD and names a real day: "2026-02-30"
// matches the form, but QDate rejects it, so it gives nothing.
std::optional<QDate> fechaExacta(const QString& texto)
{
    static const QRegularExpression forma(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!forma.match(texto).hasMatch())
        return std::nullopt;
    const QDate fecha(texto.left(4).toInt(), texto.mid(5, 2).toInt(), texto.mid(8, 2).toInt());
    return fecha.isValid() ? std::optional(fecha) : std::nullopt;
}

// A name without its accents, so that "Ángel" and "angel" sort as equals; the tilde of ñ stays, since ñ is a
// letter of its own in Spanish and sorts after n.
QString sinAcentos(const QString& nombre)
{
    const QString descompuesto = nombre.normalized(QString::NormalizationForm_D);
    QString plano;
    plano.reserve(descompuesto.size());
    // For example, "Ángel" decomposes into A, a combining acute (U+0301) and "ngel"; the mark lies
    // in the range U+0300 to U+036F and is dropped, giving "Angel".
    for (qsizetype i = 0; i < descompuesto.size(); ++i) {
        const char16_t c = descompuesto[i].unicode();
        const bool marca = c >= 0x0300 && c <= 0x036F;
        const bool eneConTilde = c == 0x0303 && i > 0 && (descompuesto[i - 1] == u'n' || descompuesto[i - 1] == u'N');
        if (!marca || eneConTilde)
            plano.append(descompuesto[i]);
    }
    // Recomposing turns a kept n followed by its tilde back into a single ñ.
    return plano.normalized(QString::NormalizationForm_C);
}

// The whole days from 1970-01-01 to a day of the proleptic Gregorian calendar (year 0 included), for any month
// and day count: a day or month past the end rolls into the next ones, as a stored "2026-12-32" is 2027-01-01.
qint64 diasDesdeEpoca(qint64 anio, qint64 mes, qint64 dia)
{
    // Months first, so that month 13 is January of the next year and month 0 December of the one before.
    const qint64 meses = mes - 1;
    // This is floor division on months: month 13 gives meses 12, adds one year and becomes month
    // 1, while month 0 gives meses -1, takes one year off and becomes month 12.
    anio += meses >= 0 ? meses / 12 : -((11 - meses) / 12);
    mes = meses - (meses >= 0 ? meses / 12 : -((11 - meses) / 12)) * 12 + 1;
    // Counting from March puts the leap day last in the year.
    anio -= mes <= 2;
    // era is the 400-year cycle, rounded toward minus infinity for years before 0; each cycle
    // holds 146097 days.
    const qint64 era = (anio >= 0 ? anio : anio - 399) / 400;
    const qint64 anioDeEra = anio - era * 400;
    // Counts the day of the year from March 1: March gives 0, and January, the tenth month in this
    // count, gives (153*10+2)/5 = 306.
    const qint64 diaDelAnio = (153 * (mes > 2 ? mes - 3 : mes + 9) + 2) / 5;
    const qint64 diaDeEra = anioDeEra * 365 + anioDeEra / 4 - anioDeEra / 100 + diaDelAnio;
    // Worked check for 1970-01-01: the year becomes 1969, era is 4, anioDeEra is 369, diaDelAnio
    // is 306 and diaDeEra is 135080; 4*146097 + 135080 = 719468, so the result is 0.
    return era * 146097 + diaDeEra - 719468 + (dia - 1);
}

} // namespace

// The result is negative, zero or positive as a sorts before, equal to or after b, with case
// ignored.
int compararNombres(const QString& a, const QString& b)
{
    // Accents only decide between names that are otherwise equal, as in a dictionary; ñ stays its own letter.
    return colacion().compare(a, b);
}

namespace {

// The entries of a list field that are objects, typed; anything else reads as an empty list.
template <typename T>
std::vector<T> listaDe(const Json& datos, const char* clave)
{
    // Keeps entry order; each object goes through T::desdeJson, which holds on to it for a later
    // aJson.
    std::vector<T> resultado;
    for (const Json* entrada : entradas(datos, clave))
        resultado.push_back(T::desdeJson(*entrada));
    return resultado;
}

template <typename T>
Json listaAJson(const std::vector<T>& entradas)
{
    // Writes each entry with its own aJson, in the same order.
    Json resultado = Json::array();
    for (const T& entrada : entradas)
        resultado.push_back(entrada.aJson());
    return resultado;
}

// A missing or null field takes its default; a present one is read as a text whatever it holds.
QString textoConDefecto(const Json& datos, const char* clave, const QString& porDefecto)
{
    const auto it = datos.is_object() ? datos.find(clave) : datos.end();
    return it == datos.end() || it->is_null() ? porDefecto : textoCampo(datos, clave);
}

} // namespace

// Reads id, text and date with textoCampo and keeps the whole object as `leido` for aJson.
NotaProyecto NotaProyecto::desdeJson(const Json& datos)
{
    return {textoCampo(datos, "id"), textoCampo(datos, "texto"), textoCampo(datos, "fecha"), datos};
}

Json NotaProyecto::aJson() const
{
    // The stored object is read again so that each field can be compared with what it held;
    // EscritorCampos starts from that object and receives, with each value, whether it still
    // matches.
    const NotaProyecto antes = desdeJson(leido);
    EscritorCampos escritor(leido);
    escritor.poner("id", id.toStdString(), id == antes.id);
    escritor.poner("texto", texto.toStdString(), texto == antes.texto);
    escritor.poner("fecha", fecha.toStdString(), fecha == antes.fecha);
    return std::move(escritor).tomar();
}

ReferenciaProyecto ReferenciaProyecto::desdeJson(const Json& datos)
{
    return {textoCampo(datos, "id"),   textoCampo(datos, "titulo"), textoCampo(datos, "url"),
            textoCampo(datos, "nota"), textoCampo(datos, "fecha"),  datos};
}

Json ReferenciaProyecto::aJson() const
{
    const ReferenciaProyecto antes = desdeJson(leido);
    EscritorCampos escritor(leido);
    escritor.poner("id", id.toStdString(), id == antes.id);
    escritor.poner("titulo", titulo.toStdString(), titulo == antes.titulo);
    escritor.ponerOQuitar("url", url, url == antes.url);
    escritor.ponerOQuitar("nota", nota, nota == antes.nota);
    escritor.poner("fecha", fecha.toStdString(), fecha == antes.fecha);
    return std::move(escritor).tomar();
}

ArchivoProyecto ArchivoProyecto::desdeJson(const Json& datos)
{
    // A size out of range reads as nothing rather than as an arbitrary number.
    const double bytes = numeroCampo(datos, "tamano").value_or(0);
    // The bounds keep the cast inside the range of qint64, which is about ±9.22e18; a larger or
    // smaller value, or NaN, which fails both comparisons, becomes 0.
    const qint64 tamano = bytes >= -9.0e18 && bytes <= 9.0e18 ? static_cast<qint64>(bytes) : 0;
    return {textoCampo(datos, "id"), textoCampo(datos, "nombre"), textoCampo(datos, "tipo"), tamano,
            textoCampo(datos, "agregado"), datos};
}

Json ArchivoProyecto::aJson() const
{
    const ArchivoProyecto antes = desdeJson(leido);
    EscritorCampos escritor(leido);
    escritor.poner("id", id.toStdString(), id == antes.id);
    escritor.poner("nombre", nombre.toStdString(), nombre == antes.nombre);
    escritor.poner("tipo", tipo.toStdString(), tipo == antes.tipo);
    // tamano is compared after conversion on both sides, so a stored 10.5 reads as 10 and counts
    // as unchanged.
    escritor.poner("tamano", tamano, tamano == antes.tamano);
    escritor.poner("agregado", agregado.toStdString(), agregado == antes.agregado);
    return std::move(escritor).tomar();
}

Proyecto Proyecto::desdeJson(const Json& datos)
{
    Proyecto p;
    // A missing or null name or state takes proyecto::sinNombre or proyecto::enCurso; the other
    // texts go straight through textoCampo.
    p.nombre = textoConDefecto(datos, "nombre", proyecto::sinNombre);
    p.descripcion = textoCampo(datos, "descripcion");
    p.entrega = textoCampo(datos, "entrega");
    p.categoria = textoCampo(datos, "categoria");
    p.estado = textoConDefecto(datos, "estado", proyecto::enCurso);
    p.favorito = marcaCampo(datos, "favorito");
    p.notas = listaDe<NotaProyecto>(datos, "notas");
    p.referencias = listaDe<ReferenciaProyecto>(datos, "referencias");
    p.archivos = listaDe<ArchivoProyecto>(datos, "archivos");
    // Only the string entries of "planos" are kept; numbers or objects in that list are dropped.
    const auto planos = datos.is_object() ? datos.find("planos") : datos.end();
    if (planos != datos.end() && planos->is_array())
        for (const Json& id : *planos)
            if (id.is_string())
                p.planos.push_back(QString::fromStdString(id.get<std::string>()));
    // Kept so that aJson can compare each field with what was stored.
    p.leido = datos;
    return p;
}

Json Proyecto::aJson() const
{
    const Proyecto antes = desdeJson(leido);
    EscritorCampos escritor(leido);
    escritor.poner("nombre", nombre.toStdString(), nombre == antes.nombre, true);
    escritor.ponerOQuitar("descripcion", descripcion, descripcion == antes.descripcion);
    escritor.ponerOQuitar("entrega", entrega, entrega == antes.entrega);
    escritor.ponerOQuitar("categoria", categoria, categoria == antes.categoria);
    escritor.poner("estado", estado.toStdString(), estado == antes.estado, true);
    escritor.poner("favorito", favorito, favorito == antes.favorito, true);
    // The lists are compared whole, so a change in any single entry marks the whole list as
    // changed.
    escritor.poner("notas", listaAJson(notas), notas == antes.notas, true);
    escritor.poner("referencias", listaAJson(referencias), referencias == antes.referencias, true);
    escritor.poner("archivos", listaAJson(archivos), archivos == antes.archivos, true);
    // planos are written as a plain array of id strings, in their current order.
    Json ids = Json::array();
    for (const QString& id : planos)
        ids.push_back(id.toStdString());
    escritor.poner("planos", std::move(ids), planos == antes.planos, true);
    return std::move(escritor).tomar();
}

QString nombreVisible(const Proyecto& p)
{
    return nombreOPorDefecto(p.nombre, proyecto::sinNombre);
}

QString nombreVisibleProyecto(const Json& datos)
{
    return nombreOPorDefecto(textoCampo(datos, "nombre"), proyecto::sinNombre);
}

Json normalizarProyecto(const Json& datos)
{
    // Normalises a stored project by reading it leniently and writing it back.
    return Proyecto::desdeJson(datos).aJson();
}

std::map<QString, QString> validarProyecto(const Proyecto& p)
{
    std::map<QString, QString> mensajes;
    // The name is checked trimmed, so "   " counts as empty.
    const QString nombre = p.nombre.trimmed();
    if (nombre.isEmpty())
        mensajes[QStringLiteral("nombre")] = QStringLiteral("Escribe un nombre para el proyecto.");
    else if (nombre.size() > proyecto::maximoNombre)
        mensajes[QStringLiteral("nombre")] = QStringLiteral("El nombre es demasiado largo (máximo 120 caracteres).");
    // An empty value means there is no delivery date and is allowed; otherwise only a real
    // calendar day passes here, whereas diasHastaEntrega accepts an impossible day and rolls it
    // over.
    if (!p.entrega.isEmpty() && !fechaExacta(p.entrega))
        mensajes[QStringLiteral("entrega")] = QStringLiteral("La fecha de entrega no es válida.");
    // The category is trimmed before its length is measured.
    if (p.categoria.trimmed().size() > proyecto::maximoCategoria)
        mensajes[QStringLiteral("categoria")] =
            QStringLiteral("La categoría es demasiado larga (máximo 60 caracteres).");
    return mensajes;
}

std::map<QString, QString> validarProyecto(const Json& datos)
{
    Proyecto leido = Proyecto::desdeJson(datos);
    // Reading fills a missing name with "(sin nombre)"; a document written without one must still be refused.
    leido.nombre = textoCampo(datos, "nombre");
    return validarProyecto(leido);
}

std::optional<int> diasHastaEntrega(const std::optional<QString>& entrega, const QDate& hoy)
{
    // With no date or an invalid today the result is nothing, which textoEntrega shows as having
    // no delivery date.
    if (!entrega || !hoy.isValid())
        return std::nullopt;
    // Only the form is checked: a stored day that does not exist ("2026-12-32") still counts, rolled over into the
    // next days as a calendar does, rather than hiding the delivery. Calendar days on the calendar itself: no
    // clock, time zone or daylight-saving change takes part.
    static const QRegularExpression forma(QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})"));
    // The pattern is anchored only at the start, so text after the date, as in "2026-05-01T10:00",
    // is ignored; a month of 00 or 13 is accepted and rolled over by diasDesdeEpoca.
    const auto partes = forma.match(*entrega);
    if (!partes.hasMatch())
        return std::nullopt;
    const qint64 dia = diasDesdeEpoca(partes.captured(1).toInt(), partes.captured(2).toInt(), partes.captured(3).toInt());
    // Both days go through the same count, so the difference is in whole calendar days; for
    // example, a delivery of 2026-12-32 seen on 2026-12-31 gives 1.
    const qint64 desdeHoy = dia - diasDesdeEpoca(hoy.year(), hoy.month(), hoy.day());
    return static_cast<int>(desdeHoy);
}

QString textoEntrega(std::optional<int> dias)
{
    if (!dias)
        return QStringLiteral("Sin fecha de entrega");
    const int d = *dias;
    if (d == 0)
        return QStringLiteral("Se entrega hoy");
    if (d == 1)
        return QStringLiteral("Se entrega mañana");
    // A negative count below -1 is shown as its absolute value, so -3 reads "Venció hace 3 días".
    if (d > 1)
        return QStringLiteral("Faltan %1 días").arg(d);
    if (d == -1)
        return QStringLiteral("Venció ayer");
    return QStringLiteral("Venció hace %1 días").arg(-d);
}

bool esUrl(const QString& textoUrl)
{
    static const QRegularExpression forma(QStringLiteral("^https?://\\S+\\.\\S+$"),
                                          QRegularExpression::CaseInsensitiveOption);
    return forma.match(textoUrl.trimmed()).hasMatch();
}

std::vector<RegistroAlmacenado> filtrarProyectos(const std::vector<RegistroAlmacenado>& proyectos,
                                                 const FiltroProyectos& filtro)
{
    std::vector<RegistroAlmacenado> pasan;
    for (const RegistroAlmacenado& registro : proyectos) {
        // Each record is read through Proyecto::desdeJson, so a project with no stored state is
        // filtered as proyecto::enCurso.
        const Proyecto p = Proyecto::desdeJson(registro.datos);
        if (filtro.favoritos && !p.favorito)
            continue;
        // An estado of "activos" passes every project that is not archived, an empty estado passes
        // all, and any other value must equal the stored state exactly.
        if (filtro.estado == QLatin1String("activos") ? p.estado == proyecto::archivado
                                                       : !filtro.estado.isEmpty() && p.estado != filtro.estado)
            continue;
        const QString categoria = p.categoria.trimmed();
        // proyecto::sinCategoria selects only projects without a category, an empty filter passes
        // all, and otherwise the trimmed category must match exactly.
        if (filtro.categoria == proyecto::sinCategoria ? !categoria.isEmpty()
                                                        : !filtro.categoria.isEmpty() && categoria != filtro.categoria)
            continue;
        // A blank search text skips matching altogether; otherwise the name, description,
        // category, note texts, reference titles with their notes, and file names are given to
        // coincide.
        if (!filtro.texto.trimmed().isEmpty()) {
            QStringList campos{p.nombre, p.descripcion, p.categoria};
            for (const NotaProyecto& nota : p.notas)
                campos.append(nota.texto);
            for (const ReferenciaProyecto& referencia : p.referencias)
                campos.append(referencia.titulo + QLatin1Char(' ') + referencia.nota);
            for (const ArchivoProyecto& archivo : p.archivos)
                campos.append(archivo.nombre);
            if (!coincide(filtro.texto, campos))
                continue;
        }
        pasan.push_back(registro);
    }
    return pasan;
}

std::vector<RegistroAlmacenado> ordenarProyectos(std::vector<RegistroAlmacenado> proyectos, const QString& orden)
{
    // Each record is read once, not once per comparison.
    struct Leido {
        RegistroAlmacenado registro;
        QString nombre;
        QString entrega; // undated ones after every date
    };
    std::vector<Leido> leidos;
    for (RegistroAlmacenado& registro : proyectos) {
        const Proyecto p = Proyecto::desdeJson(registro.datos);
        // Undated projects get the key "9999-99-99"; delivery keys compare as strings, so ISO
        // dates sort by date and that key sorts after them.
        leidos.push_back({std::move(registro), p.nombre, p.entrega.isEmpty() ? QStringLiteral("9999-99-99") : p.entrega});
    }
    auto porNombre = [](const Leido& a, const Leido& b) { return compararNombres(a.nombre, b.nombre) < 0; };
    if (orden == QLatin1String("creacion")) {
        // Newest creation first, with ties keeping their incoming order.
        std::stable_sort(leidos.begin(), leidos.end(),
                         [](const Leido& a, const Leido& b) { return a.registro.creado > b.registro.creado; });
    } else if (orden == QLatin1String("nombre")) {
        // Names equal but for case and accents keep the order they came in.
        for (Leido& leido : leidos)
            leido.nombre = sinAcentos(leido.nombre);
        // Because accents were stripped first, "Ángel" and "angel" compare as equal, so
        // stable_sort keeps their incoming order.
        std::stable_sort(leidos.begin(), leidos.end(), porNombre);
    } else if (orden == QLatin1String("entrega")) {
        // Sorts by delivery key, earliest first, then by name; the names here keep their accents.
        std::stable_sort(leidos.begin(), leidos.end(), [&](const Leido& a, const Leido& b) {
            return a.entrega != b.entrega ? a.entrega < b.entrega : porNombre(a, b);
        });
    } else {
        // Any other orden, including an empty one, sorts by last update, newest first.
        std::stable_sort(leidos.begin(), leidos.end(),
                         [](const Leido& a, const Leido& b) { return a.registro.actualizado > b.registro.actualizado; });
    }
    std::vector<RegistroAlmacenado> ordenados;
    for (Leido& leido : leidos)
        ordenados.push_back(std::move(leido.registro));
    return ordenados;
}

QStringList categoriasDe(const std::vector<RegistroAlmacenado>& proyectos)
{
    QStringList categorias;
    for (const RegistroAlmacenado& registro : proyectos) {
        // Categories are trimmed, blank ones are left out and exact duplicates are dropped before
        // the list is sorted with the collator.
        const QString categoria = Proyecto::desdeJson(registro.datos).categoria.trimmed();
        if (!categoria.isEmpty() && !categorias.contains(categoria))
            categorias.append(categoria);
    }
    std::stable_sort(categorias.begin(), categorias.end(),
                     [](const QString& a, const QString& b) { return compararNombres(a, b) < 0; });
    return categorias;
}

std::vector<GrupoProyectos> agruparPorCategoria(const std::vector<RegistroAlmacenado>& proyectos)
{
    std::vector<GrupoProyectos> grupos;
    for (const RegistroAlmacenado& registro : proyectos) {
        QString categoria = Proyecto::desdeJson(registro.datos).categoria.trimmed();
        if (categoria.isEmpty())
            categoria = proyecto::sinCategoria;
        // The linear search keeps groups in first-seen order before sorting, and projects within a
        // group in input order.
        auto it = std::find_if(grupos.begin(), grupos.end(),
                               [&](const GrupoProyectos& g) { return g.categoria == categoria; });
        if (it == grupos.end())
            it = grupos.insert(grupos.end(), GrupoProyectos{categoria, {}});
        it->proyectos.push_back(registro);
    }
    std::stable_sort(grupos.begin(), grupos.end(), [](const GrupoProyectos& a, const GrupoProyectos& b) {
        const bool sinA = a.categoria == proyecto::sinCategoria, sinB = b.categoria == proyecto::sinCategoria;
        // The proyecto::sinCategoria group goes after every named group, and named groups sort by
        // the collator.
        if (sinA != sinB)
            return sinB;
        return compararNombres(a.categoria, b.categoria) < 0;
    });
    return grupos;
}

} // namespace vellisca
