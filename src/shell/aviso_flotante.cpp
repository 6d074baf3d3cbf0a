/*
 * Keeps one toast frame per installed window and sends the free function avisar() to whichever was
 * installed last, or writes the text to qWarning when there is none or it has been destroyed.
 * instalarEn() builds the frame as a hidden child of the window and records it in a guarded static
 * pointer. mostrar() restyles the icon and label by message type and theme, sizes and places the
 * frame with colocar(), and starts a single-shot timer that hides it. The window's resizes reach
 * the toast through an event filter, so a visible toast stays at the bottom-right corner.
 */
#include "shell/aviso_flotante.h"

#include "shell/apariencia.h"
#include "shell/hoja_estilo.h"
#include "shell/icono_vista.h"

#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace vellisca {

namespace {

QPointer<AvisoFlotante>& instalado()
{
    // A QPointer clears itself when the toast is destroyed with its window, so actual() then
    // returns null instead of a dangling pointer.
    static QPointer<AvisoFlotante> aviso;
    return aviso;
}

} // namespace

void avisar(const QString& texto, TipoMensaje tipo)
{
    if (AvisoFlotante* aviso = AvisoFlotante::actual())
        aviso->mostrar(texto, tipo);
    else
        qWarning().noquote() << texto;
}

AvisoFlotante* AvisoFlotante::instalarEn(QWidget* ventana)
{
    auto* aviso = new AvisoFlotante(ventana);
    // Installing on a second window replaces the pointer: the earlier toast lives on as its
    // window's child, but avisar() no longer reaches it.
    instalado() = aviso;
    return aviso;
}

AvisoFlotante* AvisoFlotante::actual()
{
    return instalado().data();
}

AvisoFlotante::AvisoFlotante(QWidget* ventana) : QFrame(ventana)
{
    setProperty("clase", "toast");
    setCursor(Qt::PointingHandCursor);
    setMaximumWidth(anchoMaximo);
    setAccessibleDescription(QStringLiteral("estado"));
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(14, 11, 16, 11);
    fila->setSpacing(10);
    icono_ = new IconoVista(QStringLiteral("circle-check"), 18);
    fila->addWidget(icono_, 0, Qt::AlignTop);
    texto_ = new QLabel;
    // Toasts quote names the user typed: shown as written, never as markup.
    texto_->setTextFormat(Qt::PlainText);
    texto_->setWordWrap(true);
    fila->addWidget(texto_, 1);

    temporizador_ = new QTimer(this);
    temporizador_->setSingleShot(true);
    temporizador_->setTimerType(Qt::PreciseTimer);
    // A later mostrar() restarts this timer, so a replacing message gets its own full duration.
    connect(temporizador_, &QTimer::timeout, this, &QWidget::hide);
    // The filter lets eventFilter() see the window's resizes; ventana is dereferenced here, so it
    // must not be null.
    ventana->installEventFilter(this);
    hide();
}

void AvisoFlotante::mostrar(const QString& texto, TipoMensaje tipo)
{
    tipo_ = tipo;
    const bool error = tipo == TipoMensaje::error;
    // The sheet styles the frame by its "tipo" property; repulir(this) runs right after setting
    // it, before colocar() measures anything.
    setProperty("tipo", error ? "error" : "ok");
    repulir(this);
    EstiloIcono estilo;
    // On the dark theme the toast itself is yellow: its check mark takes the toast's text colour there.
    const bool oscuro = Apariencia::instancia().tema() == NombreTema::oscuro;
    estilo.rol = error ? Rol::error : oscuro ? Rol::oscuroTexto : Rol::amarillo;
    icono_->setIcono(error ? QStringLiteral("circle-alert") : QStringLiteral("circle-check"));
    icono_->setEstilo(estilo);
    texto_->setText(texto);
    setAccessibleName(texto);
    // Placed before show(), so the frame appears at its final size and position.
    colocar();
    show();
    raise();
    temporizador_->start(error ? duracionError : duracionOk);
    emit mostrado(texto);
}

QString AvisoFlotante::texto() const
{
    // A hidden toast reports empty text, whether the timer, a click or nothing has hidden it.
    return isVisible() ? texto_->text() : QString();
}

int AvisoFlotante::restanteMs() const
{
    return temporizador_->isActive() ? temporizador_->remainingTime() : 0;
}

void AvisoFlotante::mousePressEvent(QMouseEvent*)
{
    // Stopping the timer as well as hiding keeps restanteMs() at 0 for a toast dismissed by a
    // click.
    temporizador_->stop();
    hide();
}

bool AvisoFlotante::eventFilter(QObject* objeto, QEvent* evento)
{
    // Only the parent window's resizes, and only while visible; a hidden toast is placed afresh by
    // mostrar().
    if (objeto == parentWidget() && evento->type() == QEvent::Resize && isVisible())
        colocar();
    return QFrame::eventFilter(objeto, evento);
}

void AvisoFlotante::colocar()
{
    const QWidget* ventana = parentWidget();
    // The widest the toast may be: the window width less the right margin and 24 px, kept between
    // 160 and anchoMaximo. E.g. a 500 px window gives 500 - 104 - 24 = 372; a 200 px window gives
    // 160.
    const int ancho = std::min(anchoMaximo, std::max(160, ventana->width() - margenDerecho - 24));
    // As wide as the text on one line when it fits (a word-wrapped label would otherwise break even a short
    // message), and wrapped within the widest toast when it does not.
    ensurePolished();
    texto_->ensurePolished(); // the sheet's bold face is what gets measured
    const QMargins margenes = layout()->contentsMargins();
    const int borde = width() - contentsRect().width();
    // Everything beside the text: frame border, layout margins (14 + 16), the icon's width and one
    // spacing of 10.
    const int resto = borde + margenes.left() + margenes.right() + icono_->sizeHint().width() + layout()->spacing();
    const int anchoTexto = texto_->fontMetrics().horizontalAdvance(texto_->text()) + 2;
    // E.g. a 200 px text with resto 70 under a 372 px limit gives a 272 px toast; a 500 px text is
    // capped at 372 and wraps.
    const int anchoToast = std::min(ancho, anchoTexto + resto);
    // Pinning the label's minimum and maximum to the same width makes heightForWidth compute the
    // wrapped height for exactly that width.
    texto_->setMaximumWidth(anchoToast - resto);
    texto_->setMinimumWidth(anchoToast - resto);
    const int alto = heightForWidth(anchoToast);
    // heightForWidth gives -1 when the layout has no height-for-width; the size hint's height
    // stands in then.
    resize(anchoToast, alto > 0 ? alto : sizeHint().height());
    move(ventana->width() - margenDerecho - width(), ventana->height() - margenInferior - height());
}

} // namespace vellisca
