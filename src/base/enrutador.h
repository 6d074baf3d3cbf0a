#pragma once

#include "base/ruta.h"

#include <QObject>
#include <QStringList>

#include <functional>

namespace vellisca {

// Holds the current route and its back/forward history. Every internal link goes through irA().
class Enrutador : public QObject {
    Q_OBJECT

public:
    static Enrutador& instancia();

    const Ruta& ruta() const { return ruta_; }
    const QString& fragmento() const { return fragmento_; }

    // Sets the fragment; the same fragment again changes nothing and reloads nothing.
    void irAFragmento(const QString& fragmento);
    void irA(const QString& modulo, const QString& sub = {}, const QString& id = {});

    bool puedeAtras() const { return indice_ > 0; }
    bool puedeAdelante() const { return indice_ + 1 < historial_.size(); }
    void atras();
    void adelante();

    // Asked before every change; answering false keeps the current route (a screen with edits the user keeps).
    void setGuardian(std::function<bool(const Ruta& destino)> guardian) { guardian_ = std::move(guardian); }

    // Starts over at a fragment with an empty history (program start, tests).
    void reiniciar(const QString& fragmento = QStringLiteral("#/inicio"));

signals:
    void rutaCambiada(const vellisca::Ruta& ruta);

private:
    Enrutador() = default;
    void fijar(const QString& fragmento);

    bool permitido(const QString& fragmento) const;

    std::function<bool(const Ruta&)> guardian_;
    Ruta ruta_;
    QString fragmento_ = QStringLiteral("#/inicio");
    QStringList historial_{QStringLiteral("#/inicio")};
    int indice_ = 0;
};

// Shorthand every screen uses for its links.
inline void irA(const QString& modulo, const QString& sub = {}, const QString& id = {})
{
    Enrutador::instancia().irA(modulo, sub, id);
}

} // namespace vellisca
