/*
 * Implements a paint device whose engine writes SVG. MotorSvg keeps the pen, brush, transform,
 * opacity and clip that QPainter passes through updateState. Each draw call turns its geometry
 * into a path or image element appended to one EscritorSvg document. Geometry is mapped through
 * the current transform before writing, so output is in device units and needs no SVG transforms.
 * Clips are written as clipPath definitions only when something is first drawn under them.
 * DispositivoSvg owns the engine and reports 96 dpi metrics to QPainter.
 */
#include "render/dispositivo_svg.h"

#include "files/escritor_svg.h"

#include <QBuffer>
#include <QImage>
#include <QPaintEngine>
#include <QPainterPath>

#include <cmath>
#include <optional>

namespace vellisca {

class MotorSvg : public QPaintEngine {
public:
    // AllFeatures tells QPainter that the engine handles every feature itself, so QPainter
    // emulates none of them. The root's width, height and viewBox all equal the device size, so
    // one SVG unit is one device pixel.
    MotorSvg(int ancho, int alto)
        : QPaintEngine(QPaintEngine::AllFeatures),
          svg_({{QStringLiteral("width"), QString::number(ancho)},
                {QStringLiteral("height"), QString::number(alto)},
                {QStringLiteral("viewBox"), QStringLiteral("0 0 %1 %2").arg(ancho).arg(alto)}})
    {
    }

    // There is nothing to open or close: elements are appended as they are drawn, and texto()
    // returns whatever has been written so far.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& estado) override
    {
        // Only the parts QPainter marks dirty are copied; the others keep their last value.
        const auto cambios = estado.state();
        if (cambios & DirtyPen)
            pluma_ = estado.pen();
        if (cambios & DirtyBrush)
            brocha_ = estado.brush();
        // The transform is updated before the clip below, because a clip arriving in the same call
        // is mapped with this transform.
        if (cambios & DirtyTransform)
            transformacion_ = estado.transform();
        if (cambios & DirtyOpacity)
            opacidad_ = estado.opacity();
        if (cambios & (DirtyClipPath | DirtyClipRegion | DirtyClipEnabled)) {
            if (!estado.isClipEnabled() || estado.clipOperation() == Qt::NoClip) {
                recorte_.reset();
            } else {
                // A region alone is converted to a path; when a path is also dirty, the path is
                // used. The clip is stored already mapped to device units, like all written
                // geometry.
                QPainterPath recorte = cambios & DirtyClipRegion && !(cambios & DirtyClipPath)
                                           ? [&] {
                                                 QPainterPath p;
                                                 p.addRegion(estado.clipRegion());
                                                 return p;
                                             }()
                                           : estado.clipPath();
                recorte = transformacion_.map(recorte);
                // IntersectClip combines the new clip with the current one; any other operation
                // replaces it.
                if (estado.clipOperation() == Qt::IntersectClip && recorte_)
                    recorte = recorte_->intersected(recorte);
                recorte_ = recorte;
                // Clearing the id makes the next drawing write a new clipPath for the changed
                // clip.
                idRecorte_.clear();
            }
        }
    }

    void drawPath(const QPainterPath& camino) override { escribir(camino, true); }

    // Lines are only ever stroked, never filled.
    void drawLines(const QLineF* lineas, int cuantas) override
    {
        QPainterPath camino;
        for (int i = 0; i < cuantas; ++i) {
            camino.moveTo(lineas[i].p1());
            camino.lineTo(lineas[i].p2());
        }
        escribir(camino, false);
    }

    void drawRects(const QRectF* rects, int cuantos) override
    {
        QPainterPath camino;
        for (int i = 0; i < cuantos; ++i)
            camino.addRect(rects[i]);
        escribir(camino, true);
    }

    void drawPolygon(const QPointF* puntos, int cuantos, PolygonDrawMode modo) override
    {
        QPainterPath camino;
        camino.addPolygon(QPolygonF(QList<QPointF>(puntos, puntos + cuantos)));
        // Polylines stay open and unfilled; the other modes are closed and filled with the
        // matching fill rule.
        if (modo != PolylineMode)
            camino.closeSubpath();
        camino.setFillRule(modo == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        escribir(camino, modo != PolylineMode);
    }

    void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& origen) override
    {
        drawImage(r, pixmap.toImage(), origen, Qt::AutoColor);
    }

