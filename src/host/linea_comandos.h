#pragma once

#include "base/tema.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace vellisca {

struct OpcionesPrograma {
    std::optional<QString> carpetaDatos; // --datos; the per-user folder otherwise
    QString ruta;                        // start route such as #/escala/calculadora
    bool captura = false;                // --captura RUTA ARCHIVO.png
    QString archivoCaptura;
    QSize tamanoCaptura{1440, 900};      // --tamano ANCHOxALTO
    std::optional<NombreTema> tema;      // --tema claro|oscuro
    bool version = false;
    bool ayuda = false;
};

struct LecturaLineaComandos {
    std::optional<OpcionesPrograma> opciones; // empty when the line is wrong
    QString error;                            // what is wrong, in Spanish
};

// Reads the program's arguments (without the program name).
LecturaLineaComandos leerLineaComandos(const QStringList& argumentos);

QString textoUso();

} // namespace vellisca
