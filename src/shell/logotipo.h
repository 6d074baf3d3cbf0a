#pragma once

#include <QWidget>

namespace vellisca {

// The product logo, drawn h high and in proportion; on a dark background, or in the dark theme, the negative one.
class Logotipo : public QWidget {
    Q_OBJECT

public:
    explicit Logotipo(int altura, bool fondoOscuro = false, QWidget* padre = nullptr);

    static int anchoPara(int altura);
    // Which picture is drawn for the current theme.
    QString recurso() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int altura_;
    bool fondoOscuro_;
};

} // namespace vellisca
