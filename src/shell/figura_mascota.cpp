/*
 * Draws the mascot pixmap with three effects computed from one elapsed timer: a steady float, a
 * fading entrance and a damped wave. A single QTimer drives the repaints. ajustarReloj sets it to
 * a 16 ms step while a wave or entrance runs, to 120 ms for floating alone, and stops it when
 * hidden or when the setting turns animations off. avanzar ends finished effects and repaints a
 * plain float only when its offset moved by half a pixel. The pixmap comes from dibujo, which
 * renders the SVG at device resolution and caches it.
 */
#include "shell/figura_mascota.h"

#include "base/ajustes.h"
#include "models/consejos_mascota.h"

#include <QEvent>
#include <QPainter>
#include <QShowEvent>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <cmath>
#include <numbers>

namespace vellisca {

namespace {

constexpr int entradaMs = 320;
constexpr double anguloSaludo = 4; // degrees
constexpr int pasoMovimientoMs = 16;
// While only floating, a step every 120 ms moves the figure at most half a pixel: smooth enough, and it keeps an
// idle home screen from waking the processor sixty times a second.
constexpr int pasoFlotarMs = 120;

} // namespace

FiguraMascota::FiguraMascota(const QString& pose, int alto, QWidget* padre) : QWidget(padre), alto_(alto)
{
    setAccessibleName(QStringLiteral("Mascota de Vellisca"));
    setAttribute(Qt::WA_TranslucentBackground);
    // A coarse timer is enough because each frame reads the elapsed time rather than counting
    // ticks.
    reloj_.setTimerType(Qt::CoarseTimer);
    connect(&reloj_, &QTimer::timeout, this, &FiguraMascota::avanzar);
    // A change of settings checks the permission again, starting or stopping the timer at once.
    connect(&Ajustes::instancia(), &Ajustes::cambiados, this, &FiguraMascota::ajustarReloj);
    tiempo_.start();
    setPose(pose);
}

bool FiguraMascota::animacionesPermitidas()
{
    return Ajustes::instancia().mascotaAnimada();
}

void FiguraMascota::setPose(const QString& pose)
{
    pose_ = pose;
    figura_ = dibujo(pose, alto_, devicePixelRatioF());
    const QSize tamano = figura_.deviceIndependentSize().toSize();
    // Room above for the float and beside for the wave, so the layout never moves while the figure does.
    margenLateral_ = int(std::ceil(tamano.height() * std::sin(anguloSaludo * std::numbers::pi / 180)));
    setFixedSize(tamano.width() + 2 * margenLateral_, tamano.height() + amplitudFlotar);
    update();
}

void FiguraMascota::saludar(int duracionMs)
{
    if (!animacionesPermitidas())
        return;
    // Calling again mid-wave just restarts it from this moment.
    inicioSaludo_ = tiempo_.elapsed();
    saludoMs_ = duracionMs;
    ajustarReloj();
}

void FiguraMascota::entrar()
{
    if (!animacionesPermitidas())
        return;
    inicioEntrada_ = tiempo_.elapsed();
    ajustarReloj();
}

double FiguraMascota::desplazamientoFlotar() const
{
    if (!animacionesPermitidas())
        return 0;
    // The offset follows a cosine: 0 at the start of each 4500 ms cycle and -4 px (up) halfway
    // through. At 1125 ms the phase is 0.25, giving -4 × (1 - 0) / 2 = -2 px.
    const double fase = double(tiempo_.elapsed() % cicloFlotarMs) / cicloFlotarMs;
    return -amplitudFlotar * (1 - std::cos(2 * std::numbers::pi * fase)) / 2;
}

void FiguraMascota::ajustarReloj()
{
    // Stopping also drops any pending wave or entrance, so the figure returns to rest rather than
    // resuming mid-movement, and one repaint clears any tilt or fade.
    if (!isVisible() || !animacionesPermitidas()) {
        reloj_.stop();
        saludoMs_ = 0;
        inicioEntrada_ = -1;
        update();
        return;
    }
    const bool moviendose = saludoMs_ > 0 || inicioEntrada_ >= 0;
    const int paso = moviendose ? pasoMovimientoMs : pasoFlotarMs;
    // The timer restarts only when idle or when the step changes, so repeated calls do not reset
    // its phase.
    if (!reloj_.isActive() || reloj_.interval() != paso)
        reloj_.start(paso);
}

void FiguraMascota::avanzar()
{
    const qint64 ahora = tiempo_.elapsed();
    // This is taken before finished effects are cleared, so the tick in which one ends still
    // repaints its final state.
    const bool moviendose = saludoMs_ > 0 || inicioEntrada_ >= 0;
    if (saludoMs_ > 0 && ahora - inicioSaludo_ >= saludoMs_)
        saludoMs_ = 0;
    if (inicioEntrada_ >= 0 && ahora - inicioEntrada_ >= entradaMs)
        inicioEntrada_ = -1;
    // Offsets are compared in half pixels, so a plain float repaints only when the rounded value
    // differs from the last one painted.
    const int medioPixel = int(std::lround(desplazamientoFlotar() * 2));
    if (moviendose || medioPixel != ultimoDibujado_)
        update();
    // Once the last effect ends, the timer drops back to the floating step.
    if (moviendose && saludoMs_ == 0 && inicioEntrada_ < 0)
        ajustarReloj();
}

void FiguraMascota::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::SmoothPixmapTransform);
    const double flotar = desplazamientoFlotar();
    // This is remembered so avanzar can skip ticks where nothing visible changed.
    ultimoDibujado_ = int(std::lround(flotar * 2));
    const QSizeF tamano = figura_.deviceIndependentSize();
    // The figure rests on the widget's bottom edge; the float lifts it into the room reserved above.
    pintor.translate(margenLateral_, amplitudFlotar + flotar);
    const qint64 ahora = tiempo_.elapsed();
    if (inicioEntrada_ >= 0) {
        const double t = std::clamp(double(ahora - inicioEntrada_) / entradaMs, 0.0, 1.0);
        // Ease-out cubic: at t = 0.5 the opacity is 1 - 0.125 = 0.875, and the figure sits 10 ×
        // 0.125 = 1.25 px below its rest.
        const double suave = 1 - std::pow(1 - t, 3);
        pintor.setOpacity(suave);
        pintor.translate(0, 10 * (1 - suave));
    }
    if (saludoMs_ > 0) {
        // A wave: a few swings about the feet that die away.
        const double t = std::clamp(double(ahora - inicioSaludo_) / saludoMs_, 0.0, 1.0);
        // Two and a half swings over the wave's length, shrinking linearly to nothing by its end.
        const double angulo = anguloSaludo * std::sin(2 * std::numbers::pi * 2.5 * t) * (1 - t);
        // The rotation pivots on the bottom centre by moving the origin there and back.
        pintor.translate(tamano.width() / 2, tamano.height());
        pintor.rotate(angulo);
        pintor.translate(-tamano.width() / 2, -tamano.height());
    }
    pintor.drawPixmap(QPointF(0, 0), figura_);
}

