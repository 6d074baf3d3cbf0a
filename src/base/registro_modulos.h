#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace vellisca {

struct Herramienta {
    QString sub;
    QString titulo;
    QStringList claves;
};

struct Modulo {
    QString id;
    QString titulo;
    QString descripcion;
    QString icono;
    QStringList claves;
    std::vector<Herramienta> herramientas;
    bool completo = false;       // the screen takes the whole content area
    bool separadorAntes = false; // a line above it in the sidebar
};

// The seventeen modules in sidebar order: what the sidebar, router, search, favourites and help all read.
const std::vector<Modulo>& modulos();

// The entry with that id, or nothing.
const Modulo* buscarModulo(const QString& id);

} // namespace vellisca
