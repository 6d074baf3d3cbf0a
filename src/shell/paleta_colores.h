#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <vector>
#include <QWidget>

class QPushButton;

namespace vellisca {

// A round colour sample, optionally with a number in it (comment markers use that).
QPixmap discoColor(const QColor& color, int lado, const QString& numero = {});

// A row of colour samples followed by "Otro color", which opens the system colour dialog. Every choice is
// announced as "#rrggbb"; the sample matching the current colour is shown pressed.
class PaletaColores : public QWidget {
    Q_OBJECT

public:
    PaletaColores(const std::vector<QString>& colores, const QString& actual, QWidget* padre = nullptr);

    void setColorActual(const QString& color);
    QString colorActual() const { return actual_; }

signals:
    void colorElegido(const QString& color);

private:
    void elegirOtro();

    QString actual_;
    QList<QPushButton*> muestras_;
};

} // namespace vellisca
