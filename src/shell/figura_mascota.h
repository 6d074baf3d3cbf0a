#pragma once

#include <QElapsedTimer>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace vellisca {

// The mascot in one pose, drawn from its vector art once per pose, height and screen scale. While the student
// allows animations it floats gently (a 4.5 s loop), waves when asked and slides in for a new pose; every movement
// stops while the figure is hidden, so an idle window costs nothing.
class FiguraMascota : public QWidget {
    Q_OBJECT

public:
    static constexpr int cicloFlotarMs = 4500;
    static constexpr int amplitudFlotar = 4; // px

    FiguraMascota(const QString& pose, int alto, QWidget* padre = nullptr);

    void setPose(const QString& pose);
    const QString& pose() const { return pose_; }

    // A wave of the given length; nothing when animations are off.
    void saludar(int duracionMs = 1300);
    // The short entrance of a new tip's pose.
    void entrar();
    bool animando() const { return reloj_.isActive(); }
    bool saludando() const { return saludoMs_ > 0; }

    static QPixmap dibujo(const QString& pose, int alto, qreal escala);
    // Animations follow the mascotaAnimada setting.
    static bool animacionesPermitidas();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    void avanzar();
    void ajustarReloj();
    double desplazamientoFlotar() const;

    QString pose_;
    int alto_;
    int margenLateral_ = 0;
    QPixmap figura_;
    QTimer reloj_;
    QElapsedTimer tiempo_;
    qint64 inicioSaludo_ = 0;
    int saludoMs_ = 0;
    qint64 inicioEntrada_ = -1;
    int ultimoDibujado_ = 0x7fffffff; // the float offset last painted, in half pixels
};

} // namespace vellisca
