/*
 * Holds the mascot's fixed content: the tip themes, the tip catalogue, the home greetings and the
 * lookup from pose name to picture. Each catalogue is a function-local static that is built on the
 * first call and returned by reference, so callers share one copy for the life of the program.
 * ordenarConsejos and saludos work on those shared lists. ordenarConsejos copies the tips of one
 * theme and reorders them for the current module. saludos splices the first reminder into the
 * fixed greetings. The anonymous-namespace helpers turn UTF-8 literals into the Qt types the
 * tables need.
 */
#include "models/consejos_mascota.h"

#include <algorithm>

namespace vellisca {

namespace {

// Builds a Ruta from a module and sub-section given as UTF-8. The sub-section defaults to an empty
// string, and the third member is value-initialised with {}.
Ruta ruta(const char* modulo, const char* sub = "")
{
    return Ruta{QString::fromUtf8(modulo), QString::fromUtf8(sub), {}};
}

// Pairs a button label with its route. fromUtf8 keeps accented labels intact.
AccionMascota accion(const char* texto, const char* modulo, const char* sub = "")
{
    return {QString::fromUtf8(texto), ruta(modulo, sub)};
}

// Converts each UTF-8 id to a QString, in the order given. Tips that are meant to be general pass
// {} directly instead of calling this.
QStringList lista(std::initializer_list<const char*> ids)
{
    QStringList salida;
    for (const char* id : ids)
        salida.append(QString::fromUtf8(id));
    return salida;
}

} // namespace

const std::vector<TemaConsejo>& temasConsejos()
{
    // Built once on first use; function-local statics are initialised thread-safely. The order
    // written here is the order returned.
    static const std::vector<TemaConsejo> temas = {
        {QStringLiteral("herramientas"), QStringLiteral("Herramientas")},
        {QStringLiteral("escalas"), QStringLiteral("Escalas")},
        {QStringLiteral("calibrar"), QStringLiteral("Calibrar planos")},
        {QStringLiteral("modulos"), QStringLiteral("Encontrar módulos")},
        {QStringLiteral("organizacion"), QStringLiteral("Organización")},
    };
    return temas;
}

// Linear scan over the themes. An unknown or empty id matches nothing and yields an empty QString.
QString etiquetaTema(const QString& tema)
{
    for (const TemaConsejo& t : temasConsejos())
        if (t.id == tema)
            return t.etiqueta;
    return {};
}

const std::vector<Consejo>& consejos()
{
    // Each row's fields are, in order: id, tema, pose, modulos, titulo, texto and accion. The tema
    // must equal an id from temasConsejos, or the tip is reachable only without a theme filter.
    // The pose goes through rutaPoseMascota. A pose missing from that table, such as "frontal",
    // falls back to the front view.
    static const std::vector<Consejo> catalogo = {
        {"escala-basica", "escalas", "senalando", lista({"escala", "inicio"}), "¿Cuánto mide en el plano?",
         "Medida en el plano = medida real ÷ denominador de la escala. A 1:100, una pared de 5 m mide 5 m ÷ 100 = "
         "0,05 m = 5 cm.",
         accion("Abrir la calculadora de escalas", "escala", "calculadora")},
        {"escala-inversa", "escalas", "planos", lista({"escala"}), "De plano a realidad",
         "Medida real = medida en el plano × denominador. 3 cm medidos en un plano 1:50 son 3 × 50 = 150 cm = 1,5 m.",
         accion("Calcular al revés", "escala", "calculadora")},
        {"escala-unidades", "escalas", "sorpresa", lista({"escala"}), "Cuidado con las unidades",
         "Antes de dividir, pasa todo a la misma unidad: 1 m = 100 cm = 1000 mm. La mayoría de errores de escala son "
         "errores de unidades.",
         accion("Abrir el conversor de unidades", "escala", "conversor")},
        {"escala-grafica", "escalas", "pulgar", lista({"escala"}), "Usa una escala gráfica",
         "Si tu lámina se imprime reducida o ampliada, la escala numérica deja de valer, pero la escala gráfica (la "
         "regla dibujada) se reduce junto con el dibujo.",
         accion("Crear una regla gráfica", "escala", "regla")},
        {"escala-lamina", "escalas", "planos", lista({"escala", "inicio"}), "¿Cabe mi dibujo en la lámina?",
         "Divide las medidas reales del dibujo entre la escala y compáralas con el área útil del formato (A0–A4) "
         "descontando márgenes y rótulo.",
         accion("Comprobar formatos de lámina", "escala", "laminas")},
        {"calibrar-referencia", "calibrar", "senalando", lista({"escala", "paint"}), "Calibra con una medida conocida",
         "Para medir sobre una imagen, marca dos puntos de una distancia que conozcas (una cota, un eje o una puerta) y "
         "escribe su medida real. Cuanto más larga sea la referencia, más precisa será la calibración.",
         accion("Medir sobre un plano", "escala", "medir")},
        {"calibrar-comprobar", "calibrar", "sorpresa", lista({"escala", "paint"}), "Comprueba en la otra dirección",
         "Añade una segunda referencia perpendicular a la primera. Si la imagen está estirada (escaneos o fotos), la "
         "aplicación te avisará de la deformación.",
         accion("Medir sobre un plano", "escala", "medir")},
        {"calibrar-pdf", "calibrar", "planos", lista({"paint"}), "Planos en PDF",
         "En Vellisca Paint, si el PDF está impreso a una escala conocida, puedes calibrar indicando la escala (por "
         "ejemplo 1:100) en lugar de marcar puntos.",
         accion("Abrir Vellisca Paint", "paint")},
        {"paint-atajos", "herramientas", "guino", lista({"paint"}), "Atajos en Vellisca Paint",
         "Ctrl+Z deshace y Ctrl+Y rehace. Cada herramienta tiene una tecla (por ejemplo A para flecha). Las anotaciones "
         "se guardan solas mientras trabajas.",
         accion("Abrir Vellisca Paint", "paint")},
        {"paint-original", "herramientas", "pulgar", lista({"paint", "proyectos"}), "Tu plano original no se toca",
         "Las anotaciones se guardan aparte, sobre una copia. Puedes exportar a PNG o PDF cuando quieras y tu archivo "
         "original sigue igual.",
         std::nullopt},
        {"normativa-busqueda", "herramientas", "senalando", lista({"normativa"}), "Buscar en la normativa",
         "Escribe una palabra (dormitorio), un código (A.010) o un artículo (art. 10). Pon frases entre comillas para "
         "buscarlas exactas. Cada resultado muestra su fuente y su enlace oficial.",
         accion("Buscar en la normativa", "normativa", "buscar")},
        {"normativa-verificar", "herramientas", "sorpresa", lista({"normativa"}), "Verifica la vigencia",
         "La aplicación no declara vigente ninguna norma por su cuenta. Revisa la fuente oficial y marca la revisión "
         "con la fecha en que la comprobaste.",
         accion("Ver la biblioteca de normas", "normativa", "biblioteca")},
        {"buscador", "modulos", "senalando", {}, "Encuentra cualquier herramienta",
         "Pulsa Ctrl+K y escribe lo que buscas: «lámina», «calibrar», «A.010» o el nombre de un proyecto. No hace "
         "falta escribir tildes.",
         std::nullopt},
        {"lateral", "modulos", "frontal", {}, "Más espacio para trabajar",
         "Pliega la barra lateral con el botón de abajo y usa F11 para la pantalla completa.", std::nullopt},
        {"modulos-organigrama", "modulos", "planos", lista({"inicio", "programa", "organigramas", "ponderados"}),
         "Del programa al diagrama",
         "Primero define los ambientes y sus áreas en «Programa arquitectónico»; después relaciónalos en "
         "«Organigramas» o «Diagramas ponderados».",
         accion("Abrir el programa arquitectónico", "programa")},
        {"ayuda", "modulos", "letrero", {}, "¿Dónde está cada cosa?",
         "En «Ayuda» tienes la lista de todos los módulos con lo que hace cada uno y un acceso directo.",
         accion("Abrir la ayuda", "ayuda")},
        {"proyecto-todo", "organizacion", "pulgar", lista({"proyectos", "inicio"}), "Todo el proyecto en un lugar",
         "Crea un proyecto por cada encargo del taller: guarda ahí imágenes, referencias, notas, planos anotados y "
         "tareas con fecha.",
         accion("Ir a Mis proyectos", "proyectos")},
        {"entregas-dividir", "organizacion", "senalando", lista({"planificador", "calendario", "proyectos"}),
         "Divide la entrega",
         "Separa la entrega en tareas pequeñas con fecha (programa, zonificación, plantas, cortes, lámina). Es más "
         "fácil avanzar a diario que hacerlo todo la última noche.",
         accion("Abrir el planificador", "planificador")},
        {"respaldo", "organizacion", "guino", lista({"configuracion", "inicio"}), "Haz una copia de seguridad",
         "En Configuración puedes exportar todos tus datos a un archivo. Guárdalo en otro disco o en tu nube de vez "
         "en cuando.",
         accion("Ir a Configuración", "configuracion")},
    };
    return catalogo;
}

std::vector<Consejo> ordenarConsejos(const QString& modulo, const QString& tema)
{
    // Works on copies, so reordering never touches the shared catalogue.
    std::vector<Consejo> lista;
    // An empty theme keeps every tip. Otherwise the theme id must match exactly.
    for (const Consejo& c : consejos())
        if (tema.isEmpty() || c.tema == tema)
            lista.push_back(c);
    // Rank 0 means the tip lists this module, 1 means a general tip with no modules, and 2 means a
    // tip for other modules. With an empty module no list holds "", so every tip ranks 1 or 2.
    // Example: module "normativa" with no theme gives normativa-busqueda and normativa-verificar
    // first. Next come buscador, lateral and ayuda. All other tips follow.
    const auto rango = [&](const Consejo& c) { return c.modulos.contains(modulo) ? 0 : c.modulos.isEmpty() ? 1 : 2; };
    // A stable sort keeps catalogue order within each rank. A plain std::sort would not guarantee
    // that order.
    std::stable_sort(lista.begin(), lista.end(), [&](const Consejo& a, const Consejo& b) { return rango(a) < rango(b); });
    return lista;
}

std::vector<Saludo> saludos(const std::vector<Recordatorio>& recordatorios)
{
    // The fixed greetings. The welcome must stay first, because the reminder is inserted right
    // after fijos.front().
    static const std::vector<Saludo> fijos = {
        {"bienvenida", "¡Hola! Bienvenido a Vellisca Studio.", std::nullopt},
        {"disenar", "¡Hola! ¿Qué vamos a diseñar hoy?", accion("Nuevo proyecto", "proyectos", "nuevo")},
        {"escala", "¿Necesitas calcular una escala?", accion("Escala Fácil", "escala", "calculadora")},
        {"entregas", "¡Recuerda revisar tus entregas!", accion("Ver calendario", "calendario")},
        {"paint", "Puedes anotar tus planos en Vellisca Paint.", accion("Abrir Paint", "paint")},
        {"consejos", "¿Quieres un consejo sobre escalas o planos?", accion("Ver consejos", "ayuda", "consejos")},
    };
    // Without reminders, the six fixed greetings are returned as a copy.
    if (recordatorios.empty())
        return fijos;
    // Starts the merged list with the welcome alone.
    std::vector<Saludo> lista{fijos.front()};
    // Only the first reminder is shown. Its text becomes the greeting, and its own route becomes
    // the target of a "Ver" action.
    lista.push_back({QStringLiteral("recordatorio"), recordatorios.front().texto,
                     AccionMascota{QStringLiteral("Ver"), recordatorios.front().ruta}});
    // Appends the remaining five greetings, giving seven in all.
    lista.insert(lista.end(), fijos.begin() + 1, fijos.end());
    return lista;
}

QString rutaPoseMascota(const QString& pose)
{
    // The names here are the pose values used by the tips.
    static const std::pair<const char*, const char*> poses[] = {
        {"letrero", "branding/mascota/mascota-letrero-hd.svg"}, {"senalando", "branding/mascota/pose-senalando.svg"},
        {"planos", "branding/mascota/pose-planos.svg"},         {"pulgar", "branding/mascota/pose-pulgar.svg"},
        {"sonrisa", "branding/mascota/cara-sonrisa.svg"},       {"guino", "branding/mascota/cara-guino.svg"},
        {"sorpresa", "branding/mascota/cara-sorpresa.svg"},     {"cara-pulgar", "branding/mascota/cara-pulgar.svg"},
        {"busto", "branding/mascota/busto-hd.svg"},
    };
    // The match is exact and case-sensitive. A hit is turned into a Qt resource path by prefixing
    // ":/".
    for (const auto& [nombre, archivo] : poses)
        if (pose == QLatin1String(nombre))
            return QStringLiteral(":/") + QLatin1String(archivo);
    // Used for any unknown or empty pose, including "frontal".
    return QStringLiteral(":/branding/mascota-vellisca.svg");
}

} // namespace vellisca
