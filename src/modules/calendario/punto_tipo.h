#pragma once

#include <QWidget>

namespace vellisca {

// A small round mark in the colour of an item's kind (the legend and the day's list).
class PuntoTipo : public QWidget {
    Q_OBJECT

public:
    explicit PuntoTipo(const QString& tipo, QWidget* padre = nullptr);

    const QString& tipo() const { return tipo_; }
    QSize sizeHint() const override { return {12, 12}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString tipo_;
};

} // namespace vellisca
