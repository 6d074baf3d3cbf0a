#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace vellisca {

// The PDF a norm's text comes from, kept in the blob store under its SHA-256.
struct DocumentoNorma {
    QString id;
    QString nombre;
    qint64 tamano = 0;
    int paginas = 0;
    bool conTexto = false;
    QString importado;
    bool operator==(const DocumentoNorma&) const = default;
};

struct FuenteNorma {
    QString nombre;
    QString url;
    QString fechaConsulta;
    bool operator==(const FuenteNorma&) const = default;
};

// One norm of the regulation library (collection `normas`), with every missing field read as its default.
// Versions and notes are only carried: the norm page edits them.
struct Norma {
    QString id; // the record's key, not part of the document
    QString codigo;
    QString titulo;
    QString dispositivo;
    QString grupo;
    QStringList categorias;
    QString organismo;
    QString enlaceOficial;
    std::optional<FuenteNorma> fuente;
    QString origen;
    QString estado;
    QString fechaRevision;
    QString notaRevision;
    QString revisadoPor;
    QString incorporada;
    std::optional<DocumentoNorma> archivo;
    nlohmann::ordered_json versiones = nlohmann::ordered_json::array();
    bool favorita = false;
    nlohmann::ordered_json notas = nlohmann::ordered_json::array();
    // The document as stored, so that a save keeps the fields this version does not write.
    nlohmann::ordered_json guardado = nlohmann::ordered_json::object();

    // The fields written over the stored document: optional ones left out when empty.
    nlohmann::ordered_json aJson() const;
    // The official address only when it is one we may hand to the system (http or https with a host).
    std::optional<QString> enlaceAbrible() const;
};

namespace norma {

inline const QString sinVerificar = QStringLiteral("sin-verificar");
inline const QString verificada = QStringLiteral("verificada");
inline const QString desactualizada = QStringLiteral("desactualizada");
inline const QString derogada = QStringLiteral("derogada");

struct EstadoNorma {
    QString clave;
    QString etiqueta;
    QString tipoAviso; // pendiente, ok, error
    QString explicacion;
};

// The four verification states, in their order.
const std::vector<EstadoNorma>& estados();
const EstadoNorma* estado(const QString& clave);

// The eleven code prefixes, in their sorting order.
const QStringList& prefijos();

} // namespace norma

// The norm a stored document describes, read with its defaults; `ahora` stands in for a missing `incorporada`.
Norma normalizarNorma(const nlohmann::ordered_json& datos, const QString& id, const QString& ahora);

// A document as it is stored inside a norm and its versions.
nlohmann::ordered_json documentoNormaAJson(const DocumentoNorma& documento);

// True for an http or https address with a host: the only official addresses shown as links and opened.
bool esEnlaceWeb(const QString& direccion);

QString normalizeCode(const QString& texto);
QStringList findCodes(const QString& texto);
QString normId(const QString& codigo);
// Negative, zero or positive, as a before, equal to or after b.
int compareNorms(const QString& a, const QString& b);

} // namespace vellisca
