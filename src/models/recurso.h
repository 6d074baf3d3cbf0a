#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <vector>

namespace vellisca {

// The stored copy a resource describes: its content identifier in the blob store and what the user's file was.
struct ArchivoRecurso {
    QString id;
    QString nombre;
    qint64 tamano = 0;
    QString extension;
    bool operator==(const ArchivoRecurso&) const = default;
};

// One file of the student's resource library (collection `biblioteca`), as normalised.
struct Recurso {
    QString id; // the record's key, not part of the document
    QString nombre;
    QString categoria;
    QStringList etiquetas;
    QString descripcion;
    bool favorito = false;
    ArchivoRecurso archivo;
    QString agregado;
    bool operator==(const Recurso&) const = default;

    // nombre, categoria, etiquetas, descripcion (when not empty), favorito (only when true), archivo, agregado.
    nlohmann::ordered_json aJson() const;
    // The same fields written over the stored document, keeping in place whatever other fields it carries.
    nlohmann::ordered_json aplicarA(const nlohmann::ordered_json& guardado) const;
    // The name a copy of the file goes out under: its file name, or the name with the extension when it has none.
    QString nombreCopia() const;
};

namespace recurso {

inline const QString otros = QStringLiteral("Otros");
inline const QString sinFecha = QStringLiteral("1970-01-01T00:00:00.000Z");

// Larger files are not taken into the library.
constexpr qint64 tamanoMaximo = 209715200;
// Pictures are previewed only up to this size, and only the first few shown.
constexpr qint64 tamanoMaximoMiniatura = 15728640;
constexpr int miniaturasMaximas = 60;
// A larger picture shows its extension instead: dozens are decoded for one screen.
constexpr qint64 pixelesMaximosMiniatura = 40'000'000;
constexpr int etiquetasMaximas = 20;
constexpr int nombreSeguroMaximo = 150;

// The nine categories, in the order the screens list them.
const QStringList& categorias();
bool esCategoria(const QString& texto);

} // namespace recurso

// The 1 to 6 letters or digits after the last '.', in lower case; empty when there are none.
QString extensionDe(const QString& nombre);
// The category a file name suggests; never "Imágenes y referencias", which only the user chooses.
QString categoriaSugerida(const QString& nombre);
bool esExtensionImagen(const QString& extension);
// Split at ',' and ';', trimmed, in lower case, without empty pieces or repeats, at most 20.
QStringList leerEtiquetas(const QString& texto);

// The resource a stored document describes, repaired; nothing when it names no usable stored copy.
std::optional<Recurso> normalizarRecurso(const nlohmann::ordered_json& datos, const QString& id = QString());

struct FiltroRecursos {
    QString texto;
    QString categoria;
    bool favoritos = false;
    QString extension;
};

// The matching resources, favourites first, then by name in Spanish order.
std::vector<Recurso> filtrarRecursos(const std::vector<Recurso>& recursos, const FiltroRecursos& filtro);
std::map<QString, int> contarPorCategoria(const std::vector<Recurso>& recursos);
// 1023 B, 2 KB, 1.5 MB, 1.00 GB: the decimal mark is the full stop.
QString tamanoLegible(qint64 bytes);
// A file name every system accepts: separators and reserved characters replaced, no leading dots, at most
// 150 characters, Windows device names prefixed with '_'; "recurso" when nothing is left.
QString nombreSeguro(const QString& texto);

} // namespace vellisca
