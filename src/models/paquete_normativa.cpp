/*
 * Builds and reads norm library packages in JSON. readPackage parses bytes with a nesting cap,
 * validatePackage checks the parsed value before any merge, and exportPackage turns Norma records
 * into a package that packageBytes serialises. The helpers in the anonymous namespace read fields
 * without throwing, so a missing or mistyped field ends in an Error message of this file rather
 * than a JSON exception. packageConfirmation reads the same fields to word the question shown
 * before a merge.
 */
#include "models/paquete_normativa.h"

#include "base/campos_json.h"
#include "base/error.h"
#include "base/fechas.h"
#include "base/json_externo.h"
#include "store/almacen.h"

#include <QRegularExpression>

#include <algorithm>

namespace vellisca {

namespace {

using json = nlohmann::ordered_json;

// QString to a JSON string through UTF-8.
json texto(const QString& s) { return s.toStdString(); }

// Whether a script would take the value as given: an absent, null, false, zero or empty value counts as not set,
// so such a field is simply not checked.
bool dado(const json& entrada, const char* clave)
{
    // A non-object entry counts as having no optional fields; its missing code and title are
    // caught before this is asked.
    if (!entrada.is_object())
        return false;
    const auto it = entrada.find(clave);
    if (it == entrada.end() || it->is_null())
        return false;
    if (it->is_boolean())
        return it->get<bool>();
    if (it->is_number())
        return it->get<double>() != 0;
    if (it->is_string())
        return !it->get<std::string>().empty();
    return true;
}

// A pointer into the value itself, or nullptr when it is not an object or lacks the key, so
// callers test for null instead of catching.
const json* campo(const json& datos, const char* clave)
{
    if (!datos.is_object())
        return nullptr;
    const auto it = datos.find(clave);
    return it == datos.end() ? nullptr : &*it;
}

bool textoNoVacio(const json& entrada, const char* clave)
{
    const json* v = campo(entrada, clave);
    // Only strings count, and whitespace alone is empty, so "  " fails as a code or title.
    return v && v->is_string() && !QString::fromStdString(v->get<std::string>()).trimmed().isEmpty();
}

bool esFechaIso(const json& v)
{
    // Checks the digit pattern only: "2024-05-01" passes, "2024-5-1" and "01/05/2024" do not; no
    // calendar check is made.
    static const QRegularExpression re(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    return v.is_string() && re.match(QString::fromStdString(v.get<std::string>())).hasMatch();
}

bool empiezaComoWeb(const json& v)
{
    if (!v.is_string())
        return false;
    const QString s = QString::fromStdString(v.get<std::string>());
    return s.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           s.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

void ponerSiHay(json& destino, const char* clave, const QString& valor)
{
    // Empty text leaves the key out, so an exported entry carries only the fields that have
    // content.
    if (!valor.isEmpty())
        destino[clave] = texto(valor);
}

} // namespace

json readPackage(const QByteArray& bytes)
{
    // Nesting deeper than the store's import cap fails with the same message as malformed JSON.
    return leerJsonExterno(bytes, Almacen::profundidadMaximaImportada, QStringLiteral("El archivo no es un JSON válido."));
}

const json& validatePackage(const json& valor)
{
    // A non-string mark and a wrong string fail alike here, before the version is looked at.
    const json* formato = campo(valor, "formato");
    if (!valor.is_object() || !formato || *formato != paquete_normativa::formato)
        throw Error(QStringLiteral("El archivo no es un paquete de normativa de Vellisca (falta \"formato\": "
                                   "\"vellisca-normativa\")."));
    const json* version = campo(valor, "version");
    // Any number equal to 1 passes, so 1 and 1.0 both do; the string "1" or 2 fails and is quoted
    // back in the message.
    if (!version || !version->is_number() || version->get<double>() != 1)
        throw Error(QStringLiteral("Versión de paquete no compatible (%1). Actualiza la aplicación.")
                        .arg(citarValorJson(version)));
    const json* normas = campo(valor, "normas");
    if (!normas || !normas->is_array())
        throw Error(QStringLiteral("El paquete no contiene la lista \"normas\"."));
    // Counted from 1 so the message names the entry as a person counts it.
    int i = 0;
    for (const json& e : *normas) {
        ++i;
        if (!textoNoVacio(e, "codigo") || !textoNoVacio(e, "titulo"))
            throw Error(QStringLiteral("La entrada %1 del paquete no tiene \"codigo\" y \"titulo\".").arg(i));
        // Used only to name the entry in the messages below.
        const QString codigo = recortarCita(textoCampo(e, "codigo"));
        // An empty or null estado is skipped by dado, so only a given value must be a string that
        // norma::estado accepts.
        if (dado(e, "estado")) {
            const json& estado = e["estado"];
            if (!estado.is_string() || !norma::estado(QString::fromStdString(estado.get<std::string>())))
                throw Error(QStringLiteral("Estado desconocido en %1: %2.").arg(codigo, citarValorJson(&estado)));
        }
        if (dado(e, "fechaRevision") && !esFechaIso(e["fechaRevision"]))
            throw Error(QStringLiteral("Fecha de revisión no válida en %1 (usa AAAA-MM-DD).").arg(codigo));
        if (dado(e, "enlaceOficial") && !empiezaComoWeb(e["enlaceOficial"]))
            throw Error(QStringLiteral("Enlace no válido en %1.").arg(codigo));
    }
    return valor;
}

json exportPackage(const std::vector<Norma>& normas, const QString& nombre, const QString& fecha)
{
    std::vector<const Norma*> orden;
    for (const Norma& n : normas)
        orden.push_back(&n);
    // Sorted through pointers so no Norma is copied; equal codes fall back to the id, so two
    // exports of one library list entries alike.
    std::stable_sort(orden.begin(), orden.end(), [](const Norma* a, const Norma* b) {
        const int c = compareNorms(a->codigo, b->codigo);
        return c != 0 ? c < 0 : a->id < b->id;
    });
    json entradas = json::array();
    for (const Norma* n : orden) {
        json e = json::object();
        e["codigo"] = texto(n->codigo);
        e["titulo"] = texto(n->titulo);
        ponerSiHay(e, "dispositivo", n->dispositivo);
        ponerSiHay(e, "grupo", n->grupo);
        // Categories are always written, as an empty array when there are none.
        json categorias = json::array();
        for (const QString& c : n->categorias)
            categorias.push_back(texto(c));
        e["categorias"] = categorias;
        ponerSiHay(e, "organismo", n->organismo);
        ponerSiHay(e, "enlaceOficial", n->enlaceOficial);
        // A pending norm has no review to pass on; the receiver would otherwise take it as checked.
        if (n->estado != norma::sinVerificar) {
            e["estado"] = texto(n->estado);
            ponerSiHay(e, "fechaRevision", n->fechaRevision);
            ponerSiHay(e, "notaRevision", n->notaRevision);
        }
        entradas.push_back(std::move(e));
    }
    json p = json::object();
    p["formato"] = paquete_normativa::formato;
    // The version validatePackage requires, so an exported package reads back.
    p["version"] = 1;
    p["nombre"] = texto(nombre);
    p["fechaConsulta"] = texto(fecha);
    p["nota"] = "Exportado desde Vellisca Studio. Contiene solo metadatos; los PDF oficiales se importan aparte.";
    p["normas"] = std::move(entradas);
    return p;
}

QByteArray packageBytes(const json& paquete)
{
    // One-space indent, non-ASCII text kept as UTF-8, and invalid UTF-8 replaced instead of
    // throwing.
    return QByteArray::fromStdString(paquete.dump(1, ' ', false, json::error_handler_t::replace));
}

QString exportFileName(const QString& fecha) { return QStringLiteral("normativa-%1.json").arg(fecha); }

QString packageConfirmation(const json& paquete)
{
    const QString fecha = textoCampo(paquete, "fechaConsulta");
    const json* normas = campo(paquete, "normas");
    // The count is 0 when normas is missing or not a list, and the consultation part is left out
    // when fechaConsulta is empty.
    return QStringLiteral("«%1» contiene %2 normas%3. Se añadirán las nuevas y se actualizarán los datos de las "
                          "existentes; tus PDF, notas y favoritos no se modifican. ¿Continuar?")
        .arg(textoCampo(paquete, "nombre"))
        .arg(normas && normas->is_array() ? normas->size() : 0)
        .arg(fecha.isEmpty() ? QString() : QStringLiteral(" (consulta del %1)").arg(formatearFecha(fecha)));
}

} // namespace vellisca
