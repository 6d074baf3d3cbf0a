#pragma once

#include <QWidget>

class QVBoxLayout;

namespace vellisca {

// The student's panels, most recently changed first, as cards with a small picture of each sheet.
class ListaPaneles : public QWidget {
    Q_OBJECT

public:
    explicit ListaPaneles(QWidget* padre = nullptr);

    // Reads the panels again.
    void recargar();
    void abrirNuevo();

private:
    QVBoxLayout* tarjetas_;
};

} // namespace vellisca
