/*
 * Holds the fixed tables behind the annotation tool bar and side panel. There is one record per
 * tool, with its id, shortcut key, tool bar group, title and help, plus the colour palette. Both
 * tables are built once on first use and returned by reference, so callers may keep the
 * references. datosHerramientaAnotacion looks up a tool's record, and lineaAyudaAnotacion formats
 * its help line from that record.
 */
#include "modules/paint/modelo/herramientas_anotacion.h"

namespace vellisca {

using namespace Qt::StringLiterals;
using H = HerramientaAnotacion;

const std::vector<DatosHerramientaAnotacion>& herramientasAnotacion()
{
    // The order of the table is the tool bar's order, and each change in the group number (0 to 4)
    // marks where a divider goes. Each of the 17 enum values appears exactly once.
    static const std::vector<DatosHerramientaAnotacion> lista = {
        {H::seleccionar, u"seleccionar"_s, u'V', 0, u"Seleccionar"_s,
         u"Clic para seleccionar; arrastra para mover; Supr para eliminar; doble clic en un texto para editarlo."_s},
        {H::mano, u"mano"_s, u'H', 0, u"Desplazar"_s,
         u"Arrastra para moverte por el plano. Rueda del ratón: zoom. También: barra espaciadora o botón central."_s},
        {H::lapiz, u"lapiz"_s, u'P', 1, u"Lápiz"_s, u"Dibujo libre."_s},
        {H::resaltador, u"resaltador"_s, u'Y', 1, u"Resaltador"_s, u"Trazo ancho y translúcido que no tapa el plano."_s},
        {H::borrador, u"borrador"_s, u'E', 1, u"Borrador"_s,
         u"Pasa sobre las anotaciones para borrarlas. El plano original nunca se borra."_s},
        {H::linea, u"linea"_s, u'L', 2, u"Línea"_s, u"Arrastra de un punto a otro. Mayús: ángulos de 45°."_s},
        {H::flecha, u"flecha"_s, u'A', 2, u"Flecha"_s, u"Arrastra desde el origen hasta la punta. Mayús: ángulos de 45°."_s},
        {H::rect, u"rect"_s, u'R', 2, u"Rectángulo"_s, u"Arrastra en diagonal. Mayús: cuadrado."_s},
        {H::elipse, u"elipse"_s, u'O', 2, u"Círculo / elipse"_s, u"Arrastra en diagonal. Mayús: círculo."_s},
        {H::nube, u"nube"_s, u'N', 2, u"Nube de revisión"_s, u"Arrastra para encerrar la zona que hay que revisar."_s},
        {H::texto, u"texto"_s, u'T', 3, u"Texto"_s, u"Clic donde quieras escribir."_s},
        {H::nota, u"nota"_s, u'S', 3, u"Nota adhesiva"_s, u"Clic para pegar una nota."_s},
        {H::comentario, u"comentario"_s, u'C', 3, u"Comentario numerado"_s,
         u"Clic para añadir un comentario con número; el texto aparece en el panel."_s},
        {H::cota, u"cota"_s, u'D', 4, u"Cota"_s,
         u"Arrastra entre dos puntos. Muestra la medida real si la imagen está calibrada. Mayús: 45°."_s},
        {H::longitud, u"longitud"_s, u'M', 4, u"Medir longitud"_s, u"Clic en cada punto; doble clic o Intro para terminar."_s},
        {H::area, u"area"_s, u'G', 4, u"Medir área"_s,
         u"Clic en cada vértice; clic en el primero, doble clic o Intro para cerrar."_s},
        {H::calibrar, u"calibrar"_s, u'K', 4, u"Calibrar"_s,
         u"Marca los extremos de una medida conocida e indica cuánto mide en la realidad."_s},
    };
    return lista;
}

const DatosHerramientaAnotacion& datosHerramientaAnotacion(HerramientaAnotacion herramienta)
{
    // This is a linear search over the table. A value missing from it falls back to the first
    // entry, seleccionar, so a valid reference is always returned.
    for (const auto& datos : herramientasAnotacion())
        if (datos.herramienta == herramienta)
            return datos;
    return herramientasAnotacion().front();
}

QString lineaAyudaAnotacion(HerramientaAnotacion herramienta)
{
    const auto& datos = datosHerramientaAnotacion(herramienta);
    // For example, lapiz gives "Lápiz: Dibujo libre."
    return datos.titulo + u": "_s + datos.ayuda;
}

const std::vector<QString>& paletaAnotacion()
{
    // Nine colours as hex strings, in the order they are offered.
    static const std::vector<QString> paleta = {u"#d62828"_s, u"#f77f00"_s, u"#f5b81c"_s, u"#2a9d8f"_s, u"#2563c9"_s,
                                                u"#7c3aed"_s, u"#0f1f3d"_s, u"#ffffff"_s, u"#000000"_s};
    return paleta;
}

} // namespace vellisca
