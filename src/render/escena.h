#pragma once

#include <QByteArray>
#include <QColor>
#include <QPainterPath>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QPainter;

namespace vellisca {

// How a primitive is painted. A shape with neither fill nor stroke paints nothing.
struct EstiloEscena {
    std::optional<QColor> relleno;
    QString patron; // id of a pattern of the scene filling the shape, over `relleno`
    std::optional<QColor> trazo;
    double grosor = 1;
    std::vector<double> guiones; // dash and gap lengths in scene units; empty: solid
    double opacidad = 1;
};

enum class AnclaTexto { inicio, medio, fin };

// One thing a diagram draws, in scene units (the SVG's user units, the PNG's pixels before the factor).
struct PrimitivaEscena {
    enum class Tipo { ruta, texto };
    Tipo tipo = Tipo::ruta;
    QPainterPath ruta;
    // Text: its alphabetic baseline starts, centres or ends at `origen` as `ancla` says.
    QString texto;
    QPointF origen;
    double tamano = 12;
    int peso = 400;
    QStringList familias{QStringLiteral("Montserrat"), QStringLiteral("Liberation Sans")};
    AnclaTexto ancla = AnclaTexto::inicio;
    EstiloEscena estilo;
    // On screen only (selection marks, hover hints): an export leaves it out.
    bool noExportar = false;
    // What the pointer finds here. Only a primitive with a tag answers `Escena::tocado`. `anchoToque` is the width
    // of the band around the outline that counts as on it (at least the stroke's own width); a filled shape also
    // answers anywhere inside.
    QString etiqueta;
    double anchoToque = 0;
    std::optional<Qt::CursorShape> cursor;
    QString ayuda;
};

// A tile that repeats from the scene's origin, for hatches and textures.
struct PatronEscena {
    QString id;
    QSizeF celda;
    std::vector<PrimitivaEscena> contenido;
};

// A display list the diagrams build once and hand to either backend: SVG text (on EscritorSvg) or any QPainter.
// Both read the same primitives, so the picture and the SVG never disagree.
class Escena {
public:
    Escena(double ancho, double alto) : ancho_(ancho), alto_(alto) {}

    void agregar(PrimitivaEscena primitiva) { primitivas_.push_back(std::move(primitiva)); }
    void agregarPatron(PatronEscena patron) { patrones_.push_back(std::move(patron)); }

    double ancho() const { return ancho_; }
    double alto() const { return alto_; }
    const std::vector<PrimitivaEscena>& primitivas() const { return primitivas_; }
    const std::vector<PatronEscena>& patrones() const { return patrones_; }

    // The SVG element as the screen shows it: marked primitives carry `data-no-exportar`.
    QString svg() const;
    // Paints onto a painter whose transform maps scene units where they belong; `exportando` leaves out the
    // primitives marked not for export.
    void pintar(QPainter& pintor, bool exportando) const;
    // The topmost tagged primitive under `punto` (scene units), or null: later primitives paint over earlier ones,
    // so they are asked first.
    const PrimitivaEscena* tocado(const QPointF& punto) const;

private:
    double ancho_;
    double alto_;
    std::vector<PrimitivaEscena> primitivas_;
    std::vector<PatronEscena> patrones_;
};

inline const QString mensajeSvgSinImagen = QStringLiteral("No se pudo convertir el dibujo en imagen.");
inline const QString mensajeSvgDemasiadoGrande =
    QStringLiteral("No se pudo generar la imagen (puede ser demasiado grande).");

// The scene as a standalone SVG file: an XML declaration, a line break and the root element with the SVG namespace
// and `width`/`height` set to the rounded sizes, without anything marked not for export and without `style` or
// `class` on the root.
QString serializeSvg(const Escena& escena, double ancho, double alto);

// The scene for export over white on round(ancho × factor) × round(alto × factor) pixels, as PNG bytes. The size is
// checked before anything is allocated. Throws Error mensajeSvgDemasiadoGrande when it does not fit or cannot be
// encoded, mensajeSvgSinImagen when the scene cannot be drawn.
QByteArray svgToPng(const Escena& escena, double ancho, double alto, double factor = 2);

} // namespace vellisca
