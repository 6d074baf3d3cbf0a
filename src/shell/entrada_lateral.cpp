/*
 * Paints a sidebar entry itself: the base button's background and icon, then, unless folded, a
 * demi-bold title laid out into a QStaticText cached for one width. The cached layout is dropped
 * by setting anchoPreparado_ to -1 whenever the title or the appearance changes. tituloPara then
 * rebuilds it on the next paint, eliding it with an ellipsis when it does not fit. Whether the
 * title was cut, together with the folded state, decides the tooltip.
 */
#include "shell/entrada_lateral.h"

#include "shell/apariencia.h"

#include <QPainter>

namespace vellisca {

namespace {

// Gap in pixels between the icon and the start of the title.
constexpr int separacionTexto = 10;

} // namespace

EntradaLateral::EntradaLateral(const QString& icono, const QString& titulo, QWidget* padre)
    : BotonIcono(padre), titulo_(titulo)
{
    setIcono(icono);
    // The entry expands sideways to fill the sidebar and keeps sizeHint's height.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(titulo);
    // The button repaints on a change of look; the title's layout and the height follow the root font size.
    connect(&Apariencia::instancia(), &Apariencia::cambiada, this, [this] {
        anchoPreparado_ = -1;
        updateGeometry();
    });
}

void EntradaLateral::setTitulo(const QString& titulo)
{
    titulo_ = titulo;
    // This forces tituloPara to lay the new title out on the next paint, even when the width is
    // unchanged.
    anchoPreparado_ = -1;
    setAccessibleName(titulo);
    actualizarAyuda();
    update();
}

void EntradaLateral::setActiva(bool activa)
{
    if (activa == activa_)
        return;
    activa_ = activa;
    // Only the active entry carries the description; the others clear it.
    setAccessibleDescription(activa ? QStringLiteral("página actual") : QString());
    update();
}

void EntradaLateral::actualizarAyuda()
{
    // The whole title wherever the entry cannot show it: folded, or cut short in a narrow sidebar.
    setToolTip(plegada_ || recortado_ ? titulo_ : QString());
}

void EntradaLateral::setCompacta(bool compacta)
{
    if (compacta == compacta_)
        return;
    compacta_ = compacta;
    updateGeometry();
}

void EntradaLateral::setPlegada(bool plegada)
{
    plegada_ = plegada;
    actualizarAyuda();
    updateGeometry();
    update();
}

QFont EntradaLateral::fuenteTitulo() const
{
    QFont fuente = font();
    fuente.setWeight(QFont::DemiBold);
    // Module titles are fixed Spanish text that any text font covers: no fallback fonts are looked up for them.
    fuente.setStyleStrategy(QFont::NoFontMerging);
    return fuente;
}

const QStaticText& EntradaLateral::tituloPara(int ancho)
{
    // A paint at the same width reuses the prepared text. Any other width, or -1 after an
    // invalidation, lays the title out again.
    if (ancho == anchoPreparado_)
        return tituloPreparado_;
    const QFont fuente = fuenteTitulo();
    tituloPreparado_.setTextFormat(Qt::PlainText);
    tituloPreparado_.setText(titulo_);
    tituloPreparado_.prepare(QTransform(), fuente);
    // The full title is measured first; only when it is wider than the room is it replaced by an
    // elided version and prepared again.
    recortado_ = tituloPreparado_.size().width() > ancho;
    if (recortado_) {
        tituloPreparado_.setText(QFontMetrics(fuente).elidedText(titulo_, Qt::ElideRight, ancho));
        tituloPreparado_.prepare(QTransform(), fuente);
    }
    anchoPreparado_ = ancho;
    // recortado_ may have just changed, so the tooltip is refreshed here as well.
    actualizarAyuda();
    return tituloPreparado_;
}

QSize EntradaLateral::sizeHint() const
{
    const Apariencia& apariencia = Apariencia::instancia();
    // The height is the taller of the icon side and the font's line height, plus rem padding above
    // and below, which is smaller when compact (0.28 against 0.5).
    const int alto = std::max(ladoIcono, fontMetrics().height()) + 2 * apariencia.rem(compacta_ ? 0.28 : 0.5);
    // The width hint covers only the icon and its side padding, the folded size; the title uses
    // whatever the expanding policy gives.
    const int ancho = 2 * apariencia.rem(0.6) + ladoIcono;
    return {ancho, alto};
}

QSize EntradaLateral::minimumSizeHint() const
{
    // The minimum equals the hint, so a layout never squeezes an entry below that size.
    return sizeHint();
}

void EntradaLateral::paintEvent(QPaintEvent*)
{
    const Apariencia& apariencia = Apariencia::instancia();
    QPainter pintor(this);
    // The active role is passed only for the active entry; nullopt leaves the base button's own
    // background.
    pintarFondo(pintor, activa_ ? std::optional(Rol::lateralActivo) : std::nullopt);

    EstiloIcono estilo = estiloIcono();
    estilo.grosor = activa_ ? 2.3 : 1.9;
    // Folded, the icon is centred; expanded, it sits at the left padding and the title follows it.
    const int x = plegada_ ? (width() - ladoIcono) / 2 : apariencia.rem(0.6);
    pintarIcono(pintor, QPoint(x, (height() - ladoIcono) / 2), estilo);
    if (plegada_)
        return;

    const int inicioTexto = x + ladoIcono + separacionTexto;
    // The room for the title is the width minus where the text starts and a right padding equal to
    // the left one.
    const QStaticText& titulo = tituloPara(width() - inicioTexto - apariencia.rem(0.6));
    pintor.setFont(fuenteTitulo());
    // Full text colour when active or when apuntado() holds, the secondary colour otherwise.
    pintor.setPen(apariencia.color(activa_ || apuntado() ? Rol::texto : Rol::texto2));
    // The title is centred vertically using the prepared text's own height.
    pintor.drawStaticText(QPointF(inicioTexto, (height() - titulo.size().height()) / 2.0), titulo);
}

} // namespace vellisca
