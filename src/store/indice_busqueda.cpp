#include "store/indice_busqueda.h"

#include "base/campos_json.h"
#include "store/almacen.h"

#include <QRegularExpression>

namespace vellisca {

namespace {

using Json = nlohmann::ordered_json;

// Strings of a list field; with a key, that field of each object in the list.
QStringList textosDeLista(const Json& datos, const char* clave, const char* campo = nullptr)
{
    QStringList textos;
    const auto it = datos.find(clave);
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
    if (coleccion == QLatin1String("proyectos")) {
        // A project without a name is found, and shown, by its id.
        const QString nombre = nombreOPorDefecto(textoCampo(d, "nombre"), id);
        const QString categoria = textoCampo(d, "categoria");
        return {QStringList{nombre, textoCampo(d, "descripcion"), categoria} + textosDeLista(d, "notas", "texto"),
                {nombre, categoria.isEmpty() ? QStringLiteral("Proyecto") : QStringLiteral("Proyecto · ") + categoria,
                 QStringLiteral("proyecto"), {QStringLiteral("proyectos"), QStringLiteral("p"), id}}};
    }
    if (coleccion == QLatin1String("tareas")) {
        const QString titulo = oPorDefecto(oPorDefecto(textoCampo(d, "nombre"), textoCampo(d, "titulo")), id);
        return {{titulo, textoCampo(d, "descripcion")},
                {titulo, QStringLiteral("tarea"), QStringLiteral("tarea"), {QStringLiteral("planificador"), id, {}}}};
    }
    if (coleccion == QLatin1String("eventos")) {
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
    connect(&almacen_, &Almacen::coleccionCambiada, this, [this](const QString& coleccion) { cache_.erase(coleccion); });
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

const std::vector<IndiceBusqueda::Entrada>& IndiceBusqueda::entradas(const QString& coleccion)
{
    auto it = cache_.find(coleccion);
    if (it != cache_.end())
        return it->second;
    std::vector<Entrada> lista;
    for (const RegistroAlmacenado& registro : almacen_.listar(coleccion)) {
        const Json& datos = registro.datos.is_object() ? registro.datos : Json::object();
        auto [campos, resultado] = describir(coleccion, registro.id, datos);
        lista.push_back({unir(campos), std::move(resultado)});
    }
    return cache_[coleccion] = std::move(lista);
}

std::vector<ResultadoBusqueda> IndiceBusqueda::buscarDocumentos(const QString& consulta)
{
    std::vector<ResultadoBusqueda> resultados;
    const QString recortada = consulta.trimmed();
    if (recortada.size() < 2)
        return resultados;
    static const QRegularExpression espacios(QStringLiteral("\\s+"));
    const QStringList palabras = normalizarBusqueda(consulta).split(espacios, Qt::SkipEmptyParts);
    for (const QString& coleccion : fuentes())
        for (const Entrada& entrada : entradas(coleccion))
            if (std::all_of(palabras.begin(), palabras.end(),
                            [&](const QString& palabra) { return entrada.texto.contains(palabra); }))
                resultados.push_back(entrada.resultado);
    if (!entradas(QStringLiteral("normas")).empty() && recortada.size() >= 3)
        resultados.push_back({QStringLiteral("Buscar «%1» en el texto de la normativa").arg(recortada),
                              QStringLiteral("Normativa"), QStringLiteral("norma"),
                              {QStringLiteral("normativa"), QStringLiteral("buscar"), recortada}});
    return resultados;
}

} // namespace vellisca