void FiguraMascota::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    ajustarReloj();
}

void FiguraMascota::hideEvent(QHideEvent* evento)
{
    QWidget::hideEvent(evento);
    // showEvent starts the timer again through ajustarReloj.
    reloj_.stop();
}

QPixmap FiguraMascota::dibujo(const QString& pose, int alto, qreal escala)
{
    // The key joins pose, height and scale, so each combination is rendered once and shared by
    // every figure that uses it.
    const QString clave = QStringLiteral("mascota|%1|%2|%3").arg(pose).arg(alto).arg(escala);
    QPixmap figura;
    if (QPixmapCache::find(clave, &figura))
        return figura;
    QSvgRenderer arte(rutaPoseMascota(pose));
    // An SVG without a default size is treated as square, which also keeps the ratio below from
    // dividing by zero.
    const QSizeF natural = arte.defaultSize().isEmpty() ? QSizeF(1, 1) : QSizeF(arte.defaultSize());
    // The width keeps the art's aspect ratio: art of 100 × 200 at height 120 and scale 2 gives 120
    // × 240 device pixels.
    const QSize tamano(qRound(alto * escala * natural.width() / natural.height()), qRound(alto * escala));
    QImage imagen(tamano, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    QPainter pintor(&imagen);
    arte.render(&pintor, QRectF(QPointF(0, 0), QSizeF(tamano)));
    pintor.end();
    figura = QPixmap::fromImage(imagen);
    // The ratio makes deviceIndependentSize report the logical size that setPose uses for the
    // widget's size.
    figura.setDevicePixelRatio(escala);
    QPixmapCache::insert(clave, figura);
    return figura;
}

} // namespace vellisca
