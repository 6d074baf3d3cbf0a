#include "shell/guardar_copia.h"

#include "base/error.h"
#include "base/fallo_sistema.h"
#include "files/escritura_atomica.h"
#include "shell/aviso_flotante.h"
#include "shell/trabajo_con_progreso.h"

#include <QFile>

#include <cerrno>

namespace vellisca {

void guardarCopiaConProgreso(QWidget* padre, const QString& origen, const QString& destino)
{
    TrabajoConProgreso::iniciar(
        padre, QStringLiteral("Guardando copia…"),
        [origen, destino](const Progreso& progreso) {
            QFile entrada(origen);
            if (!entrada.open(QIODevice::ReadOnly))
                throw Error(QStringLiteral("No se pudo leer el archivo: %1")
                                .arg(fallo_sistema::desdeArchivo(entrada, errno, AccesoArchivo::lectura)));
            escribirArchivoAtomico(destino, [&](QIODevice& copia) { copiarTodo(entrada, copia, progreso); });
        },
        [](const TrabajoConProgreso::Resultado& resultado) {
            if (resultado.cancelado)
                return;
            if (resultado.ok)
                avisar(QStringLiteral("Copia guardada."));
            else
                avisar(resultado.error, TipoMensaje::error);
        });
}

} // namespace vellisca
