#pragma once

#include <QImage>
#include <QWidget>

namespace vellisca {

// The top bar's title, in the title font. It is in the window's first frame, so its drawing is kept between starts
// like the logo's: the font is the program's own, so the same text, size and colour always draw the same.
class TituloBarra : public QWidget {
    Q_OBJECT

public:
    explicit TituloBarra(QWidget* padre = nullptr);

    void setTexto(const QString& texto);
    QString texto() const { return texto_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QFont fuente() const;
    const QImage& imagen() const;

    QString texto_;
    mutable QString claveImagen_;
    mutable QImage imagen_;
};

} // namespace vellisca
