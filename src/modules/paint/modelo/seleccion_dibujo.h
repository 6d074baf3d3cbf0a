#pragma once

#include "models/dibujo.h"
#include "models/geometria_dibujo.h"

#include <QPointF>
#include <QString>

#include <optional>
#include <vector>

namespace vellisca {

// Whether the point hits the element within t metres; `alturaTexto` is a text's real height.
bool tocaElemento(const ElementoDibujo& elemento, const QPointF& punto, double t,
                  const std::vector<ElementoDibujo>& muros, double alturaTexto);
// The topmost element hit on a visible, unlocked layer: per layer from the top, openings first, room areas last.
const ElementoDibujo* elementoEn(const Dibujo& dibujo, const QPointF& punto, double t);

// The points a single selected element shows as handles, in order: wall, line, arrow, dimension and rectangle ends;
// every polyline and room point; a circle's radius point.
std::vector<QPointF> puntosEditables(const ElementoDibujo& elemento);

// A move's displacement as the magnet and Shift shape it; nothing while it is still nil.
std::optional<QPointF> desplazamientoArrastre(const QPointF& d, bool iman, bool alt, bool mayus);
// The opening slid to the pointer's projection on its wall (0.05 m steps when `redondear`), kept on the wall.
Dibujo deslizarAbertura(const Dibujo& base, const QString& id, const QPointF& puntero, bool redondear);
// Sets point `indice` of the element; a wall's joined corners follow unless `soltar` (Alt) detaches them.
Dibujo moverPunto(const Dibujo& base, const QString& id, int indice, const QPointF& destino, bool soltar);
// Walls other than `id` with an end within 0.1 mm of the point: they must not snap a corner onto itself.
QSet<QString> murosUnidosEn(const Dibujo& dibujo, const QString& id, const QPointF& punto);

// The selected elements of an open drawing, the internal clipboard and the commands on them. Each command
// returns the new document and leaves the caller to record it as one undo step.
class SeleccionDibujo {
public:
    const std::vector<QString>& ids() const { return ids_; }
    bool vacia() const { return ids_.empty(); }
    bool contiene(const QString& id) const;
    void fijar(std::vector<QString> ids) { ids_ = std::move(ids); }
    void limpiar() { ids_.clear(); }
    // Keeps only ids that still exist.
    void depurar(const Dibujo& dibujo);

    // The element with every element of its group.
    static std::vector<QString> conGrupo(const Dibujo& dibujo, const QString& id);
    // A pick: replaces the selection with the element's group, or with Shift adds it (removes it when the whole
    // group is already selected).
    void elegir(const Dibujo& dibujo, const QString& id, bool mayus);
    // A window from p to q in metres: to the right only what lies wholly inside, to the left what touches it.
    void ventana(const Dibujo& dibujo, const QPointF& p, const QPointF& q, bool mayus);
    void todo(const Dibujo& dibujo);

    Dibujo girar(const Dibujo& dibujo, double angulo) const;
    Dibujo espejar(const Dibujo& dibujo) const;
    Dibujo invertirAberturas(const Dibujo& dibujo) const;
    Dibujo agrupar(const Dibujo& dibujo) const;
    Dibujo desagrupar(const Dibujo& dibujo) const;
    Dibujo alFrente(const Dibujo& dibujo) const;
    Dibujo alFondo(const Dibujo& dibujo) const;
    Dibujo eliminar(const Dibujo& dibujo);
    // The selection moved by d from the base document (a drag's start, or the document for a nudge).
    Dibujo mover(const Dibujo& base, const QPointF& d) const;

    // How many elements went to the clipboard.
    int copiar(const Dibujo& dibujo);
    Dibujo cortar(const Dibujo& dibujo);
    // The clipboard's copies 0.5 m down and right, selected; they become the clipboard, so pastes step on.
    Dibujo pegar(const Dibujo& dibujo);
    Dibujo duplicar(const Dibujo& dibujo);
    const std::vector<ElementoDibujo>& portapapeles() const { return portapapeles_; }

private:
    std::vector<ElementoDibujo> copias(const Dibujo& dibujo) const;
    Dibujo pegarCopias(const Dibujo& dibujo, const std::vector<ElementoDibujo>& copias, bool alPortapapeles);

    std::vector<QString> ids_;
    std::vector<ElementoDibujo> portapapeles_;
};

} // namespace vellisca
