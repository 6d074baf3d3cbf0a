#include "shell/campo_hora.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace vellisca {

namespace {

const QString formato = QStringLiteral("HH:mm");

} // namespace

CampoHora::CampoHora(const QString& etiqueta, std::optional<QString> hora, QWidget* padre) : QWidget(padre)
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(4);
    interruptor_ = new QCheckBox(etiqueta);
    interruptor_->setProperty("clase", "etiqueta-campo");
    columna->addWidget(interruptor_);
    editor_ = new QTimeEdit(QTime(8, 0));
    editor_->setDisplayFormat(formato);
    editor_->setAccessibleName(etiqueta);
    columna->addWidget(editor_);
    setHora(std::move(hora));

    connect(interruptor_, &QCheckBox::toggled, this, [this](bool activa) {
        editor_->setEnabled(activa);
        if (!fijando_)
            emit horaCambiada(this->hora());
    });
    connect(editor_, &QTimeEdit::timeChanged, this, [this] {
        if (!fijando_ && interruptor_->isChecked())
            emit horaCambiada(this->hora());
    });
}

std::optional<QString> CampoHora::hora() const
{
    if (!interruptor_->isChecked())
        return std::nullopt;
    return editor_->time().toString(formato);
}

void CampoHora::setHora(std::optional<QString> hora)
{
    fijando_ = true;
    const QTime leida = hora ? QTime::fromString(*hora, formato) : QTime();
    if (leida.isValid())
        editor_->setTime(leida);
    interruptor_->setChecked(leida.isValid());
    editor_->setEnabled(leida.isValid());
    fijando_ = false;
}

void CampoHora::setPropuesta(const QTime& hora)
{
    if (interruptor_->isChecked() || !hora.isValid())
        return;
    fijando_ = true;
    editor_->setTime(hora);
    fijando_ = false;
}

} // namespace vellisca
