/*
 * Keeps the pictures drawn before the first frame in one file between starts. abrir loads the file
 * into leidas_; obtener serves a picture from usadas_, then leidas_, or draws it, recording what
 * it returns while a start is on; guardar stops the recording and rewrites the file from usadas_
 * only when its keys differ from what was read. The file holds a header (signature, version text,
 * count), then for each picture its key, width, height, pixel ratio and raw premultiplied ARGB
 * rows, and leer rejects it whole on any mismatch.
 */
#include "shell/cache_imagenes.h"

#include "base/identidad.h"
#include "files/escritura_atomica.h"

#include <QDataStream>
#include <QDateTime>
#include <QFile>
#include <QResource>

namespace vellisca {

namespace {

constexpr quint32 firma = 0x56434931; // "VCI1"
constexpr int ladoMaximo = 1024;
constexpr qint64 tamanoMaximoArchivo = 16 * 1024 * 1024;

// Joins the program's version and the running Qt's version, so a file written by another build or
// another Qt fails the header check in leer and is ignored.
QString version()
{
    return QStringLiteral("%1|%2").arg(identidad::version, QString::fromLatin1(qVersion()));
}

// Only keys are compared, not pixels. With equal sizes and each key of a found in b, both hold the
// same key set, since a hash's keys are unique.
bool mismasClaves(const QHash<QString, QImage>& a, const QHash<QString, QImage>& b)
{
    if (a.size() != b.size())
        return false;
    for (auto it = a.constBegin(); it != a.constEnd(); ++it)
        if (!b.contains(it.key()))
            return false;
    return true;
}

} // namespace

CacheImagenes& CacheImagenes::instancia()
{
    static CacheImagenes unica;
    return unica;
}

// Each resource adds ":size-seconds", so editing a resource changes the key and forces a fresh
// drawing of every picture built from it.
QString CacheImagenes::huellaRecursos(std::initializer_list<const char*> recursos)
{
    QString huella;
    for (const char* recurso : recursos) {
        const QResource datos(QString::fromLatin1(recurso));
        huella += QStringLiteral(":%1-%2").arg(datos.size()).arg(datos.lastModified().toSecsSinceEpoch());
    }
    return huella;
}

void CacheImagenes::reiniciar()
{
    archivo_.clear();
    leidas_.clear();
    usadas_.clear();
    registrando_ = true;
}

// leidas_ is emptied first, so a missing, oversized or unreadable file leaves nothing kept.
// archivo_ is still set, so guardar writes a new file there.
void CacheImagenes::abrir(const QString& archivo)
{
    archivo_ = archivo;
    leidas_.clear();
    QFile entrada(archivo);
    if (!entrada.open(QIODevice::ReadOnly) || entrada.size() > tamanoMaximoArchivo)
        return;
    QHash<QString, QImage> imagenes;
    if (leer(entrada.readAll(), imagenes))
        leidas_ = std::move(imagenes);
}

QImage CacheImagenes::obtener(const QString& clave, const std::function<QImage()>& dibujar)
{
    // Recording needs a file to write to; after cerrarRegistro, or with no file, a picture not in
    // leidas_ is drawn again on each call.
    const bool registrar = registrando_ && !archivo_.isEmpty();
    if (registrar) {
        if (const auto usada = usadas_.constFind(clave); usada != usadas_.constEnd())
            return *usada;
    }
    const auto leida = leidas_.constFind(clave);
    QImage imagen = leida != leidas_.constEnd() ? *leida : dibujar();
    if (registrar)
        usadas_.insert(clave, imagen);
    return imagen;
}

// Recording ends here too, so pictures asked for afterwards are never written. When the write
// throws, false is returned and leidas_ keeps what was read.
bool CacheImagenes::guardar()
{
    registrando_ = false;
    // Pictures are pure functions of their keys: the same keys mean the same file.
    if (archivo_.isEmpty() || usadas_.isEmpty() || mismasClaves(usadas_, leidas_))
        return true;
    try {
        escribirArchivoAtomico(archivo_, serializar(usadas_));
    } catch (const std::exception&) {
        return false;
    }
    leidas_ = usadas_;
    return true;
}

// Converting to ARGB32 premultiplied gives 4 bytes a pixel, so each row is written as exactly
// width * 4 bytes, the amount leer reads back.
QByteArray CacheImagenes::serializar(const QHash<QString, QImage>& imagenes)
{
    QByteArray datos;
    QDataStream salida(&datos, QIODevice::WriteOnly);
    // The stream format is fixed so reading and writing agree.
    salida.setVersion(QDataStream::Qt_6_4);
    salida << firma << version() << static_cast<quint32>(imagenes.size());
    for (auto it = imagenes.constBegin(); it != imagenes.constEnd(); ++it) {
        const QImage imagen = it->convertToFormat(QImage::Format_ARGB32_Premultiplied);
        salida << it.key() << static_cast<qint32>(imagen.width()) << static_cast<qint32>(imagen.height())
               << imagen.devicePixelRatio();
        for (int y = 0; y < imagen.height(); ++y)
            salida.writeRawData(reinterpret_cast<const char*>(imagen.constScanLine(y)), imagen.width() * 4);
    }
    return datos;
}

// Any failure returns false and abrir then discards the partly filled hash.
bool CacheImagenes::leer(const QByteArray& datos, QHash<QString, QImage>& imagenes)
{
    QDataStream entrada(datos);
    entrada.setVersion(QDataStream::Qt_6_4);
    quint32 firmaLeida = 0;
    QString versionLeida;
    quint32 cantidad = 0;
    entrada >> firmaLeida >> versionLeida >> cantidad;
    if (entrada.status() != QDataStream::Ok || firmaLeida != firma || versionLeida != version())
        return false;
    for (quint32 i = 0; i < cantidad; ++i) {
        QString clave;
        qint32 ancho = 0;
        qint32 alto = 0;
        double escala = 0;
        entrada >> clave >> ancho >> alto >> escala;
        // Sides must be 1 to 1024 and the ratio above 0 and at most 8; the negated form also
        // rejects NaN. A 64 × 64 picture then takes 64 reads of 256 bytes.
        if (entrada.status() != QDataStream::Ok || ancho <= 0 || alto <= 0 || ancho > ladoMaximo
            || alto > ladoMaximo || !(escala > 0 && escala <= 8))
            return false;
        QImage imagen(ancho, alto, QImage::Format_ARGB32_Premultiplied);
        if (imagen.isNull())
            return false;
        for (int y = 0; y < alto; ++y)
            if (entrada.readRawData(reinterpret_cast<char*>(imagen.scanLine(y)), ancho * 4) != ancho * 4)
                return false;
        imagen.setDevicePixelRatio(escala);
        imagenes.insert(clave, imagen);
    }
    // Bytes left after the last picture make the whole file rejected.
    return entrada.atEnd();
}

} // namespace vellisca
