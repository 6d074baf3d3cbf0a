#pragma once

#include <QLabel>

namespace vellisca {

// The mascot in one pose, drawn from its vector art once per pose, height and screen scale.
class FiguraMascota : public QLabel {
    Q_OBJECT

public:
    FiguraMascota(const QString& pose, int alto, QWidget* padre = nullptr);

    void setPose(const QString& pose);
    const QString& pose() const { return pose_; }

    static QPixmap dibujo(const QString& pose, int alto, qreal escala);

private:
    QString pose_;
    int alto_;
};

} // namespace vellisca
