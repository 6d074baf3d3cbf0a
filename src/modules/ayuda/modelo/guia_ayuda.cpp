/*
 * Supplies the help screen's content: a short guide per module id, the keyboard shortcut list, and
 * the choice of which help tab to open. A guide text comes first from a fixed table and otherwise
 * from the registered module's own description.
 */
#include "modules/ayuda/modelo/guia_ayuda.h"

#include "base/registro_modulos.h"

namespace vellisca {

QString textoGuia(const QString& modulo)
{
    // The entries are UTF-8 literals, decoded only when an id matches. The table is searched from
    // the front and the first equal id wins.
    static const std::pair<const char*, const char*> guia[] = {
        {"inicio", "Resumen del día: buscador, accesos rápidos, proyectos recientes, entregas, tareas y archivos recientes."},
        {"proyectos", "Un espacio por proyecto con notas, imágenes, planos anotados, referencias, tareas y fecha de entrega."},
        {"escala", "Calculadora de escalas con fórmula, comparar escalas, regla gráfica, formatos de lámina, conversor y "
                   "medir sobre una imagen."},
        {"paint", "Anota planos e imágenes: flechas, nubes, textos, notas, cotas y medidas calibradas. Exporta a PNG y PDF."},
        {"normativa", "Índice oficial del RNE y búsqueda en el texto de los PDF oficiales que importes, con fuente y "
                      "enlace oficial."},
        {"organigramas", "Organigramas funcionales y diagramas de burbujas con nodos, conexiones y zonas."},
        {"ponderados", "Matriz de relaciones con intensidad y diagrama ponderado generado a partir de ella."},
        {"programa", "Cuadro de ambientes por zonas con áreas, subtotales, circulación y exportación."},
        {"calendario", "Entregas, clases y exámenes en una vista mensual."},
        {"planificador", "Todas tus tareas, por estado, fecha y proyecto."},
        {"calculadoras", "Áreas, perímetros, pendientes, escaleras y temporizador de estudio."},
        {"biblioteca", "Tu biblioteca local de recursos y los recursos de la web de Vellisca."},
        {"favoritos", "Todo lo que marcaste con estrella: proyectos, normas y herramientas."},
        {"configuracion", "Tema, tamaño de la interfaz, mascota, copia de seguridad, papelera y datos."},
        {"ayuda", "Esta pantalla."},
    };
    for (const auto& [id, texto] : guia)
        if (modulo == QLatin1String(id))
            return QString::fromUtf8(texto);
    // A module with no guide entry falls back to its registered description. An id that matches
    // neither gives an empty text.
    const Modulo* registrado = buscarModulo(modulo);
    return registrado ? registrado->descripcion : QString();
}

const std::vector<Atajo>& atajosTeclado()
{
    // Shown in this order. Some letters (E, D, M, N, O, S) appear under both Paint tools, because
    // each row names the mode in which it applies.
    static const std::vector<Atajo> atajos = {
        {"Ctrl + K", "Ir al buscador general"},
        {"F11", "Pantalla completa"},
        {"Esc", "Cerrar ventanas y paneles"},
        {"Ctrl + Z / Ctrl + Y", "Deshacer / rehacer en Vellisca Paint y en los diagramas"},
        {"W, Q, O, N, S, M", "Paint · dibujo arquitectónico: muro, habitación, puerta, ventana, símbolos, ambiente"},
        {"B, E, D, U", "Paint · dibujo arquitectónico: lápiz (presión), borrador, cota, medir"},
        {"Escribir 3.5 + Intro", "Paint · dibujo arquitectónico: longitud exacta del muro o la línea que dibujas"},
        {"V, H, P, Y, E", "Paint · anotar planos: seleccionar, desplazar, lápiz, resaltador, borrador"},
        {"L, A, R, O, N", "Paint · anotar planos: línea, flecha, rectángulo, círculo, nube de revisión"},
        {"T, S, C", "Paint · anotar planos: texto, nota adhesiva, comentario numerado"},
        {"D, M, G, K", "Paint · anotar planos: cota, medir longitud, medir área, calibrar"},
        {"Supr", "Eliminar la selección (Paint y diagramas)"},
        {"Intro", "Terminar una medida de varios puntos"},
    };
    return atajos;
}

QString pestanaAyuda(const QString& sub)
{
    // Only these four tab ids are accepted. Anything else, an empty string included, opens
    // consejos.
    for (const char* id : {"consejos", "modulos", "atajos", "en-linea"})
        if (sub == QLatin1String(id))
            return sub;
    return QStringLiteral("consejos");
}

} // namespace vellisca
