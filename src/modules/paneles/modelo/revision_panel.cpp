/*
 * Checks a panel before export and returns warnings, each with a level ("importante" or
 * "sugerencia"), a Spanish message and the ids it concerns. reviewPanel looks only at visible
 * elements and runs independent checks in a fixed order. It checks text size and typography, text
 * contrast over a colour background, image resolution at print size, empty template frames, plans
 * whose drawing is gone, plans at an unusual scale, and elements outside the margins or the paper.
 * razonContraste and the local helpers compute the colour and number values the checks compare
 * against thresholds.
 */
#include "modules/paneles/modelo/revision_panel.h"

#include "base/campos_json.h"
#include "base/color.h"
#include "base/numeros.h"
#include "models/escala_plano.h"
#include "modules/paneles/modelo/geometria_panel.h"

#include <QColor>

#include <algorithm>
#include <cmath>
#include <set>

namespace vellisca {

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

double num(const Json& e, const char* clave, double porDefecto = 0)
{
    return numeroCampo(e, clave).value_or(porDefecto);
}

// Relative luminance: each channel is linearised (at or below 0.03928 it is divided by 12.92,
// above that it follows the 2.4 power curve) and weighted 0.2126, 0.7152 and 0.0722. White gives 1
// and black gives 0.
double luminancia(const QColor& c)
{
    auto lineal = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lineal(c.redF()) + 0.7152 * lineal(c.greenF()) + 0.0722 * lineal(c.blueF());
}

// A translucent colour as it shows over an opaque one.
QColor sobre(const QColor& arriba, const QColor& abajo)
{
    // Blends each channel by the top colour's alpha: alpha 1 gives the top colour and 0 the bottom
    // one. The result is opaque, so it can be the base of a further blend. Black at alpha 0.5 over
    // white gives grey 0.5.
    const double a = arriba.alphaF();
    return QColor::fromRgbF(static_cast<float>(arriba.redF() * a + abajo.redF() * (1 - a)),
                            static_cast<float>(arriba.greenF() * a + abajo.greenF() * (1 - a)),
                            static_cast<float>(arriba.blueF() * a + abajo.blueF() * (1 - a)));
}

// A scale denominator counts as standard when it is within 1 % of one in the list: 101 passes as
// 100 (difference 1 ≤ 1), while 105 does not.
bool escalaNormalizada(double n)
{
    static const double escalas[] = {1, 2, 5, 10, 20, 25, 50, 75, 100, 125, 150, 200, 250, 300, 500, 750, 1000,
                                     1250, 2000, 2500, 5000, 10000};
    return std::any_of(std::begin(escalas), std::end(escalas),
                       [&](double s) { return std::abs(n - s) <= 0.01 * s; });
}

// Rounds half up to a whole number for display: 149.5 shows as 150 and −0.5 as 0.
QString entero(double x)
{
    return QString::number(static_cast<long long>(std::floor(x + 0.5)));
}

} // namespace

