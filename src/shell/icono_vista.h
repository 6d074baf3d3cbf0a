#pragma once

#include "shell/iconos.h"

#include <QWidget>

namespace vellisca {

// A square line icon drawn in a theme role; it repaints itself in the new colours when the theme changes.
class IconoVista : public QWidget {
    Q_OBJECT

public:
    IconoVista(const QString& nombre, int lado, const EstiloIcono& estilo = {}, QWidget* padre = nullptr);

    void setIcono(const QString& nombre);
    void setEstilo(const EstiloIcono& estilo);
    const QString& nombre() const { return nombre_; }

    QSize sizeHint() const override { return {lado_, lado_}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString nombre_;
    int lado_;
    EstiloIcono estilo_;
};

} // namespace vellisca
