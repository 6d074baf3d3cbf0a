/*
 * Lays out panel text elements in paper millimetres and writes back the heights they need.
 * FuentePanel turns an element's font fields into a family stack, weight, italics and size. It
 * measures and outlines text at a fixed 256-pixel reference size, then scales by tamano/256, so
 * widths and outlines agree for any letter spacing. layoutText wraps the shown text greedily at
 * one column width, splits the lines into columns and derives the height. fitTextHeight and
 * fitAllTextHeights copy that height into the element JSON.
 */
#include "render/disposicion_texto.h"

#include "models/panel.h"
#include "models/tablas_panel.h"
#include "render/fuentes_panel.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace vellisca {

namespace {

using Json = nlohmann::ordered_json;

// Large enough that outlines and advances carry no rounding, small enough for the glyph cache.
constexpr double tamanoReferencia = 256;

// A missing key or a non-numeric value gives the default, so a number stored as a string falls
// back.
double numero(const Json& e, const char* clave, double porDefecto)
{
    const auto it = e.find(clave);
    return it != e.end() && it->is_number() ? it->get<double>() : porDefecto;
}

// Returns the stack's families with quotes stripped and generic and common names mapped to
// Liberation faces. Duplicates after mapping are dropped, so "Arial, Helvetica, sans-serif"
// becomes a single Liberation Sans.
QStringList familiasDe(const QString& pila)
{
    QStringList familias;
    for (QString f : pila.split(u',')) {
        f = f.trimmed();
        f.remove(u'"');
        // The built-in Liberation faces share these families' advances: using them wherever the family is named
        // keeps a text's lines, and so its height, the same on every computer.
        if (f == QLatin1String("sans-serif") || f == QLatin1String("Arial") || f == QLatin1String("Helvetica") ||
            f == QLatin1String("Helvetica Neue"))
            f = QStringLiteral("Liberation Sans");
        else if (f == QLatin1String("serif") || f == QLatin1String("Times New Roman") || f == QLatin1String("Times"))
            f = QStringLiteral("Liberation Serif");
        else if (f == QLatin1String("monospace") || f == QLatin1String("Courier New") ||
                 f == QLatin1String("Courier"))
            f = QStringLiteral("Liberation Mono");
        if (familias.contains(f))
            continue;
        if (!f.isEmpty())
            familias << f;
    }
    return familias;
}

// Splits text into code points, keeping each surrogate pair together so a character outside the
// BMP is never measured or wrapped in half. A high surrogate at the very end stays alone.
QStringList puntosDeCodigo(const QString& texto)
{
    QStringList partes;
    for (qsizetype i = 0; i < texto.size();) {
        const qsizetype largo = texto.at(i).isHighSurrogate() && i + 1 < texto.size() ? 2 : 1;
        partes << texto.mid(i, largo);
        i += largo;
    }
    return partes;
}

} // namespace

FuentePanel FuentePanel::deElemento(const Json& e)
{
    FuentePanel f;
    const auto fuente = e.find("fuente");
    f.familias = familiasDe(fontStack(fuente != e.end() && fuente->is_string()
                                          ? QString::fromStdString(fuente->get<std::string>())
                                          : QStringLiteral("Montserrat")));
    f.peso = int(numero(e, "peso", 400));
    const auto cursiva = e.find("cursiva");
    f.cursiva = cursiva != e.end() && cursiva->is_boolean() && cursiva->get<bool>();
    // The size is given in points and stored in mm; the default 24 pt is 24 × 25.4 / 72 ≈ 8.47 mm.
    f.tamano = numero(e, "tamano", 24) * 25.4 / 72;
    return f;
}

FuentePanel FuentePanel::graficos(int peso, double tamano)
{
    FuentePanel f;
    f.familias = familiasDe(fontStack(QStringLiteral("Montserrat")));
    f.peso = peso;
    f.tamano = tamano;
    return f;
}

QFont FuentePanel::referencia() const
{
    // Every panel text is measured and drawn through here: the built-in faces are registered before the first one
    // (at once after that), whoever draws or lays out the panel.
    loadPanelFonts();
    QFont fuente;
    fuente.setFamilies(familias);
    fuente.setStyleHint(QFont::SansSerif);
    fuente.setPixelSize(int(tamanoReferencia));
    fuente.setHintingPreference(QFont::PreferNoHinting);
    fuente.setKerning(true);
    fuente.setItalic(cursiva);
    // The weight is clamped to the 100–900 range that QFont::Weight covers.
    fuente.setWeight(QFont::Weight(std::clamp(peso, 100, 900)));
    return fuente;
}

double FuentePanel::ancho(const QString& texto, double espaciado) const
{
    const QFontMetricsF medidas(referencia());
    // Advances are measured at the reference size and scaled by tamano/256. Without spacing the
    // whole string is measured, so kerning applies. With spacing, each code point is measured
    // alone and the spacing is added between them; three characters with 0.5 mm spacing get 1 mm
    // more.
    const double escala = tamano / tamanoReferencia;
    if (espaciado == 0)
        return medidas.horizontalAdvance(texto) * escala;
    const QStringList partes = puntosDeCodigo(texto);
    double total = 0;
    for (const QString& c : partes)
        total += medidas.horizontalAdvance(c) * escala;
    return total + espaciado * std::max<qsizetype>(0, partes.size() - 1);
}

