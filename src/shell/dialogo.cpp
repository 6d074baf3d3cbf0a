/*
 * A modal overlay that is a child of the top-level window, paints a dimmed backdrop over all of it
 * and centres a framed box holding a title and the caller's content layout. abrir positions, shows
 * and focuses it, then later moves focus to the first field. colocar reruns whenever the window
 * resizes or the box's layout changes. cerrar hides the dialog, emits cerrado once and closes it,
 * after which WA_DeleteOnClose deletes it.
 */
#include "shell/dialogo.h"

#include "shell/apariencia.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vellisca {

Dialogo::Dialogo(const QString& titulo, QWidget* ventana, int ancho)
    : QWidget(ventana->window()), anchoPedido_(ancho > 0 ? ancho : anchoPredeterminado)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(titulo);
    hide();

    caja_ = new QFrame(this);
    caja_->setProperty("clase", "caja-dialogo");
    const int margen = Apariencia::instancia().rem(1.4);
    auto* columna = new QVBoxLayout(caja_);
    columna->setContentsMargins(margen, margen, margen, margen);
    columna->setSpacing(Apariencia::instancia().rem(0.9));
    auto* encabezado = new QLabel(titulo);
    encabezado->setTextFormat(Qt::PlainText);
    encabezado->setProperty("clase", "titulo-dialogo");
    encabezado->setWordWrap(true);
    columna->addWidget(encabezado);
    contenido_ = new QVBoxLayout;
    contenido_->setSpacing(Apariencia::instancia().rem(0.7));
    columna->addLayout(contenido_);

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // The shortcut fires only while focus is inside the dialog or its children, which is why abrir
    // gives the dialog focus.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        // A popup of one of the fields (a date's calendar, a list) counts as inside the dialog: Escape closes only
        // that popup, so what was typed in the dialog stays.
        if (QWidget* emergente = QApplication::activePopupWidget()) {
            emergente->close();
            return;
        }
        if (cerrable_)
            cerrar();
    });

    parentWidget()->installEventFilter(this);
    // Content that grows or shrinks while open (a message, a field shown on demand) resizes the box.
    caja_->installEventFilter(this);
}

int Dialogo::anchoCaja(int anchoPedido, int anchoVentana)
{
    // Example: asking for 520 in a 500-wide window gives min(520, floor(460)) = 460.
    return std::min(anchoPedido, static_cast<int>(std::floor(anchoVentana * 0.92)));
}

void Dialogo::abrir()
{
    colocar();
    show();
    raise();
    setFocus(Qt::PopupFocusReason);
    QTimer::singleShot(30, this, &Dialogo::enfocarPrimero);
}

void Dialogo::cerrar()
{
    // The guard makes a second call, for instance from a cerrado receiver, return before emitting
    // cerrado again.
    if (cerrando_)
        return;
    cerrando_ = true;
    hide();
    emit cerrado();
    close();
}

void Dialogo::colocar()
{
    const QRect area = parentWidget()->rect();
    setGeometry(area);
    const int ancho = anchoCaja(anchoPedido_, area.width());
    caja_->setFixedWidth(ancho);
    // heightForWidth is used when the box's layout supports it, and the size hint otherwise. The
    // result is capped at 90 % of the window, but never goes below the box's minimum height, which
    // wins over the cap.
    const int alto = std::min(caja_->heightForWidth(ancho) > 0 ? caja_->heightForWidth(ancho)
                                                               : caja_->sizeHint().height(),
                              static_cast<int>(area.height() * 0.9));
    caja_->setFixedHeight(std::max(alto, caja_->minimumSizeHint().height()));
    // The box is centred; one taller than the window is pinned to the top instead of going above
    // it.
    caja_->move((area.width() - ancho) / 2, std::max(0, (area.height() - caja_->height()) / 2));
}

void Dialogo::enfocarPrimero()
{
    for (QWidget* w = caja_->nextInFocusChain(); w && w != caja_; w = w->nextInFocusChain()) {
        if (!caja_->isAncestorOf(w) || !w->isVisible() || !w->isEnabled())
            continue;
        const bool campo = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                           qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w);
        // Only a button marked with the primario property counts. If nothing qualifies, focus
        // stays on the dialog itself.
        const bool primario = qobject_cast<QPushButton*>(w) && w->property("primario").toBool();
        if (campo || primario) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void Dialogo::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 115));
}

void Dialogo::mousePressEvent(QMouseEvent* evento)
{
    // Presses on the box that its children leave unhandled reach here as well, hence the test
    // against the box's geometry.
    if (cerrable_ && !caja_->geometry().contains(evento->position().toPoint()))
        cerrar();
}

bool Dialogo::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == parentWidget() && evento->type() == QEvent::Resize && isVisible())
        colocar();
    if (objeto == caja_ && evento->type() == QEvent::LayoutRequest && isVisible())
        colocar();
    return QWidget::eventFilter(objeto, evento);
}

bool Dialogo::focusNextPrevChild(bool siguiente)
{
    // Tab cycles inside the box; the screen under the backdrop is out of reach while the dialog is open.
    QWidget* actual = focusWidget();
    QWidget* w = actual ? actual : caja_;
    // The walk stops on getting back to the current widget. With no focus widget it can never meet
    // the start again, so the 1000-step bound ends it. Returning true even when nothing qualifies
    // keeps Qt from moving focus out of the dialog.
    for (int vueltas = 0; vueltas < 1000; ++vueltas) {
        w = siguiente ? w->nextInFocusChain() : w->previousInFocusChain();
        if (w == actual)
            break;
        if (caja_->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(siguiente ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return true;
}

} // namespace vellisca
