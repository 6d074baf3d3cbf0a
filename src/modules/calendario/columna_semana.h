#pragma once

#include "models/elemento_agenda.h"

#include <QFrame>

#include <vector>

class QLabel;
class QVBoxLayout;

namespace vellisca {

class ChipAgenda;

// One day of the week view: its heading and every item as a chip. A click on the column selects the day; a click
// on a chip opens the item.
class ColumnaSemana : public QFrame {
    Q_OBJECT

public:
    static constexpr int altoMinimo = 420;

    explicit ColumnaSemana(QWidget* padre = nullptr);

    void setDia(const QString& fecha, bool esHoy, bool seleccionada, const std::vector<ElementoAgenda>& elementos);

    const QString& fecha() const { return fecha_; }
    std::vector<ChipAgenda*> chips() const;

signals:
    void pulsada(const QString& fecha);
    void abrir(const vellisca::ElementoAgenda& elemento);

protected:
    void mousePressEvent(QMouseEvent* evento) override;

private:
    QString fecha_;
    QLabel* encabezado_;
    QLabel* numero_;
    QVBoxLayout* lista_;
};

} // namespace vellisca
