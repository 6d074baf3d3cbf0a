#pragma once

#include "models/consejos_mascota.h"

#include <QFrame>

#include <functional>

class QLabel;
class QPushButton;
class QHBoxLayout;

namespace vellisca {

class FiguraMascota;

// The mascot's tips for a module, one at a time: theme chips, the mascot in the tip's pose beside a speech bubble
// (theme, title, text, action) and previous / next buttons that wrap around.
class PanelConsejos : public QFrame {
    Q_OBJECT

public:
    PanelConsejos(const QString& modulo, std::function<void()> alCerrar = {}, bool compacto = false,
                  QWidget* padre = nullptr);

    void elegirTema(const QString& tema); // empty: all themes
    void siguiente();
    void anterior();

    const Consejo& actual() const { return lista_[posicion_]; }
    QString posicionTexto() const;

private:
    void mostrar();

    QString modulo_;
    std::function<void()> alCerrar_;
    QString tema_;
    std::vector<Consejo> lista_;
    int posicion_ = 0;

    QList<QPushButton*> chips_;
    FiguraMascota* figura_;
    QLabel* insignia_;
    QLabel* titulo_;
    QLabel* texto_;
    QPushButton* accion_;
    QLabel* posicionVista_;
};

} // namespace vellisca
