#pragma once

#include "models/elemento_agenda.h"

#include <QWidget>

#include <vector>

namespace vellisca {

// One day of the month grid: its number (today's on a yellow disc), its first items as chips and "+{n} más" for the
// rest. A click selects the day; a double click asks for a new event on it.
class CeldaMes : public QWidget {
    Q_OBJECT

public:
    static constexpr int altoMinimo = 108;
    static constexpr int chipsMaximos = 3;

    explicit CeldaMes(QWidget* padre = nullptr);

    void setDia(const QString& fecha, bool delMes, bool esHoy, bool seleccionada, std::vector<ElementoAgenda> elementos);

    const QString& fecha() const { return fecha_; }
    const std::vector<ElementoAgenda>& elementos() const { return elementos_; }
    bool delMes() const { return delMes_; }
    bool seleccionada() const { return seleccionada_; }
    // "+{n} más" when some items do not fit, else empty.
    QString textoMas() const;

    QSize sizeHint() const override { return {110, altoNecesario()}; }
    QSize minimumSizeHint() const override { return {40, altoNecesario()}; }

signals:
    void pulsada(const QString& fecha);
    void dobleClic(const QString& fecha);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    // Room for the number, three chips and the "más" line, never less than the grid's minimum.
    int altoNecesario() const;
    QFont fuenteChip() const;

    QString fecha_;
    bool delMes_ = true;
    bool esHoy_ = false;
    bool seleccionada_ = false;
    std::vector<ElementoAgenda> elementos_;
};

} // namespace vellisca
