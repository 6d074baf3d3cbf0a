/*
 * Turns a narrow subset of SVG into QPainterPaths and paints them as line icons. IconoLineal::leer
 * walks the XML. The first element must be an svg root with a four-number viewBox, fill none and
 * stroke currentColor. Every later element is rejected if it carries its own stroke, transform,
 * style or similar attribute, or a fill other than none or currentColor. figuraDe turns each
 * accepted element into a path, using leerDatosTrazo for path data and leerPuntos for point lists.
 * Any failure anywhere yields no icon rather than a partial one. pintar maps the viewBox onto a
 * target rectangle and draws every shape with one round pen.
 */
#include "shell/icono_lineal.h"

#include <QColor>
#include <QPainter>
#include <QXmlStreamReader>

#include <cmath>
#include <numbers>

namespace vellisca {

namespace {

// Reads the numbers and flags of a path's data, in the compact forms SVG allows (".5.5", "1-2", "a1 1 0 01 …").
class LectorDatos {
public:
    // Holds a view, not a copy, so the text must outlive the reader; pos_ starts at the first
    // character.
    explicit LectorDatos(QStringView datos) : datos_(datos) {}

    void saltarSeparadores()
    {
        // Any run of whitespace and commas counts as one separator, so "1,,2" still reads as two
        // numbers.
        while (pos_ < datos_.size() && (datos_[pos_].isSpace() || datos_[pos_] == u','))
            ++pos_;
    }

    bool alFinal()
    {
        saltarSeparadores();
        return pos_ >= datos_.size();
    }

    // A sign or a dot can open a number. leerDatosTrazo uses this to tell an implicitly repeated
    // command from the next command letter.
    bool siguienteEsNumero()
    {
        saltarSeparadores();
        if (pos_ >= datos_.size())
            return false;
        const QChar c = datos_[pos_];
        return c.isDigit() || c == u'-' || c == u'+' || c == u'.';
    }

    std::optional<QChar> comando()
    {
        saltarSeparadores();
        // Any letter is returned and consumed. Letters that are not path commands are rejected
        // later by leerDatosTrazo's default case.
        if (pos_ >= datos_.size() || !datos_[pos_].isLetter())
            return std::nullopt;
        return datos_[pos_++];
    }

    // Takes the longest number it can: an optional sign, digits, an optional fraction and an
    // exponent. So "1-2" reads as 1 then -2, and ".5.5" as .5 then .5, because a second dot ends
    // the first number.
    std::optional<double> numero()
    {
        saltarSeparadores();
        const qsizetype inicio = pos_;
        if (pos_ < datos_.size() && (datos_[pos_] == u'-' || datos_[pos_] == u'+'))
            ++pos_;
        bool digitos = false;
        while (pos_ < datos_.size() && datos_[pos_].isDigit()) {
            ++pos_;
            digitos = true;
        }
        if (pos_ < datos_.size() && datos_[pos_] == u'.') {
            ++pos_;
            while (pos_ < datos_.size() && datos_[pos_].isDigit()) {
                ++pos_;
                digitos = true;
            }
        }
        // The exponent is consumed only when a digit follows e, an optional sign allowed, so "2e"
        // reads as 2 and leaves the e unread.
        if (digitos && pos_ < datos_.size() && (datos_[pos_] == u'e' || datos_[pos_] == u'E')) {
            qsizetype exponente = pos_ + 1;
            if (exponente < datos_.size() && (datos_[exponente] == u'-' || datos_[exponente] == u'+'))
                ++exponente;
            if (exponente < datos_.size() && datos_[exponente].isDigit()) {
                pos_ = exponente;
                while (pos_ < datos_.size() && datos_[pos_].isDigit())
                    ++pos_;
            }
        }
        // A lone sign or dot has no digits, so the position is rewound and nothing is consumed.
        if (!digitos) {
            pos_ = inicio;
            return std::nullopt;
        }
        bool ok = false;
        const double valor = datos_.sliced(inicio, pos_ - inicio).toDouble(&ok);
        return ok ? std::optional<double>(valor) : std::nullopt;
    }

