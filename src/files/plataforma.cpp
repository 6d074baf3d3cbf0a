/*
 * Wraps ServiciosNativos (dialogs, opening paths and addresses, full screen) with reading and
 * atomic writing of files, turning each failure into Error with a Spanish message. Dialog results
 * come back either as bytes read whole through leerElegido or as absolute paths for callers that
 * read or write in pieces. The data folder is cleaned and made absolute once, and working copies
 * go into its abiertos subfolder. The services are held by reference, so they must outlive the
 * object.
 */
#include "files/plataforma.h"

#include "base/error.h"
#include "base/fallo_sistema.h"
#include "base/identidad.h"
#include "files/escritura_atomica.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace vellisca {

Plataforma::Plataforma(const QString& carpetaDatos, ServiciosNativos& servicios)
    : carpetaDatos_(QDir::cleanPath(QFileInfo(carpetaDatos).absoluteFilePath())), servicios_(servicios)
{
}

QString Plataforma::nombreDeRuta(const QString& ruta)
{
    // Cuts at whichever separator comes last; with neither, lastIndexOf gives -1 and the whole
    // text is kept. Example: "a/b\c.txt" gives "c.txt", and a trailing separator gives an empty
    // name.
    const qsizetype corte = std::max(ruta.lastIndexOf(QLatin1Char('/')), ruta.lastIndexOf(QLatin1Char('\\')));
    return ruta.mid(corte + 1);
}

ArchivoElegido Plataforma::leerElegido(const QString& ruta) const
{
    QFile archivo(ruta);
    // errno is read right after the failed open, before other calls can change it.
    if (!archivo.open(QIODevice::ReadOnly))
        throw Error(
            QStringLiteral("No se pudo leer el archivo «%1»: %2")
                .arg(nombreDeRuta(ruta), fallo_sistema::desdeDispositivo(archivo, errno, AccesoArchivo::lectura)));
    ArchivoElegido elegido{nombreDeRuta(ruta), archivo.readAll(), QFileInfo(ruta).absoluteFilePath()};
    // readAll can fail partway, so the device's error is checked after it as well.
    if (archivo.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("No se pudo leer el archivo «%1»: %2")
                        .arg(elegido.nombre, fallo_sistema::desdeDispositivo(archivo, errno, AccesoArchivo::lectura)));
    return elegido;
}

std::optional<ArchivoElegido> Plataforma::elegirArchivo(const std::vector<FiltroArchivo>& filtros)
{
    const QStringList rutas = servicios_.dialogoAbrir(filtros, false);
    // No choice, or more than one, counts as cancelled.
    if (rutas.size() != 1)
        return std::nullopt;
    return leerElegido(rutas.front());
}

std::vector<ArchivoElegido> Plataforma::elegirArchivos(const std::vector<FiltroArchivo>& filtros)
{
    std::vector<ArchivoElegido> elegidos;
    for (const QString& ruta : servicios_.dialogoAbrir(filtros, true))
        elegidos.push_back(leerElegido(ruta));
    return elegidos;
}

QStringList Plataforma::elegirRutas(const std::vector<FiltroArchivo>& filtros, bool varios)
{
    QStringList rutas;
    for (const QString& ruta : servicios_.dialogoAbrir(filtros, varios))
        rutas.append(QFileInfo(ruta).absoluteFilePath());
    // In single mode the result is empty unless exactly one path came back.
    return varios || rutas.size() == 1 ? rutas : QStringList();
}

std::optional<QString> Plataforma::elegirRutaGuardar(const QString& nombreSugerido,
                                                     const std::vector<FiltroArchivo>& filtros)
{
    return servicios_.dialogoGuardar(nombreSugerido, filtros);
}

std::optional<QString> Plataforma::guardarArchivo(const QString& nombreSugerido, const QByteArray& contenido,
                                                  const std::vector<FiltroArchivo>& filtros)
{
    const auto ruta = servicios_.dialogoGuardar(nombreSugerido, filtros);
    if (!ruta)
        return std::nullopt;
    // The atomic write throws on failure, so the path is returned only once the whole file is
    // written.
    escribirArchivoAtomico(*ruta, contenido);
    return ruta;
}

std::optional<QString> Plataforma::guardarArchivo(const QString& nombreSugerido, const QString& contenido,
                                                  const std::vector<FiltroArchivo>& filtros)
{
    return guardarArchivo(nombreSugerido, contenido.toUtf8(), filtros);
}

void Plataforma::abrirCarpetaDatos()
{
    if (!servicios_.abrirRuta(carpetaDatos_))
        throw Error(QStringLiteral("El sistema no pudo abrir la carpeta «%1».").arg(carpetaDatos_));
}

QString Plataforma::abrirConSistema(const QByteArray& bytes, const QString& nombre)
{
    const QString ruta = rutaCopiaDeTrabajo(nombre);
    escribirArchivoAtomico(ruta, bytes);
    abrirCopiaDeTrabajo(ruta);
    return ruta;
}

QString Plataforma::rutaCopiaDeTrabajo(const QString& nombre) const
{
    // The name comes from documents and packages: only its last piece is used, so it stays inside `abiertos`.
    const QString base = nombreDeRuta(nombre);
    // Refuses an empty last piece (as from "dir/"), "." and "..", and names holding NUL.
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String("..") || base.contains(QChar(0)))
        throw Error(QStringLiteral("Nombre de archivo no válido."));
    const QString carpeta = QDir(carpetaDatos_).filePath(QStringLiteral("abiertos"));
    // The folder is created on each call, so it may be removed between calls.
    if (!QDir().mkpath(carpeta))
        throw Error(QStringLiteral("No se pudo crear la carpeta «%1».").arg(carpeta));
    // A file already there under that name is replaced by the atomic write in abrirConSistema.
    return QDir(carpeta).filePath(base);
}

void Plataforma::abrirCopiaDeTrabajo(const QString& ruta)
{
    if (!servicios_.abrirRuta(ruta))
        throw Error(QStringLiteral("El sistema no pudo abrir «%1».").arg(nombreDeRuta(ruta)));
}

std::optional<QUrl> Plataforma::enlacePermitido(const QString& direccion)
{
    // StrictMode refuses malformed text instead of fixing it; surrounding spaces are trimmed
    // first.
    const QUrl url(direccion.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString esquema = url.scheme().toLower();
    // The scheme is compared in lower case; a web address needs a host and a mail address a
    // non-empty path, so "mailto:" alone is refused.
    if (esquema == QLatin1String("http") || esquema == QLatin1String("https"))
        return url.host().isEmpty() ? std::nullopt : std::optional<QUrl>(url);
    if (esquema == QLatin1String("mailto"))
        return url.path().isEmpty() ? std::nullopt : std::optional<QUrl>(url);
    return std::nullopt;
}

void Plataforma::abrirEnlace(const QString& direccion)
{
    const auto url = enlacePermitido(direccion);
    if (!url)
        throw Error(QStringLiteral("solo se abren direcciones web (http, https) o de correo (mailto)."));
    if (!servicios_.abrirUrl(*url))
        throw Error(QStringLiteral("el sistema no tiene un programa para abrirlo."));
}

bool Plataforma::alternarPantallaCompleta()
{
    // Reads the current state and sets its opposite, returning what was set.
    const bool nueva = !servicios_.pantallaCompleta();
    servicios_.establecerPantallaCompleta(nueva);
    return nueva;
}

QString Plataforma::versionAplicacion() const
{
    return identidad::version;
}

} // namespace vellisca
