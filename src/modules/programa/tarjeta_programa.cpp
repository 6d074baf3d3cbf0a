/*
 * Builds one programme card from a stored record. The record's data is normalised and its totals
 * are computed. The card then shows the name, a bar of zone areas, and counts of zones, rooms and
 * total area. BarraZonas draws each zone's subtotal as a share of the bar's width. The card keeps
 * only the record id, and emits abrir with it on a left click released inside the card or on
 * Return or Enter.
 */
#include "modules/programa/tarjeta_programa.h"

#include "base/color.h"
#include "base/numeros.h"
#include "models/programa.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace vellisca {

namespace {

// The zones' shares of the net area, side by side.
class BarraZonas : public QWidget {
public:
    explicit BarraZonas(std::vector<std::pair<QColor, double>> segmentos) : segmentos_(std::move(segmentos))
    {
        setFixedHeight(8);
        setAccessibleName(QStringLiteral("Reparto por zonas"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The rounded clip keeps the coloured segments inside the corners, and the Mid fill shows
        // only where no segment reaches. Segments are laid left to right in proportion: subtotals
        // 30 and 10 on a 200 px bar give widths 150 and 50.
        QPainter pintor(this);
        pintor.setRenderHint(QPainter::Antialiasing);
        QPainterPath forma;
        forma.addRoundedRect(rect(), 4, 4);
        pintor.setClipPath(forma);
        pintor.fillRect(rect(), palette().color(QPalette::Mid));
        double total = 0;
        for (const auto& [color, area] : segmentos_)
            total += area;
        double x = 0;
        for (const auto& [color, area] : segmentos_) {
            // total is never zero here, because a bar is only created when there is at least one
            // segment and each segment has a positive area.
            const double ancho = width() * area / total;
            pintor.fillRect(QRectF(x, 0, ancho, height()), color);
            x += ancho;
        }
    }

private:
    std::vector<std::pair<QColor, double>> segmentos_;
};

} // namespace

TarjetaPrograma::TarjetaPrograma(const RegistroAlmacenado& registro, QWidget* padre)
    : QFrame(padre), id_(registro.id)
{
    setObjectName(QStringLiteral("tarjeta-programa"));
    setProperty("clase", "tarjeta");
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    const Programa programa = normalizeProgramme(registro.datos);
    const TotalesPrograma totales = programmeTotals(programa);
    setAccessibleName(programa.nombre);

    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(16, 14, 16, 14);
    columna->setSpacing(8);
    auto* nombre = new QLabel(programa.nombre);
    nombre->setTextFormat(Qt::PlainText);
    nombre->setProperty("clase", "titulo-tarjeta");
    nombre->setWordWrap(true);
    columna->addWidget(nombre);

    std::vector<std::pair<QColor, double>> segmentos;
    // Counts every group that has a zone, even one with no area, so the count can exceed the bar's
    // segments. A group without a zone adds a grey segment but is not counted.
    int zonas = 0;
    for (const GrupoTotales& grupo : totales.zonas) {
        if (grupo.zona)
            ++zonas;
        if (grupo.subtotal > 0)
            segmentos.emplace_back(grupo.zona ? leerColor(grupo.zona->color).value_or(QColor(0xb7, 0xb7, 0xb7))
                                              : QColor(0xb7, 0xb7, 0xb7),
                                   grupo.subtotal);
    }
    if (!segmentos.empty())
        columna->addWidget(new BarraZonas(std::move(segmentos)));

    auto* fila = new QHBoxLayout;
    fila->setSpacing(12);
    for (const QString& texto : {QStringLiteral("%1 zonas").arg(zonas),
                                 QStringLiteral("%1 ambientes").arg(formatearNumero(totales.numAmbientes)),
                                 formatearNumero(totales.areaTotal) + QStringLiteral(" m²")}) {
        auto* etiqueta = new QLabel(texto);
        etiqueta->setProperty("clase", "tenue");
        fila->addWidget(etiqueta);
    }
    fila->addStretch(1);
    columna->addLayout(fila);
}

void TarjetaPrograma::mouseReleaseEvent(QMouseEvent* evento)
{
    // The release must land inside the card, so pressing and then dragging out does not open it.
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()))
        emit abrir(id_);
}

void TarjetaPrograma::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        emit abrir(id_);
        return;
    }
    QFrame::keyPressEvent(evento);
}

} // namespace vellisca
