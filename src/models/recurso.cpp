/*
 * Classifies, reads, writes, filters and formats the resources of a file library, each pointing at
 * a file kept by content id. normalizarRecurso turns a stored record into a Recurso, rejecting
 * records without a file object or a valid content id and filling fallbacks for the rest. aplicarA
 * writes a Recurso back over the stored JSON so keys it does not handle survive. categoriaSugerida
 * proposes a category from a file name. filtrarRecursos and contarPorCategoria feed the listing.
 * tamanoLegible and nombreSeguro format sizes and names of copies.
 */
#include "models/recurso.h"

#include "base/busqueda.h"
#include "base/campos_json.h"
#include "files/id_contenido.h"

#include <QCollator>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <set>

namespace vellisca {

namespace {

struct ExtensionesCategoria {
    QString categoria;
    QStringList extensiones;
};

// The order is the order of the search for a category by extension.
const std::vector<ExtensionesCategoria>& tablaExtensiones()
{
    // The first row holding the extension wins. Extensions are lower case to match extensionDe.
    // Mobiliario and Detalles constructivos come only from the keyword rules in categoriaSugerida.
    static const std::vector<ExtensionesCategoria> tabla = {
        {QStringLiteral("Bloques CAD"), {"dwg", "dxf", "dwt", "rfa", "pln", "gsm", "lcf"}},
        {QStringLiteral("Modelos 3D"), {"skp", "3ds", "obj", "fbx", "max", "blend", "rvt", "ifc", "3dm", "stl"}},
        {QStringLiteral("Texturas y materiales"), {"jpg", "jpeg", "png", "tif", "tiff", "webp", "bmp", "hdr", "exr"}},
        {QStringLiteral("Plantillas y láminas"), {"psd", "ai", "indd", "ctb", "stb", "pptx", "potx"}},
        {QStringLiteral("Documentos y guías"), {"pdf", "doc", "docx", "xls", "xlsx", "csv", "txt", "md"}},
    };
    return tabla;
}

// Lower case with the combining accents taken off: "Sofá" reads as "sofa".
QString plegar(const QString& texto)
{
    // Form D splits "á" into "a" plus U+0301, and the loop drops the combining block
    // U+0300–U+036F. "ñ" thus folds to "n" too.
    const QString descompuesto = texto.toLower().normalized(QString::NormalizationForm_D);
    QString resultado;
    resultado.reserve(descompuesto.size());
    for (const QChar c : descompuesto)
        if (c.unicode() < 0x0300 || c.unicode() > 0x036F)
            resultado.append(c);
    return resultado;
}

// A plain substring test, so a piece also matches inside longer words. Callers pass already folded
// text.
bool contieneAlguna(const QString& texto, std::initializer_list<const char*> piezas)
{
    return std::any_of(piezas.begin(), piezas.end(),
                       [&](const char* pieza) { return texto.contains(QLatin1String(pieza)); });
}

bool esExtensionValida(const QString& texto)
{
    // An extension is one to six letters or digits. "tar.gz" yields "gz", while "plano." or "a.mi
    // texto" yield nothing.
    if (texto.isEmpty() || texto.size() > 6)
        return false;
    return std::all_of(texto.begin(), texto.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

qint64 tamanoLeido(const nlohmann::ordered_json& archivo)
{
    // Missing, zero or negative sizes read as 0, and fractions are floored.
    const auto numero = numeroCampo(archivo, "tamano");
    if (!numero || *numero <= 0)
        return 0;
    // Larger than any file we take; also keeps the conversion defined.
    return static_cast<qint64>(std::min(std::floor(*numero), 9.0e15));
}

QString conDecimales(double valor, int decimales, bool quitarCero)
{
    // Rounds half up at the given decimals: 1.25 with one decimal gives floor(12.5 + 0.5) / 10 =
    // 1.3. With quitarCero, 2.0 prints as "2".
    const double escala = std::pow(10.0, decimales);
    const double redondeado = std::floor(valor * escala + 0.5) / escala;
    QString texto = QString::number(redondeado, 'f', decimales);
    if (quitarCero && texto.endsWith(QLatin1String(".0")))
        texto.chop(2);
    return texto;
}

} // namespace

namespace recurso {

const QStringList& categorias()
{
    // esCategoria matches these texts exactly, accents and case included. Any other stored
    // category becomes recurso::otros in normalizarRecurso.
    static const QStringList lista = {
        QStringLiteral("Bloques CAD"),          QStringLiteral("Mobiliario"),
        QStringLiteral("Texturas y materiales"), QStringLiteral("Detalles constructivos"),
        QStringLiteral("Plantillas y láminas"),  QStringLiteral("Modelos 3D"),
        QStringLiteral("Imágenes y referencias"), QStringLiteral("Documentos y guías"),
        QStringLiteral("Otros"),
    };
    return lista;
}

bool esCategoria(const QString& texto)
{
    return categorias().contains(texto);
}

} // namespace recurso

QString extensionDe(const QString& nombre)
{
    // Only the part after the last dot counts, so "planta.v2.DWG" gives "dwg".
    const qsizetype punto = nombre.lastIndexOf(QLatin1Char('.'));
    if (punto < 0)
        return {};
    const QString extension = nombre.mid(punto + 1);
    return esExtensionValida(extension) ? extension.toLower() : QString();
}

QString categoriaSugerida(const QString& nombre)
{
    const QString t = plegar(nombre);
    const QString e = extensionDe(nombre);
    const auto es = [&](std::initializer_list<const char*> lista) {
        return std::any_of(lista.begin(), lista.end(), [&](const char* x) { return e == QLatin1String(x); });
    };
    // The rules run in order, so keywords beat extensions. "Sofá-cama.DWG" folds to
    // "sofa-cama.dwg" and becomes Mobiliario before the table would say Bloques CAD. "formato.pdf"
    // becomes Plantillas y láminas, since that rule ignores the extension.
    if (es({"dwg", "dxf", "rfa", "skp"})
        && contieneAlguna(t, {"silla", "mesa", "sofa", "cama", "mueble", "escritorio", "ropero", "mobiliario",
                              "armario"}))
        return QStringLiteral("Mobiliario");
    if (contieneAlguna(t, {"detalle", "constructivo", "seccion", "corte-tipo"}) && es({"dwg", "dxf", "pdf"}))
        return QStringLiteral("Detalles constructivos");
    if (contieneAlguna(t, {"lamina", "plantilla", "rotulo", "membrete", "formato"}))
        return QStringLiteral("Plantillas y láminas");
    if (!e.isEmpty())
        for (const auto& fila : tablaExtensiones())
            if (fila.extensiones.contains(e))
                return fila.categoria;
    return recurso::otros;
}

bool esExtensionImagen(const QString& extension)
{
    static const QStringList imagenes = {"jpg", "jpeg", "png", "webp", "gif", "bmp"};
    return imagenes.contains(extension);
}

// Splits on commas or semicolons, trims, lowercases and skips empties and repeats, stopping at
// recurso::etiquetasMaximas. "Madera, madera; ; Roble" gives ["madera", "roble"].
QStringList leerEtiquetas(const QString& texto)
{
    static const QRegularExpression separador(QStringLiteral("[,;]"));
    QStringList etiquetas;
    for (const QString& pieza : texto.split(separador)) {
        const QString etiqueta = pieza.trimmed().toLower();
        if (etiqueta.isEmpty() || etiquetas.contains(etiqueta))
            continue;
        etiquetas.append(etiqueta);
        if (etiquetas.size() == recurso::etiquetasMaximas)
            break;
    }
    return etiquetas;
}

std::optional<Recurso> normalizarRecurso(const nlohmann::ordered_json& datos, const QString& id)
{
    // A record that is not an object, or has no file object, yields no resource at all.
    if (!datos.is_object() || !datos.contains("archivo") || !datos["archivo"].is_object())
        return std::nullopt;
    const auto& archivo = datos["archivo"];
    Recurso r;
    r.id = id;
    // The identifier becomes a path in the blob store when the copy is read: only a real content identifier
    // is trusted, whatever a backup or another version left there.
    r.archivo.id = textoCampo(archivo, "id");
    if (!esIdContenido(r.archivo.id))
        return std::nullopt;
    r.archivo.nombre = textoCampo(archivo, "nombre");
    r.archivo.tamano = tamanoLeido(archivo);
    const QString extension = textoCampo(archivo, "extension");
    // A stored extension is used only when it passes the same check. Otherwise it is taken from
    // the file name.
    r.archivo.extension = esExtensionValida(extension) ? extension.toLower() : extensionDe(r.archivo.nombre);

    r.nombre = textoCampo(datos, "nombre");
    // Name fallback: the resource's own name, then the file name, then "Recurso".
    if (r.nombre.trimmed().isEmpty())
        r.nombre = r.archivo.nombre.trimmed().isEmpty() ? QStringLiteral("Recurso") : r.archivo.nombre;
    r.categoria = textoCampo(datos, "categoria");
    if (!recurso::esCategoria(r.categoria))
        r.categoria = recurso::otros;
    // Stored tags are taken as they come, only non-text entries skipped. They are not lowercased,
    // deduplicated or capped as leerEtiquetas does.
    if (datos.contains("etiquetas") && datos["etiquetas"].is_array())
        for (const auto& etiqueta : datos["etiquetas"])
            if (etiqueta.is_string())
                r.etiquetas.append(QString::fromStdString(etiqueta.get<std::string>()));
    r.descripcion = textoCampo(datos, "descripcion");
    r.favorito = marcaCampo(datos, "favorito");
    r.agregado = textoCampo(datos, "agregado");
    if (r.agregado.isEmpty())
        r.agregado = recurso::sinFecha;
    return r;
}

nlohmann::ordered_json Recurso::aJson() const
{
    nlohmann::ordered_json datos = nlohmann::ordered_json::object();
    return aplicarA(datos);
}

// Starts from the stored object so unknown keys survive. Name, category, tags, file and agregado
// are always written. Description and favorite are removed when empty or false, so they stay
// absent. aJson runs this over an empty object.
nlohmann::ordered_json Recurso::aplicarA(const nlohmann::ordered_json& guardado) const
{
    nlohmann::ordered_json datos = guardado.is_object() ? guardado : nlohmann::ordered_json::object();
    datos["nombre"] = nombre.toStdString();
    datos["categoria"] = categoria.toStdString();
    nlohmann::ordered_json lista = nlohmann::ordered_json::array();
    for (const QString& etiqueta : etiquetas)
        lista.push_back(etiqueta.toStdString());
    datos["etiquetas"] = std::move(lista);
    fijarOQuitar(datos, "descripcion", descripcion);
    if (favorito)
        datos["favorito"] = true;
    else
        datos.erase("favorito");
    // The stored file object is kept, so its other keys survive, and only its four known fields
    // are overwritten.
    nlohmann::ordered_json a = datos.contains("archivo") && datos["archivo"].is_object()
                                   ? datos["archivo"]
                                   : nlohmann::ordered_json::object();
    a["id"] = archivo.id.toStdString();
    a["nombre"] = archivo.nombre.toStdString();
    a["tamano"] = archivo.tamano;
    a["extension"] = archivo.extension.toStdString();
    datos["archivo"] = std::move(a);
    datos["agregado"] = agregado.toStdString();
    return datos;
}

QString Recurso::nombreCopia() const
{
    // Without a file name, the resource name plus its extension is used. Either way the result
    // goes through nombreSeguro.
    const QString base = archivo.nombre.isEmpty() ? nombre + QLatin1Char('.') + archivo.extension : archivo.nombre;
    return nombreSeguro(base);
}

std::vector<Recurso> filtrarRecursos(const std::vector<Recurso>& recursos, const FiltroRecursos& filtro)
{
    std::vector<Recurso> resultado;
    for (const Recurso& r : recursos) {
        if (!filtro.categoria.isEmpty() && r.categoria != filtro.categoria)
            continue;
        if (filtro.favoritos && !r.favorito)
            continue;
        if (!filtro.extension.isEmpty() && r.archivo.extension != filtro.extension)
            continue;
        // The free-text search runs over name, file name, category, description and the tags
        // joined by spaces.
        const QStringList campos = {r.nombre, r.archivo.nombre, r.categoria, r.descripcion,
                                    r.etiquetas.join(QLatin1Char(' '))};
        if (!coincide(filtro.texto, campos))
            continue;
        resultado.push_back(r);
    }
    QCollator orden{QLocale(QLocale::Spanish, QLocale::Peru)};
    // Favourites first, then names in Spanish (Peru) collation. Being stable, equal names keep
    // their input order.
    std::stable_sort(resultado.begin(), resultado.end(), [&](const Recurso& a, const Recurso& b) {
        if (a.favorito != b.favorito)
            return a.favorito;
        return orden.compare(a.nombre, b.nombre) < 0;
    });
    return resultado;
}

std::map<QString, int> contarPorCategoria(const std::vector<Recurso>& recursos)
{
    // Keyed by category text, so a category without resources is absent rather than 0.
    std::map<QString, int> cuentas;
    for (const Recurso& r : recursos)
        ++cuentas[r.categoria];
    return cuentas;
}

QString tamanoLegible(qint64 bytes)
{
    // Negative sizes show as 0 B. The steps are binary: 1536 gives "1.5 KB", 1048576 gives "1 MB",
    // and gigabytes keep two decimals, so 1073741824 gives "1.00 GB".
    const qint64 n = std::max<qint64>(bytes, 0);
    if (n < 1024)
        return QStringLiteral("%1 B").arg(n);
    if (n < 1048576)
        return conDecimales(n / 1024.0, 1, true) + QStringLiteral(" KB");
    if (n < 1073741824)
        return conDecimales(n / 1048576.0, 1, true) + QStringLiteral(" MB");
    return conDecimales(n / 1073741824.0, 2, false) + QStringLiteral(" GB");
}

QString nombreSeguro(const QString& texto)
{
    static const QRegularExpression reservados(QStringLiteral(R"([\\/:*?"<>|]+)"));
    static const QRegularExpression dispositivo(QStringLiteral(R"(^(con|prn|aux|nul|com[0-9]|lpt[0-9])(\.|$))"),
                                                QRegularExpression::CaseInsensitiveOption);
    // Control characters and each run of reserved characters become "-", leading dots are
    // stripped, and the result is trimmed: "..a/b:c" becomes "a-b-c". An empty result becomes
    // "recurso".
    QString nombre = texto;
    for (QChar& c : nombre)
        if (c.unicode() < 32)
            c = QLatin1Char('-');
    nombre.replace(reservados, QStringLiteral("-"));
    qsizetype puntos = 0;
    while (puntos < nombre.size() && nombre[puntos] == QLatin1Char('.'))
        ++puntos;
    nombre = nombre.mid(puntos).trimmed();
    if (nombre.size() > recurso::nombreSeguroMaximo) {
        qsizetype corte = recurso::nombreSeguroMaximo;
        // Never half of a character outside the basic plane.
        if (nombre[corte - 1].isHighSurrogate())
            --corte;
        nombre = nombre.left(corte).trimmed();
    }
    // Case-insensitive device names, alone or before a dot, get a "_" prefix: "NUL" becomes "_NUL"
    // and "com1.txt" becomes "_com1.txt", while "console.txt" is left alone.
    if (dispositivo.match(nombre).hasMatch())
        nombre.prepend(QLatin1Char('_'));
    return nombre.isEmpty() ? QStringLiteral("recurso") : nombre;
}

} // namespace vellisca
