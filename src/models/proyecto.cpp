#include "models/proyecto.h"

#include "base/busqueda.h"
#include "base/campos_json.h"

#include <QCollator>
#include <QRegularExpression>

#include <algorithm>

namespace vellisca {

using Json = nlohmann::ordered_json;

namespace proyecto {

const std::vector<Opcion>& estados()
{
    static const std::vector<Opcion> lista = {
        {enCurso, QStringLiteral("En curso")},
        {entregado, QStringLiteral("Entregado")},
        {archivado, QStringLiteral("Archivado")},
    };
    return lista;
}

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
    const auto it = datos.is_object() ? datos.find(clave) : datos.end();
    if (it != datos.end() && it->is_array())
        for (const Json& elemento : *it)
            if (elemento.is_object())
                lista.push_back(&elemento);
    return lista;
}

const QCollator& colacion()
{
    static const QCollator espanol = [] {
        QCollator c(QLocale(QLocale::Spanish, QLocale::Peru));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return espanol;
}

std::optional<QDate> fechaExacta(const QString& texto)
{
    static const QRegularExpression forma(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!forma.match(texto).hasMatch())
        return std::nullopt;
    const QDate fecha(texto.left(4).toInt(), texto.mid(5, 2).toInt(), texto.mid(8, 2).toInt());
    return fecha.isValid() ? std::optional(fecha) : std::nullopt;
}

} // namespace

int compararNombres(const QString& a, const QString& b)
{
    // Accents only decide between names that are otherwise equal, as in a dictionary; ñ stays its own letter.
    return colacion().compare(a, b);
}

Json normalizarProyecto(const Json& datos)
{
    Json proyecto = datos.is_object() ? datos : Json::object();
    auto falta = [&](const char* clave) { return !proyecto.contains(clave) || proyecto[clave].is_null(); };
    if (falta("nombre"))
        proyecto["nombre"] = proyecto::sinNombre.toStdString();
    if (falta("estado"))
        proyecto["estado"] = proyecto::enCurso.toStdString();
    if (falta("favorito"))
        proyecto["favorito"] = false;
    for (const char* lista : {"notas", "referencias", "archivos", "planos"})
        if (falta(lista))
            proyecto[lista] = Json::array();
    return proyecto;
}

std::map<QString, QString> validarProyecto(const Json& proyecto)
{
    std::map<QString, QString> mensajes;
    const QString nombre = textoCampo(proyecto, "nombre").trimmed();
    if (nombre.isEmpty())
        mensajes[QStringLiteral("nombre")] = QStringLiteral("Escribe un nombre para el proyecto.");
    else if (nombre.size() > proyecto::maximoNombre)
        mensajes[QStringLiteral("nombre")] = QStringLiteral("El nombre es demasiado largo (máximo 120 caracteres).");
    const QString entrega = textoCampo(proyecto, "entrega");
    if (!entrega.isEmpty() && !fechaExacta(entrega))
        mensajes[QStringLiteral("entrega")] = QStringLiteral("La fecha de entrega no es válida.");
    if (textoCampo(proyecto, "categoria").trimmed().size() > proyecto::maximoCategoria)
        mensajes[QStringLiteral("categoria")] =
            QStringLiteral("La categoría es demasiado larga (máximo 60 caracteres).");
    return mensajes;
}

std::optional<int> diasHastaEntrega(const std::optional<QString>& entrega, const QDate& hoy)
{
    if (!entrega || !hoy.isValid())
        return std::nullopt;
    // Calendar days counted on the calendar itself: no clock, time zone or daylight-saving change takes part.
    const auto fecha = fechaExacta(entrega->left(10));
    if (!fecha)
        return std::nullopt;
    return static_cast<int>(hoy.daysTo(*fecha));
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
        const Json& p = registro.datos;
        if (filtro.favoritos && !marcaCampo(p, "favorito"))
            continue;
        const QString estado = textoCampo(p, "estado");
        if (filtro.estado == QLatin1String("activos") ? estado == proyecto::archivado
                                                       : !filtro.estado.isEmpty() && estado != filtro.estado)
            continue;
        const QString categoria = textoCampo(p, "categoria").trimmed();
        if (filtro.categoria == proyecto::sinCategoria ? !categoria.isEmpty()
                                                        : !filtro.categoria.isEmpty() && categoria != filtro.categoria)
            continue;
        if (!filtro.texto.trimmed().isEmpty()) {
            QStringList campos{textoCampo(p, "nombre"), textoCampo(p, "descripcion"), textoCampo(p, "categoria")};
            for (const Json* nota : entradas(p, "notas"))
                campos.append(textoCampo(*nota, "texto"));
            for (const Json* referencia : entradas(p, "referencias"))
                campos.append(textoCampo(*referencia, "titulo") + QLatin1Char(' ') + textoCampo(*referencia, "nota"));
            for (const Json* archivo : entradas(p, "archivos"))
                campos.append(textoCampo(*archivo, "nombre"));
            if (!coincide(filtro.texto, campos))
                continue;
        }
        pasan.push_back(registro);
    }
    return pasan;
}

std::vector<RegistroAlmacenado> ordenarProyectos(std::vector<RegistroAlmacenado> proyectos, const QString& orden)
{
    auto porNombre = [](const RegistroAlmacenado& a, const RegistroAlmacenado& b) {
        return compararNombres(textoCampo(a.datos, "nombre"), textoCampo(b.datos, "nombre")) < 0;
    };
    if (orden == QLatin1String("creacion")) {
        std::stable_sort(proyectos.begin(), proyectos.end(),
                         [](const auto& a, const auto& b) { return a.creado > b.creado; });
    } else if (orden == QLatin1String("nombre")) {
        std::stable_sort(proyectos.begin(), proyectos.end(), porNombre);
    } else if (orden == QLatin1String("entrega")) {
        auto fecha = [](const RegistroAlmacenado& r) {
            const QString entrega = textoCampo(r.datos, "entrega");
            return entrega.isEmpty() ? QStringLiteral("9999-99-99") : entrega;
        };
        std::stable_sort(proyectos.begin(), proyectos.end(), [&](const auto& a, const auto& b) {
            const QString fa = fecha(a), fb = fecha(b);
            return fa != fb ? fa < fb : porNombre(a, b);
        });
    } else {
        std::stable_sort(proyectos.begin(), proyectos.end(),
                         [](const auto& a, const auto& b) { return a.actualizado > b.actualizado; });
    }
    return proyectos;
}

QStringList categoriasDe(const std::vector<RegistroAlmacenado>& proyectos)
{
    QStringList categorias;
    for (const RegistroAlmacenado& registro : proyectos) {
        const QString categoria = textoCampo(registro.datos, "categoria").trimmed();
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
        QString categoria = textoCampo(registro.datos, "categoria").trimmed();
        if (categoria.isEmpty())
            categoria = proyecto::sinCategoria;
        auto it = std::find_if(grupos.begin(), grupos.end(),
                               [&](const GrupoProyectos& g) { return g.categoria == categoria; });
        if (it == grupos.end())
            it = grupos.insert(grupos.end(), GrupoProyectos{categoria, {}});
        it->proyectos.push_back(registro);
    }
    std::stable_sort(grupos.begin(), grupos.end(), [](const GrupoProyectos& a, const GrupoProyectos& b) {
        const bool sinA = a.categoria == proyecto::sinCategoria, sinB = b.categoria == proyecto::sinCategoria;
        if (sinA != sinB)
            return sinB;
        return compararNombres(a.categoria, b.categoria) < 0;
    });
    return grupos;
}

} // namespace vellisca
