#include "shell/logotipo.h"

#include "shell/apariencia.h"

#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace vellisca {

Logotipo::Logotipo(int altura, bool fondoOscuro, QWidget* padre)
    : QWidget(padre), altura_(altura), fondoOscuro_(fondoOscuro)
{
    setFixedSize(sizeHint());
    setAccessibleName(QStringLiteral("Vellisca"));
    connect(&Apariencia::instancia(), &Apariencia::cambiada, this, qOverload<>(&QWidget::update));
}

int Logotipo::anchoPara(int altura)
{
    return static_cast<int>(std::floor(altura * 443.0 / 83.0 + 0.5));
}

QSize Logotipo::sizeHint() const
{
    return {anchoPara(altura_), altura_};
}

QString Logotipo::recurso() const
{
    const bool negativo = fondoOscuro_ || Apariencia::instancia().tema() == NombreTema::oscuro;
    return negativo ? QStringLiteral(":/branding/logo-negativo.svg")
                    : QStringLiteral(":/branding/logo-principal-transparente.svg");
}

void Logotipo::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer renderer(recurso());
    renderer.render(&painter, QRectF(rect()));
}

} // namespace vellisca