QPainterPath FuentePanel::camino(const QString& texto, const QPointF& origen, double espaciado) const
{
    const QFont fuente = referencia();
    const double escala = tamano / tamanoReferencia;
    QPainterPath referenciaCamino;
    if (espaciado == 0) {
        referenciaCamino.addText(QPointF(0, 0), fuente, texto);
    } else {
        const QFontMetricsF medidas(fuente);
        double x = 0;
        for (const QString& c : puntosDeCodigo(texto)) {
            referenciaCamino.addText(QPointF(x, 0), fuente, c);
            // The spacing is in mm, but the path is built at reference size before scaling, so it
            // is divided by escala to come out as espaciado mm once scaled.
            x += medidas.horizontalAdvance(c) + espaciado / escala;
        }
    }
    // QTransform applies the scale to the points first and the translation after, so origen stays
    // in mm.
    QTransform t;
    t.translate(origen.x(), origen.y());
    t.scale(escala, escala);
    return t.map(referenciaCamino);
}

QString textoMostrado(const Json& e)
{
    const auto it = e.find("texto");
    QString texto = it != e.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
    const auto mayusculas = e.find("mayusculas");
    if (mayusculas != e.end() && mayusculas->is_boolean() && mayusculas->get<bool>())
        texto = QLocale(QLocale::Spanish, QLocale::Peru).toUpper(texto);
    return texto;
}

DisposicionTexto layoutText(const Json& e)
{
    DisposicionTexto d;
    const FuentePanel fuente = FuentePanel::deElemento(e);
    const double m = fuente.tamano;
    d.tamano = m;
    // Letter spacing is given in thousandths of the em; 50 with an 8.47 mm em is about 0.42 mm.
    d.espaciado = numero(e, "espaciado", 0) / 1000 * m;
    const int n = std::max(1, int(numero(e, "columnas", 1)));
    // The default 5 mm gutter applies only with two or more columns.
    d.medianil = n > 1 ? numero(e, "medianil", 5) : 0;
    // The element width minus the gutters is split evenly; 50 mm, 2 columns and a 5 mm gutter give
    // 22.5 mm. A column is never narrower than one em.
    const double cw = std::max(m, (numero(e, "ancho", 50) - d.medianil * (n - 1)) / n);
    d.anchoColumna = cw;
    const auto ancho = [&](const QString& s) { return fuente.ancho(s, d.espaciado); };

    static const QRegularExpression espacios(QStringLiteral(" +"));
    QString texto = textoMostrado(e);
    // Windows line ends are normalised so paragraphs split on '\n' alone. Runs of spaces between
    // words collapse to a single space.
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (const QString& parrafo : texto.split(u'\n')) {
        QString linea;
        for (const QString& palabra : parrafo.split(espacios, Qt::SkipEmptyParts)) {
            const QString junta = linea.isEmpty() ? palabra : linea + u' ' + palabra;
            // Greedy fill: the word joins the current line whenever the joined width fits the
            // column.
            if (ancho(junta) <= cw) {
                linea = junta;
                continue;
            }
            if (!linea.isEmpty())
                d.lineas.push_back({linea, false});
            linea.clear();
            if (ancho(palabra) <= cw) {
                linea = palabra;
                continue;
            }
            // A word too wide even on its own line is broken by code points, starting a new line
            // each time one fills. Its tail stays open, so the next word may join it.
            for (const QString& c : puntosDeCodigo(palabra)) {
                if (!linea.isEmpty() && ancho(linea + c) > cw) {
                    d.lineas.push_back({linea, false});
                    linea.clear();
                }
                linea += c;
            }
        }
        // Every paragraph closes with a line marked as its end, even an empty one, so a blank line
        // in the text still takes a line of height.
        d.lineas.push_back({linea, true});
    }

    // k is the number of lines per column, rounded up, so 5 lines in 2 columns split 3 and 2. The
    // min with n − 1 keeps every index inside columnas.
    const std::size_t k = std::max<std::size_t>(1, (d.lineas.size() + n - 1) / n);
    d.columnas.resize(n);
    std::size_t mayor = 0;
    for (std::size_t i = 0; i < d.lineas.size(); ++i)
        d.columnas[std::min<std::size_t>(i / k, n - 1)].push_back(d.lineas[i]);
    for (const auto& columna : d.columnas)
        mayor = std::max(mayor, columna.size());
    const double interlineado = numero(e, "interlineado", 1.2);
    // The first line takes one em and each further line interlineado ems, plus a quarter em below
    // the last baseline. Three lines at 8.47 mm with 1.2 give 8.47 × 3.4 + 2.12 ≈ 30.9 mm.
    d.alto = mayor == 0 ? 0 : m * (1 + (double(mayor) - 1) * interlineado) + 0.25 * m;
    return d;
}

Json fitTextHeight(const Json& elemento)
{
    // Anything that is not an object with tipo "texto" comes back unchanged.
    if (!elemento.is_object() || elemento.value("tipo", std::string()) != "texto")
        return elemento;
    Json resultado = elemento;
    resultado["alto"] = numeroJson(layoutText(elemento).alto);
    return resultado;
}

Json fitAllTextHeights(const Json& panel)
{
    Json resultado = panel;
    // Only the elementos array is touched; every other field of the panel is copied as it is.
    if (auto it = resultado.find("elementos"); it != resultado.end() && it->is_array())
        for (Json& elemento : *it)
            elemento = fitTextHeight(elemento);
    return resultado;
}

} // namespace vellisca
