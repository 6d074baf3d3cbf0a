/*
 * Holds the panel editor's fixed option lists: paper formats, blend modes, fonts, palette colours,
 * textures and drawing scales, each built once on first call and returned by reference. Entries
 * pair a stored id with a screen label. fontStack turns a chosen font into a CSS-style family
 * list, and esTipoTextura checks an id against the texture list.
 */
#include "models/tablas_panel.h"

#include <algorithm>

namespace vellisca {

using namespace Qt::StringLiterals;

const std::vector<OpcionPanel>& panelFormats()
{
    // The ids are stored and the labels shown; only personalizado differs from its label, and only
    // in case.
    static const std::vector<OpcionPanel> tabla = {
        {u"A0"_s, u"A0"_s}, {u"A1"_s, u"A1"_s}, {u"A2"_s, u"A2"_s},
        {u"A3"_s, u"A3"_s}, {u"A4"_s, u"A4"_s}, {u"personalizado"_s, u"Personalizado"_s},
    };
    return tabla;
}

const std::vector<ModoFusion>& blendModes()
{
    // The third field is the matching composite-operation name in the canvas naming, for example
    // multiplicar gives multiply.
    static const std::vector<ModoFusion> tabla = {
        {u"normal"_s, u"Normal"_s, u"source-over"_s},
        {u"multiplicar"_s, u"Multiplicar"_s, u"multiply"_s},
        {u"trama"_s, u"Trama (pantalla)"_s, u"screen"_s},
        {u"superponer"_s, u"Superponer"_s, u"overlay"_s},
        {u"oscurecer"_s, u"Oscurecer"_s, u"darken"_s},
        {u"aclarar"_s, u"Aclarar"_s, u"lighten"_s},
        {u"luz-suave"_s, u"Luz suave"_s, u"soft-light"_s},
        {u"color"_s, u"Color"_s, u"color"_s},
        {u"luminosidad"_s, u"Luminosidad"_s, u"luminosity"_s},
        {u"diferencia"_s, u"Diferencia"_s, u"difference"_s},
    };
    return tabla;
}

const std::vector<OpcionPanel>& panelFonts()
{
    // The first field is the family name stored and matched by fontStack; the second is the label
    // shown.
    static const std::vector<OpcionPanel> tabla = {
        {u"Montserrat"_s, u"Montserrat (Vellisca)"_s},
        {u"Arial"_s, u"Arial"_s},
        {u"Helvetica Neue"_s, u"Helvetica / Segoe"_s},
        {u"Georgia"_s, u"Georgia"_s},
        {u"Times New Roman"_s, u"Times New Roman"_s},
        {u"Verdana"_s, u"Verdana"_s},
        {u"Trebuchet MS"_s, u"Trebuchet MS"_s},
        {u"Courier New"_s, u"Courier New"_s},
        {u"Tahoma"_s, u"Tahoma"_s},
        {u"Palatino Linotype"_s, u"Palatino"_s},
        {u"Impact"_s, u"Impact (títulos)"_s},
    };
    return tabla;
}

QString fontStack(const QString& fuente)
{
    struct Pila {
        const char16_t* id;
        const char16_t* familias;
    };
    // Fonts missing here, such as Arial or Verdana, fall through to the generic stack below.
    static constexpr Pila pilas[] = {
        {u"Montserrat", u"\"Montserrat\", \"Segoe UI\", Arial, sans-serif"},
        {u"Helvetica Neue", u"\"Helvetica Neue\", Helvetica, \"Segoe UI\", Arial, sans-serif"},
        {u"Georgia", u"Georgia, \"Times New Roman\", serif"},
        {u"Times New Roman", u"\"Times New Roman\", Times, serif"},
        {u"Courier New", u"\"Courier New\", Courier, monospace"},
        {u"Tahoma", u"Tahoma, Verdana, \"Segoe UI\", sans-serif"},
        {u"Palatino Linotype", u"\"Palatino Linotype\", Palatino, \"Book Antiqua\", Georgia, serif"},
        {u"Impact", u"Impact, \"Arial Narrow Bold\", \"Arial Black\", sans-serif"},
    };
    for (const Pila& pila : pilas)
        if (fuente == QStringView(pila.id))
            return QString::fromUtf16(pila.familias);
    // Quotes are stripped so the name cannot break out of its quoting; for example Arial gives
    // "Arial", Arial, sans-serif.
    QString limpio = fuente;
    limpio.remove(u'"');
    return u"\"%1\", Arial, sans-serif"_s.arg(limpio);
}

const std::vector<QString>& panelPalette()
{
    // Eighteen hex colours, six per row as written.
    static const std::vector<QString> tabla = {
        u"#111111"_s, u"#4a4a4a"_s, u"#8e8e8e"_s, u"#dedede"_s, u"#f4f4f4"_s, u"#ffffff"_s,
        u"#fad02c"_s, u"#e5b800"_s, u"#fff3bf"_s, u"#c69045"_s, u"#7a5d00"_s, u"#2f5d50"_s,
        u"#6b8f71"_s, u"#a3b18a"_s, u"#b23a48"_s, u"#3d5a80"_s, u"#98c1d9"_s, u"#e07a5f"_s,
    };
    return tabla;
}

const std::vector<TipoTextura>& textureKinds()
{
    static const std::vector<TipoTextura> tabla = {
        {u"papel"_s, u"Papel de acuarela"_s, true},
        {u"kraft"_s, u"Papel kraft"_s, true},
        {u"concreto"_s, u"Concreto"_s, true},
        {u"grano"_s, u"Grano fotográfico"_s, true},
        {u"lino"_s, u"Lino / tela"_s, true},
        {u"puntos"_s, u"Trama de puntos"_s, false},
        {u"rayado"_s, u"Rayado diagonal"_s, false},
        {u"cuadricula"_s, u"Cuadrícula fina"_s, false},
    };
    return tabla;
}

bool esTipoTextura(const QString& id)
{
    const auto& tabla = textureKinds();
    // Exact, case-sensitive match against the ids; an empty id is never a texture.
    return std::any_of(tabla.begin(), tabla.end(), [&](const TipoTextura& t) { return t.id == id; });
}

const std::vector<double>& standardScales()
{
    // Nineteen values in ascending order, from 10 to 10000.
    static const std::vector<double> tabla = {10,  20,  25,  50,   75,   100,  125,  150,  200,  250,
                                              300, 500, 750, 1000, 1250, 2000, 2500, 5000, 10000};
    return tabla;
}

} // namespace vellisca