    void drawImage(const QRectF& r, const QImage& imagen, const QRectF& origen, Qt::ImageConversionFlags) override
    {
        QByteArray png;
        QBuffer salida(&png);
        salida.open(QIODevice::WriteOnly);
        // Only the source rectangle is copied, encoded as PNG and embedded below as a base64 data
        // URI.
        imagen.copy(origen.toAlignedRect()).save(&salida, "PNG");
        // mapRect returns a bounding box, so a rotated or sheared image is written axis-aligned
        // and stretched to that box, with preserveAspectRatio none.
        const QRectF destino = transformacion_.mapRect(r);
        svg_.vacio(QStringLiteral("image"),
                   conRecorte({{QStringLiteral("x"), EscritorSvg::numero(destino.x())},
                               {QStringLiteral("y"), EscritorSvg::numero(destino.y())},
                               {QStringLiteral("width"), EscritorSvg::numero(destino.width())},
                               {QStringLiteral("height"), EscritorSvg::numero(destino.height())},
                               {QStringLiteral("opacity"), EscritorSvg::numero(opacidad_)},
                               {QStringLiteral("preserveAspectRatio"), QStringLiteral("none")},
                               {QStringLiteral("href"),
                                QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64())}}));
    }

    // Text is written as its outline, filled with the pen's brush and not stroked, because
    // QPainter draws text in the pen colour. The brush and pen are put back afterwards.
    void drawTextItem(const QPointF& p, const QTextItem& texto) override
    {
        QPainterPath camino;
        camino.addText(p, texto.font(), texto.text());
        QBrush anterior = brocha_;
        brocha_ = pluma_.brush();
        const QPen pluma = pluma_;
        pluma_ = Qt::NoPen;
        escribir(camino, true);
        pluma_ = pluma;
        brocha_ = anterior;
    }

    QString texto() const { return svg_.texto(); }

private:
    static QString color(const QColor& c) { return c.name(QColor::HexRgb); }

    // QPainterPath stores a cubic as a CurveTo element followed by two data elements, which get a
    // plain space. One curve therefore reads "C1 2 3 4 5 6". Coordinates are rounded to
    // hundredths.
    static QString datos(const QPainterPath& camino)
    {
        QString d;
        d.reserve(camino.elementCount() * 16);
        for (int i = 0; i < camino.elementCount(); ++i) {
            const QPainterPath::Element e = camino.elementAt(i);
            if (e.isMoveTo())
                d += QLatin1Char('M');
            else if (e.isLineTo())
                d += QLatin1Char('L');
            else if (e.isCurveTo())
                d += QLatin1Char('C');
            else
                d += QLatin1Char(' ');
            d += EscritorSvg::numero(std::round(e.x * 100) / 100) + QLatin1Char(' ') +
                 EscritorSvg::numero(std::round(e.y * 100) / 100);
        }
        return d;
    }

    // A clipPath is written once per clip change, with ids r1, r2 and so on; later drawings under
    // the same clip reuse its id.
    EscritorSvg::Atributos conRecorte(EscritorSvg::Atributos atributos)
    {
        if (recorte_) {
            if (idRecorte_.isEmpty()) {
                idRecorte_ = QStringLiteral("r%1").arg(++recortes_);
                svg_.abrir(QStringLiteral("clipPath"), {{QStringLiteral("id"), idRecorte_}});
                svg_.vacio(QStringLiteral("path"), {{QStringLiteral("d"), datos(*recorte_)}});
                svg_.cerrar();
            }
            atributos.emplace_back(QStringLiteral("clip-path"), QStringLiteral("url(#%1)").arg(idRecorte_));
        }
        return atributos;
    }