    // An arc flag is one character, and may be written without a separator before the next number.
    std::optional<bool> bandera()
    {
        saltarSeparadores();
        // "0 01 5 5" after an arc's rotation reads as flags 0 and 1, then the point 5, 5.
        if (pos_ < datos_.size() && (datos_[pos_] == u'0' || datos_[pos_] == u'1'))
            return datos_[pos_++] == u'1';
        return std::nullopt;
    }

private:
    QStringView datos_;
    qsizetype pos_ = 0;
};

// Signed angle from u to v, from atan2 of their cross and dot products, in (-π, π]. For u = (1,0)
// and v = (0,1) it is π/2.
double anguloEntre(double ux, double uy, double vx, double vy)
{
    const double angulo = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    return angulo;
}

// An elliptical arc from the current point, converted to its centre form and drawn as cubic pieces of at most a
// quarter turn each.
void agregarArco(QPainterPath& trazo, QPointF desde, double rx, double ry, double rotacionGrados, bool arcoGrande,
                 bool horario, QPointF hasta)
{
    // Identical endpoints draw nothing at all.
    if (desde == hasta)
        return;
    rx = std::abs(rx);
    ry = std::abs(ry);
    // A zero radius degrades the arc to a straight line to the end point.
    if (rx == 0 || ry == 0) {
        trazo.lineTo(hasta);
        return;
    }
    // Rotates the half-difference of the endpoints into the ellipse's own axes, giving x1 and y1.
    const double fi = rotacionGrados * std::numbers::pi / 180.0;
    const double cosFi = std::cos(fi);
    const double sinFi = std::sin(fi);
    const double dx = (desde.x() - hasta.x()) / 2.0;
    const double dy = (desde.y() - hasta.y()) / 2.0;
    const double x1 = cosFi * dx + sinFi * dy;
    const double y1 = -sinFi * dx + cosFi * dy;

    // lambda > 1 means the radii are too small to join the points, so both are scaled by √lambda
    // until they just fit. Example: radii 1 from (0,0) to (4,0) gives x1 = -2, lambda = 4 and
    // radii 2, which puts the centre at the midpoint.
    const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double numerador = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double denominador = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // max(0, …) absorbs a slightly negative numerator left by rounding after such scaling; a zero
    // denominator puts the centre at the midpoint.
    double factor = denominador == 0 ? 0 : std::sqrt(std::max(0.0, numerador / denominador));
    // Two centres fit the endpoints. Equal large-arc and sweep flags pick the one on the negative
    // side.
    if (arcoGrande == horario)
        factor = -factor;
    const double cx1 = factor * rx * y1 / ry;
    const double cy1 = -factor * ry * x1 / rx;
    const double cx = cosFi * cx1 - sinFi * cy1 + (desde.x() + hasta.x()) / 2.0;
    const double cy = sinFi * cx1 + cosFi * cy1 + (desde.y() + hasta.y()) / 2.0;

    // Both angles are taken between vectors scaled by the radii, so they are angles on the unit
    // circle before the ellipse is stretched and rotated.
    const double inicio = anguloEntre(1, 0, (x1 - cx1) / rx, (y1 - cy1) / ry);
    double barrido = anguloEntre((x1 - cx1) / rx, (y1 - cy1) / ry, (-x1 - cx1) / rx, (-y1 - cy1) / ry);
    // The sweep flag fixes the direction: a sweep of 1 needs a positive sweep angle, 0 a negative
    // one, so a full turn is added or taken away when the sign disagrees.
    if (!horario && barrido > 0)
        barrido -= 2 * std::numbers::pi;
    else if (horario && barrido < 0)
        barrido += 2 * std::numbers::pi;

    // Pieces cover at most a quarter turn each, so a sweep of 3π/2 gives 3. The 1e-9 keeps an
    // exact quarter turn at one piece instead of two.
    const int piezas = std::max(1, static_cast<int>(std::ceil(std::abs(barrido) / (std::numbers::pi / 2) - 1e-9)));
    const double paso = barrido / piezas;
    // 4/3·tan(step/4) is the control-arm length, relative to the radius, for a cubic that follows
    // a circular arc of that step; for a quarter turn it is about 0.552.
    const double k = 4.0 / 3.0 * std::tan(paso / 4);
    // With derivada false it gives the ellipse point at angulo. With derivada true it gives the
    // tangent scaled by escalaDerivada, rotated but without the centre offset, to be added to a
    // point.
    auto punto = [&](double angulo, double escalaDerivada, bool derivada) {
        const double ex = derivada ? -rx * std::sin(angulo) * escalaDerivada : rx * std::cos(angulo);
        const double ey = derivada ? ry * std::cos(angulo) * escalaDerivada : ry * std::sin(angulo);
        return QPointF(cosFi * ex - sinFi * ey + (derivada ? 0 : cx), sinFi * ex + cosFi * ey + (derivada ? 0 : cy));
    };
    double angulo = inicio;
    for (int i = 0; i < piezas; ++i) {
        const double siguiente = angulo + paso;
        const QPointF p0 = punto(angulo, 0, false);
        // The last piece ends exactly on hasta, so rounding leaves no gap before the next segment.
        const QPointF p3 = i == piezas - 1 ? hasta : punto(siguiente, 0, false);
        const QPointF c1 = p0 + punto(angulo, k, true);
        const QPointF c2 = punto(siguiente, 0, false) - punto(siguiente, k, true);
        trazo.cubicTo(c1, c2, p3);
        angulo = siguiente;
    }
}

std::optional<QPainterPath> leerDatosTrazo(QStringView datos)
{
    QPainterPath trazo;
    LectorDatos lector(datos);
    // actual is the current point, inicioSubtrazo is where Z returns, ultimoControl is kept for
    // the S and T reflections, and anterior is the previous command letter.
    QPointF actual;
    QPointF inicioSubtrazo;
    QPointF ultimoControl;
    QChar anterior;
    // A path must start with a move. A relative m here counts from (0,0), because actual starts
    // there.
    std::optional<QChar> comando = lector.comando();
    if (!comando || comando->toUpper() != u'M')
        return std::nullopt;
    while (comando) {
        const QChar c = *comando;
        const bool relativo = c.isLower();
        // Every point of a relative command counts from the current point where that command
        // began, which stays fixed until the command finishes.
        const QPointF base = relativo ? actual : QPointF();
        auto leerPunto = [&]() -> std::optional<QPointF> {
            const auto x = lector.numero();
            const auto y = x ? lector.numero() : std::nullopt;
            if (!y)
                return std::nullopt;
            return QPointF(*x, *y) + base;
        };
        switch (c.toUpper().unicode()) {
        case u'M': {
            const auto p = leerPunto();
            if (!p)
                return std::nullopt;
            trazo.moveTo(*p);
            actual = inicioSubtrazo = *p;
            // Further pairs after a move are lines.
            comando = relativo ? QChar(u'l') : QChar(u'L');
            anterior = c;
            if (!lector.siguienteEsNumero())
                comando = lector.comando();
            continue;
        }
        case u'L': {
            const auto p = leerPunto();
            if (!p)
                return std::nullopt;
            trazo.lineTo(*p);
            actual = *p;
            break;
        }
        case u'H': {
            const auto x = lector.numero();
            if (!x)
                return std::nullopt;
            // H changes only x and keeps the current y, adding actual.x() when relative.
            actual.setX(*x + (relativo ? actual.x() : 0));
            trazo.lineTo(actual);
            break;
        }
        case u'V': {
            const auto y = lector.numero();
            if (!y)
                return std::nullopt;
            actual.setY(*y + (relativo ? actual.y() : 0));
            trazo.lineTo(actual);
            break;
        }
        case u'C': {
            const auto c1 = leerPunto();
            const auto c2 = c1 ? leerPunto() : std::nullopt;
            const auto p = c2 ? leerPunto() : std::nullopt;
            if (!p)
                return std::nullopt;
            trazo.cubicTo(*c1, *c2, *p);
            // The second control point is kept so a following S can mirror it.
            ultimoControl = *c2;
            actual = *p;
            break;
        }
        case u'S': {
            const auto c2 = leerPunto();
            const auto p = c2 ? leerPunto() : std::nullopt;
            if (!p)
                return std::nullopt;
            // The first control mirrors the last one about the current point only after C or S;
            // otherwise it is the current point. Example: current (10,10) and last control (8,6)
            // give (12,14).
            const bool sigueCurva = QStringLiteral("CcSs").contains(anterior);
            const QPointF c1 = sigueCurva ? 2 * actual - ultimoControl : actual;
            trazo.cubicTo(c1, *c2, *p);
            ultimoControl = *c2;
            actual = *p;
            break;
        }
        case u'Q': {
            const auto c1 = leerPunto();
            const auto p = c1 ? leerPunto() : std::nullopt;
            if (!p)
                return std::nullopt;
            trazo.quadTo(*c1, *p);
            ultimoControl = *c1;
            actual = *p;
            break;
        }
        case u'T': {
            const auto p = leerPunto();
            if (!p)
                return std::nullopt;
            // Same mirroring for quadratics after Q or T. The computed control is stored, so a run
            // of T commands keeps reflecting.
            const bool sigueCurva = QStringLiteral("QqTt").contains(anterior);
            const QPointF c1 = sigueCurva ? 2 * actual - ultimoControl : actual;
            trazo.quadTo(c1, *p);
            ultimoControl = c1;
            actual = *p;
            break;
        }
        case u'A': {
            const auto rx = lector.numero();
            const auto ry = rx ? lector.numero() : std::nullopt;
            const auto rotacion = ry ? lector.numero() : std::nullopt;
            const auto grande = rotacion ? lector.bandera() : std::nullopt;
            const auto horario = grande ? lector.bandera() : std::nullopt;
            const auto p = horario ? leerPunto() : std::nullopt;
            if (!p)
                return std::nullopt;
            // The arc starts from the current point; the radii, rotation and both flags were each
            // read only if the one before succeeded.
            agregarArco(trazo, actual, *rx, *ry, *rotacion, *grande, *horario, *p);
            actual = *p;
            break;
        }
        case u'Z':
            trazo.closeSubpath();
            // After Z the current point returns to the subpath's start. Z takes no numbers, so the
            // next letter is read at once.
            actual = inicioSubtrazo;
            anterior = c;
            comando = lector.comando();
            // No further letter with text still left means unparsable trailing data, and the whole
            // path is rejected; a clean end stops the loop.
            if (!comando && !lector.alFinal())
                return std::nullopt;
            continue;
        default:
            return std::nullopt;
        }
        // anterior is updated only after a drawing command, which the S and T cases rely on.
        anterior = c;
        // A command repeats while numbers follow it.
        if (!lector.siguienteEsNumero()) {
            comando = lector.comando();
            if (!comando && !lector.alFinal())
                return std::nullopt;
        }
    }
    return trazo;
}

QStringView valor(const QXmlStreamAttributes& atributos, const char* nombre)
{
    // A missing attribute gives an empty view, which the callers treat as absent.
    return atributos.value(QLatin1String(nombre));
}

std::optional<double> atributoNumero(const QXmlStreamAttributes& atributos, const char* nombre, double porDefecto)
{
    // An absent attribute takes porDefecto. A present one that isn't a number, including an empty
    // one, fails the shape.
    if (!atributos.hasAttribute(QLatin1String(nombre)))
        return porDefecto;
    bool ok = false;
    const double valor = atributos.value(QLatin1String(nombre)).toDouble(&ok);
    return ok ? std::optional<double>(valor) : std::nullopt;
}

// Reads x,y pairs into a polyline; an odd count of numbers fails. Empty data gives an empty path,
// closed or not.
std::optional<QPainterPath> leerPuntos(QStringView datos, bool cerrar)
{
    LectorDatos lector(datos);
    QPainterPath trazo;
    bool primero = true;
    while (!lector.alFinal()) {
        const auto x = lector.numero();
        const auto y = x ? lector.numero() : std::nullopt;
        if (!y)
            return std::nullopt;
        if (primero)
            trazo.moveTo(*x, *y);
        else
            trazo.lineTo(*x, *y);
        primero = false;
    }
    if (cerrar)
        trazo.closeSubpath();
    return trazo;
}

std::optional<QPainterPath> figuraDe(QStringView elemento, const QXmlStreamAttributes& a)
{
    QPainterPath trazo;
    if (elemento == u"path")
        return leerDatosTrazo(valor(a, "d"));
    if (elemento == u"polyline" || elemento == u"polygon")
        return leerPuntos(valor(a, "points"), elemento == u"polygon");
    if (elemento == u"line") {
        // Missing coordinates default to 0, so a line with only x2 runs from the origin.
        const auto x1 = atributoNumero(a, "x1", 0), y1 = atributoNumero(a, "y1", 0);
        const auto x2 = atributoNumero(a, "x2", 0), y2 = atributoNumero(a, "y2", 0);
        if (!x1 || !y1 || !x2 || !y2)
            return std::nullopt;
        trazo.moveTo(*x1, *y1);
        trazo.lineTo(*x2, *y2);
        return trazo;
    }
    if (elemento == u"circle" || elemento == u"ellipse") {
        const auto cx = atributoNumero(a, "cx", 0), cy = atributoNumero(a, "cy", 0);
        const bool circulo = elemento == u"circle";
        // A circle uses r for both radii; an ellipse reads rx and ry separately.
        const auto rx = atributoNumero(a, circulo ? "r" : "rx", 0);
        const auto ry = atributoNumero(a, circulo ? "r" : "ry", 0);
        if (!cx || !cy || !rx || !ry)
            return std::nullopt;
        trazo.addEllipse(QPointF(*cx, *cy), *rx, *ry);
        return trazo;
    }
    if (elemento == u"rect") {
        const auto x = atributoNumero(a, "x", 0), y = atributoNumero(a, "y", 0);
        const auto ancho = atributoNumero(a, "width", 0), alto = atributoNumero(a, "height", 0);
        // -1 marks an absent radius, since 0 is a real value.
        auto rx = atributoNumero(a, "rx", -1), ry = atributoNumero(a, "ry", -1);
        if (!x || !y || !ancho || !alto || !rx || !ry)
            return std::nullopt;
        // A missing radius takes the other one's value.
        double radioX = *rx < 0 ? std::max(0.0, *ry) : *rx;
        double radioY = *ry < 0 ? radioX : *ry;
        // Radii are capped at half the side. Example: rx="4" with no ry on a 6 wide, 10 high rect
        // gives radii 3 and 4.
        radioX = std::min(radioX, *ancho / 2);
        radioY = std::min(radioY, *alto / 2);
        trazo.addRoundedRect(QRectF(*x, *y, *ancho, *alto), radioX, radioY);
        return trazo;
    }
    // Any other element, a group or a title among them, fails the whole icon.
    return std::nullopt;
}

} // namespace

std::optional<IconoLineal> IconoLineal::leer(const QByteArray& svg)
{
    IconoLineal icono;
    QXmlStreamReader lector(svg);
    bool raiz = true;
    while (!lector.atEnd()) {
        // Only start elements are checked; text, comments and end tags pass without a look.
        if (lector.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView nombre = lector.name();
        const QXmlStreamAttributes atributos = lector.attributes();
        if (raiz) {
            if (nombre != u"svg")
                return std::nullopt;
            raiz = false;
            // The viewBox is split on spaces only, so a comma-separated one yields fewer than four
            // parts and is rejected.
            const auto caja = valor(atributos, "viewBox").split(u' ', Qt::SkipEmptyParts);
            if (caja.size() != 4)
                return std::nullopt;
            icono.caja_ = QRectF(caja[0].toDouble(), caja[1].toDouble(), caja[2].toDouble(), caja[3].toDouble());
            // Only the house style: no fill, a round stroke in the current colour.
            if (valor(atributos, "fill") != u"none" || valor(atributos, "stroke") != u"currentColor"
                || icono.caja_.isEmpty())
                return std::nullopt;
            continue;
        }
        // Per-shape stroke, placement or opacity attributes are refused, so pintar's single pen
        // and transform hold for every shape.
        for (const QXmlStreamAttribute& atributo : atributos) {
            const QStringView clave = atributo.name();
            if (clave == u"stroke" || clave == u"stroke-width" || clave == u"transform" || clave == u"style"
                || clave == u"opacity" || clave == u"fill-rule" || clave == u"clip-path")
                return std::nullopt;
        }
        const QStringView relleno = valor(atributos, "fill");
        // An absent or none fill leaves an outline; currentColor marks the shape to be filled with
        // the stroke colour.
        if (!relleno.isEmpty() && relleno != u"none" && relleno != u"currentColor")
            return std::nullopt;
        auto trazo = figuraDe(nombre, atributos);
        if (!trazo)
            return std::nullopt;
        trazo->setFillRule(Qt::WindingFill); // SVG's nonzero rule
        icono.figuras_.push_back({std::move(*trazo), relleno == u"currentColor"});
    }
    // A parse error, or a document with no svg root, gives nothing. A valid root with no shapes
    // gives an empty icon.
    if (lector.hasError() || raiz)
        return std::nullopt;
    return icono;
}

void IconoLineal::pintar(QPainter& pintor, const QRectF& destino, const QColor& color, double grosor,
                         bool relleno) const
{
    // save and restore leave the caller's transform, pen and brush as they were.
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.translate(destino.topLeft());
    // Maps viewBox units onto destino. Example: a 0 0 24 24 box drawn into 48×48 at (10,10) scales
    // by 2, so (12,12) lands at (34,34).
    pintor.scale(destino.width() / caja_.width(), destino.height() / caja_.height());
    pintor.translate(-caja_.topLeft());
    // The pen is set after scaling and pens are non-cosmetic by default, so grosor is in viewBox
    // units: 2 draws 4 pixels at scale 2.
    pintor.setPen(QPen(color, grosor, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const Figura& figura : figuras_) {
        // relleno fills every shape; without it, only shapes marked with fill currentColor are
        // filled.
        pintor.setBrush(figura.rellena || relleno ? QBrush(color) : QBrush(Qt::NoBrush));
        pintor.drawPath(figura.trazo);
    }
    pintor.restore();
}

} // namespace vellisca
