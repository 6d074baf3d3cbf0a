#pragma once

#include <QString>
#include <QWidget>

#include <vector>

class QPushButton;

namespace vellisca {

struct OpcionPestana {
    QString id;
    QString titulo;
    QString icono; // optional
};

// A row of tab buttons; the selected one is underlined in the brand yellow.
class Pestanas : public QWidget {
    Q_OBJECT

public:
    Pestanas(std::vector<OpcionPestana> opciones, const QString& seleccionada, QWidget* padre = nullptr);

    QString seleccionada() const { return seleccionada_; }
    void setSeleccionada(const QString& id);
    QPushButton* boton(const QString& id) const;

signals:
    // A user choice; setting the selection from outside does not emit it.
    void cambiada(const QString& id);

private:
    void marcar();

    std::vector<OpcionPestana> opciones_;
    std::vector<QPushButton*> botones_;
    QString seleccionada_;
};

} // namespace vellisca