// Ratio from 1 to 21, whatever the argument order: the lighter luminance plus 0.05 over the darker
// plus 0.05. Black on white gives 1.05 / 0.05 = 21.
double razonContraste(const QColor& a, const QColor& b)
{
    const double la = luminancia(a), lb = luminancia(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<AvisoRevision> reviewPanel(const Json& panel, const OpcionesRevision& opciones)
{
    using geometria_panel::cajaEnvolvente;
    // Hidden elements are left out of every check below.
    std::vector<Json> visibles;
    for (const Json& e : panel.at("elementos"))
        if (!marcaCampo(e, "oculto"))
            visibles.push_back(e);
    // Only texts with non-blank content count, so empty text boxes trigger no typography or
    // contrast warning.
    std::vector<Json> textos;
    for (const Json& e : visibles)
        if (textoCampo(e, "tipo") == u"texto"_s && !textoCampo(e, "texto").trimmed().isEmpty())
            textos.push_back(e);
    auto ids = [](const std::vector<Json>& lista) {
        QStringList r;
        for (const Json& e : lista)
            r.push_back(textoCampo(e, "id"));
        return r;
    };
    auto de = [&](const QString& tipo) {
        std::vector<Json> r;
        for (const Json& e : visibles)
            if (textoCampo(e, "tipo") == tipo)
                r.push_back(e);
        return r;
    };
    std::vector<AvisoRevision> avisos;
    // Warnings are appended in the order the checks run; an empty id list marks a panel-wide
    // suggestion.
    auto avisar = [&](const char* nivel, const QString& mensaje, const QStringList& lista) {
        avisos.push_back({QString::fromLatin1(nivel), mensaje, lista});
    };

    std::vector<Json> pequenos, sinEstilo;
    std::set<long long> tamanos;
    std::set<QString> fuentes;
    // A missing tamano counts as 24. Sizes are rounded to whole points before being counted as
    // distinct, so 11.8 and 12.2 count as one size.
    for (const Json& t : textos) {
        if (num(t, "tamano", 24) < opciones.tamanoMinimo)
            pequenos.push_back(t);
        tamanos.insert(static_cast<long long>(std::floor(num(t, "tamano", 24) + 0.5)));
        if (textoCampo(t, "estilo").isEmpty())
            sinEstilo.push_back(t);
        fuentes.insert(textoCampo(t, "fuente"));
    }
    if (!pequenos.empty())
        avisar("importante",
               u"%1 texto(s) de menos de %2 pt: costarán leerse impresos."_s.arg(pequenos.size())
                   .arg(formatearNumero(opciones.tamanoMinimo)),
               ids(pequenos));
    if (tamanos.size() > 6)
        avisar("sugerencia",
               u"Hay %1 tamaños de letra distintos. Una jerarquía clara suele usar 4–6: aplica los estilos del panel."_s
                   .arg(tamanos.size()),
               {});
    // Needs at least four texts with more than half unstyled: 5 texts with 3 unstyled trigger it
    // (6 > 5), and 4 with 2 do not.
    if (textos.size() >= 4 && sinEstilo.size() * 2 > textos.size())
        avisar("sugerencia",
               u"%1 texto(s) sin estilo de jerarquía. Vincúlalos para cambiar toda la tipografía de una vez."_s.arg(
                   sinEstilo.size()),
               ids(sinEstilo));
    if (fuentes.size() > 3)
        avisar("sugerencia", u"Se usan %1 tipografías. Dos (títulos y cuerpo) suelen bastar."_s.arg(fuentes.size()), {});

    const Json& fondo = panel.at("fondo");
    // Contrast is judged only over a colour background; with any other background type nothing is
    // checked.
    if (textoCampo(fondo, "tipo") == u"color"_s) {
        // The paper is white under a translucent background, and a translucent text shows the background through.
        const QColor papel = sobre(leerColor(textoCampo(fondo, "color")).value_or(Qt::white), Qt::white);
        std::vector<Json> pobres;
        for (const Json& t : textos) {
            // Texts with their own non-null fondo are skipped, since the panel background is not
            // what they sit on.
            if (t.contains("fondo") && !t.at("fondo").is_null())
                continue;
            // An unreadable text colour counts as near-black 0x111111; a ratio under 3 is flagged.
            const QColor tinta = sobre(leerColor(textoCampo(t, "color")).value_or(QColor(0x11, 0x11, 0x11)), papel);
            if (razonContraste(tinta, papel) < 3)
                pobres.push_back(t);
        }
        if (!pobres.empty())
            avisar("importante", u"%1 texto(s) con poco contraste sobre el fondo."_s.arg(pobres.size()), ids(pobres));
    }

    std::vector<Json> borrosas;
    QStringList lista;
    // Only images with an archivo object are measured; those without one are reported below as
    // empty frames.
    for (const Json& e : de(u"imagen"_s)) {
        if (!e.contains("archivo") || !e.at("archivo").is_object())
            continue;
        const Json& a = e.at("archivo");
        // mx and my are element units per source pixel; taking those units as millimetres, 25.4
        // divided by the ratio gives pixels per inch. Example: 2000 px across 100 units gives 0.05
        // and 508 ppp; across 400 units it gives 0.2 and 127 ppp, which is flagged.
        const double mx = num(e, "ancho") / std::max(1.0, num(a, "ancho", 1));
        const double my = num(e, "alto") / std::max(1.0, num(a, "alto", 1));
        // Only a filled frame crops, so only there does the crop's zoom enlarge the pixels.
        const bool rellena = textoCampo(e, "ajuste") != u"ajustar"_s;
        // A filled frame takes the larger ratio, the axis stretched most, times zoom; a fitted one
        // takes the smaller ratio, the axis that sets its size.
        const double m = rellena ? std::max(mx, my) * num(e, "zoom", 1) : std::min(mx, my);
        // A zero ratio gives 0 ppp, so a zero-size image is flagged.
        const double ppp = m > 0 ? 25.4 / m : 0;
        if (ppp < 150) {
            borrosas.push_back(e);
            lista.push_back(u"%1: %2 ppp"_s.arg(textoCampo(e, "nombre"), entero(ppp)));
        }
    }
    if (!borrosas.empty())
        avisar("importante",
               u"%1 imagen(es) por debajo de 150 ppp al tamaño impreso: pueden verse pixeladas (%2)."_s
                   .arg(borrosas.size())
                   .arg(lista.join(u", "_s)),
               ids(borrosas));

    // An image without an archivo object, or a plan with an empty dibujoId, counts as an empty
    // frame.
    std::vector<Json> vacios;
    for (const Json& e : visibles) {
        const QString tipo = textoCampo(e, "tipo");
        if ((tipo == u"imagen"_s && !(e.contains("archivo") && e.at("archivo").is_object()))
            || (tipo == u"plano"_s && textoCampo(e, "dibujoId").isEmpty()))
            vacios.push_back(e);
    }
    if (!vacios.empty())
        avisar("importante",
               u"%1 marco(s) vacío(s) de la plantilla: llénalos u ocúltalos antes de exportar."_s.arg(vacios.size()),
               ids(vacios));

    const std::vector<Json> planos = de(u"plano"_s);
    // This check runs only when opciones.dibujos is given. Plans with an empty dibujoId are left
    // to the empty-frame check.
    if (opciones.dibujos) {
        std::vector<Json> perdidos;
        for (const Json& p : planos) {
            const QString dibujo = textoCampo(p, "dibujoId");
            if (!dibujo.isEmpty() && !opciones.dibujos->contains(dibujo))
                perdidos.push_back(p);
        }
        if (!perdidos.empty())
            avisar("importante",
                   u"%1 plano(s) de Paint ya no existen (se eliminaron o están en la papelera)."_s.arg(perdidos.size()),
                   ids(perdidos));
    }
    // The message quotes the first offending plan's scale as its example.
    std::vector<Json> sinNorma;
    for (const Json& p : planos)
        if (!escalaNormalizada(planScale(p)))
            sinNorma.push_back(p);
    if (!sinNorma.empty())
        avisar("sugerencia",
               u"%1 plano(s) con escala no normalizada (p. ej. 1:%2). Ajústalos a 1:50, 1:75, 1:100… en sus propiedades."_s
                   .arg(sinNorma.size())
                   .arg(entero(planScale(sinNorma.front()))),
               ids(sinNorma));

    const double ancho = num(panel, "ancho"), alto = num(panel, "alto");
    const QRectF util = geometria_panel::zonaUtil(panel);
    std::vector<Json> fuera, fueraPapel;
    for (const Json& e : visibles) {
        // A turned element leaves the margins with its corners, so its turned box is what is measured.
        const QRectF c = cajaEnvolvente(e);
        const QString tipo = textoCampo(e, "tipo");
        // A filled shape is not a line and has a non-null relleno or any degradado. When it
        // reaches 98 % of the sheet on either axis it is a deliberate background and is exempt
        // from the margin check, though not from the paper check.
        const bool relleno = tipo == u"forma"_s && !geometria_panel::esLinea(e)
            && ((e.contains("relleno") && !e.at("relleno").is_null()) || e.contains("degradado"));
        const bool fondoForma = relleno && (c.width() >= 0.98 * ancho || c.height() >= 0.98 * alto);
        // An image counts as bleeding when it is at least 98 % of the sheet wide, or when its own
        // x or y is at or below 0.01.
        const bool sangrado = tipo == u"imagen"_s
            && (c.width() >= 0.98 * ancho || num(e, "x") <= 0.01 || num(e, "y") <= 0.01);
        // Half a unit of slack on each side: with a usable left of 20, a box starting at 19.6
        // passes and one at 19.4 is flagged.
        if (!fondoForma && !sangrado
            && (c.left() < util.left() - 0.5 || c.top() < util.top() - 0.5 || c.right() > util.right() + 0.5
                || c.bottom() > util.bottom() + 0.5))
            fuera.push_back(e);
        // Off the paper means wholly outside it: the box ends before 0 or starts after ancho or
        // alto, so an element only partly off is not counted here.
        if (c.right() < 0 || c.bottom() < 0 || c.left() > ancho || c.top() > alto)
            fueraPapel.push_back(e);
    }
    if (!fuera.empty())
        avisar("sugerencia",
               u"%1 elemento(s) salen de los márgenes (pueden quedar cortados al imprimir o encuadernar)."_s.arg(
                   fuera.size()),
               ids(fuera));
    if (!fueraPapel.empty())
        avisar("importante",
               u"%1 elemento(s) están fuera del papel y no saldrán en la exportación."_s.arg(fueraPapel.size()),
               ids(fueraPapel));
    return avisos;
}

} // namespace vellisca
