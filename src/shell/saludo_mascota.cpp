/*
 * Shows the home screen's mascot button beside a speech bubble that holds one message from
 * saludos() at a time. The message index, the closed state and whether the first wave happened
 * live in the static Memoria, so they carry over to every later instance. setRecordatorios,
 * alMostrarInicio, pulsarMascota and cerrarBurbuja change Memoria, then refresh through
 * mostrarMensaje. mostrarMensaje also updates the mascot button's tooltip and accessible name.
 * Closing fades the bubble through an opacity effect that is enabled only for the fade.
 */
#include "shell/saludo_mascota.h"

#include "base/enrutador.h"
#include "shell/figura_mascota.h"
#include "shell/iconos.h"

#include <QGraphicsOpacityEffect>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QVBoxLayout>

namespace vellisca {

using namespace Qt::StringLiterals;

SaludoMascota::Memoria& SaludoMascota::memoria()
{
    // A function-local static created on first use and shared by every SaludoMascota.
    static Memoria unica;
    return unica;
}

SaludoMascota::SaludoMascota(const std::vector<Recordatorio>& recordatorios, QWidget* padre)
    : QWidget(padre)
    , mensajes_(saludos(recordatorios))
{
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(8);
    // The layout is kept so setApilado can later switch its direction.
    disposicion_ = fila;

    burbuja_ = new QFrame(this);
    burbuja_->setObjectName(u"burbujaSaludo"_s);
    burbuja_->setProperty("clase", "burbuja-mascota");
    burbuja_->setAccessibleDescription(u"Mensaje de la mascota"_s);
    burbuja_->setMaximumWidth(280);
    auto* columna = new QVBoxLayout(burbuja_);
    columna->setContentsMargins(16, 12, 10, 14);
    columna->setSpacing(10);
    auto* cabeza = new QHBoxLayout;
    texto_ = new QLabel(burbuja_);
    texto_->setObjectName(u"textoSaludo"_s);
    texto_->setProperty("clase", "titulo-tarjeta");
    texto_->setWordWrap(true);
    texto_->setTextFormat(Qt::PlainText);
    cabeza->addWidget(texto_, 1);
    auto* cerrar = new QPushButton(burbuja_);
    cerrar->setObjectName(u"cerrarSaludo"_s);
    cerrar->setIcon(icono(u"x"_s, Rol::texto3));
    cerrar->setFlat(true);
    cerrar->setFixedSize(26, 26);
    cerrar->setAccessibleName(u"Cerrar el mensaje de la mascota"_s);
    cerrar->setToolTip(u"Cerrar"_s);
    connect(cerrar, &QPushButton::clicked, this, &SaludoMascota::cerrarBurbuja);
    cabeza->addWidget(cerrar, 0, Qt::AlignTop);
    columna->addLayout(cabeza);
    accion_ = new QPushButton(burbuja_);
    accion_->setObjectName(u"accionSaludo"_s);
    accion_->setProperty("primario", true);
    accion_->setProperty("clase", "pequeno");
    connect(accion_, &QPushButton::clicked, this, [this] {
        if (const auto& accion = actual().accion)
            irA(accion->ruta.modulo, accion->ruta.sub, accion->ruta.id);
    });
    columna->addWidget(accion_, 0, Qt::AlignLeft);
    opacidad_ = new QGraphicsOpacityEffect(burbuja_);
    opacidad_->setOpacity(1);
    // The effect stays disabled until cerrarBurbuja starts the fade.
    opacidad_->setEnabled(false);
    burbuja_->setGraphicsEffect(opacidad_);
    salida_ = new QPropertyAnimation(opacidad_, "opacity", this);
    salida_->setDuration(salidaMs);
    salida_->setStartValue(1.0);
    salida_->setEndValue(0.0);
    // When the fade ends, the bubble is hidden and the effect disabled again. The button texts are
    // refreshed then, because burbujaAbierta depends on whether the fade is running.
    connect(salida_, &QPropertyAnimation::finished, this, [this] {
        burbuja_->hide();
        opacidad_->setEnabled(false);
        actualizarBotonMascota();
    });
    fila->addWidget(burbuja_, 0, Qt::AlignTop);

    mascota_ = new QPushButton(this);
    mascota_->setObjectName(u"mascotaSaludo"_s);
    mascota_->setFlat(true);
    mascota_->setCursor(Qt::PointingHandCursor);
    mascota_->setStyleSheet(u"QPushButton { border: none; background: transparent; padding: 0; }"_s);
    figura_ = new FiguraMascota(u"letrero"_s, 230, mascota_);
    // The figure is a child of the button and lets mouse events through, so clicks on the drawing
    // reach the button. The button takes the figure's size.
    figura_->setAttribute(Qt::WA_TransparentForMouseEvents);
    figura_->move(0, 0);
    mascota_->setFixedSize(figura_->size());
    connect(mascota_, &QPushButton::clicked, this, &SaludoMascota::pulsarMascota);
    fila->addWidget(mascota_, 0, Qt::AlignBottom);

    // A bubble closed earlier in the run starts hidden in a new instance.
    burbuja_->setVisible(!memoria().cerrado);
    mostrarMensaje();
}

void SaludoMascota::setApilado(bool apilado)
{
    const auto direccion = apilado ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    // Nothing changes when the requested direction is already in place.
    if (disposicion_->direction() == direccion)
        return;
    disposicion_->setDirection(direccion);
    disposicion_->setAlignment(burbuja_, apilado ? Qt::AlignRight : Qt::AlignTop);
    disposicion_->setAlignment(mascota_, apilado ? Qt::AlignRight : Qt::AlignBottom);
}

void SaludoMascota::setRecordatorios(const std::vector<Recordatorio>& recordatorios)
{
    mensajes_ = saludos(recordatorios);
    // Keeps the shared index inside the new list. For example, index 3 with 2 messages becomes 1.
    memoria().indice = std::clamp(memoria().indice, 0, int(mensajes_.size()) - 1);
    mostrarMensaje();
}

void SaludoMascota::alMostrarInicio()
{
    Memoria& m = memoria();
    const bool primera = !m.saludado;
    // The first show of the run starts at message 0. Later shows advance with wraparound, so index
    // 2 of 3 messages goes to 0.
    m.indice = primera ? 0 : (m.indice + 1) % int(mensajes_.size());
    m.saludado = true;
    mostrarMensaje();
    if (primera)
        figura_->saludar(saludoInicialMs);
}

bool SaludoMascota::burbujaAbierta() const
{
    // The bubble counts as closed as soon as cerrarBurbuja runs, even while the fade is still
    // playing.
    return !memoria().cerrado && salida_->state() != QAbstractAnimation::Running;
}

void SaludoMascota::pulsarMascota()
{
    Memoria& m = memoria();
    // Only a bubble that is open and actually visible advances to the next message. A closed or
    // fading bubble reopens on the same message.
    const bool estabaAbierta = burbujaAbierta() && burbuja_->isVisibleTo(this);
    m.cerrado = false;
    // The fade is stopped and its effect disabled, so the reopened bubble is not left at the
    // opacity where the fade stopped.
    salida_->stop();
    opacidad_->setEnabled(false);
    if (estabaAbierta)
        m.indice = (m.indice + 1) % int(mensajes_.size());
    burbuja_->show();
    mostrarMensaje();
    figura_->saludar(saludoMs);
}

void SaludoMascota::cerrarBurbuja()
{
    memoria().cerrado = true;
    // The bubble fades only when animations are allowed and the widget is visible. Otherwise it is
    // hidden at once.
    if (FiguraMascota::animacionesPermitidas() && isVisible()) {
        opacidad_->setEnabled(true);
        salida_->start();
    } else {
        burbuja_->hide();
    }
    actualizarBotonMascota();
}

void SaludoMascota::mostrarMensaje()
{
    const Saludo& s = actual();
    texto_->setText(s.texto);
    // The action button shows only for messages that have an action, with an arrow appended to its
    // text.
    accion_->setVisible(s.accion.has_value());
    if (s.accion)
        accion_->setText(s.accion->texto + u" →"_s);
    actualizarBotonMascota();
}

void SaludoMascota::actualizarBotonMascota()
{
    // The texts tell the user whether a click will show another message or bring the closed one
    // back.
    const bool abierta = burbujaAbierta();
    mascota_->setToolTip(abierta ? u"Pulsa para ver otro mensaje"_s : u"Pulsa para volver a ver el mensaje"_s);
    mascota_->setAccessibleName(abierta ? u"Ver otro mensaje de la mascota"_s : u"Mostrar el mensaje de la mascota"_s);
}

} // namespace vellisca
