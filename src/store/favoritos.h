#pragma once

#include "base/ruta.h"

#include <QObject>
#include <QString>

#include <vector>

namespace vellisca {

struct FavoritoRuta {
    QString id;
    Ruta ruta;
    QString titulo;
    QString detalle;
    QString agregado;
};

// Screens marked with the star. Every change is announced so that each star and the favourites screen re-read.
class Favoritos : public QObject {
    Q_OBJECT

public:
    static Favoritos& instancia();

    // ruta:modulo:sub:id without the trailing colons.
    static QString idFavorito(const Ruta& ruta);

    // False when it cannot be read.
    bool es(const Ruta& ruta) const;
    // Flips the mark and returns the new state. Throws Error when the store fails.
    bool alternar(const Ruta& ruta, const QString& titulo, const QString& detalle);
    void agregar(const Ruta& ruta, const QString& titulo, const QString& detalle);
    void quitar(const QString& id);
    std::vector<FavoritoRuta> listar() const;

    void anunciar() { emit cambiados(); }

signals:
    void cambiados();

private:
    Favoritos() = default;
};

} // namespace vellisca
