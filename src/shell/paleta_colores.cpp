/*
 * Shows a row of color swatch buttons in a flow layout, followed by an "Otro color" button that
 * opens the color dialog. Clicking a swatch or accepting the dialog sets the current color, checks
 * the matching swatch and emits colorElegido. The owner also calls setColorActual to show a color
 * chosen elsewhere.
 */
#include "shell/paleta_colores.h"

#include "base/color.h"
#include "shell/disposicion_flujo.h"

#include <QApplication>
#include <QColorDialog>
#include <QPainter>
#include <QPushButton>

namespace vellisca {

using namespace Qt::StringLiterals;

QPixmap discoColor(const QColor& color, int lado, const QString& numero)
{
    // Drawn at the application's pixel ratio, or 1 without an application, so the disc stays
    // sharp.
    const qreal r = qApp ? qApp->devicePixelRatio() : 1;
    QPixmap pixmap(QSize(lado, lado) * r);
    pixmap.setDevicePixelRatio(r);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 0, 60), 1));
    p.setBrush(color);
    // Inset by one pixel so the 1-pixel outline is not cut off at the edge.
    p.drawEllipse(QRectF(1, 1, lado - 2, lado - 2));
    if (!numero.isEmpty()) {
        QFont fuente = p.font();
        fuente.setBold(true);
        // The number is half the side: a 20-pixel disc gets 10-pixel digits.
        fuente.setPixelSize(lado / 2);
        p.setFont(fuente);
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 0, lado, lado), Qt::AlignCenter, numero);
    }
    return pixmap;
}

PaletaColores::PaletaColores(const std::vector<QString>& colores, const QString& actual, QWidget* padre)
    : QWidget(padre)
    , actual_(actual)
{
    auto* flujo = new DisposicionFlujo(this, 4, 4);
    flujo->setContentsMargins(0, 0, 0, 0);
    for (const QString& color : colores) {
        auto* b = new QPushButton;
        // The name drops the color's first character, so "#ff0000" gives "color-ff0000".
        b->setObjectName(u"color-"_s + color.mid(1));
        // A color that cannot be read is drawn black.
        b->setIcon(discoColor(leerColor(color).value_or(Qt::black), 20));
        b->setIconSize(QSize(20, 20));
        b->setFlat(true);
        b->setCheckable(true);
        b->setToolTip(color);
        b->setAccessibleName(color);
        b->setFixedSize(28, 28);
        b->setProperty("color", color);
        connect(b, &QPushButton::clicked, this, [this, color] {
            setColorActual(color);
            emit colorElegido(color);
        });
        muestras_.push_back(b);
        flujo->addWidget(b);
    }
    auto* otro = new QPushButton(u"Otro color"_s);
    otro->setObjectName(u"otroColor"_s);
    otro->setProperty("clase", "pequeno");
    connect(otro, &QPushButton::clicked, this, &PaletaColores::elegirOtro);
    flujo->addWidget(otro);
    setColorActual(actual);
}

void PaletaColores::setColorActual(const QString& color)
{
    actual_ = color;
    // Compared case-insensitively, so "#FF0000" checks a swatch stored as "#ff0000"; a color with
    // no swatch unchecks them all.
    for (QPushButton* b : std::as_const(muestras_))
        b->setChecked(b->property("color").toString().compare(color, Qt::CaseInsensitive) == 0);
}

void PaletaColores::elegirOtro()
{
    // The dialog starts at the current color, or red when it cannot be read; cancelling gives an
    // invalid color and changes nothing.
    const QColor elegido = QColorDialog::getColor(leerColor(actual_).value_or(Qt::red), window(), u"Otro color"_s);
    if (!elegido.isValid())
        return;
    const QString hex = escribirColor(elegido);
    setColorActual(hex);
    emit colorElegido(hex);
}

} // namespace vellisca
