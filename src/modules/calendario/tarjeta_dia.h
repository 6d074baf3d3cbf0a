#pragma once

#include "models/elemento_agenda.h"
#include "shell/tarjeta.h"

#include <vector>

class QPushButton;
class QToolButton;

namespace vellisca {

// The selected day's agenda: each item with its time, kind, course and priority, a tick for tasks and a button
// that opens it.
class TarjetaDia : public Tarjeta {
    Q_OBJECT

public:
    explicit TarjetaDia(QWidget* padre = nullptr);

    void mostrarDia(const QString& fecha, const std::vector<ElementoAgenda>& elementos);

    const QString& fecha() const { return fecha_; }
    // "{d} de {mes}".
    const QString& titulo() const { return titulo_; }
    // The tick of a task, the button that opens an item: by the item's key; null when it is not listed.
    QToolButton* marca(const QString& clave) const;
    QPushButton* botonAbrir(const QString& clave) const;
    // The item rows' texts as shown: main line and detail line.
    QStringList textos() const;

    static QString detalle(const ElementoAgenda& elemento);

signals:
    void nuevoEvento(const QString& fecha);
    void abrir(const vellisca::ElementoAgenda& elemento);
    void alternarTarea(const QString& id, bool hecha);

private:
    QWidget* fila(const ElementoAgenda& elemento);

    QString fecha_;
    QString titulo_;
    QPushButton* evento_;
    QWidget* lista_;
};

} // namespace vellisca
