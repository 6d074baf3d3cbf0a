/*
 * Works out starting section sizes for slab, beams and columns from a structural scheme, using
 * span rules or typical values chosen by the scheme's system: steel, timber, or concrete for any
 * other value. predimension reads the longest main and secondary beam spans, the slab span, the
 * level count and whether the slab spans two ways. It hands them to one of three builders, each
 * returning results keyed by element name. effectiveSections runs predimension and copies each
 * computed size into every section not marked manual. upToMultiple and commercialSize do the
 * rounding for all builders.
 */
#include "models/predimensionado.h"

#include "base/numeros.h"
#include "models/areas_tributarias.h"
#include "models/tablas_estructurales.h"

#include <algorithm>
#include <cmath>

namespace vellisca {

namespace {

QString largo(double metros)
{
    return formatearNumero(metros, 2) + QStringLiteral(" m");
}

QString tituloLosa(const EsquemaEstructural& e)
{
    // Empty title when the scheme's slab type id is not found.
    const TipoLosa* losa = buscarTipoLosa(e.tipoLosa);
    return losa ? losa->titulo : QString();
}

QString nivelesTexto(int n)
{
    return QStringLiteral("%1 nivel(es)").arg(n);
}

const QString regla = QStringLiteral("regla");
const QString valorTipico = QStringLiteral("valor-tipico");

std::vector<ResultadoPredimensionado> concreto(const EsquemaEstructural& e, double l1, double l2, double ls,
                                               int n, bool dosDir)
{
    std::vector<ResultadoPredimensionado> r;
    // Solid slabs size from the largest non-cantilever panel by area. A 5 × 6 m panel has a 2200
    // cm perimeter: 2200 / 180 = 12.2, ceiled to 13 cm. A 4 × 5 m panel gives 10, raised to the 12
    // cm minimum.
    if (e.tipoLosa == QLatin1String("maciza")) {
        PanoLosa mayor;
        double mayorArea = -1;
        for (const PanoLosa& p : slabPanels(e))
            if (!p.volado && p.ancho * p.largo > mayorArea) {
                mayor = p;
                mayorArea = p.ancho * p.largo;
            }
        const double h = std::max(12.0, std::ceil(2 * (mayor.ancho + mayor.largo) * 100 / 180));
        r.push_back({QStringLiteral("losa"), tituloLosa(e), h, std::nullopt,
                     QStringLiteral("h ≈ perímetro del paño / 180 (mínimo 12 cm)"),
                     QStringLiteral("paño %1 × %2").arg(largo(mayor.ancho), largo(mayor.largo)), regla});
    } else {
        // Other slabs round the span in cm / 25 up to the next listed thickness. A 6 m span gives
        // 24, hence 25 cm; anything past 35 stays at 35.
        r.push_back({QStringLiteral("losa"), tituloLosa(e), commercialSize(ls * 100 / 25, {17, 20, 25, 30, 35}),
                     std::nullopt, QStringLiteral("h ≈ L / 25 (redondeado a espesor comercial 17, 20, 25, 30 cm)"),
                     QStringLiteral("L = ") + largo(ls), regla});
    }
    // For l1 = 6 m, 600 / 11 = 54.5 gives h = 55 and b = 27.5 gives 30 cm.
    const double hp = std::max(30.0, upToMultiple(l1 * 100 / 11, 5));
    r.push_back({QStringLiteral("vigaPrincipal"), QStringLiteral("Viga principal"), hp,
                 std::max(25.0, upToMultiple(hp / 2, 5)),
                 QStringLiteral("h ≈ L / 10 a L / 12 (se usa L / 11); b ≈ h / 2 (mínimo 25 cm)"),
                 QStringLiteral("L = ") + largo(l1), regla});
    // Only one-way slabs get a secondary beam result. Without it, effectiveSections leaves the
    // secondary section untouched.
    if (!dosDir)
        r.push_back({QStringLiteral("vigaSecundaria"), QStringLiteral("Viga secundaria"),
                     std::max(25.0, upToMultiple(l2 * 100 / 14, 5)), 25.0, QStringLiteral("h ≈ L / 14; b = 25 cm"),
                     QStringLiteral("L = ") + largo(l2), regla});
    double areaMayor = 0;
    for (const AreaTributaria& a : tributaryAreas(e, 0.1))
        areaMayor = std::max(areaMayor, a.area);
    // Area × levels × 1000 kg/m² gives P in kg, and 94.5 is 0.45 × 210 kg/cm², so the result is in
    // cm². For 20 m² and 3 levels, 60000 / 94.5 ≈ 635 cm²; its root of 25.2 rounds up to a 30 cm
    // side.
    const double a = areaMayor * n * 1 * 1000 / 94.5;
    const double lado = std::max(25.0, upToMultiple(std::sqrt(a), 5));
    r.push_back({QStringLiteral("columna"), QStringLiteral("Columna (interior)"), lado, lado,
                 QStringLiteral("A ≈ P / (0,45 · f'c), con P ≈ área tributaria × n.º de niveles × 1 t/m² (carga de "
                                "referencia académica) y f'c = 210 kg/cm²; mínimo 25 cm"),
                 QStringLiteral("área tributaria máx. ≈ %1 m², %2 → A ≈ %3 cm²")
                     .arg(QString::number(areaMayor, 'f', 1), nivelesTexto(n), QString::number(std::llround(a))),
                 regla});
    return r;
}

// Commercial heights in cm, kept ascending because commercialSize returns the first one that fits.
const std::vector<double> ipe{10, 12, 14, 16, 18, 20, 22, 24, 27, 30, 33, 36, 40, 45, 50, 55, 60};
const std::vector<double> clt{10, 12, 14, 16, 18, 20, 22, 24, 28, 32};

std::vector<ResultadoPredimensionado> acero(const EsquemaEstructural& e, double l1, double l2, double ls, int n,
                                            bool dosDir)
{
    std::vector<ResultadoPredimensionado> r;
    // For example, a 2.8 m slab span falls in the middle tier and gets 12 cm.
    r.push_back({QStringLiteral("losa"), tituloLosa(e), ls <= 2.5 ? 10.0 : ls <= 3 ? 12.0 : 15.0, std::nullopt,
                 QStringLiteral("Espesor total típico de losa colaborante: 10 cm (L ≤ 2,5 m), 12 cm (≤ 3 m), 15 cm "
                                "(mayor)"),
                 QStringLiteral("L = ") + largo(ls), valorTipico});
    // For l1 = 6 m, 600 / 20 = 30 picks the 30 profile, with a flange of 15.
    const double hp = commercialSize(l1 * 100 / 20, ipe);
    r.push_back({QStringLiteral("vigaPrincipal"), QStringLiteral("Viga principal (perfil tipo IPE)"), hp,
                 upToMultiple(hp / 2, 1), QStringLiteral("h ≈ L / 20; ancho de ala ≈ h / 2 (perfil IPE de altura comercial)"),
                 QStringLiteral("L = ") + largo(l1), regla});
    if (!dosDir) {
        const double hs = commercialSize(l2 * 100 / 25, ipe);
        r.push_back({QStringLiteral("vigaSecundaria"), QStringLiteral("Viga secundaria (perfil tipo IPE)"), hs,
                     upToMultiple(hs / 2, 1), QStringLiteral("h ≈ L / 25"), QStringLiteral("L = ") + largo(l2), regla});
    }
    // 1–2 levels give 20, 3–4 give 24, more give 30; zero levels also give 20.
    const double lado = n <= 2 ? 20 : n <= 4 ? 24 : 30;
    r.push_back({QStringLiteral("columna"), QStringLiteral("Columna (perfil tipo HEB)"), lado, lado,
                 QStringLiteral("Valor típico de partida en anteproyecto: HEB 200 (1–2 niveles), HEB 240 (3–4), HEB 300 "
                                "(más). No es una regla de cálculo."),
                 nivelesTexto(n), valorTipico});
    return r;
}

std::vector<ResultadoPredimensionado> madera(const EsquemaEstructural& e, double l1, double l2, double ls, int n,
                                             bool dosDir)
{
    std::vector<ResultadoPredimensionado> r;
    // Joists in steps of 2.5 cm, at least 15. A 4 m span gives 20, and a 2 m span's 10 is raised
    // to 15.
    if (e.tipoLosa == QLatin1String("entablado"))
        r.push_back({QStringLiteral("losa"), QStringLiteral("Viguetas del entablado"),
                     std::max(15.0, upToMultiple(ls * 100 / 20, 2.5)), std::nullopt,
                     QStringLiteral("Altura de vigueta ≈ L / 20 (entablado de 2,5 cm encima)"),
                     QStringLiteral("L = ") + largo(ls), regla});
    else
        r.push_back({QStringLiteral("losa"), tituloLosa(e), commercialSize(ls * 100 / 30, clt), std::nullopt,
                     QStringLiteral("h ≈ L / 30 (espesor comercial de panel CLT)"), QStringLiteral("L = ") + largo(ls),
                     regla});
    // For l1 = 5 m, 500 / 17 = 29.4 gives h = 30 and b = 10, in steps of 2, at least 10.
    const double hp = std::max(20.0, upToMultiple(l1 * 100 / 17, 5));
    r.push_back({QStringLiteral("vigaPrincipal"), QStringLiteral("Viga principal (madera laminada)"), hp,
                 std::max(10.0, upToMultiple(hp / 3, 2)), QStringLiteral("h ≈ L / 17; b ≈ h / 3"),
                 QStringLiteral("L = ") + largo(l1), regla});
    if (!dosDir)
        r.push_back({QStringLiteral("vigaSecundaria"), QStringLiteral("Viga secundaria (madera)"),
                     std::max(15.0, upToMultiple(l2 * 100 / 20, 5)), 10.0, QStringLiteral("h ≈ L / 20; b = 10 cm"),
                     QStringLiteral("L = ") + largo(l2), regla});
    // Only exactly three levels get 25; four or more get 30.
    const double lado = n <= 2 ? 20 : n == 3 ? 25 : 30;
    r.push_back({QStringLiteral("columna"), QStringLiteral("Columna (madera laminada)"), lado, lado,
                 QStringLiteral("Valor típico de partida en anteproyecto: 20 × 20 cm (1–2 niveles), 25 × 25 (3), "
                                "30 × 30 (más). No es una regla de cálculo."),
                 nivelesTexto(n), valorTipico});
    return r;
}

// First result with that element name, or null when the builder produced none, as for the
// secondary beam of a two-way slab.
const ResultadoPredimensionado* resultadoDe(const std::vector<ResultadoPredimensionado>& r, const char* elemento)
{
    const auto it = std::find_if(r.begin(), r.end(), [&](const auto& x) { return x.elemento == QLatin1String(elemento); });
    return it == r.end() ? nullptr : &*it;
}

} // namespace

double upToMultiple(double x, double paso)
{
    // The 1e-9 keeps a value already on a multiple, or a hair above it from floating error, from
    // being pushed a whole step up.
    return std::ceil(x / paso - 1e-9) * paso;
}

double commercialSize(double x, const std::vector<double>& tamanos)
{
    // Returns the first size not below x, so the list must ascend: 24 in {17, 20, 25, 30, 35}
    // gives 25. Values above every size get the largest, and an empty list returns x unrounded.
    for (double t : tamanos)
        if (t >= x - 1e-9)
            return t;
    return tamanos.empty() ? x : tamanos.back();
}

std::vector<ResultadoPredimensionado> predimension(const EsquemaEstructural& esquema)
{
    // l1 feeds the main-beam rules and l2 the secondary-beam rules in every builder; the level
    // count is the size of the niveles list.
    const double l1 = maxBeamSpan(esquema, true), l2 = maxBeamSpan(esquema, false), ls = slabSpan(esquema);
    const int n = int(esquema.niveles.size());
    const bool dosDir = losaDosDirecciones(esquema);
    if (esquema.sistema == QLatin1String("acero"))
        return acero(esquema, l1, l2, ls, n, dosDir);
    if (esquema.sistema == QLatin1String("madera"))
        return madera(esquema, l1, l2, ls, n, dosDir);
    return concreto(esquema, l1, l2, ls, n, dosDir);
}

SeccionesEsquema effectiveSections(const EsquemaEstructural& esquema)
{
    const auto resultados = predimension(esquema);
    SeccionesEsquema s = esquema.secciones;
    // Manual sections, and elements with no result, keep their stored values. Otherwise h is
    // replaced, b too when the result has one, and the third field is cleared.
    auto efectiva = [&](SeccionElemento& seccion, const char* elemento) {
        const ResultadoPredimensionado* r = resultadoDe(resultados, elemento);
        if (seccion.manual || !r)
            return;
        seccion = {r->b.value_or(seccion.b), r->h, false};
    };
    efectiva(s.columna, "columna");
    efectiva(s.vigaPrincipal, "vigaPrincipal");
    efectiva(s.vigaSecundaria, "vigaSecundaria");
    // Slab results carry no width, so only the slab's h is taken.
    if (!s.losa.manual)
        if (const ResultadoPredimensionado* r = resultadoDe(resultados, "losa"))
            s.losa.h = r->h;
    return s;
}

} // namespace vellisca
