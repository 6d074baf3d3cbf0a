/*
 * Copies a file as a TrabajoConProgreso job. The job's work opens the source, throwing an Error
 * built from errno and fallo_sistema when it can't be read. It then has copiarTodo stream the
 * source into the device that escribirArchivoAtomico gives for the destination. The finishing
 * callback ignores a cancelled run and otherwise passes alTerminar either an empty string or the
 * result's error. guardarCopiaConProgreso turns that string into a floating notice.
 */
#include "shell/guardar_copia.h"

#include "base/error.h"
#include "base/fallo_sistema.h"
#include "files/escritura_atomica.h"
#include "shell/aviso_flotante.h"
#include "shell/trabajo_con_progreso.h"

#include <QFile>

#include <cerrno>

namespace vellisca {

void copiarConProgreso(QWidget* padre, const QString& titulo, const QString& origen, const QString& destino,
                       std::function<void(const QString& error)> alTerminar)
{
    TrabajoConProgreso::iniciar(
        padre, titulo,
        [origen, destino](const Progreso& progreso) {
            QFile entrada(origen);
            if (!entrada.open(QIODevice::ReadOnly))
                throw Error(QStringLiteral("No se pudo leer el archivo: %1")
                                .arg(fallo_sistema::desdeArchivo(entrada, errno, AccesoArchivo::lectura)));
            escribirArchivoAtomico(destino, [&](QIODevice& copia) { copiarTodo(entrada, copia, progreso); });
        },
        [alTerminar = std::move(alTerminar)](const TrabajoConProgreso::Resultado& resultado) {
            if (resultado.cancelado)
                return;
            alTerminar(resultado.ok ? QString() : resultado.error);
        });
}

void guardarCopiaConProgreso(QWidget* padre, const QString& origen, const QString& destino)
{
    copiarConProgreso(padre, QStringLiteral("Guardando copia…"), origen, destino, [](const QString& error) {
        if (error.isEmpty())
            avisar(QStringLiteral("Copia guardada."));
        else
            avisar(error, TipoMensaje::error);
    });
}

} // namespace vellisca
