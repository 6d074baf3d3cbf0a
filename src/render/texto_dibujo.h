#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

namespace vellisca {

// How one line of drawing text is set.
struct EstiloTexto {
    enum class Alinear { izquierda, centro, derecha };
    enum class Base { alfabetica, media };

    QColor color = QColor(0x11, 0x11, 0x11);
    int peso = 500;
    Alinear alinear = Alinear::izquierda;
    Base base = Base::alfabetica;
    double rot = 0; // radians
    std::optional<QColor> fondo;
};

// Text in drawings is laid out once at a fixed reference size, unhinted, and then scaled to its em height, so
// that its width on the sheet is the same at every zoom, on every screen and in every export.
class TextoDibujo {
public:
    // The text's advance width for an em height of `altura`.
    static double ancho(const QString& texto, double altura, int peso = 500);
    // One line whose em height is `altura` drawing units, at `posicion` (the baseline point given by the
    // alignment), in the painter's current units.
    static void dibujar(QPainter& pintor, const QString& texto, const QPointF& posicion, double altura,
                        const EstiloTexto& estilo);
};

inline void dibujarTexto(QPainter& pintor, const QString& texto, const QPointF& posicion, double altura,
                         const EstiloTexto& estilo)
{
    TextoDibujo::dibujar(pintor, texto, posicion, altura, estilo);
}

} // namespace vellisca
