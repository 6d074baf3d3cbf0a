/*
 * A number field with its label, an optional suffix drawn inside the editor's right edge, and a
 * message line under it. The editor's text is the only stored value: valor parses it on each call
 * and turns a number below the minimum into no value. actualizarMensaje chooses the message
 * (error, help or nothing) and sets the "invalido" style property on the editor and the message.
 */
#include "shell/campo_numero.h"

#include "base/numeros.h"
#include "shell/etiqueta_campo.h"
#include "shell/hoja_estilo.h"

#include <QLabel>
#include <QEvent>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace vellisca {

namespace {

// Minimums are written as the user would type them back.
QString textoMinimo(double minimo)
{
    return numeroComoTexto(minimo);
}

} // namespace

CampoNumero::CampoNumero(const QString& etiqueta, std::optional<double> valor, const OpcionesCampoNumero& opciones,
                         QWidget* padre)
    : QWidget(padre), opciones_(opciones)
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(4);

    QLabel* rotulo = etiquetaCampo(etiqueta);
    columna->addWidget(rotulo);
    // Only once it has a parent: showing a parentless label opens it as a window of its own for a moment, which
    // takes the activation (and the keyboard focus) away from the program's window.
    rotulo->setVisible(!etiqueta.isEmpty());

    // No value starts the editor empty.
    editor_ = new QLineEdit(valor ? numeroComoTexto(*valor) : QString());
    editor_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    editor_->setAccessibleName(etiqueta);
    if (!opciones.id.isEmpty())
        editor_->setObjectName(opciones.id);
    rotulo->setBuddy(editor_);
    columna->addWidget(editor_);

    if (!opciones.sufijo.isEmpty()) {
        // The suffix is a child of the editor, over its right edge; mouse events pass through it
        // to the editor. The resize filter is only needed when a suffix exists.
        sufijo_ = new QLabel(opciones.sufijo, editor_);
        sufijo_->setProperty("clase", "sufijo");
        sufijo_->setAttribute(Qt::WA_TransparentForMouseEvents);
        editor_->installEventFilter(this);
    }

    mensaje_ = new QLabel;
    mensaje_->setTextFormat(Qt::PlainText);
    mensaje_->setProperty("clase", "mensaje-campo");
    mensaje_->setWordWrap(true);
    columna->addWidget(mensaje_);

    connect(editor_, &QLineEdit::textEdited, this, &CampoNumero::alCambiarTexto);
    actualizarMensaje();
}

std::optional<double> CampoNumero::valor() const
{
    const auto numero = leerNumero(editor_->text());
    // A number below the minimum gives no value, the same as text that is not a number.
    if (!numero || (opciones_.minimo && *numero < *opciones_.minimo))
        return std::nullopt;
    return numero;
}

void CampoNumero::setValor(std::optional<double> valor)
{
    // Text that already reads as this value is kept as the user wrote it. setText does not fire
    // textEdited, so valorCambiado is not emitted here.
    if (valor == leerNumero(editor_->text()))
        return;
    editor_->setText(valor ? numeroComoTexto(*valor) : QString());
    actualizarMensaje();
}

QString CampoNumero::texto() const
{
    return editor_->text();
}

QString CampoNumero::mensaje() const
{
    return mensaje_->text();
}

bool CampoNumero::invalido() const
{
    return editor_->property("invalido").toBool();
}

// Connected to textEdited, so valorCambiado follows only the user's typing.
void CampoNumero::alCambiarTexto(const QString&)
{
    actualizarMensaje();
    emit valorCambiado(valor());
}

void CampoNumero::actualizarMensaje()
{
    const QString texto = editor_->text();
    const auto numero = leerNumero(texto);
    QString error;
    // With minimum 0, "-2" reads as a number and gives "Debe ser al menos 0."; "abc" gives the
    // not-a-number message.
    if (texto.isEmpty())
        error.clear();
    else if (!numero)
        error = QStringLiteral("No es un número válido.");
    else if (opciones_.minimo && *numero < *opciones_.minimo)
        error = QStringLiteral("Debe ser al menos %1.").arg(textoMinimo(*opciones_.minimo));

    const bool hayError = !error.isEmpty();
    // An empty field says nothing under it, not even its help.
    const QString mostrado = texto.isEmpty() ? QString() : hayError ? error : opciones_.ayuda;
    mensaje_->setText(mostrado);
    mensaje_->setVisible(!mostrado.isEmpty());
    // The style is refreshed only when either widget's flag differs from the new state.
    if (editor_->property("invalido").toBool() != hayError || mensaje_->property("invalido").toBool() != hayError) {
        editor_->setProperty("invalido", hayError);
        mensaje_->setProperty("invalido", hayError);
        repulir(editor_);
        repulir(mensaje_);
    }
    editor_->setAccessibleDescription(mostrado);
}

void CampoNumero::colocarSufijo()
{
    if (!sufijo_)
        return;
    sufijo_->adjustSize();
    const int margen = 10;
    sufijo_->move(editor_->width() - sufijo_->width() - margen, (editor_->height() - sufijo_->height()) / 2);
    // The right text margin reserves the suffix width plus the 10 px gap, so typed text stops
    // before the suffix.
    editor_->setTextMargins(0, 0, sufijo_->width() + margen, 0);
}

bool CampoNumero::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == editor_ && evento->type() == QEvent::Resize)
        colocarSufijo();
    return QWidget::eventFilter(objeto, evento);
}

void CampoNumero::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // The editor's size is final by now, so the suffix is placed again. Autofocus is queued to the
    // event loop, so it runs after this show event returns.
    colocarSufijo();
    if (opciones_.autofoco)
        QTimer::singleShot(0, editor_, [this] { editor_->setFocus(Qt::OtherFocusReason); });
}

} // namespace vellisca
