#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

namespace vellisca {

// The faces built into the program for panel text and titles: Montserrat 400 to 800 with italics, and Liberation
// Sans, Serif and Mono, which take the place of Arial, Helvetica, Times New Roman and Courier New so that a text
// measures and wraps the same on every computer.
const QStringList& archivosFuentesPanel();

// Registers every built-in face with the font database, once for the whole process (later calls return at once,
// from any thread), and returns estadoFuentesPanel(). A face that cannot be read is left out: its text falls back
// to a system face rather than failing. The panel is accepted for what its texts ask for; every family they can
// name is either built in or taken from the system, so registering the built-in faces covers them all.
QString loadPanelFonts(const nlohmann::ordered_json& panel = nlohmann::ordered_json());

// Only the three title faces the window itself uses (Montserrat 600 to 800): registering all twenty-two at start
// would slow every start-up for panels most sessions never draw. Panel drawing registers the rest when it begins.
void registrarFuentesTitulo();

// What the text rasters were measured with: "unloaded" before loadPanelFonts, "loaded" once every built-in face is
// registered, "partial:{n}" when only n of them could be. Part of a text raster's cache key, so a raster made with
// fallback faces is never reused once the real ones are there.
QString estadoFuentesPanel();

} // namespace vellisca
