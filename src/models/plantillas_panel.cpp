/*
 * Holds a fixed catalogue of panel layouts and turns one of them into the elements of a real
 * panel. Each template is a list of pieces whose boxes are fractions of the area inside the
 * panel's margins; applyTemplate maps those boxes to millimetres, scales the A1-based lengths by
 * the panel's factor and builds each element through the panel constructors. After all pieces are
 * built, scale graphics are linked to the first plan frame, and the panel's background, elements,
 * template id, styles and texture are replaced together. buscarMarco and rellenarMarco then find
 * an image frame by its name and put a file in it.
 */
#include "models/plantillas_panel.h"

#include "base/error.h"
#include "models/estilos_texto.h"
#include "models/panel.h"

#include <algorithm>
#include <cmath>

namespace vellisca {

using Json = nlohmann::ordered_json;
using Tipo = PiezaPlantilla::Tipo;
using namespace Qt::StringLiterals;

namespace {

// A piece's box as fractions of the usable width and height: fx and fy place the top-left corner,
// fw and fh give the size, so {0, 0.5, 1, 0.5} fills the lower half of the area inside the
// margins.
struct Caja {
    double fx, fy, fw, fh;
};

// Colours and placeholder texts repeated across several templates, kept as QString so pieces can
// take them directly.
const QString negro = u"#111111"_s;
const QString amarillo = u"#fad02c"_s;
const QString gris = u"#8e8e8e"_s;
const QString ideaPrincipal = u"Describe aquí la idea principal en dos o tres frases claras."_s;
const QString criterio = u"Explica aquí el criterio del proyecto: cómo responde al lugar, al programa y al usuario. "
                         u"Usa párrafos cortos y deja que los planos y las imágenes cuenten el resto."_s;

// Fills the first five members of PiezaPlantilla in declaration order (kind, then the box); every
// other member keeps its default until the caller sets it.
PiezaPlantilla pieza(Tipo tipo, Caja c)
{
    PiezaPlantilla p{tipo, c.fx, c.fy, c.fw, c.fh};
    return p;
}

// Shared by every text piece. pt is the size as written for A1, and opciones are overlaid later on
// the kind's defaults from opcionesDeTipo.
PiezaPlantilla texto(Tipo tipo, Caja c, const QString& contenido, double pt, Json opciones)
{
    PiezaPlantilla p = pieza(tipo, c);
    p.texto = contenido;
    p.pt = pt;
    p.opciones = std::move(opciones);
    return p;
}

// T, B and L make title, body and label pieces, with default sizes of 72, 16 and 18 before
// scaling.
PiezaPlantilla T(Caja c, const QString& t, double pt = 72, Json o = Json::object())
{
    return texto(Tipo::titulo, c, t, pt, std::move(o));
}

PiezaPlantilla B(Caja c, const QString& t, double pt = 16, Json o = Json::object())
{
    return texto(Tipo::cuerpo, c, t, pt, std::move(o));
}

PiezaPlantilla L(Caja c, const QString& t, double pt = 18, Json o = Json::object())
{
    return texto(Tipo::etiqueta, c, t, pt, std::move(o));
}

// Size 0 here because a styled piece takes its size from the named panel style, found by estiloDe
// when the template is applied.
PiezaPlantilla S(Caja c, const QString& t, const QString& estilo, Json o = Json::object())
{
    PiezaPlantilla p = texto(Tipo::conEstilo, c, t, 0, std::move(o));
    p.estilo = estilo;
    return p;
}

// The frame's name goes in texto; buscarMarco later matches it to put a picture in this frame.
PiezaPlantilla I(Caja c, const QString& nombre, double radio = 0)
{
    PiezaPlantilla p = pieza(Tipo::imagen, c);
    p.texto = nombre;
    p.radio = radio;
    return p;
}

// An empty trazo becomes a null stroke in elementoDe, so the shape is drawn without an outline.
PiezaPlantilla R(Caja c, const QString& relleno, const QString& nombre, const QString& trazo = QString(),
                 double radio = 0)
{
    PiezaPlantilla p = pieza(Tipo::rectangulo, c);
    p.relleno = relleno;
    p.texto = nombre;
    p.trazo = trazo;
    p.radio = radio;
    return p;
}

// Built as a rectangle and then switched to an ellipse, so both kinds share the same fields.
PiezaPlantilla E(Caja c, const QString& relleno, const QString& nombre)
{
    PiezaPlantilla p = R(c, relleno, nombre);
    p.tipo = Tipo::elipse;
    return p;
}

// A line's box has fh 0: the line runs horizontally at fy, and elementoDe gives it a box of its
// own height centred on that line.
PiezaPlantilla linea(Caja c, const QString& color, double grosor, bool flecha = false)
{
    PiezaPlantilla p = pieza(flecha ? Tipo::flecha : Tipo::linea, c);
    p.trazo = color;
    p.grosor = grosor;
    return p;
}

// texto becomes the plan frame's name; the frame is created with no drawing.
PiezaPlantilla P(Caja c, const QString& nombre)
{
    PiezaPlantilla p = pieza(Tipo::plano, c);
    p.texto = nombre;
    return p;
}

// items stays null unless a legend list is given, and elementoDe only passes items and a legend
// title when it is an array.
PiezaPlantilla G(Caja c, const QString& grafico, const QString& titulo = QString(), Json items = nullptr)
{
    PiezaPlantilla p = pieza(Tipo::grafico, c);
    p.grafico = grafico;
    p.tituloLeyenda = titulo;
    p.items = std::move(items);
    return p;
}

Json color(const QString& c)
{
    return Json{{"color", c.toStdString()}};
}

// Legend entries as {color, texto} objects, in the order given.
Json items(std::initializer_list<std::pair<const char*, const char*>> lista)
{
    Json resultado = Json::array();
    for (const auto& [c, t] : lista)
        resultado.push_back(Json{{"color", c}, {"texto", t}});
    return resultado;
}

Json fondoColor(const char* c)
{
    return Json{{"tipo", "color"}, {"color", c}};
}

QString n(int numero)
{
    return QString::number(numero);
}

// A template lists, in order, its id, shown name, description, background, optional background
// texture and its pieces; pieces are built in list order, which is the order they are added to the
// panel.
PlantillaPanel minimalista()
{
    return {u"minimalista"_s, u"Minimalista"_s, u"Mucho blanco, una imagen protagonista y texto breve."_s,
            fondoColor("#ffffff"), std::nullopt,
            {T({0, 0, 0.75, 0.06}, u"NOMBRE DEL PROYECTO"_s, 72),
             L({0, 0.065, 0.75, 0.02}, u"Taller · Ciclo · Año"_s, 20, {{"color", gris.toStdString()}, {"peso", 600}}),
             linea({0, 0.1, 1, 0}, negro, 0.6),
             I({0, 0.12, 1, 0.52}, u"Render principal"_s),
             I({0, 0.67, 0.32, 0.2}, u"Imagen 2"_s),
             I({0.34, 0.67, 0.32, 0.2}, u"Imagen 3"_s),
             I({0.68, 0.67, 0.32, 0.2}, u"Imagen 4"_s),
             L({0, 0.9, 0.3, 0.02}, u"Memoria"_s, 18),
             B({0, 0.925, 0.64, 0.075}, ideaPrincipal, 16),
             R({0.94, 0.94, 0.06, 0.06}, amarillo, u"Acento"_s)}};
}

PlantillaPanel conceptual()
{
    PlantillaPanel p{u"conceptual"_s, u"Conceptual"_s, u"Idea generatriz, referencias y proceso de la idea."_s,
                     fondoColor("#f5f2ea"), std::nullopt,
                     {L({0, 0, 0.5, 0.02}, u"01 · Concepto"_s, 20, color(u"#7a5d00"_s)),
                      T({0, 0.03, 1, 0.07}, u"LA IDEA EN UNA PALABRA"_s, 72),
                      B({0, 0.11, 0.6, 0.06},
                        u"Explica el concepto, de dónde surge y cómo se traduce en arquitectura."_s, 18),
                      I({0, 0.2, 0.62, 0.45}, u"Imagen del concepto"_s),
                      R({0.66, 0.2, 0.34, 0.45}, amarillo, u"Bloque de cita"_s),
                      T({0.69, 0.23, 0.28, 0.3}, u"«Una frase que resuma la intención del proyecto.»"_s, 40,
                        {{"peso", 700}, {"cursiva", true}}),
                      B({0.69, 0.56, 0.28, 0.06}, u"— Autor o referencia"_s, 16, color(negro))}};
    // Four columns 0.235 wide on steps of 0.255, so the gap is 0.02 and the last column ends
    // exactly at 1.0.
    const double xs[] = {0, 0.255, 0.51, 0.765};
    for (int i = 1; i <= 4; ++i) {
        p.piezas.push_back(I({xs[i - 1], 0.69, 0.235, 0.2}, u"Referencia "_s + n(i)));
        p.piezas.push_back(B({xs[i - 1], 0.9, 0.235, 0.08}, u"Referencia %1: qué se toma de ella."_s.arg(i), 14));
    }
    return p;
}

PlantillaPanel analisisUrbano()
{
    PlantillaPanel p{u"analisis-urbano"_s, u"Análisis urbano"_s,
                     u"Plano del sector y láminas de análisis con leyendas."_s, fondoColor("#ffffff"), std::nullopt,
                     {R({0, 0, 1, 0.08}, negro, u"Franja de título"_s),
                      T({0.02, 0.015, 0.7, 0.05}, u"ANÁLISIS URBANO DEL SECTOR"_s, 50, color(amarillo)),
                      L({0.72, 0.03, 0.26, 0.03}, u"Ubicación · Distrito"_s, 18,
                        {{"color", "#ffffff"}, {"alineacion", "derecha"}}),
                      I({0, 0.1, 0.62, 0.6}, u"Plano del sector"_s),
                      L({0.65, 0.1, 0.35, 0.02}, u"Sistema vial"_s, 18),
                      I({0.65, 0.125, 0.35, 0.16}, u"Análisis vial"_s),
                      L({0.65, 0.31, 0.35, 0.02}, u"Llenos y vacíos"_s, 18),
                      I({0.65, 0.335, 0.35, 0.16}, u"Llenos y vacíos"_s),
                      L({0.65, 0.52, 0.35, 0.02}, u"Usos de suelo"_s, 18),
                      I({0.65, 0.545, 0.35, 0.155}, u"Usos de suelo"_s),
                      L({0, 0.73, 0.3, 0.02}, u"Leyenda"_s, 18)}};
    // One row of the legend: a colour swatch with its name and the text beside it.
    struct Fila {
        double y;
        QString relleno, nombre, texto;
    };
    const Fila filas[] = {{0.765, amarillo, u"Leyenda: vías principales"_s, u"Vías principales"_s},
                          {0.795, u"#6b8f71"_s, u"Leyenda: áreas verdes"_s, u"Áreas verdes"_s},
                          {0.825, u"#3d5a80"_s, u"Leyenda: equipamientos"_s, u"Equipamientos"_s},
                          {0.855, u"#b23a48"_s, u"Leyenda: terreno"_s, u"Terreno del proyecto"_s}};
    for (const Fila& f : filas) {
        // The text box starts 0.003 above the swatch and is 0.025 high, so its middle (y + 0.0095)
        // sits almost on the swatch's (y + 0.009).
        p.piezas.push_back(R({0, f.y, 0.025, 0.018}, f.relleno, f.nombre));
        p.piezas.push_back(B({0.035, f.y - 0.003, 0.25, 0.025}, f.texto, 14));
    }
    p.piezas.push_back(L({0.34, 0.73, 0.3, 0.02}, u"Conclusiones"_s, 18));
    p.piezas.push_back(B({0.34, 0.76, 0.66, 0.2},
                         u"Problemas, potencialidades y criterios que el análisis aporta al proyecto."_s, 16));
    return p;
}

PlantillaPanel zonificacion()
{
    PlantillaPanel p{u"zonificacion"_s, u"Zonificación"_s, u"Planta zonificada, leyenda de zonas y organigrama."_s,
                     fondoColor("#ffffff"), std::nullopt,
                     {T({0, 0, 0.7, 0.06}, u"ZONIFICACIÓN"_s, 72),
                      B({0, 0.065, 0.7, 0.04}, u"Criterios de organización de las zonas y sus relaciones."_s, 18),
                      R({0.85, 0, 0.15, 0.1}, amarillo, u"Acento"_s),
                      I({0, 0.12, 0.68, 0.62}, u"Planta zonificada"_s),
                      L({0.71, 0.12, 0.29, 0.02}, u"Zonas"_s, 20)}};
    const std::pair<QString, QString> zonas[] = {{amarillo, u"Zona pública"_s},
                                                 {u"#6b8f71"_s, u"Zona de servicio"_s},
                                                 {u"#3d5a80"_s, u"Zona administrativa"_s},
                                                 {u"#e07a5f"_s, u"Zona privada"_s},
                                                 {gris, u"Circulaciones"_s}};
    for (int i = 1; i <= 5; ++i) {
        // Rows step by 0.05 from 0.16: row 5 starts at 0.36 and its swatch ends at 0.39, before
        // the organigram label at 0.44.
        const double y = 0.16 + (i - 1) * 0.05;
        p.piezas.push_back(R({0.71, y, 0.035, 0.03}, zonas[i - 1].first, u"Zona "_s + n(i), QString(), 1));
        p.piezas.push_back(B({0.76, y, 0.24, 0.03}, zonas[i - 1].second, 16, color(negro)));
    }
    p.piezas.push_back(L({0.71, 0.44, 0.29, 0.02}, u"Organigrama"_s, 20));
    p.piezas.push_back(I({0.71, 0.47, 0.29, 0.27}, u"Organigrama"_s));
    p.piezas.push_back(I({0, 0.77, 0.49, 0.21}, u"Diagrama de flujos"_s));
    p.piezas.push_back(I({0.51, 0.77, 0.49, 0.21}, u"Diagrama de relaciones"_s));
    return p;
}

PlantillaPanel diagramas()
{
    PlantillaPanel p{u"diagramas"_s, u"Diagramas"_s, u"Retícula de 3 × 3 diagramas numerados con su explicación."_s,
                     fondoColor("#ffffff"), std::nullopt,
                     {T({0, 0, 0.8, 0.06}, u"DIAGRAMAS DEL PROYECTO"_s, 66), linea({0, 0.075, 1, 0}, amarillo, 2)}};
    for (int i = 1; i <= 9; ++i) {
        // Index i − 1 gives the column by remainder and the row by division: i = 5 is column 1,
        // row 1, so x 0.345 and y 0.4; the third column ends at 0.69 + 0.31 = 1.0.
        const double x = ((i - 1) % 3) * 0.345;
        const double y = 0.1 + ((i - 1) / 3) * 0.3;
        p.piezas.push_back(I({x, y, 0.31, 0.2}, u"Diagrama "_s + n(i)));
        // Zero-padded to two digits, so 1 reads "01".
        p.piezas.push_back(L({x, y + 0.21, 0.31, 0.02}, u"%1 · Título del diagrama"_s.arg(i, 2, 10, u'0'), 16));
        p.piezas.push_back(B({x, y + 0.235, 0.31, 0.05}, u"Qué muestra y qué decisión explica."_s, 13));
    }
    return p;
}

PlantillaPanel desarrolloFormal()
{
    PlantillaPanel p{u"desarrollo-formal"_s, u"Desarrollo formal"_s,
                     u"Secuencia de operaciones formales hasta el volumen final."_s, fondoColor("#f4f4f4"),
                     std::nullopt,
                     {T({0, 0, 0.8, 0.06}, u"DESARROLLO FORMAL"_s, 66),
                      B({0, 0.065, 0.7, 0.04}, u"Del volumen inicial a la forma final, paso a paso."_s, 18)}};
    const QString pasos[] = {u"Volumen base"_s, u"Sustracción"_s, u"Adición / desplazamiento"_s,
                             u"Ajuste al entorno"_s};
    for (int i = 1; i <= 4; ++i) {
        // Steps of 0.255 with 0.2-wide images; each arrow starts 0.005 after its image and is
        // 0.045 long, ending 0.005 before the next one, at the image's mid-height 0.13 + 0.085 =
        // 0.215.
        const double x = (i - 1) * 0.255;
        p.piezas.push_back(I({x, 0.13, 0.2, 0.17}, u"Paso "_s + n(i)));
        p.piezas.push_back(L({x, 0.31, 0.2, 0.02}, u"Paso "_s + n(i), 16, color(u"#7a5d00"_s)));
        p.piezas.push_back(B({x, 0.335, 0.2, 0.05}, pasos[i - 1], 14));
        // Only between steps, so four steps get three arrows.
        if (i < 4)
            p.piezas.push_back(linea({x + 0.205, 0.215, 0.045, 0}, negro, 0.8, true));
    }
    p.piezas.push_back(I({0, 0.41, 1, 0.45}, u"Volumen final"_s));
    p.piezas.push_back(R({0, 0.88, 0.2, 0.12}, amarillo, u"Acento"_s));
    p.piezas.push_back(T({0.02, 0.9, 0.18, 0.08}, u"Forma final"_s, 34, {{"peso", 800}}));
    p.piezas.push_back(B({0.23, 0.885, 0.77, 0.11},
                         u"Explica cómo la forma responde al programa, al lugar y al concepto."_s, 16));
    return p;
}

PlantillaPanel materialidad()
{
    PlantillaPanel p{u"materialidad"_s, u"Materialidad"_s, u"Render con muestras de materiales y su justificación."_s,
                     fondoColor("#ffffff"), std::nullopt,
                     {T({0, 0, 0.8, 0.06}, u"MATERIALIDAD"_s, 72),
                      B({0, 0.065, 0.7, 0.04}, u"Materiales, acabados y su relación con el clima y el concepto."_s, 18),
                      I({0, 0.12, 0.64, 0.56}, u"Render de materialidad"_s)}};
    const QString materiales[] = {u"Concreto expuesto"_s, u"Madera natural"_s, u"Vidrio"_s, u"Metal"_s};
    for (int k = 0; k < 4; ++k) {
        // Samples step by 0.145 from 0.12: the fourth starts at 0.555 and ends at 0.675, inside
        // the render's 0.12..0.68 band; the name and text beside each are offset by 0.01 and
        // 0.035.
        p.piezas.push_back(I({0.67, 0.12 + k * 0.145, 0.11, 0.12}, u"Muestra: "_s + materiales[k], 2));
        p.piezas.push_back(L({0.8, 0.13 + k * 0.145, 0.2, 0.02}, materiales[k], 15));
        p.piezas.push_back(B({0.8, 0.155 + k * 0.145, 0.2, 0.08}, u"Uso, acabado y motivo."_s, 13));
    }
    p.piezas.push_back(I({0, 0.71, 0.32, 0.27}, u"Detalle 1"_s));
    p.piezas.push_back(I({0.34, 0.71, 0.32, 0.27}, u"Detalle 2"_s));
    p.piezas.push_back(R({0.68, 0.71, 0.32, 0.27}, u"#f4f4f4"_s, u"Bloque de texto"_s));
    p.piezas.push_back(L({0.7, 0.73, 0.28, 0.02}, u"Paleta"_s, 16));
    const QString puntos[] = {u"#d9d4cc"_s, u"#a07850"_s, u"#4a4a4a"_s, amarillo};
    // Swatches at 0.7, 0.77, 0.84 and 0.91, each 0.055 wide, so the last ends at 0.965.
    for (int i = 1; i <= 4; ++i)
        p.piezas.push_back(E({0.7 + (i - 1) * 0.07, 0.77, 0.055, 0.05}, puntos[i - 1], u"Color "_s + n(i)));
    p.piezas.push_back(B({0.7, 0.84, 0.28, 0.12}, u"Criterios de mantenimiento, durabilidad y confort."_s, 13));
    return p;
}

PlantillaPanel presentacion()
{
    PlantillaPanel p{u"presentacion"_s, u"Presentación de proyecto"_s,
                     u"Render a sangre, franja de título, planos y datos."_s, fondoColor("#ffffff"), std::nullopt,
                     {I({0, 0, 1, 0.5}, u"Render principal"_s),
                      R({0, 0.51, 1, 0.08}, amarillo, u"Franja de título"_s),
                      T({0.02, 0.527, 0.66, 0.05}, u"NOMBRE DEL PROYECTO"_s, 54),
                      L({0.7, 0.54, 0.28, 0.03}, u"Autor · Taller · 2026"_s, 18, {{"alineacion", "derecha"}})}};
    const std::pair<double, QString> vistas[] = {{0, u"Planta"_s}, {0.34, u"Corte"_s}, {0.68, u"Elevación"_s}};
    for (const auto& [x, nombre] : vistas) {
        p.piezas.push_back(L({x, 0.61, 0.32, 0.02}, nombre, 16));
        p.piezas.push_back(I({x, 0.635, 0.32, 0.25}, nombre));
    }
    p.piezas.push_back(B({0, 0.9, 0.24, 0.1}, u"Ubicación\nCiudad, país"_s, 14, color(negro)));
    p.piezas.push_back(B({0.26, 0.9, 0.24, 0.1}, u"Área construida\n— m²"_s, 14, color(negro)));
    p.piezas.push_back(B({0.52, 0.9, 0.48, 0.1}, ideaPrincipal, 14));
    return p;
}

PlantillaPanel detalles()
{
    PlantillaPanel p{u"detalles"_s, u"Detalles constructivos"_s,
                     u"Cuatro detalles a escala, notas numeradas y rótulo."_s, fondoColor("#ffffff"), std::nullopt,
                     {T({0, 0, 0.8, 0.05}, u"DETALLES CONSTRUCTIVOS"_s, 60), linea({0, 0.06, 1, 0}, negro, 0.5)}};
    for (int i = 1; i <= 4; ++i) {
        // A 2 × 2 grid: x is 0 or 0.36 and y is 0.08 or 0.5; each 0.37-high frame holds an image,
        // a label and a scale line inset by 0.01.
        const double x = ((i - 1) % 2) * 0.36;
        const double y = 0.08 + ((i - 1) / 2) * 0.42;
        // A white rectangle with a black stroke, so it draws as an outlined frame behind the
        // detail.
        p.piezas.push_back(R({x, y, 0.34, 0.37}, u"#ffffff"_s, u"Marco detalle "_s + n(i), negro));
        // The literal 0 before the number makes "Detalle 01" to "Detalle 04".
        p.piezas.push_back(I({x + 0.01, y + 0.01, 0.32, 0.3}, u"Detalle 0"_s + n(i)));
        p.piezas.push_back(L({x + 0.01, y + 0.32, 0.32, 0.02}, u"Detalle 0"_s + n(i), 15));
        p.piezas.push_back(B({x + 0.01, y + 0.345, 0.32, 0.02}, u"Esc. 1:__"_s, 12, color(gris)));
    }
    p.piezas.push_back(L({0.74, 0.08, 0.26, 0.02}, u"Notas"_s, 16));
    p.piezas.push_back(B({0.74, 0.11, 0.26, 0.6},
                         u"1. Material y espesor.\n2. Fijación o anclaje.\n3. Impermeabilización.\n4. Acabado.\n"
                         u"5. Verificar medidas en obra."_s,
                         13, color(negro)));
    p.piezas.push_back(R({0.74, 0.8, 0.26, 0.2}, u"#ffffff"_s, u"Rótulo"_s, negro));
    p.piezas.push_back(L({0.75, 0.81, 0.24, 0.02}, u"Proyecto"_s, 12, color(gris)));
    p.piezas.push_back(T({0.75, 0.835, 0.24, 0.04}, u"Nombre del proyecto"_s, 20, {{"peso", 700}}));
    p.piezas.push_back(B({0.75, 0.89, 0.24, 0.1}, u"Alumno: —\nCurso: —\nLámina: D-01"_s, 12, color(negro)));
    return p;
}

PlantillaPanel estructuras()
{
    PlantillaPanel p{
        u"estructuras"_s, u"Estructuras"_s, u"Esquema estructural, axonometría y elementos principales."_s,
        fondoColor("#ffffff"), std::nullopt,
        {T({0, 0, 0.8, 0.06}, u"SISTEMA ESTRUCTURAL"_s, 66),
         B({0, 0.065, 0.75, 0.04},
           u"Esquema académico de la estructura propuesta (no sustituye el cálculo de un ingeniero)."_s, 16),
         L({0, 0.12, 0.5, 0.02}, u"Planta estructural"_s, 16),
         I({0, 0.145, 0.58, 0.45}, u"Planta estructural"_s),
         L({0.61, 0.12, 0.39, 0.02}, u"Axonometría estructural"_s, 16),
         I({0.61, 0.145, 0.39, 0.45}, u"Axonometría"_s)}};
    const std::pair<double, QString> piezas[] = {
        {0, u"Cimentación"_s}, {0.345, u"Columnas y vigas"_s}, {0.69, u"Losas"_s}};
    for (const auto& [x, nombre] : piezas) {
        p.piezas.push_back(I({x, 0.63, 0.31, 0.2}, nombre));
        p.piezas.push_back(L({x, 0.84, 0.31, 0.02}, nombre, 15));
        p.piezas.push_back(B({x, 0.865, 0.31, 0.06}, u"Material, dimensiones de anteproyecto y criterio."_s, 13));
    }
    p.piezas.push_back(R({0, 0.94, 1, 0.06}, u"#f4f4f4"_s, u"Franja de aviso"_s));
    p.piezas.push_back(B({0.01, 0.95, 0.98, 0.04},
                         u"Las dimensiones mostradas son de anteproyecto académico; el diseño estructural debe "
                         u"calcularlo y firmarlo un ingeniero."_s,
                         12, color(negro)));
    return p;
}

PlantillaPanel planoTecnico()
{
    // Uses named styles, a plan frame and graphics rather than fixed text sizes; its scale graphic
    // is linked to the plan when the template is applied.
    return {u"plano-tecnico"_s, u"Plano a escala"_s,
            u"Plano de Paint a escala, escala gráfica, norte, notas y rótulo."_s, fondoColor("#ffffff"), std::nullopt,
            {S({0, 0, 0.7, 0.05}, u"PLANTA DE DISTRIBUCIÓN"_s, u"subtitulo"_s),
             S({0, 0.055, 0.7, 0.02}, u"Primer nivel"_s, u"rotulo"_s),
             P({0, 0.1, 1, 0.66}, u"Plano de Paint"_s),
             G({0, 0.79, 0.3, 0.05}, u"escala"_s),
             G({0.33, 0.775, 0.08, 0.075}, u"norte"_s),
             S({0, 0.87, 0.45, 0.02}, u"Notas"_s, u"encabezado"_s),
             S({0, 0.9, 0.45, 0.09}, u"1. Medidas en metros.\n2. Verificar en obra.\n3. Dibujo de anteproyecto."_s,
               u"cuerpo"_s),
             G({0.5, 0.86, 0.5, 0.14}, u"rotulo"_s)}};
}

PlantillaPanel interiorismo()
{
    // This template also sets a background texture: a paper texture with no colour of its own, at
    // scale 120 and opacity 0.45.
    PlantillaPanel p{u"interiorismo"_s, u"Interiorismo"_s,
                     u"Planta amoblada, moodboard, paleta de colores y materiales."_s, fondoColor("#fbf8f2"),
                     Json{{"tipo", "papel"}, {"color", nullptr}, {"escala", 120}, {"opacidad", 0.45}},
                     {S({0, 0, 1, 0.07}, u"PROPUESTA DE INTERIORISMO"_s, u"titulo"_s),
                      S({0, 0.08, 0.8, 0.03}, u"Concepto, materiales y distribución"_s, u"subtitulo"_s),
                      P({0, 0.12, 0.58, 0.48}, u"Planta amoblada"_s),
                      I({0.61, 0.12, 0.39, 0.23}, u"Ambiente principal"_s),
                      I({0.61, 0.37, 0.19, 0.11}, u"Detalle 1"_s),
                      I({0.81, 0.37, 0.19, 0.11}, u"Detalle 2"_s),
                      I({0.61, 0.49, 0.19, 0.11}, u"Mobiliario"_s),
                      I({0.81, 0.49, 0.19, 0.11}, u"Iluminación"_s),
                      S({0, 0.63, 0.5, 0.02}, u"Paleta de colores"_s, u"encabezado"_s)}};
    const QString colores[] = {u"#e8d5b5"_s, u"#c49a6c"_s, u"#a8b5a0"_s, u"#f3ead8"_s, u"#3d5a80"_s};
    // Five swatches at x 0, 0.1, … 0.4, each 0.085 wide with a radius of 3 before scaling.
    for (int i = 1; i <= 5; ++i)
        p.piezas.push_back(R({(i - 1) * 0.1, 0.66, 0.085, 0.07}, colores[i - 1], u"Color "_s + n(i), QString(), 3));
    p.piezas.push_back(S({0.52, 0.63, 0.48, 0.02}, u"Materiales"_s, u"encabezado"_s));
    const std::pair<double, QString> muestras[] = {{0.52, u"Madera"_s}, {0.685, u"Piedra"_s}, {0.85, u"Textil"_s}};
    for (const auto& [x, nombre] : muestras)
        p.piezas.push_back(I({x, 0.66, 0.15, 0.1}, nombre, 2));
    // The column gap of 12 is an A1 length and is scaled with the sheet by opcionesEscaladas.
    p.piezas.push_back(S({0, 0.78, 1, 0.12}, criterio, u"cuerpo"_s,
                         {{"columnas", 2}, {"medianil", 12}, {"alineacion", "justificado"}}));
    p.piezas.push_back(G({0, 0.93, 0.3, 0.05}, u"escala"_s));
    p.piezas.push_back(G({0.6, 0.92, 0.4, 0.08}, u"rotulo"_s));
    return p;
}

PlantillaPanel concurso()
{
    // Dark background; the title sits over the render's lower part (0.42 inside 0..0.55) and, by
    // its own colour, drops its style link in elementoDe.
    return {u"concurso"_s, u"Concurso / idea fuerza"_s,
            u"Render a sangre con título superpuesto, planta y diagramas."_s, fondoColor("#111111"), std::nullopt,
            {I({0, 0, 1, 0.55}, u"Render principal"_s),
             S({0.03, 0.42, 0.8, 0.08}, u"NOMBRE DEL PROYECTO"_s, u"titulo"_s, color(u"#ffffff"_s)),
             R({0, 0.56, 1, 0.006}, amarillo, u"Línea de acento"_s),
             P({0, 0.6, 0.55, 0.36}, u"Planta"_s),
             S({0.58, 0.6, 0.42, 0.02}, u"La idea"_s, u"encabezado"_s, color(amarillo)),
             S({0.58, 0.63, 0.42, 0.14}, criterio, u"cuerpo"_s, color(u"#dedede"_s)),
             I({0.58, 0.79, 0.2, 0.17}, u"Diagrama 1"_s),
             I({0.8, 0.79, 0.2, 0.17}, u"Diagrama 2"_s)}};
}

PlantillaPanel portafolio()
{
    PlantillaPanel p{u"portafolio"_s, u"Portafolio"_s,
                     u"Página editorial: imagen grande, texto a dos columnas y secuencia de fotos."_s,
                     fondoColor("#ffffff"), std::nullopt,
                     {S({0, 0, 0.3, 0.02}, u"Proyecto 01"_s, u"rotulo"_s),
                      S({0, 0.03, 1, 0.06}, u"Título del proyecto"_s, u"titulo"_s),
                      I({0, 0.11, 1, 0.42}, u"Imagen principal"_s),
                      S({0, 0.55, 0.62, 0.2}, criterio + u' ' + criterio, u"cuerpo"_s,
                        {{"columnas", 2}, {"medianil", 10}, {"alineacion", "justificado"}}),
                      P({0.66, 0.55, 0.34, 0.2}, u"Planta"_s)}};
    for (int i = 1; i <= 3; ++i)
        p.piezas.push_back(I({(i - 1) * 0.34, 0.78, 0.32, 0.18}, u"Foto "_s + n(i)));
    p.piezas.push_back(S({0, 0.97, 0.6, 0.02}, u"Pie de imagen · lugar · año"_s, u"pie"_s));
    return p;
}

PlantillaPanel cortesElevaciones()
{
    PlantillaPanel p{u"cortes-elevaciones"_s, u"Cortes y elevaciones"_s,
                     u"Dos cortes y dos elevaciones a la misma escala, con niveles, notas y rótulo."_s,
                     fondoColor("#ffffff"), std::nullopt,
                     {S({0, 0, 0.7, 0.05}, u"CORTES Y ELEVACIONES"_s, u"subtitulo"_s),
                      S({0, 0.055, 0.7, 0.02}, u"Todas las vistas a la misma escala"_s, u"rotulo"_s)}};
    struct Vista {
        QString nombre;
        double x, y;
    };
    const Vista vistas[] = {{u"Corte A-A"_s, 0, 0.1},
                            {u"Corte B-B"_s, 0.51, 0.1},
                            {u"Elevación principal"_s, 0, 0.45},
                            {u"Elevación lateral"_s, 0.51, 0.45}};
    for (const Vista& v : vistas) {
        p.piezas.push_back(P({v.x, v.y, 0.49, 0.29}, v.nombre));
        p.piezas.push_back(S({v.x, v.y + 0.295, 0.49, 0.02}, v.nombre, u"rotulo"_s));
    }
    p.piezas.push_back(G({0, 0.8, 0.3, 0.05}, u"escala"_s));
    p.piezas.push_back(S({0, 0.87, 0.45, 0.02}, u"Notas"_s, u"encabezado"_s));
    p.piezas.push_back(S({0, 0.9, 0.45, 0.09},
                         u"1. Niveles en metros (NPT).\n2. Alturas de anteproyecto.\n"
                         u"3. Ver plantas para ubicación de cortes."_s,
                         u"cuerpo"_s));
    p.piezas.push_back(G({0.5, 0.86, 0.5, 0.14}, u"rotulo"_s));
    return p;
}

PlantillaPanel estructurasSistema()
{
    PlantillaPanel p{
        u"estructuras-sistema"_s, u"Estructuras · sistema y cargas"_s,
        u"Retícula, transmisión de cargas, áreas tributarias, corte estructural y leyenda de elementos."_s,
        fondoColor("#ffffff"), std::nullopt,
        {S({0, 0, 0.8, 0.05}, u"IDEA ESTRUCTURAL"_s, u"titulo"_s),
         S({0, 0.06, 0.8, 0.03},
           u"Esquema académico de ideación: no sustituye el cálculo ni el diseño de un ingeniero estructural."_s,
           u"cuerpo"_s)}};
    struct Vista {
        QString etiqueta, marco;
        double x, y, alto;
    };
    const Vista vistas[] = {{u"Retícula y ejes"_s, u"Retícula estructural"_s, 0, 0.11, 0.33},
                            {u"Transmisión de cargas"_s, u"Transmisión de cargas"_s, 0.52, 0.11, 0.33},
                            {u"Áreas tributarias"_s, u"Áreas tributarias"_s, 0, 0.49, 0.28},
                            {u"Corte estructural"_s, u"Corte estructural"_s, 0.52, 0.49, 0.28}};
    for (const Vista& v : vistas) {
        p.piezas.push_back(L({v.x, v.y, 0.48, 0.02}, v.etiqueta, 16));
        p.piezas.push_back(I({v.x, v.y + 0.025, 0.48, v.alto}, v.marco));
    }
    // A legend graphic with its own title and four colour items.
    p.piezas.push_back(G({0, 0.82, 0.3, 0.1}, u"leyenda"_s, u"ELEMENTOS"_s,
                         items({{"#111111", "Columnas"}, {"#fad02c", "Vigas"}, {"#d9d9d9", "Losas"},
                                {"#8e8e8e", "Cimentación"}})));
    p.piezas.push_back(S({0.33, 0.82, 0.3, 0.1},
                         u"Sistema: concreto armado / acero / madera.\n"
                         u"Luces y secciones de predimensionado orientativo."_s,
                         u"cuerpo"_s));
    p.piezas.push_back(G({0.66, 0.82, 0.34, 0.1}, u"rotulo"_s));
    p.piezas.push_back(R({0, 0.95, 1, 0.05}, u"#f4f4f4"_s, u"Franja de aviso"_s));
    p.piezas.push_back(B({0.01, 0.958, 0.98, 0.035},
                         u"Herramienta académica de ideación. Las dimensiones son de anteproyecto; el diseño "
                         u"estructural debe calcularlo y firmarlo un ingeniero."_s,
                         12, color(negro)));
    return p;
}

PlantillaPanel interioresElevaciones()
{
    return {u"interiores-elevaciones"_s, u"Interiores · planta y elevaciones"_s,
            u"Planta amoblada, elevaciones interiores, vista y leyenda de acabados."_s, fondoColor("#fbfaf7"),
            std::nullopt,
            {S({0, 0, 0.7, 0.05}, u"PROPUESTA DE INTERIORES"_s, u"titulo"_s),
             S({0, 0.055, 0.7, 0.02}, u"Ambiente · Nivel · Área"_s, u"rotulo"_s),
             P({0, 0.1, 0.48, 0.4}, u"Planta amoblada"_s),
             S({0, 0.505, 0.48, 0.02}, u"Planta amoblada"_s, u"rotulo"_s),
             I({0.52, 0.1, 0.48, 0.4}, u"Vista interior"_s),
             S({0.52, 0.505, 0.48, 0.02}, u"Vista interior"_s, u"rotulo"_s),
             P({0, 0.55, 0.48, 0.2}, u"Elevación interior A"_s),
             S({0, 0.755, 0.48, 0.02}, u"Elevación interior A"_s, u"rotulo"_s),
             P({0.52, 0.55, 0.48, 0.2}, u"Elevación interior B"_s),
             S({0.52, 0.755, 0.48, 0.02}, u"Elevación interior B"_s, u"rotulo"_s),
             G({0, 0.8, 0.3, 0.12}, u"leyenda"_s, u"ACABADOS"_s,
               items({{"#c49a6c", "Piso de madera"},
                      {"#e8e4dc", "Porcelanato claro"},
                      {"#f3ead8", "Pintura muros"},
                      {"#4a4a4a", "Carpintería metálica"}})),
             G({0.33, 0.8, 0.22, 0.04}, u"escala"_s),
             G({0.6, 0.82, 0.4, 0.13}, u"rotulo"_s)}};
}

// Default text options for the three sized text kinds; elementoDe calls it only for titulo, cuerpo
// and etiqueta, so the default branch serves the label.
Json opcionesDeTipo(Tipo tipo)
{
    switch (tipo) {
    case Tipo::titulo:
        return Json{{"peso", 800}, {"fuente", "Montserrat"}, {"color", "#111111"}};
    case Tipo::cuerpo:
        return Json{{"peso", 400}, {"fuente", "Arial"}, {"color", "#333333"}, {"interlineado", 1.35}};
    default:
        return Json{{"peso", 700}, {"mayusculas", true}, {"espaciado", 80}, {"fuente", "Montserrat"},
                    {"color", "#111111"}};
    }
}

// The gap between columns is a length like any other in a piece: given for A1, scaled to the sheet.
Json opcionesEscaladas(Json opciones, double c)
{
    // Takes the options by value so the template's own piece is left as it was; for example a gap
    // of 12 with c = 0.5 becomes 6.
    if (opciones.contains("medianil"))
        opciones["medianil"] = numeroJson(opciones["medianil"].get<double>() * c);
    return opciones;
}

// Shallow overlay: each key of opciones replaces the whole value in base, so the later argument
// wins key by key.
Json sobre(Json base, const Json& opciones)
{
    for (const auto& [clave, valor] : opciones.items())
        base[clave] = valor;
    return base;
}

// The style a piece asks for; a list without it lends its fourth style (the body text of a generated list), or
// its last when it is shorter.
const Json& estiloDe(const std::vector<Json>& estilos, const QString& id)
{
    for (const Json& estilo : estilos)
        if (estilo.at("id") == id.toStdString())
            return estilo;
    return estilos.size() >= 4 ? estilos[3] : estilos.back();
}

// x, y, w and h arrive already in millimetres; c scales only lengths written for A1, such as
// sizes, gaps, radii and stroke widths.
Json elementoDe(const PiezaPlantilla& p, double x, double y, double w, double h, double c,
                const std::vector<Json>& estilos)
{
    const std::string nombre = p.texto.toStdString();
    switch (p.tipo) {
    case Tipo::imagen: {
        Json e = newImageElement(x, y, w, h, std::nullopt, p.texto);
        // The corner radius is scaled like any other length.
        e["radio"] = numeroJson(p.radio * c);
        return e;
    }
    case Tipo::titulo:
    case Tipo::cuerpo:
    case Tipo::etiqueta: {
        Json opciones = sobre(opcionesDeTipo(p.tipo), opcionesEscaladas(p.opciones, c));
        // Rounded to one decimal: pt 16 with c 0.707 gives 11.312, and floor(113.62) / 10 = 11.3.
        opciones["tamano"] = numeroJson(std::floor(p.pt * c * 10 + 0.5) / 10);
        opciones["ancho"] = numeroJson(w);
        // A text box is never lower than 0.45 times its scaled size: a 5 mm box for pt 18 with c 1
        // becomes 8.1 mm high.
        opciones["alto"] = numeroJson(std::max(h, p.pt * c * 0.45));
        return newTextElement(x, y, p.texto, opciones);
    }
    case Tipo::rectangulo:
    case Tipo::elipse: {
        // Stroke width is 0.5 at A1, scaled; a missing stroke is written as null.
        Json opciones{{"relleno", p.relleno.toStdString()},
                      {"trazo", p.trazo.isEmpty() ? Json(nullptr) : Json(p.trazo.toStdString())},
                      {"grosor", numeroJson(0.5 * c)},
                      {"radio", numeroJson(p.radio * c)}};
        // The name is set only when the piece has one, so unnamed shapes keep their constructor's
        // default.
        if (!p.texto.isEmpty())
            opciones["nombre"] = nombre;
        return newShapeElement(p.tipo == Tipo::rectangulo ? u"rect"_s : u"elipse"_s, x, y, w, h, opciones);
    }
    case Tipo::plano:
        // An empty drawing id makes an empty plan frame; the region is the frame's size divided by
        // 10 in metres, so a 300 × 200 mm frame covers 30 × 20 m, a 1:100 scale.
        return newPlanElement(x, y, w, h, QString(),
                              Json{{"x", 0}, {"y", 0}, {"ancho", numeroJson(w / 10)}, {"alto", numeroJson(h / 10)}},
                              p.texto);
    case Tipo::grafico: {
        Json opciones = Json::object();
        // A legend title falls back to "LEYENDA" only when items are given; other graphics get
        // empty options.
        if (p.items.is_array()) {
            opciones["items"] = p.items;
            opciones["tituloLeyenda"] = (p.tituloLeyenda.isEmpty() ? u"LEYENDA"_s : p.tituloLeyenda).toStdString();
        }
        return newGraphicElement(p.grafico, x, y, w, h, opciones);
    }
    case Tipo::conEstilo: {
        const Json& estilo = estiloDe(estilos, p.estilo);
        // The text is created with just its box, then the named style is applied to it.
        Json e = applyTextStyle(newTextElement(x, y, p.texto, Json{{"ancho", numeroJson(w)}, {"alto", numeroJson(h)}}),
                                estilo);
        // Piece options are laid over the styled element, and the result is normalised again; the
        // text kind is known, so the optional is present.
        e = *normalizeElement(sobre(e, opcionesEscaladas(p.opciones, c)));
        // A colour or weight of its own sets the text apart from its style.
        if (p.opciones.contains("color") || p.opciones.contains("peso"))
            e.erase("estilo");
        return e;
    }
    case Tipo::linea:
    case Tipo::flecha: {
        // The stroke width is scaled first because the box height depends on it.
        const double g = p.grosor * c;
        // The line runs through the middle of its box, and a line's box is never under 4 mm high: the box is
        // centred on the piece's line whatever height it ends with.
        const double r = std::max({4 * c, g * 6, 4.0});
        return newShapeElement(p.tipo == Tipo::flecha ? u"flecha"_s : u"linea"_s, x, y - r / 2, w, r,
                               Json{{"trazo", (p.trazo.isEmpty() ? negro : p.trazo).toStdString()},
                                    {"grosor", numeroJson(g)}});
    }
    }
    // A null value for a kind that matches none of the cases above.
    return {};
}

} // namespace

const std::vector<PlantillaPanel>& panelTemplates()
{
    // Built once, on the first call, and kept for the rest of the run; the reference returned
    // stays valid and the templates keep this order.
    static const std::vector<PlantillaPanel> catalogo = {
        minimalista(),  conceptual(),   analisisUrbano(), zonificacion(),       diagramas(),
        desarrolloFormal(), materialidad(), presentacion(), detalles(),        estructuras(),
        planoTecnico(), interiorismo(), concurso(),       portafolio(),         cortesElevaciones(),
        estructurasSistema(), interioresElevaciones(),
    };
    return catalogo;
}

Json applyTemplate(const Json& origen, const QString& id)
{
    const auto& catalogo = panelTemplates();
    const auto plantilla =
        std::find_if(catalogo.begin(), catalogo.end(), [&](const PlantillaPanel& p) { return p.id == id; });
    // An id not in the catalogue throws before the panel is touched.
    if (plantilla == catalogo.end())
        throw Error(u"Plantilla desconocida."_s);

    // Normalised first so size, margins and styles are present whatever the incoming record
    // lacked.
    Json panel = normalizePanel(origen);
    const Json& m = panel["margenes"];
    const double izquierda = m["izquierdo"].get<double>();
    const double arriba = m["superior"].get<double>();
    // The usable area: for width 594 with left and right margins of 20, W is 554, and a piece with
    // fx 0.5 starts at 20 + 277 = 297 mm.
    const double W = panel["ancho"].get<double>() - izquierda - m["derecho"].get<double>();
    const double H = panel["alto"].get<double>() - arriba - m["inferior"].get<double>();
    // The factor that lengths written for A1 are multiplied by on this sheet.
    const double c = templateScaleFactor(panel);
    // The panel's styles, read once; styled pieces look them up here and the list is written back
    // to the panel below.
    const std::vector<Json> estilos = panelTextStyles(panel);

    Json elementos = Json::array();
    // Only the first plan frame is remembered, in piece order, and its id is set by the plan
    // constructor.
    std::optional<std::string> primerPlano;
    for (const PiezaPlantilla& p : plantilla->piezas) {
        Json e = elementoDe(p, izquierda + p.fx * W, arriba + p.fy * H, p.fw * W, p.fh * H, c, estilos);
        if (e["tipo"] == "plano" && !primerPlano)
            primerPlano = e["id"].get<std::string>();
        elementos.push_back(std::move(e));
    }
    // Scale graphics are linked to that plan so they show its scale; with no plan frame they stay
    // unlinked.
    if (primerPlano)
        for (Json& e : elementos)
            if (e["tipo"] == "grafico" && e["grafico"] == "escala")
                e["vinculo"] = *primerPlano;

    // The existing elements are replaced whole, while size, margins and other panel fields are
    // kept.
    panel["fondo"] = plantilla->fondo;
    panel["elementos"] = elementos;
    panel["plantilla"] = plantilla->id.toStdString();
    panel["estilos"] = Json(estilos);
    // A template without a texture removes any texture a previous template left.
    if (plantilla->textura)
        panel["texturaFondo"] = *plantilla->textura;
    else
        panel.erase("texturaFondo");
    // Normalised again so the result has the panel's key order and unique ids.
    return normalizePanel(panel);
}

std::optional<std::size_t> buscarMarco(const Json& panel, const QString& nombre)
{
    // The first image element whose name matches wins; the index is into the elementos list.
    const Json& elementos = panel.at("elementos");
    for (std::size_t i = 0; i < elementos.size(); ++i)
        if (elementos[i].at("tipo") == "imagen" && elementos[i].at("nombre") == nombre.toStdString())
            return i;
    return std::nullopt;
}

Json rellenarMarco(const Json& panel, const QString& nombre, const Json& archivo, const QString& ajuste)
{
    const auto indice = buscarMarco(panel, nombre);
    // With no frame of that name, the panel is returned unchanged.
    if (!indice)
        return panel;
    Json resultado = panel;
    Json& marco = resultado["elementos"][*indice];
    marco["archivo"] = archivo;
    marco["ajuste"] = ajuste.toStdString();
    // The frame is normalised again so the new file reference and fit go through the element
    // rules.
    marco = *normalizeElement(marco);
    return resultado;
}

} // namespace vellisca
