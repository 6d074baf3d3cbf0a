#pragma once

#include <QString>

#include <string>

namespace vellisca {

// Text for the standard PDF fonts and metadata, in Windows-1252 by hand: the 0x80-0x9F row differs from Latin-1, and
// the converters Qt offers depend on ICU. Spanish letters, "€", "…" and "·" survive; control characters become
// spaces and anything else "?".
std::string windows1252(const QString& texto);

// Text for the document's metadata (title, author…), which readers take as PDFDocEncoding: Latin-1 above 0xA0,
// but "€", "…", dashes and quotes have places of their own in 0x80-0xA0. Anything else becomes "?".
std::string textoPdfDoc(const QString& texto);

} // namespace vellisca
