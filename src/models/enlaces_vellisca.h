#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace vellisca {

// The maker's links carried by the program: its web site, its social networks and its online resource groups.
// Everything here only opens in the system browser.
struct EnlaceWeb {
    QString id;
    QString titulo;
    QString detalle;
    QString url;
};

struct RedSocial {
    QString id;
    QString titulo;
    QString url;
};

struct EnlaceRecurso {
    QString titulo;
    QString url;
};

struct GrupoRecursos {
    QString id;
    QString titulo;
    QString tipo; // gratuito, premium or curso
    QString detalle;
    std::vector<EnlaceRecurso> enlaces;
};

struct TablaEnlaces {
    QString verificado; // when the addresses were last checked, yyyy-mm-dd
    QString sitio;      // the web site's base address
    std::vector<EnlaceWeb> web;
    std::vector<RedSocial> redes;
    std::vector<GrupoRecursos> recursos;

    // The site's domain name, as shown to the student ("vellisca.example").
    QString dominio() const;
};

// Reads a "vellisca-enlaces" table. Any address that is not http or https is left out, so a link never starts
// a local program or opens a file. Throws Error when the text is not such a table.
TablaEnlaces leerTablaEnlaces(const QByteArray& json);

// The table built into the program (read once from its resources).
const TablaEnlaces& tablaEnlaces();

// The web link with that id, if there is one.
std::optional<EnlaceWeb> enlaceWeb(const QString& id);

// "Gratis", "Premium" or "Curso"; empty for another kind.
QString insigniaTipoRecurso(const QString& tipo);

} // namespace vellisca
