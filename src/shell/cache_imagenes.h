#pragma once

#include <QHash>
#include <QImage>
#include <QSet>
#include <QString>

#include <functional>
#include <initializer_list>

namespace vellisca {

// Pictures the window draws before its first frame (the sidebar's icons, the logo), kept from one start to the
// next in one file, so a start reads them instead of drawing them again. A key names everything a picture
// depends on; the file is dropped when the program or Qt changes, and a damaged file is ignored. Only the pictures
// asked for before the first frame are recorded, so the file stays small and forgets what is no longer shown.
class CacheImagenes {
public:
    static CacheImagenes& instancia();

    // Reads the pictures kept in `archivo`, which is where they are written back.
    void abrir(const QString& archivo);
    // The picture under `clave`: the kept one, or a fresh drawing (recorded while the start lasts).
    QImage obtener(const QString& clave, const std::function<QImage()>& dibujar);
    // The first frame is on screen: nothing more is recorded.
    void cerrarRegistro() { registrando_ = false; }
    // Writes the file when what the start used differs from what it read. False when it could not be written.
    bool guardar();

    // Part of a key: the size and date of each of the program's own resource files a picture is drawn from.
    static QString huellaRecursos(std::initializer_list<const char*> recursos);

    // For tests: forget everything, as at program start.
    void reiniciar();

private:
    static QByteArray serializar(const QHash<QString, QImage>& imagenes);
    static bool leer(const QByteArray& datos, QHash<QString, QImage>& imagenes);

    QString archivo_;
    QHash<QString, QImage> leidas_;
    QHash<QString, QImage> usadas_;
    bool registrando_ = true;
};

} // namespace vellisca
