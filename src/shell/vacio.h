#pragma once

#include <QWidget>

class QVBoxLayout;

namespace vellisca {

// An empty state: centred and muted, a large icon over the content.
class Vacio : public QWidget {
    Q_OBJECT

public:
    Vacio(const QString& icono, const QString& texto, QWidget* padre = nullptr);

    QVBoxLayout* contenido() const { return contenido_; }

private:
    QVBoxLayout* contenido_;
};

} // namespace vellisca
