#pragma once

#include "models/norma.h"

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <vector>

namespace vellisca {

namespace paquete_normativa {
inline constexpr const char* formato = "vellisca-normativa";
inline const QString nombreExportacion = QStringLiteral("Biblioteca de normativa (Vellisca Studio)");
} // namespace paquete_normativa

// The package as read from a file: "El archivo no es un JSON válido." for anything that is not JSON (or nests
// deeper than a package ever does). Not yet validated.
nlohmann::ordered_json readPackage(const QByteArray& bytes);

// Returns the package unchanged, or throws Error with the first check that fails, in the order a reader meets
// them: the format mark, the version, the entry list, then each entry in turn.
const nlohmann::ordered_json& validatePackage(const nlohmann::ordered_json& valor);

// The library's metadata as a package: entries in code order, review fields only for reviewed norms, no
// documents, notes or favourites.
nlohmann::ordered_json exportPackage(const std::vector<Norma>& normas, const QString& nombre, const QString& fecha);

// A package as written to disk: indented by one space, keys in the order they were set.
QByteArray packageBytes(const nlohmann::ordered_json& paquete);

// "normativa-{fecha}.json"
QString exportFileName(const QString& fecha);

// The question asked before a package is merged.
QString packageConfirmation(const nlohmann::ordered_json& paquete);

} // namespace vellisca
