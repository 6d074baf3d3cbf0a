/*
 * Registers the built-in font faces from Qt resources with the font database and reports how many
 * succeeded. registrarFuente keeps one locked map from resource path to result, shared by the
 * start-up title registration and the full panel registration, so no face is added twice.
 * loadPanelFonts tries the whole list once and stores its count in an atomic, which
 * estadoFuentesPanel reads without the lock.
 */
#include "render/fuentes_panel.h"

#include <QFontDatabase>
#include <QHash>
#include <QResource>

#include <atomic>
#include <mutex>

namespace vellisca {

namespace {

std::atomic<int> registradas{-1}; // -1 until loadPanelFonts has run

} // namespace

const QStringList& archivosFuentesPanel()
{
    // Built on first call: ten Montserrat files (five weights, each upright and italic) and twelve
    // Liberation files, twenty-two in all, the total estadoFuentesPanel compares against.
    static const QStringList archivos = [] {
        QStringList lista;
        for (const char* peso : {"400Regular", "500Medium", "600SemiBold", "700Bold", "800ExtraBold"})
            for (const char* estilo : {"", "_Italic"})
                lista << QStringLiteral(":/fuentes/Montserrat_%1%2.ttf").arg(QLatin1String(peso), QLatin1String(estilo));
        for (const char* familia : {"Sans", "Serif", "Mono"})
            for (const char* estilo : {"Regular", "Bold", "Italic", "BoldItalic"})
                lista << QStringLiteral(":/fuentes/Liberation%1-%2.ttf").arg(QLatin1String(familia), QLatin1String(estilo));
        return lista;
    }();
    return archivos;
}

// Each face once for the whole process, whoever asks first: the window's titles at start, the panels later.
bool registrarFuente(const QString& archivo)
{
    static std::mutex cerrojo;
    static QHash<QString, bool> hechas;
    const std::lock_guard bloqueo(cerrojo);
    const auto it = hechas.constFind(archivo);
    if (it != hechas.cend())
        return *it;
    // The resources are stored uncompressed, so each face is handed over in place, without a copy.
    const QResource recurso(archivo);
    int id = -1;
    if (recurso.isValid() && recurso.compressionAlgorithm() == QResource::NoCompression)
        id = QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
            reinterpret_cast<const char*>(recurso.data()), static_cast<qsizetype>(recurso.size())));
    else
        id = QFontDatabase::addApplicationFont(archivo);
    // A failure is cached as false too, so a face that cannot be read is not tried again.
    hechas.insert(archivo, id >= 0);
    return id >= 0;
}

QString loadPanelFonts(const nlohmann::ordered_json&)
{
    static std::once_flag una;
    std::call_once(una, [] {
        int bien = 0;
        for (const QString& archivo : archivosFuentesPanel())
            bien += registrarFuente(archivo) ? 1 : 0;
        registradas = bien;
    });
    return estadoFuentesPanel();
}

void registrarFuentesTitulo()
{
    for (const char* archivo : {":/fuentes/Montserrat_600SemiBold.ttf", ":/fuentes/Montserrat_700Bold.ttf",
                                ":/fuentes/Montserrat_800ExtraBold.ttf"})
        registrarFuente(QString::fromLatin1(archivo));
}

QString estadoFuentesPanel()
{
    const int n = registradas;
    if (n < 0)
        return QStringLiteral("unloaded");
    // For example, 20 of the 22 faces registered gives "partial:20".
    return n == archivosFuentesPanel().size() ? QStringLiteral("loaded") : QStringLiteral("partial:%1").arg(n);
}

} // namespace vellisca
