/*
 * Wraps QIODevice writes, reads and copies so that a short write or a failed read throws Error
 * with the system cause taken from errno. copiarTodo moves data in 1 MiB blocks and asks the
 * progress callback before each read. escribirArchivoAtomico hands a QSaveFile to the writer
 * callback and commits it only after the callback returns.
 */
#include "files/escritura_atomica.h"

#include "base/error.h"
#include "base/fallo_sistema.h"

#include <QSaveFile>

#include <cerrno>

namespace vellisca {

void escribirTodo(QIODevice& destino, QByteArrayView datos)
{
    // A partial write counts as a failure; errno is read straight after the call, before anything
    // else can change it.
    if (destino.write(datos.constData(), datos.size()) != datos.size())
        throw Error(QStringLiteral("No se pudo escribir el archivo: %1")
                        .arg(fallo_sistema::desdeDispositivo(destino, errno, AccesoArchivo::escritura)));
}

void copiarTodo(QIODevice& origen, QIODevice& destino)
{
    // A callback that always answers true, so this copy never stops early.
    copiarTodo(origen, destino, [](qint64, qint64) { return true; });
}

void copiarTodo(QIODevice& origen, QIODevice& destino, const Progreso& progreso)
{
    const qint64 total = origen.size();
    qint64 hecho = 0;
    QByteArray bloque(1 << 20, Qt::Uninitialized);
    while (true) {
        // Asked before every read, including the last one that finds the end: a 2.5 MiB file
        // reports 0, 1 MiB, 2 MiB, then 2.5 MiB.
        if (!progreso(hecho, total))
            throw OperacionCancelada();
        const qint64 leidos = origen.read(bloque.data(), bloque.size());
        if (leidos < 0)
            throw Error(QStringLiteral("No se pudo leer el archivo: %1")
                            .arg(fallo_sistema::desdeDispositivo(origen, errno, AccesoArchivo::lectura)));
        // A read of 0 bytes is the end of the data; the copy ends there without error.
        if (leidos == 0)
            return;
        escribirTodo(destino, QByteArrayView(bloque.constData(), leidos));
        hecho += leidos;
    }
}

void escribirArchivoAtomico(const QString& ruta, const std::function<void(QIODevice& destino)>& escritor)
{
    // QSaveFile writes beside the file and renames over it on commit; dropped unfinished, it removes its
    // temporary file.
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("No se pudo escribir el archivo: %1")
                        .arg(fallo_sistema::desdeDispositivo(archivo, errno, AccesoArchivo::escritura)));
    // If the writer throws, archivo is destroyed uncommitted and the original file is untouched.
    escritor(archivo);
    if (!archivo.commit())
        throw Error(QStringLiteral("No se pudo escribir el archivo: %1")
                        .arg(fallo_sistema::desdeDispositivo(archivo, errno, AccesoArchivo::escritura)));
}

void escribirArchivoAtomico(const QString& ruta, const QByteArray& contenido)
{
    // Capturing contenido by reference is enough because the writer is called before this function
    // returns.
    escribirArchivoAtomico(ruta, [&contenido](QIODevice& destino) { escribirTodo(destino, contenido); });
}

} // namespace vellisca
