/*
 * Plays the sound through a function loaded at run time from a separate vellisca-sonido library.
 * The library is looked for beside the executable first, then one folder up. The lookup runs once,
 * and its result, including a null one, is kept for every later call.
 */
#include "shell/reproductor_aviso.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace vellisca {

namespace {

using Reproducir = bool (*)();

// Beside the executable once installed; the tests run one folder further down in the build tree.
Reproducir cargarModulo()
{
    // A library that loads is kept allocated. One that fails is deleted and the next path is
    // tried. If the first library loads but lacks the symbol, the result is null.
    static Reproducir funcion = []() -> Reproducir {
        const QString carpeta = QCoreApplication::applicationDirPath();
        for (const QString& ruta : {QDir(carpeta).filePath(QStringLiteral("vellisca-sonido")),
                                    QDir(carpeta).filePath(QStringLiteral("../vellisca-sonido"))}) {
            auto* modulo = new QLibrary(ruta);
            if (modulo->load())
                return reinterpret_cast<Reproducir>(modulo->resolve("vellisca_reproducir_aviso"));
            delete modulo;
        }
        return nullptr;
    }();
    return funcion;
}

} // namespace

bool ReproductorAviso::reproducir()
{
    // Without an application object, false is returned before any library is looked up.
    if (!QCoreApplication::instance())
        return false;
    const Reproducir funcion = cargarModulo();
    // False when no function was found, or when the function itself reports failure.
    return funcion && funcion();
}

} // namespace vellisca
