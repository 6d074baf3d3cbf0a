#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

namespace vellisca {

// One piece of a page's text as the reader gives it, in reading order.
struct ElementoTexto {
    std::optional<QString> texto; // pieces without text are left out
    bool finDeLinea = false;
};

// A page's text from its pieces: line breaks where lines end, runs of spaces made one, words split by a hyphen
// at a line end joined again (lower-case letters only), no spaces around line breaks, at most one empty line.
QString pageText(const std::vector<ElementoTexto>& elementos);

// The same rules over the pieces' texts already joined, a line break after each piece that ends a line: the
// reader's words can be written straight into one buffer.
QString normalizarTextoPagina(QStringView unido);

// True when the pages average at least 40 characters other than white space; below that the document is taken
// as scanned (it can be viewed but not searched).
bool hasSelectableText(const QStringList& paginas);

} // namespace vellisca
