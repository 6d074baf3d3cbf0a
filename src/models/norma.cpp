/*
 * Reads and writes the stored record of a norm and its attached PDF, and handles the written form
 * of norm codes. normalizarNorma gives every field a fallback so a partial or malformed record
 * still yields a usable Norma, and keeps the whole object it read in `guardado`; Norma::aJson
 * starts from that object so keys it does not manage survive a save. normalizeCode, findCodes,
 * normId and compareNorms share one code shape, one or two letters and three digits, written
 * canonically as "A.010".
 */
#include "models/norma.h"

#include "base/campos_json.h"

#include <QRegularExpression>
#include <QUrl>

namespace vellisca {

namespace {

using json = nlohmann::ordered_json;

// The text as a UTF-8 std::string inside a json value.
json texto(const QString& s) { return s.toStdString(); }

// A missing key or a non-array gives an empty list; entries that are not strings are dropped one
// by one.
QStringList textosDeLista(const json& datos, const char* clave)
{
    QStringList lista;
    if (!datos.is_object())
        return lista;
    const auto it = datos.find(clave);
    if (it == datos.end() || !it->is_array())
        return lista;
    for (const json& v : *it)
        if (v.is_string())
            lista.push_back(QString::fromStdString(v.get<std::string>()));
    return lista;
}

// Returns the array as read, without checking its entries, else an empty array.
json listaDe(const json& datos, const char* clave)
{
    if (datos.is_object()) {
        const auto it = datos.find(clave);
        if (it != datos.end() && it->is_array())
            return *it;
    }
    return json::array();
}

std::optional<DocumentoNorma> leerDocumento(const json& datos)
{
    // No "archivo" object means no document; a missing size or page count becomes 0.
    if (!datos.is_object() || !datos.contains("archivo") || !datos["archivo"].is_object())
        return std::nullopt;
    const json& a = datos["archivo"];
    DocumentoNorma d;
    d.id = textoCampo(a, "id");
    // The id names a file of the blob store: anything but a SHA-256 in hex is no document at all.
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    // The pattern takes lowercase hex only, so an id written in uppercase is refused as well.
    if (!hex.match(d.id).hasMatch())
        return std::nullopt;
    d.nombre = textoCampo(a, "nombre");
    d.tamano = static_cast<qint64>(numeroCampo(a, "tamano").value_or(0));
    d.paginas = static_cast<int>(numeroCampo(a, "paginas").value_or(0));
    d.conTexto = marcaCampo(a, "conTexto");
    d.importado = textoCampo(a, "importado");
    return d;
}

} // namespace

// Writes the six fields leerDocumento reads back.
json documentoNormaAJson(const DocumentoNorma& d)
{
    json a = json::object();
    a["id"] = texto(d.id);
    a["nombre"] = texto(d.nombre);
    a["tamano"] = d.tamano;
    a["paginas"] = d.paginas;
    a["conTexto"] = d.conTexto;
    a["importado"] = texto(d.importado);
    return a;
}

namespace {

// The whole-string form: letters, an optional space, an optional one of ". - _ space", an optional
// space, three digits; "OS 050" matches, "A-10" does not.
const QRegularExpression& patronCodigoEntero()
{
    static const QRegularExpression re(QStringLiteral("^(\\p{L}{1,2}) ?[.\\-_ ]? ?([0-9]{3})$"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

} // namespace

namespace norma {

const std::vector<EstadoNorma>& estados()
{
    // Four states; estado looks them up by key and normalizarNorma uses that lookup to validate a
    // stored state.
    static const std::vector<EstadoNorma> lista = {
        {sinVerificar, QStringLiteral("Pendiente de verificación"), QStringLiteral("pendiente"),
         QStringLiteral("Nadie ha comprobado todavía si este documento es la versión vigente. Consulta la fuente "
                        "oficial antes de usarlo.")},
        {verificada, QStringLiteral("Revisada"), QStringLiteral("ok"),
         QStringLiteral("Se comprobó en la fuente oficial en la fecha de revisión indicada. Puede haber cambiado "
                        "después.")},
        {desactualizada, QStringLiteral("Posiblemente desactualizada"), QStringLiteral("error"),
         QStringLiteral("Hay indicios de una versión más reciente (otro dispositivo legal o un documento nuevo). "
                        "Revisa la fuente oficial.")},
        {derogada, QStringLiteral("Derogada o reemplazada"), QStringLiteral("error"),
         QStringLiteral("Marcada como derogada o reemplazada. Se conserva solo como referencia histórica.")},
    };
    return lista;
}

const EstadoNorma* estado(const QString& clave)
{
    // Points into the static list, so the pointer stays valid; an unknown key gives nullptr.
    for (const EstadoNorma& e : estados())
        if (e.clave == clave)
            return &e;
    return nullptr;
}

const QStringList& prefijos()
{
    // Order matters: compareNorms sorts prefixes by their place here, and findCodes keeps only
    // codes with these prefixes.
    static const QStringList lista = {QStringLiteral("G"),  QStringLiteral("GH"), QStringLiteral("TH"),
                                      QStringLiteral("CE"), QStringLiteral("OS"), QStringLiteral("EC"),
                                      QStringLiteral("GE"), QStringLiteral("A"),  QStringLiteral("E"),
                                      QStringLiteral("IS"), QStringLiteral("EM")};
    return lista;
}

} // namespace norma

bool esEnlaceWeb(const QString& direccion)
{
    const QString limpia = direccion.trimmed();
    if (!limpia.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) &&
        !limpia.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return false;
    const QUrl url(limpia, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty();
}

std::optional<QString> Norma::enlaceAbrible() const
{
    if (!esEnlaceWeb(enlaceOficial))
        return std::nullopt;
    // The trimmed link, not the stored text.
    return enlaceOficial.trimmed();
}

Norma normalizarNorma(const json& datos, const QString& id, const QString& ahora)
{
    Norma n;
    n.id = id;
    // Only an object is kept in `guardado`; anything else leaves aJson to start from an empty
    // object.
    if (datos.is_object())
        n.guardado = datos;
    const QString codigo = textoCampo(datos, "codigo");
    // A blank code becomes "?" and a blank title a placeholder, so lists always have something to
    // show.
    n.codigo = codigo.trimmed().isEmpty() ? QStringLiteral("?") : codigo;
    const QString titulo = textoCampo(datos, "titulo");
    n.titulo = titulo.trimmed().isEmpty() ? QStringLiteral("(sin título)") : titulo;
    n.dispositivo = textoCampo(datos, "dispositivo");
    n.grupo = textoCampo(datos, "grupo");
    n.categorias = textosDeLista(datos, "categorias");
    n.organismo = textoCampo(datos, "organismo");
    n.enlaceOficial = textoCampo(datos, "enlaceOficial");
    if (datos.is_object() && datos.contains("fuente") && datos["fuente"].is_object()) {
        const json& f = datos["fuente"];
        n.fuente = FuenteNorma{textoCampo(f, "nombre"), textoCampo(f, "url"), textoCampo(f, "fechaConsulta")};
    }
    const QString origen = textoCampo(datos, "origen");
    // Any origin but the two known ones becomes usuario, and an unknown state becomes
    // sinVerificar.
    n.origen = (origen == QLatin1String("catalogo") || origen == QLatin1String("paquete")) ? origen
                                                                                            : QStringLiteral("usuario");
    const QString estado = textoCampo(datos, "estado");
    n.estado = norma::estado(estado) ? estado : norma::sinVerificar;
    n.fechaRevision = textoCampo(datos, "fechaRevision");
    n.notaRevision = textoCampo(datos, "notaRevision");
    n.revisadoPor = textoCampo(datos, "revisadoPor");
    const QString incorporada = textoCampo(datos, "incorporada");
    // A record without the date takes `ahora`, the time it is first read.
    n.incorporada = incorporada.isEmpty() ? ahora : incorporada;
    n.archivo = leerDocumento(datos);
    n.versiones = listaDe(datos, "versiones");
    n.favorita = marcaCampo(datos, "favorita");
    n.notas = listaDe(datos, "notas");
    return n;
}

json Norma::aJson() const
{
    // Starting from what was read keeps keys this struct does not hold.
    json d = guardado.is_object() ? guardado : json::object();
    d["codigo"] = texto(codigo);
    d["titulo"] = texto(titulo);
    fijarOQuitar(d, "dispositivo", dispositivo);
    fijarOQuitar(d, "grupo", grupo);
    json cats = json::array();
    for (const QString& c : categorias)
        cats.push_back(texto(c));
    d["categorias"] = cats;
    fijarOQuitar(d, "organismo", organismo);
    fijarOQuitar(d, "enlaceOficial", enlaceOficial);
    // An absent source removes the key; its url and consultation date are left out when empty.
    if (fuente) {
        json f = json::object();
        f["nombre"] = texto(fuente->nombre);
        if (!fuente->url.isEmpty())
            f["url"] = texto(fuente->url);
        if (!fuente->fechaConsulta.isEmpty())
            f["fechaConsulta"] = texto(fuente->fechaConsulta);
        d["fuente"] = f;
    } else {
        d.erase("fuente");
    }
    d["origen"] = texto(origen);
    d["estado"] = texto(estado);
    fijarOQuitar(d, "fechaRevision", fechaRevision);
    fijarOQuitar(d, "notaRevision", notaRevision);
    fijarOQuitar(d, "revisadoPor", revisadoPor);
    d["incorporada"] = texto(incorporada);
    if (archivo)
        d["archivo"] = documentoNormaAJson(*archivo);
    else
        d.erase("archivo");
    // Versions and notes go back exactly as they were read.
    d["versiones"] = versiones;
    d["favorita"] = favorita;
    d["notas"] = notas;
    return d;
}

QString normalizeCode(const QString& texto)
{
    // simplified trims and collapses inner whitespace before the upper-casing, so " os  050 "
    // becomes "OS 050" and then "OS.050"; a text that does not match comes back only cleaned.
    const QString limpio = texto.simplified().toUpper();
    const auto m = patronCodigoEntero().match(limpio);
    if (m.hasMatch())
        return m.captured(1) + QLatin1Char('.') + m.captured(2);
    return limpio;
}

QStringList findCodes(const QString& texto)
{
    // The lookbehind wants no letter or digit before the code and the lookahead no digit after it,
    // so "XA010" and "A0100" yield nothing.
    static const QRegularExpression re(
        QStringLiteral("(?<![\\p{L}\\p{N}])(\\p{L}{1,2}) ?[.\\-_ ]? ?([0-9]{3})(?![0-9])"),
        QRegularExpression::UseUnicodePropertiesOption);
    QStringList codigos;
    auto it = re.globalMatch(texto);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString prefijo = m.captured(1).toUpper();
        // Matching ignores case but the prefix must be a known one: "ver a 010 y OS-050" gives
        // A.010 and OS.050, while "ZZ 100" is skipped.
        if (!norma::prefijos().contains(prefijo))
            continue;
        const QString codigo = prefijo + QLatin1Char('.') + m.captured(2);
        // Each code is kept once, in order of first appearance.
        if (!codigos.contains(codigo))
            codigos.push_back(codigo);
    }
    return codigos;
}

QString normId(const QString& codigo)
{
    const QString bajo = normalizeCode(codigo).toLower();
    QString id;
    bool guion = false;
    // Each run of characters other than a–z and 0–9 becomes one hyphen, so "OS 050" becomes
    // "os.050", then "os-050", and the id "norma-os-050"; letters outside a–z also turn into
    // hyphens.
    for (const QChar c : bajo) {
        const bool valido = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        if (valido) {
            id += c;
            guion = false;
        } else if (!guion) {
            id += QLatin1Char('-');
            guion = true;
        }
    }
    // Hyphens at the ends are trimmed, so "?" gives just "norma-".
    while (id.startsWith(QLatin1Char('-')))
        id.remove(0, 1);
    while (id.endsWith(QLatin1Char('-')))
        id.chop(1);
    return QStringLiteral("norma-") + id;
}

int compareNorms(const QString& a, const QString& b)
{
    static const QRegularExpression re(QStringLiteral("^(\\p{L}+)\\.([0-9]{3})$"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    const auto ma = re.match(a);
    const auto mb = re.match(b);
    // Codes in canonical form sort before any other text.
    if (ma.hasMatch() != mb.hasMatch())
        return ma.hasMatch() ? -1 : 1;
    if (ma.hasMatch()) {
        const auto lugar = [](const QString& p) {
            const auto i = norma::prefijos().indexOf(p);
            // A prefix missing from the list sorts after every listed one; "OS.050" comes before
            // "A.010" because OS stands earlier in the list.
            return i < 0 ? static_cast<qsizetype>(norma::prefijos().size()) : i;
        };
        const auto la = lugar(ma.captured(1));
        const auto lb = lugar(mb.captured(1));
        if (la != lb)
            return la < lb ? -1 : 1;
        const int na = ma.captured(2).toInt();
        const int nb = mb.captured(2).toInt();
        if (na != nb)
            return na < nb ? -1 : 1;
    }
    // Equal prefix and number, or two non-canonical texts, fall back to QString's ordinal
    // comparison, whose sign is the only part of its result to rely on.
    return a.compare(b);
}

} // namespace vellisca
