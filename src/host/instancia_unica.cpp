#include "host/instancia_unica.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace vellisca {

namespace {

constexpr int esperaConexionMs = 2000;
constexpr int esperaRutaMs = 1000;
// A route is a short fragment; anything longer is not one of ours.
constexpr qint64 largoMaximoRuta = 4096;

// The same folder reached by another spelling of its path gets the same name.
QString nombreServidorDe(const QString& carpetaDatos)
{
    const QString ruta = QFileInfo(carpetaDatos).canonicalFilePath();
    const QByteArray huella = QCryptographicHash::hash(ruta.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return QStringLiteral("vellisca-studio-") + QString::fromLatin1(huella);
}

} // namespace

InstanciaUnica::InstanciaUnica(const QString& carpetaDatos, QObject* padre)
    : QObject(padre), nombreServidor_(nombreServidorDe(carpetaDatos)),
      cerrojo_(QDir(carpetaDatos).filePath(QStringLiteral(".vellisca.lock")))
{
    // Never by age: the program keeps its lock for as long as it runs. A lock whose program is gone is stale.
    cerrojo_.setStaleLockTime(0);
}

InstanciaUnica::~InstanciaUnica() = default;

bool InstanciaUnica::tomar()
{
    if (!cerrojo_.tryLock(0))
        return false;
    servidor_ = new QLocalServer(this);
    servidor_->setSocketOptions(QLocalServer::UserAccessOption);
    // A server name left behind by a program that died would keep listen() from working.
    QLocalServer::removeServer(nombreServidor_);
    servidor_->listen(nombreServidor_);
    connect(servidor_, &QLocalServer::newConnection, this, &InstanciaUnica::leerConexiones);
    return true;
}

void InstanciaUnica::leerConexiones()
{
    while (QLocalSocket* conexion = servidor_->nextPendingConnection()) {
        connect(conexion, &QLocalSocket::disconnected, conexion, &QObject::deleteLater);
        const auto leer = [this, conexion] {
            if (!conexion->canReadLine()) {
                if (conexion->bytesAvailable() > largoMaximoRuta)
                    conexion->abort();
                return;
            }
            const QString ruta = QString::fromUtf8(conexion->readLine(largoMaximoRuta)).trimmed();
            conexion->disconnectFromServer();
            emit rutaRecibida(ruta);
        };
        connect(conexion, &QLocalSocket::readyRead, this, leer);
        leer(); // the route may have arrived with the connection
    }
}

bool InstanciaUnica::entregarRuta(const QString& ruta) const
{
    // The other program may be starting and not listening yet: try for a moment.
    QElapsedTimer reloj;
    reloj.start();
    QLocalSocket conexion;
    while (true) {
        conexion.connectToServer(nombreServidor_);
        if (conexion.waitForConnected(esperaRutaMs))
            break;
        if (reloj.elapsed() > esperaConexionMs)
            return false;
        QThread::msleep(100);
    }
    conexion.write(ruta.toUtf8() + '\n');
    const bool escrita = conexion.waitForBytesWritten(esperaRutaMs);
    conexion.disconnectFromServer();
    if (conexion.state() != QLocalSocket::UnconnectedState)
        conexion.waitForDisconnected(esperaRutaMs);
    return escrita;
}

} // namespace vellisca
