#include "shell/dialogo_confirmacion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vellisca {

DialogoConfirmacion::DialogoConfirmacion(const QString& titulo, const QString& pregunta, const QString& accion,
                                         QWidget* ventana, std::function<void()> alConfirmar,
                                         const QString& textoCancelar)
    : Dialogo(titulo, ventana), alConfirmar_(std::move(alConfirmar))
{
    setObjectName(QStringLiteral("confirmacion"));
    auto* texto = new QLabel(pregunta);
    // Questions may quote file names: shown as written, never as markup.
    texto->setTextFormat(Qt::PlainText);
    texto->setWordWrap(true);
    contenido()->addWidget(texto);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    cancelar_ = new QPushButton(textoCancelar);
    cancelar_->setObjectName(QStringLiteral("cancelar"));
    confirmar_ = new QPushButton(accion);
    confirmar_->setObjectName(QStringLiteral("confirmar"));
    confirmar_->setProperty("primario", true);
    confirmar_->setDefault(true);
    botones->addWidget(cancelar_);
    botones->addWidget(confirmar_);
    contenido()->addSpacing(6);
    contenido()->addLayout(botones);

    connect(cancelar_, &QPushButton::clicked, this, &Dialogo::cerrar);
    connect(confirmar_, &QPushButton::clicked, this, [this] {
        // Closed first: the step may show a toast or open another dialog, which must not sit under this one.
        auto paso = std::move(alConfirmar_);
        cerrar();
        if (paso)
            paso();
    });
}

} // namespace vellisca
