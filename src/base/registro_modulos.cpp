/*
 * Builds a fixed table of modules once, on first use, and hands it out by reference or finds an
 * entry by id. Each entry is written positionally: the id, three more strings, a keyword list, a
 * list of sub-entries whose items hold an id, a label and keywords, and two flags. The order of
 * the push_back calls is the order of the returned vector, and nothing changes the table after it
 * is built.
 */
#include "base/registro_modulos.h"

namespace vellisca {

using namespace Qt::StringLiterals;

namespace {

// The registry as the user sees it; "tienda" stands for the store where the premium resources are sold.
std::vector<Modulo> crearRegistro()
{
    // Filled here and kept for the whole run as the static table in modulos().
    std::vector<Modulo> registro;
    // Seventeen entries follow, all with distinct ids, so buscarModulo's first match is the only
    // one; this is one of four with an empty sub-entry list, with calendario, favoritos and
    // configuracion.
    registro.push_back({u"inicio"_s, u"Inicio"_s, u"Resumen de tu trabajo"_s, u"house"_s,
                        {u"inicio"_s, u"panel"_s, u"resumen"_s},
                        {},
                        false, false});
    // Sub-entry ids are distinct only within one module: "nuevo" recurs in proyectos, paint,
    // paneles, estructuras, organigramas, ponderados and programa, so a sub-entry id alone does
    // not single one out.
    registro.push_back({u"proyectos"_s, u"Mis proyectos"_s, u"Proyectos, archivos y entregas"_s, u"folder-kanban"_s,
                        {u"proyectos"_s, u"carpetas"_s, u"archivos"_s, u"trabajos"_s, u"notas"_s, u"referencias"_s, u"entregas"_s},
                        {{u"nuevo"_s, u"Nuevo proyecto"_s, {u"crear proyecto"_s}}},
                        false, false});
    // escala has the most sub-entries, seven; keywords may repeat across modules ("plano" also
    // appears under paint), and "regla" is here both a keyword and a sub-entry id.
    registro.push_back({u"escala"_s, u"Escala Fácil"_s, u"Calcula y aprende escalas"_s, u"ruler"_s,
                        {u"escala"_s, u"escalas"_s, u"plano"_s, u"conversión"_s, u"regla"_s},
                        {{u"calculadora"_s, u"Calculadora de escalas"_s, {u"real"_s, u"plano"_s, u"1:100"_s, u"1:50"_s}},
                         {u"comparar"_s, u"Comparar escalas"_s, {u"comparación"_s}},
                         {u"regla"_s, u"Regla gráfica"_s, {u"escala gráfica"_s, u"barra de escala"_s}},
                         {u"laminas"_s, u"Formatos de lámina A0–A4"_s, {u"lámina"_s, u"a0"_s, u"a1"_s, u"a2"_s, u"a3"_s, u"a4"_s, u"papel"_s, u"formato"_s, u"imprimir"_s}},
                         {u"conversor"_s, u"Conversor de unidades"_s, {u"unidades"_s, u"metros"_s, u"centímetros"_s, u"pulgadas"_s, u"pies"_s, u"m2"_s, u"hectárea"_s}},
                         {u"medir"_s, u"Medir sobre una imagen de plano"_s, {u"calibrar"_s, u"calibración"_s, u"medición"_s, u"imagen"_s, u"área"_s, u"perímetro"_s}},
                         {u"aprender"_s, u"Ejemplos y ejercicios de escalas"_s, {u"ejercicios"_s, u"aprender"_s, u"práctica"_s, u"ejemplos"_s}}},
                        false, false});
    // The first of the four entries whose seventh field is true; the others are paneles,
    // estructuras and organigramas.
    registro.push_back({u"paint"_s, u"Vellisca Paint"_s, u"Dibujo arquitectónico 2D y anotación de planos"_s, u"pen-tool"_s,
                        {u"paint"_s, u"dibujar"_s, u"dibujo"_s, u"plano"_s, u"planta"_s, u"distribución"_s, u"muros"_s, u"puertas"_s, u"ventanas"_s, u"mobiliario"_s, u"muebles"_s, u"interiorismo"_s, u"diseño interior"_s, u"lápiz"_s, u"tablet"_s, u"boceto"_s, u"croquis"_s, u"anotar"_s, u"anotaciones"_s, u"revisión"_s, u"nubes"_s, u"cotas"_s, u"pdf"_s},
                        {{u"nuevo"_s, u"Nuevo dibujo arquitectónico"_s, {u"dibujar planta"_s, u"muros"_s, u"distribución"_s, u"interiorismo"_s}}},
                        true, false});
    registro.push_back({u"paneles"_s, u"Paneles arquitectónicos"_s, u"Láminas y paneles de presentación"_s, u"layout-template"_s,
                        {u"paneles"_s, u"panel"_s, u"lámina"_s, u"láminas"_s, u"presentación"_s, u"diagramación"_s, u"composición"_s, u"plantilla"_s, u"a0"_s, u"a1"_s, u"a2"_s, u"canva"_s, u"portafolio"_s, u"render"_s, u"maquetación"_s},
                        {{u"nuevo"_s, u"Nuevo panel arquitectónico"_s, {u"crear panel"_s, u"plantilla"_s, u"lámina"_s}}},
                        true, false});
    // Some keywords appear both with and without the accent ("retícula" and "reticula", "pórtico"
    // and "portico"), as separate strings.
    registro.push_back({u"estructuras"_s, u"Ideas y Estructuras"_s, u"Esquemas estructurales y volumetría"_s, u"building-complex"_s,
                        {u"estructura"_s, u"estructuras"_s, u"estructural"_s, u"retícula"_s, u"reticula"_s, u"columnas"_s, u"vigas"_s, u"losa"_s, u"losas"_s, u"pórtico"_s, u"portico"_s, u"cimentación"_s, u"zapatas"_s, u"predimensionado"_s, u"predimensionamiento"_s, u"axonometría"_s, u"corte"_s, u"elevación"_s, u"cargas"_s, u"área tributaria"_s, u"concreto armado"_s, u"acero"_s, u"madera"_s, u"volumetría"_s, u"composición"_s, u"prismas"_s},
                        {{u"nuevo"_s, u"Nuevo esquema estructural"_s, {u"crear retícula"_s, u"predimensionar"_s, u"volumetría"_s}}},
                        true, false});
    // One sub-entry here has the id "biblioteca", which is also the id of a module below, so
    // module ids and sub-entry ids can coincide.
    registro.push_back({u"normativa"_s, u"Normativa RNE"_s, u"Biblioteca local del RNE"_s, u"book-open"_s,
                        {u"normativa"_s, u"rne"_s, u"reglamento"_s, u"norma"_s, u"normas"_s, u"artículo"_s, u"accesibilidad"_s, u"reglamento nacional de edificaciones"_s},
                        {{u"buscar"_s, u"Buscar en la normativa"_s, {u"buscar norma"_s, u"artículo"_s, u"código"_s}},
                         {u"biblioteca"_s, u"Biblioteca de normas"_s, {u"índice"_s, u"rne"_s, u"pendientes de verificación"_s}},
                         {u"importar"_s, u"Importar PDF oficiales y actualizar normativa"_s, {u"importar norma"_s, u"pdf"_s, u"paquete"_s, u"categorías"_s}}},
                        false, false});
    // The same keyword may appear under several modules: "circulación" is here and under programa,
    // "relaciones" here and under ponderados.
    registro.push_back({u"organigramas"_s, u"Organigramas"_s, u"Organigramas y diagramas de burbujas"_s, u"network"_s,
                        {u"organigrama"_s, u"burbujas"_s, u"zonificación"_s, u"circulación"_s, u"diagrama"_s, u"relaciones"_s, u"nodos"_s},
                        {{u"nuevo"_s, u"Nuevo organigrama o diagrama de burbujas"_s, {u"crear diagrama"_s, u"burbujas"_s}}},
                        true, false});
    registro.push_back({u"ponderados"_s, u"Diagramas ponderados"_s, u"Relaciones con intensidad"_s, u"share-2"_s,
                        {u"ponderado"_s, u"matriz"_s, u"relaciones"_s, u"ponderación"_s, u"intensidad"_s, u"jerarquía"_s},
                        {{u"nuevo"_s, u"Nueva matriz de relaciones ponderadas"_s, {u"crear matriz"_s}}},
                        false, false});
    registro.push_back({u"programa"_s, u"Programa arquitectónico"_s, u"Cuadro de áreas y ambientes"_s, u"table-properties"_s,
                        {u"programa"_s, u"ambientes"_s, u"cuadro de áreas"_s, u"necesidades"_s, u"zonas"_s, u"áreas"_s, u"circulación"_s},
                        {{u"nuevo"_s, u"Nuevo programa arquitectónico"_s, {u"crear programa"_s, u"plantilla"_s}}},
                        false, false});
    // "entregas" is a keyword here and under proyectos as well.
    registro.push_back({u"calendario"_s, u"Calendario"_s, u"Entregas, clases y recordatorios"_s, u"calendar-days"_s,
                        {u"calendario"_s, u"eventos"_s, u"entregas"_s, u"recordatorios"_s, u"clases"_s, u"exámenes"_s, u"agenda"_s, u"semana"_s, u"mes"_s},
                        {},
                        false, false});
    // Sub-entry ids follow no single word: this one is "nueva", not "nuevo".
    registro.push_back({u"planificador"_s, u"Planificador"_s, u"Tareas y avance"_s, u"list-checks"_s,
                        {u"tareas"_s, u"planificador"_s, u"pendientes"_s, u"avance"_s, u"tablero"_s, u"prioridad"_s, u"vencidas"_s},
                        {{u"nueva"_s, u"Nueva tarea"_s, {u"crear tarea"_s, u"pendiente"_s}}},
                        false, false});
    // "estudio" is both a keyword of this module and the id of its last sub-entry.
    registro.push_back({u"calculadoras"_s, u"Calculadoras"_s, u"Áreas, perímetros y más"_s, u"calculator"_s,
                        {u"calculadora"_s, u"área"_s, u"perímetro"_s, u"temporizador"_s, u"estudio"_s},
                        {{u"areas"_s, u"Áreas y perímetros"_s, {u"rectángulo"_s, u"triángulo"_s, u"círculo"_s, u"trapecio"_s, u"polígono"_s, u"terreno"_s, u"coordenadas"_s}},
                         {u"pendientes"_s, u"Pendientes y rampas"_s, {u"pendiente"_s, u"rampa"_s, u"porcentaje"_s, u"grados"_s, u"inclinación"_s, u"desnivel"_s}},
                         {u"escaleras"_s, u"Escaleras (regla de Blondel)"_s, {u"escalera"_s, u"paso"_s, u"contrapaso"_s, u"blondel"_s, u"peldaño"_s}},
                         {u"estudio"_s, u"Temporizador de estudio"_s, {u"temporizador"_s, u"pomodoro"_s, u"concentración"_s, u"reloj"_s}}},
                        false, false});
    // The keyword "tienda" in this entry's only sub-entry is the one the comment above the
    // function refers to.
    registro.push_back({u"biblioteca"_s, u"Biblioteca Vellisca"_s, u"Recursos de Vellisca"_s, u"library"_s,
                        {u"biblioteca"_s, u"recursos"_s, u"bloques"_s, u"texturas"_s, u"plantillas"_s, u"cursos"_s, u"dwg"_s, u"cad"_s, u"mobiliario"_s, u"detalles"_s, u"materiales"_s},
                        {{u"web"_s, u"Recursos de Vellisca en la web"_s, {u"gratuitos"_s, u"premium"_s, u"tienda"_s, u"programaciones"_s, u"paneles"_s, u"portafolios"_s, u"cursos"_s}}},
                        false, false});
    // The only entry whose eighth field is true.
    registro.push_back({u"favoritos"_s, u"Favoritos"_s, u"Lo que marcaste como favorito"_s, u"star"_s,
                        {u"favoritos"_s, u"marcadores"_s, u"estrella"_s},
                        {},
                        false, true});
    // Module ids are lowercase ASCII: "configuracion" lacks the accent its keyword "configuración"
    // has.
    registro.push_back({u"configuracion"_s, u"Configuración"_s, u"Preferencias y datos"_s, u"settings"_s,
                        {u"configuración"_s, u"ajustes"_s, u"preferencias"_s, u"tema"_s, u"respaldo"_s, u"copia de seguridad"_s, u"versión"_s, u"carpeta de datos"_s},
                        {},
                        false, false});
    // The last entry; sub-entry ids may hold a hyphen, as "en-linea" does.
    registro.push_back({u"ayuda"_s, u"Ayuda"_s, u"Guía de módulos, consejos y Vellisca en línea"_s, u"circle-question-mark"_s,
                        {u"ayuda"_s, u"guía"_s, u"consejos"_s, u"mascota"_s, u"atajos"_s, u"teclado"_s, u"cómo"_s, u"web"_s, u"redes"_s, u"vellisca en línea"_s, u"contacto"_s},
                        {{u"consejos"_s, u"Consejos de la mascota"_s, {u"consejos"_s, u"tips"_s}},
                         {u"modulos"_s, u"Guía de módulos"_s, {u"dónde está"_s, u"módulos"_s}},
                         {u"en-linea"_s, u"Vellisca en línea"_s, {u"web"_s, u"página"_s, u"cursos"_s, u"servicios"_s, u"redes sociales"_s, u"instagram"_s, u"tiktok"_s, u"facebook"_s, u"whatsapp"_s, u"youtube"_s}}},
                        false, false});
    return registro;
}

} // namespace

// The static is initialised once, even if first calls race, and lives until the program ends, so
// the returned reference and pointers into it stay valid.
const std::vector<Modulo>& modulos()
{
    static const std::vector<Modulo> registro = crearRegistro();
    return registro;
}

// Linear search by exact, case-sensitive QString comparison; returns null when no id matches, so
// "Inicio" or "configuración" find nothing.
const Modulo* buscarModulo(const QString& id)
{
    for (const Modulo& modulo : modulos())
        if (modulo.id == id)
            return &modulo;
    return nullptr;
}

} // namespace vellisca
