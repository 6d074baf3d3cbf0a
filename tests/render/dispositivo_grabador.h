// A paint device that keeps what was drawn on it instead of pixels, so tests can count segments and dots and see
// pens and transforms.
#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QTransform>

#include <memory>
#include <vector>

// Paint engine that appends one Trazo per draw call, carrying the pen, brush and transform last
// set through updateState.
class MotorGrabador : public QPaintEngine {
public:
    // One recorded call. cuantos is the line or rectangle count for batched calls and 1 for the
    // others.
    struct Trazo {
        enum Tipo { lineas, rectangulos, poligono, camino, relleno } tipo;
        int cuantos = 0;
        QPen pluma;
        QBrush brocha;
        QTransform transformacion;
        QRectF caja; // in device coordinates
        std::vector<QRectF> rectangulosDibujados; // drawn rectangles, drawing units
    };

    // Claiming every feature keeps QPainter from emulating them, so calls reach these overrides as
    // they were drawn.
    MotorGrabador() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    // Only pen, brush and transform changes are kept; other state changes are ignored.
    void updateState(const QPaintEngineState& estado) override
    {
        if (estado.state() & DirtyPen)
            pluma_ = estado.pen();
        if (estado.state() & DirtyBrush)
            brocha_ = estado.brush();
        if (estado.state() & DirtyTransform)
            transformacion_ = estado.transform();
    }
    // The box spans both ends of every line in the batch.
    void drawLines(const QLineF* lineas, int cuantas) override
    {
        QPolygonF puntos;
        for (int i = 0; i < cuantas; ++i)
            puntos << lineas[i].p1() << lineas[i].p2();
        anotar(Trazo::lineas, cuantas, puntos.boundingRect());
    }
    void drawRects(const QRectF* rects, int cuantos) override
    {
        QRectF caja;
        std::vector<QRectF> lista(rects, rects + cuantos);
        for (const QRectF& r : lista)
            caja |= r;
        anotar(Trazo::rectangulos, cuantos, caja);
        // anotar has just pushed this call's entry, so back() is that entry.
        trazos.back().rectangulosDibujados = std::move(lista);
    }
    void drawPolygon(const QPointF* puntos, int cuantos, PolygonDrawMode) override
    {
        anotar(Trazo::poligono, 1, QPolygonF(QList<QPointF>(puntos, puntos + cuantos)).boundingRect());
    }
    void drawPath(const QPainterPath& camino) override { anotar(Trazo::camino, 1, camino.boundingRect()); }
    // Pixmaps and images are kept only as their target rectangle, under the relleno type.
    void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override { anotar(Trazo::relleno, 1, r); }
    void drawImage(const QRectF& r, const QImage&, const QRectF&, Qt::ImageConversionFlags) override
    {
        anotar(Trazo::relleno, 1, r);
    }

    std::vector<Trazo> trazos;

private:
    void anotar(Trazo::Tipo tipo, int cuantos, const QRectF& caja)
    {
        // caja is mapped into device coordinates with the current transform, while
        // rectangulosDibujados stay in drawing units.
        trazos.push_back({tipo, cuantos, pluma_, brocha_, transformacion_, transformacion_.mapRect(caja), {}});
    }
    QPen pluma_;
    QBrush brocha_;
    QTransform transformacion_;
};

// Paint device of a given pixel size whose engine is the recorder, reported at 96 dpi.
class DispositivoGrabador : public QPaintDevice {
public:
    DispositivoGrabador(int ancho, int alto) : ancho_(ancho), alto_(alto) {}
    QPaintEngine* paintEngine() const override { return &motor_; }
    MotorGrabador& motor() const { return motor_; }

protected:
    int metric(PaintDeviceMetric metrica) const override
    {
        switch (metrica) {
        case PdmWidth: return ancho_;
        case PdmHeight: return alto_;
        // Millimetres at 96 dpi: px × 25.4 / 96 = px × 254 / 960, in integer division.
        case PdmWidthMM: return ancho_ * 254 / 960;
        case PdmHeightMM: return alto_ * 254 / 960;
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    int ancho_;
    int alto_;
    // mutable because the const paintEngine() must hand out a non-const engine.
    mutable MotorGrabador motor_;
};
