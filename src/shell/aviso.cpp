/*
 * Builds a notice frame whose kind sets its icon name, its "tipo" style property and its icon
 * colour role, each mapping falling back to info. The text label is plain and selectable by
 * default, with a layout under it for callers to add more content; setTexto keeps the accessible
 * name in step with the shown text.
 */
#include "shell/aviso.h"

#include "shell/apariencia.h"
#include "shell/icono_vista.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vellisca {

QString Aviso::nombreIcono(TipoAviso tipo)
{
    // Every kind is listed, with info falling through to the return after the switch, so any
    // unmatched value also gets the info icon.
    switch (tipo) {
    case TipoAviso::ok:
        return QStringLiteral("circle-check");
    case TipoAviso::advertencia:
        return QStringLiteral("triangle-alert");
    case TipoAviso::error:
        return QStringLiteral("circle-x");
    case TipoAviso::info:
        break;
    }
    return QStringLiteral("info");
}

QString Aviso::nombreTipo(TipoAviso tipo)
{
    switch (tipo) {
    case TipoAviso::ok:
        return QStringLiteral("ok");
    case TipoAviso::advertencia:
        return QStringLiteral("advertencia");
    case TipoAviso::error:
        return QStringLiteral("error");
    case TipoAviso::info:
        break;
    }
    return QStringLiteral("info");
}

namespace {

Rol rolIcono(TipoAviso tipo)
{
    switch (tipo) {
    case TipoAviso::ok:
        return Rol::ok;
    case TipoAviso::advertencia:
        return Rol::aviso;
    case TipoAviso::error:
        return Rol::error;
    case TipoAviso::info:
        break;
    }
    return Rol::info;
}

} // namespace

Aviso::Aviso(TipoAviso tipo, const QString& texto, QWidget* padre) : QFrame(padre), tipo_(tipo)
{
    setProperty("clase", "aviso");
    // Together with clase "aviso", the tipo property lets the style sheet colour each kind.
    setProperty("tipo", nombreTipo(tipo));
    // Assistive technology reads an error notice at once, the others when reached.
    setAccessibleName(texto);
    setAccessibleDescription(tipo == TipoAviso::error ? QStringLiteral("alerta") : QString());

    const int margen = Apariencia::instancia().rem(0.8);
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(margen, margen, margen, margen);
    fila->setSpacing(10);
    EstiloIcono estilo;
    estilo.rol = rolIcono(tipo);
    fila->addWidget(new IconoVista(nombreIcono(tipo), 18, estilo), 0, Qt::AlignTop);

    // Created without a parent; fila->addLayout below takes ownership.
    contenido_ = new QVBoxLayout;
    contenido_->setSpacing(6);
    // Notices often quote the user's own names or an error about them: shown as written unless asked otherwise.
    texto_ = new QLabel(texto);
    texto_->setTextFormat(Qt::PlainText);
    texto_->setWordWrap(true);
    texto_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    contenido_->addWidget(texto_);
    fila->addLayout(contenido_, 1);
}

void Aviso::setFormatoTexto(Qt::TextFormat formato)
{
    // Applies to the text already shown as well as to later setTexto calls.
    texto_->setTextFormat(formato);
}

void Aviso::setTexto(const QString& texto)
{
    texto_->setText(texto);
    setAccessibleName(texto);
}

} // namespace vellisca
