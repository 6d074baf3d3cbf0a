/*
 * Builds and keeps, per collection, an in-memory list of searchable entries made from the stored
 * documents. It answers a query by checking every normalised query word against each entry's
 * joined text. describir turns one document into its searched fields and the result shown.
 * entradas fills a collection's cache from a full listing on first use. anotarCambios, wired to
 * the store's change signal, marks changed ids, and releer reads them again one by one before the
 * next search; a change without ids, or too many pending ids, drops the cache so the next search
 * lists the collection again.
 */
#include "store/indice_busqueda.h"

#include "base/campos_json.h"
#include "base/error.h"
#include "store/almacen.h"

#include <algorithm>
#include <optional>

#include <QRegularExpression>

namespace vellisca {

namespace {

using Json = nlohmann::ordered_json;

// Strings of a list field; with a key, that field of each object in the list.
QStringList textosDeLista(const Json& datos, const char* clave, const char* campo = nullptr)
{
    QStringList textos;
    const auto it = datos.find(clave);
    // A missing key or a non-array value gives an empty list; non-string elements, or non-object
    // elements when a key is given, are skipped.
    if (it == datos.end() || !it->is_array())
        return textos;
    for (const Json& elemento : *it) {
        if (campo) {
            if (elemento.is_object())
                textos.append(textoCampo(elemento, campo));
        } else if (elemento.is_string()) {
            textos.append(QString::fromStdString(elemento.get<std::string>()));
        }
    }
    return textos;
}

QString unir(const QStringList& campos)
{
    // Empty fields are dropped before joining, so {"Casa", "", "Roja"} becomes "Casa Roja" before
    // normalising, not "Casa  Roja".
    QStringList presentes;
    for (const QString& campo : campos)
        if (!campo.isEmpty())
            presentes.append(campo);
    return normalizarBusqueda(presentes.join(QLatin1Char(' ')));
}

QString oPorDefecto(const QString& valor, const QString& porDefecto)
{
    return valor.isEmpty() ? porDefecto : valor;
}

// Fields and result of one stored document, by its collection.
std::pair<QStringList, ResultadoBusqueda> describir(const QString& coleccion, const QString& id, const Json& d)
{
    // Each collection of fuentes has its own branch; any other name falls through to the normas
    // shape at the end.
    if (coleccion == QLatin1String("proyectos")) {
        // A project without a name is found, and shown, by its id.
        const QString nombre = nombreOPorDefecto(textoCampo(d, "nombre"), id);
        const QString categoria = textoCampo(d, "categoria");
        return {QStringList{nombre, textoCampo(d, "descripcion"), categoria} + textosDeLista(d, "notas", "texto"),
                {nombre, categoria.isEmpty() ? QStringLiteral("Proyecto") : QStringLiteral("Proyecto · ") + categoria,
                 QStringLiteral("proyecto"), {QStringLiteral("proyectos"), QStringLiteral("p"), id}}};
    }
    if (coleccion == QLatin1String("tareas")) {
        // nombre wins over titulo, and the id is used when both are empty: {titulo:"Revisar"}
        // gives "Revisar", and {} gives the id.
        const QString titulo = oPorDefecto(oPorDefecto(textoCampo(d, "nombre"), textoCampo(d, "titulo")), id);
        return {{titulo, textoCampo(d, "descripcion")},
                {titulo, QStringLiteral("tarea"), QStringLiteral("tarea"), {QStringLiteral("planificador"), id, {}}}};
    }
    if (coleccion == QLatin1String("eventos")) {
        // The first ten characters of an ISO 8601 inicio are its date part; that date picks the
        // calendar day to open, and with no inicio the route opens the calendar without a day.
        const QString fecha = textoCampo(d, "inicio").left(10);
        return {{textoCampo(d, "titulo"), textoCampo(d, "curso"), textoCampo(d, "notas")},
                {oPorDefecto(textoCampo(d, "titulo"), QStringLiteral("Evento")),
                 fecha.isEmpty() ? QStringLiteral("Calendario") : QStringLiteral("Calendario · ") + fecha,
                 QStringLiteral("evento"),
                 fecha.isEmpty() ? Ruta{QStringLiteral("calendario"), {}, {}}
                                 : Ruta{QStringLiteral("calendario"), QStringLiteral("dia"), fecha}}};
    }
    if (coleccion == QLatin1String("biblioteca"))
        return {QStringList{textoCampo(d, "nombre"), textoCampo(d, "categoria"), textoCampo(d, "descripcion")} +
                    textosDeLista(d, "etiquetas"),
                {oPorDefecto(textoCampo(d, "nombre"), QStringLiteral("Recurso")),
                 QStringLiteral("Biblioteca · ") + textoCampo(d, "categoria"), QStringLiteral("recurso"),
                 {QStringLiteral("biblioteca"), QStringLiteral("r"), id}}};
    if (coleccion == QLatin1String("programas"))
        return {{textoCampo(d, "nombre")},
                {oPorDefecto(textoCampo(d, "nombre"), QStringLiteral("Programa")), QStringLiteral("Programa"),
                 QStringLiteral("documento"), {QStringLiteral("programa"), QStringLiteral("p"), id}}};
    if (coleccion == QLatin1String("diagramas"))
        return {{textoCampo(d, "nombre")},
                {oPorDefecto(textoCampo(d, "nombre"), QStringLiteral("Diagrama")), QStringLiteral("Diagrama"),
                 QStringLiteral("documento"), {QStringLiteral("organigramas"), QStringLiteral("d"), id}}};
    if (coleccion == QLatin1String("matrices"))
        return {{textoCampo(d, "nombre")},
                {oPorDefecto(textoCampo(d, "nombre"), QStringLiteral("Matriz ponderada")),
                 QStringLiteral("Matriz ponderada"), QStringLiteral("documento"),
                 {QStringLiteral("ponderados"), QStringLiteral("m"), id}}};
    // normas
    return {QStringList{textoCampo(d, "codigo"), textoCampo(d, "titulo")} + textosDeLista(d, "categorias"),
            {textoCampo(d, "codigo") + QLatin1Char(' ') + textoCampo(d, "titulo"), QStringLiteral("Normativa"),
             QStringLiteral("norma"), {QStringLiteral("normativa"), QStringLiteral("norma"), id}}};
}

} // namespace

IndiceBusqueda::IndiceBusqueda(Almacen& almacen, QObject* padre) : QObject(padre), almacen_(almacen)
{
    // Nothing is read here; the first search of each collection fills its cache, and from then on
    // every change the store reports goes through anotarCambios.
    connect(&almacen_, &Almacen::documentosCambiados, this, &IndiceBusqueda::anotarCambios);
}

void IndiceBusqueda::anotarCambios(const QString& coleccion, const QStringList& ids)
{
    const auto it = cache_.find(coleccion);
    // A collection never searched has no cache to update, and its first search lists it whole
    // anyway.
    if (it == cache_.end())
        return;
    Fuente& fuente = it->second;
    fuente.pendientes.insert(ids.begin(), ids.end());
    // Past a share of the collection, one listing costs less than reading the documents one by one.
    if (ids.isEmpty() || fuente.pendientes.size() > 32 + fuente.entradas.size() / 8)
        cache_.erase(it);
}

namespace {

// The order of Almacen::listar.
bool vaAntes(const QString& actualizado, std::int64_t fila, const QString& otroActualizado, std::int64_t otraFila)
{
    // A newer actualizado comes first, compared as text, which orders ISO times; equal times fall
    // back to the higher row first.
    return actualizado != otroActualizado ? actualizado > otroActualizado : fila > otraFila;
}

} // namespace

// For each pending id, the old entry is removed, the document is read again with its row, and a
// new entry goes in before the first entry it should precede, so the list stays in listing order
// without a full sort.
void IndiceBusqueda::releer(const QString& coleccion, Fuente& fuente)
{
    std::vector<Entrada>& lista = fuente.entradas;
    for (const QString& id : fuente.pendientes) {
        lista.erase(std::remove_if(lista.begin(), lista.end(), [&](const Entrada& entrada) { return entrada.id == id; }),
                    lista.end());
        std::optional<RegistroAlmacenado> registro;
        std::int64_t fila = 0;
        try {
            registro = almacen_.obtener(coleccion, id, &fila);
        } catch (const Error&) {
            // A damaged document is left out, as a listing leaves it out.
        }
        // A document no longer in the store, removed or damaged, stays out of the list after its
        // old entry was erased above.
        if (!registro)
            continue;
        // A non-object document is described as an empty object, so every field reads as missing.
        const Json& datos = registro->datos.is_object() ? registro->datos : Json::object();
        auto [campos, resultado] = describir(coleccion, id, datos);
        Entrada entrada{unir(campos), std::move(resultado), id, registro->actualizado, fila};
        // Linear scan for the first entry the new one goes before; when none is found it is
        // appended at the end.
        const auto lugar = std::find_if(lista.begin(), lista.end(), [&](const Entrada& otra) {
            return vaAntes(entrada.actualizado, entrada.fila, otra.actualizado, otra.fila);
        });
        lista.insert(lugar, std::move(entrada));
    }
    fuente.pendientes.clear();
}

const std::vector<QString>& IndiceBusqueda::fuentes()
{
    static const std::vector<QString> lista = {
        QStringLiteral("proyectos"), QStringLiteral("tareas"),   QStringLiteral("eventos"),
        QStringLiteral("biblioteca"), QStringLiteral("programas"), QStringLiteral("diagramas"),
        QStringLiteral("matrices"),  QStringLiteral("normas"),
    };
    return lista;
}

// The returned reference points into cache_ and stays valid until anotarCambios erases that
// collection; pending ids are applied first, and a collection with no cache is listed whole.
const std::vector<IndiceBusqueda::Entrada>& IndiceBusqueda::entradas(const QString& coleccion)
{
    auto it = cache_.find(coleccion);
    if (it != cache_.end()) {
        if (!it->second.pendientes.empty())
            releer(coleccion, it->second);
        return it->second.entradas;
    }
    std::vector<std::int64_t> filas;
    // filas[i] is taken as the row of registros[i], so both vectors are read by the same index.
    const std::vector<RegistroAlmacenado> registros = almacen_.listar(coleccion, &filas);
    std::vector<Entrada> lista;
    lista.reserve(registros.size());
    for (size_t i = 0; i < registros.size(); ++i) {
        const RegistroAlmacenado& registro = registros[i];
        const Json& datos = registro.datos.is_object() ? registro.datos : Json::object();
        auto [campos, resultado] = describir(coleccion, registro.id, datos);
        lista.push_back({unir(campos), std::move(resultado), registro.id, registro.actualizado, filas[i]});
    }
    // cache_[coleccion] creates the Fuente with no pending ids, so the list just built counts as
    // current.
    return cache_[coleccion].entradas = std::move(lista);
}

// A query under two characters after trimming gives nothing. Otherwise each normalised word must
// be a substring of an entry's text, in any order and possibly inside a longer word: "casa ro"
// matches "casa roja".
std::vector<ResultadoBusqueda> IndiceBusqueda::buscarDocumentos(const QString& consulta)
{
    std::vector<ResultadoBusqueda> resultados;
    const QString recortada = consulta.trimmed();
    if (recortada.size() < 2)
        return resultados;
    static const QRegularExpression espacios(QStringLiteral("\\s+"));
    const QStringList palabras = normalizarBusqueda(consulta).split(espacios, Qt::SkipEmptyParts);
    // Results come grouped by collection in fuentes order, and within each collection in listing
    // order, newest first.
    for (const QString& coleccion : fuentes())
        for (const Entrada& entrada : entradas(coleccion))
            if (std::all_of(palabras.begin(), palabras.end(),
                            [&](const QString& palabra) { return entrada.texto.contains(palabra); }))
                resultados.push_back(entrada.resultado);
    // With three characters or more and at least one stored norm, a last result offers a full-text
    // search in the norms, carrying the trimmed query in its route.
    if (!entradas(QStringLiteral("normas")).empty() && recortada.size() >= 3)
        resultados.push_back({QStringLiteral("Buscar «%1» en el texto de la normativa").arg(recortada),
                              QStringLiteral("Normativa"), QStringLiteral("norma"),
                              {QStringLiteral("normativa"), QStringLiteral("buscar"), recortada}});
    return resultados;
}

} // namespace vellisca