    void escribir(const QPainterPath& camino, bool rellenable)
    {
        // The path is filled only when the caller allows it and a brush is set; only the brush
        // colour is written.
        const bool rellena = rellenable && brocha_.style() != Qt::NoBrush;
        const bool traza = pluma_.style() != Qt::NoPen;
        // If nothing would be visible, or the path is empty, no element is written.
        if ((!rellena && !traza) || camino.isEmpty())
            return;
        EscritorSvg::Atributos a{{QStringLiteral("d"), datos(transformacion_.map(camino))}};
        if (rellena) {
            const QColor c = brocha_.color();
            a.emplace_back(QStringLiteral("fill"), color(c));
            if (c.alpha() != 255)
                a.emplace_back(QStringLiteral("fill-opacity"), EscritorSvg::numero(c.alphaF()));
            if (camino.fillRule() == Qt::OddEvenFill)
                a.emplace_back(QStringLiteral("fill-rule"), QStringLiteral("evenodd"));
        } else {
            a.emplace_back(QStringLiteral("fill"), QStringLiteral("none"));
        }
        if (traza) {
            // sqrt(|det|) is the transform's mean linear scale. A uniform scale of 2 has
            // determinant 4 and gives 2, so a 1.5-unit pen is written as 3.
            const double escala = std::sqrt(std::fabs(transformacion_.determinant()));
            // Cosmetic pens are already in device pixels and get at least 1; any width that comes
            // out as 0 is written as 1.
            const double ancho = pluma_.isCosmetic() ? std::max(1.0, pluma_.widthF())
                                                     : std::max(pluma_.widthF(), 0.0) * escala;
            const QColor c = pluma_.color();
            a.emplace_back(QStringLiteral("stroke"), color(c));
            if (c.alpha() != 255)
                a.emplace_back(QStringLiteral("stroke-opacity"), EscritorSvg::numero(c.alphaF()));
            a.emplace_back(QStringLiteral("stroke-width"), EscritorSvg::numero(ancho > 0 ? ancho : 1));
            const Qt::PenCapStyle tapa = pluma_.capStyle();
            a.emplace_back(QStringLiteral("stroke-linecap"), tapa == Qt::RoundCap    ? QStringLiteral("round")
                                                             : tapa == Qt::SquareCap ? QStringLiteral("square")
                                                                                     : QStringLiteral("butt"));
            const Qt::PenJoinStyle union_ = pluma_.joinStyle();
            a.emplace_back(QStringLiteral("stroke-linejoin"), union_ == Qt::RoundJoin   ? QStringLiteral("round")
                                                              : union_ == Qt::BevelJoin ? QStringLiteral("bevel")
                                                                                        : QStringLiteral("miter"));
            if (pluma_.style() != Qt::SolidLine) {
                QString patron;
                // Qt's dash lengths are in pen widths, so each is multiplied by the written width;
                // a 3-pixel DashLine with pattern [4, 2] becomes "12 6".
                for (const double v : pluma_.dashPattern())
                    patron += (patron.isEmpty() ? QString() : QStringLiteral(" ")) + EscritorSvg::numero(v * ancho);
                if (!patron.isEmpty())
                    a.emplace_back(QStringLiteral("stroke-dasharray"), patron);
            }
        }
        if (opacidad_ < 1)
            a.emplace_back(QStringLiteral("opacity"), EscritorSvg::numero(opacidad_));
        svg_.vacio(QStringLiteral("path"), conRecorte(std::move(a)));
    }

    EscritorSvg svg_;
    QPen pluma_;
    QBrush brocha_;
    QTransform transformacion_;
    double opacidad_ = 1;
    // The current clip in device units, or empty when clipping is off.
    std::optional<QPainterPath> recorte_;
    // The id of the clipPath written for recorte_, which stays empty until a drawing needs it.
    QString idRecorte_;
    // Counter that keeps clipPath ids unique within one document.
    int recortes_ = 0;
};

DispositivoSvg::DispositivoSvg(int ancho, int alto)
    : ancho_(ancho), alto_(alto), motor_(std::make_unique<MotorSvg>(ancho, alto))
{
}

DispositivoSvg::~DispositivoSvg() = default;

QPaintEngine* DispositivoSvg::paintEngine() const
{
    return motor_.get();
}

QString DispositivoSvg::texto() const
{
    return motor_->texto();
}

int DispositivoSvg::metric(PaintDeviceMetric metrica) const
{
    switch (metrica) {
    case PdmWidth: return ancho_;
    case PdmHeight: return alto_;
    // Millimetres are computed at 96 dpi, so 960 pixels give 254 mm.
    case PdmWidthMM: return qRound(ancho_ * 25.4 / 96);
    case PdmHeightMM: return qRound(alto_ * 25.4 / 96);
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

} // namespace vellisca
