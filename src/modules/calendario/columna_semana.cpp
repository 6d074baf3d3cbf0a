/*
 * Builds one day column of the week view: a short weekday name, the day number, then a layout of
 * `ChipAgenda` chips, with a stretch below that keeps them at the top. `setDia` refreshes the
 * headings and the `hoy`/`seleccionada` style properties, then empties the chip layout and fills
 * it again, forwarding each chip's `abrir` as the column's own. A left press on the column emits
 * `pulsada`, while chips accept their own presses.
 */
#include "modules/calendario/columna_semana.h"

#include "models/fechas_calendario.h"
#include "modules/calendario/chip_agenda.h"
#include "shell/hoja_estilo.h"
#include "shell/vaciar_disposicion.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace vellisca {

ColumnaSemana::ColumnaSemana(QWidget* padre) : QFrame(padre)
{
    // The `clase` property is what the style sheet can match to style this frame.
    setProperty("clase", "columna-semana");
    setMinimumHeight(altoMinimo);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(5, 8, 5, 8);
    columna->setSpacing(6);
    encabezado_ = new QLabel;
    encabezado_->setProperty("clase", "tenue");
    encabezado_->setAlignment(Qt::AlignHCenter);
    numero_ = new QLabel;
    numero_->setProperty("clase", "numero-dia");
    numero_->setAlignment(Qt::AlignCenter);
    columna->addWidget(encabezado_);
    columna->addWidget(numero_, 0, Qt::AlignHCenter);
    // The chips live in a layout of their own, so `setDia` can empty it without touching the two
    // heading labels.
    lista_ = new QVBoxLayout;
    lista_->setSpacing(5);
    columna->addLayout(lista_);
    columna->addStretch(1);
}

void ColumnaSemana::setDia(const QString& fecha, bool esHoy, bool seleccionada,
                           const std::vector<ElementoAgenda>& elementos)
{
    fecha_ = fecha;
    const PartesFecha partes = partesFecha(fecha);
    encabezado_->setText(diasSemanaCortos()[diaSemana(fecha)]);
    numero_->setText(QString::number(partes.dia));
    // Each property change is followed by `repulir`, so the look the style sheet gives for `hoy`
    // and `seleccionada` follows the new value.
    numero_->setProperty("hoy", esHoy);
    repulir(numero_);
    setProperty("seleccionada", seleccionada);
    repulir(this);
    // The accessible name reads "<day> de <month name>: <count> elementos", with the count taken
    // from the items passed in, e.g. "5 de …: 3 elementos".
    setAccessibleName(QStringLiteral("%1 de %2: %3 elementos").arg(partes.dia).arg(nombreMes(partes.mes)).arg(elementos.size()));

    // The chip that was clicked may be the one asking for this rebuild: it goes after its event is done.
    vaciarDisposicion(lista_);
    for (const ElementoAgenda& elemento : elementos) {
        auto* chip = new ChipAgenda(elemento);
        connect(chip, &ChipAgenda::abrir, this, &ColumnaSemana::abrir);
        lista_->addWidget(chip);
    }
}

std::vector<ChipAgenda*> ColumnaSemana::chips() const
{
    std::vector<ChipAgenda*> resultado;
    // `qobject_cast` yields null for items that are not chips, so only the `ChipAgenda` widgets
    // are returned, in layout order.
    for (int i = 0; i < lista_->count(); ++i)
        if (auto* chip = qobject_cast<ChipAgenda*>(lista_->itemAt(i)->widget()))
            resultado.push_back(chip);
    return resultado;
}

void ColumnaSemana::mousePressEvent(QMouseEvent* evento)
{
    // Only the left button selects the day. Other buttons do nothing here.
    if (evento->button() == Qt::LeftButton)
        emit pulsada(fecha_);
}

} // namespace vellisca
