/*
 * Implements the native services on top of Qt's file dialogs and QDesktopServices, bound to one
 * window held through a QPointer that may be null or become null. The open and save dialogs share
 * ultimaCarpeta_: it starts at the user's documents folder and afterwards follows the folder of
 * the last chosen file. Both dialogs give focus back to the window once they close. Full screen is
 * read and changed on that same window, and does nothing without one.
 */
#include "shell/servicios_nativos_qt.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace vellisca {

ServiciosNativosQt::ServiciosNativosQt(QWidget* ventana)
    : ventana_(ventana), ultimaCarpeta_(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
{
}

QString ServiciosNativosQt::textoFiltros(const std::vector<FiltroArchivo>& filtros)
{
    QStringList lineas;
    for (const FiltroArchivo& filtro : filtros) {
        QStringList patrones;
        for (const QString& extension : filtro.extensiones) {
            // Each extension gives a lower-case pattern and, only when case changes it, an
            // upper-case one: "jpg" gives "*.jpg *.JPG", while an all-digit extension is listed
            // once.
            patrones.append(QStringLiteral("*.") + extension.toLower());
            if (extension.toUpper() != extension.toLower())
                patrones.append(QStringLiteral("*.") + extension.toUpper());
        }
        lineas.append(QStringLiteral("%1 (%2)").arg(filtro.nombre, patrones.join(QLatin1Char(' '))));
    }
    // ";;" is the separator QFileDialog expects between filter entries.
    return lineas.join(QStringLiteral(";;"));
}

// Without a window manager (and under some) the keyboard stays with the picker that just closed: Escape and
// Enter would reach nothing until the student clicks the window again.
void ServiciosNativosQt::recuperarFoco()
{
    if (ventana_) {
        ventana_->raise();
        ventana_->activateWindow();
    }
}

QStringList ServiciosNativosQt::dialogoAbrir(const std::vector<FiltroArchivo>& filtros, bool varios)
{
    QStringList rutas;
    if (varios)
        rutas = QFileDialog::getOpenFileNames(ventana_, QString(), ultimaCarpeta_, textoFiltros(filtros));
    else if (const QString ruta = QFileDialog::getOpenFileName(ventana_, QString(), ultimaCarpeta_, textoFiltros(filtros));
             !ruta.isEmpty())
        rutas.append(ruta);
    // Runs whether the dialog was accepted or cancelled, since either way the picker has just
    // closed.
    recuperarFoco();
    // A cancelled dialog leaves ultimaCarpeta_ as it was; when several files are chosen, the
    // folder of the first one is remembered.
    if (!rutas.isEmpty())
        ultimaCarpeta_ = QFileInfo(rutas.front()).absolutePath();
    return rutas;
}

std::optional<QString> ServiciosNativosQt::dialogoGuardar(const QString& nombreSugerido,
                                                          const std::vector<FiltroArchivo>& filtros)
{
    // The suggested name is joined to the remembered folder, so the dialog opens there with the
    // name already filled in.
    const QString ruta = QFileDialog::getSaveFileName(ventana_, QString(), QDir(ultimaCarpeta_).filePath(nombreSugerido),
                                                      textoFiltros(filtros));
    recuperarFoco();
    if (ruta.isEmpty())
        return std::nullopt;
    ultimaCarpeta_ = QFileInfo(ruta).absolutePath();
    return ruta;
}

bool ServiciosNativosQt::abrirRuta(const QString& rutaAbsoluta)
{
    // A local path goes through a file URL so the desktop opens it with its default application;
    // the result is whether openUrl succeeded.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(rutaAbsoluta));
}

bool ServiciosNativosQt::abrirUrl(const QUrl& direccion)
{
    return QDesktopServices::openUrl(direccion);
}

bool ServiciosNativosQt::pantallaCompleta() const
{
    return ventana_ && ventana_->isFullScreen();
}

void ServiciosNativosQt::establecerPantallaCompleta(bool activa)
{
    // Without a window there is nothing to change, matching pantallaCompleta reporting false.
    if (!ventana_)
        return;
    // Toggling only the full-screen flag keeps a maximised window maximised when it comes back.
    const Qt::WindowStates estado = ventana_->windowState();
    ventana_->setWindowState(activa ? estado | Qt::WindowFullScreen : estado & ~Qt::WindowFullScreen);
}

} // namespace vellisca
