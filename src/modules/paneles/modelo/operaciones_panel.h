#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <vector>

namespace vellisca {

// Whole-panel edits on a set of element ids. Each returns a new panel and leaves its argument alone; locked
// elements are never moved, aligned, distributed or deleted.
namespace operaciones_panel {

using Json = nlohmann::ordered_json;

// Shifts the given unlocked elements.
Json mover(const Json& panel, const QStringList& ids, double dx, double dy);

// `frente`, `fondo`, `subir` or `bajar`; the selected elements keep their order among themselves.
Json ordenar(const Json& panel, const QStringList& ids, const QString& modo);
// The element taken out and put back at the index, clamped to the list.
Json moverAIndice(const Json& panel, const QString& id, int indice);

// Two or more elements get one new group id and are gathered, in their order, where the frontmost of them stood.
Json agrupar(const Json& panel, const QStringList& ids);
Json desagrupar(const Json& panel, const QStringList& ids);

// Deep copies with new ids, shifted and unlocked; each group among the copies gets a new id of its own.
std::vector<Json> clonar(const std::vector<Json>& elementos, double desplazamiento = 5);
// The selected elements in list order.
std::vector<Json> copiar(const Json& panel, const QStringList& ids);

struct Resultado {
    Json panel;
    QStringList seleccion;
    int bloqueados = 0; // locked elements that were left in place
};
// Clones of the selected elements in front of all others; the clones are the new selection.
Resultado duplicar(const Json& panel, const QStringList& ids);
// Removes the selected elements but the locked ones, which are counted.
Resultado eliminar(const Json& panel, const QStringList& ids);
// Appends the clones of the clipboard (5 mm further each time) and selects them; the clipboard becomes the clones.
Resultado pegar(const Json& panel, std::vector<Json>& portapapeles);
// Copies the unlocked selected elements to the clipboard and removes them; locked ones stay, counted, and are not
// copied, so a paste never makes unlocked twins of what could not be cut.
Resultado cortar(const Json& panel, const QStringList& ids, std::vector<Json>& portapapeles);

// `izquierda`, `centro-h`, `derecha`, `arriba`, `centro-v`, `abajo`: against the margins for one unit (a group or
// a single element), else against the union of the selection.
Json alinear(const Json& panel, const QStringList& ids, const QString& direccion);
// `h` or `v`: three or more elements with equal gaps, the outer two staying.
Json repartir(const Json& panel, const QStringList& ids, const QString& eje);

// The message for a deletion that left locked elements behind.
QString avisoBloqueados(int n);

} // namespace operaciones_panel

} // namespace vellisca
