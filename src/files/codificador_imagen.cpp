/*
 * Encodes a QImage as PNG or JPEG straight into a QIODevice, one row at a time. Both paths first
 * bring the picture to a 32-bit ARGB layout. The PNG path turns each row into straight RGB or
 * RGBA, lets FiltroPng choose a filter for that row, and feeds SalidaPng, which deflates with zlib
 * and writes the IHDR, IDAT and IEND chunks. The JPEG path hands libjpeg rows composed over white,
 * through a destination manager that writes to the device. codificarImagen collects the bytes in
 * memory, while guardarImagen writes a file through escribirArchivoAtomico.
 */
#include "files/codificador_imagen.h"

#include "base/error.h"
#include "files/escritura_atomica.h"

#include <QBuffer>
#include <QIODevice>
#include <QtEndian>

#include <jpeglib.h>
#include <zlib.h>

#include <array>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

namespace vellisca {

namespace {

QString mensajeFallo()
{
    return QStringLiteral("No se pudo generar la imagen (puede ser demasiado grande).");
}

// The raster formats are read as they are; anything else (a decoded photo, an indexed picture) is converted once.
QImage comoArgb(const QImage& imagen)
{
    switch (imagen.format()) {
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_ARGB32:
    case QImage::Format_RGB32:
        return imagen;
    default:
        // Pictures with alpha become premultiplied so translucency survives. The conversion can
        // yield a null image, which both encoders check.
        return imagen.convertToFormat(imagen.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                               : QImage::Format_RGB32);
    }
}

bool esOpaca(const QImage& imagen)
{
    // RGB32 has no alpha by its format, so the scan is skipped. Otherwise the first translucent
    // pixel ends the scan, and an opaque picture costs one pass.
    if (imagen.format() == QImage::Format_RGB32)
        return true;
    for (int y = 0; y < imagen.height(); ++y) {
        const auto* fila = reinterpret_cast<const QRgb*>(imagen.constScanLine(y));
        for (int x = 0; x < imagen.width(); ++x)
            if (qAlpha(fila[x]) != 255)
                return false;
    }
    return true;
}

// ---- PNG ---------------------------------------------------------------------------------------------------------

class SalidaPng {
public:
    // The output buffer is 256 KiB and the compression level is 6. A failed deflateInit throws
    // from the constructor, so the destructor never calls deflateEnd on a stream that was never
    // set up.
    explicit SalidaPng(QIODevice& destino) : destino_(destino), comprimido_(1 << 18)
    {
        if (deflateInit(&z_, 6) != Z_OK)
            throw Error(mensajeFallo());
        z_.next_out = comprimido_.data();
        z_.avail_out = uInt(comprimido_.size());
    }
    ~SalidaPng() { deflateEnd(&z_); }
    // Copying is deleted because z_ points into this object's own buffer and owns zlib state.
    SalidaPng(const SalidaPng&) = delete;
    SalidaPng& operator=(const SalidaPng&) = delete;

    void escribirFirmaYCabecera(quint32 ancho, quint32 alto, quint8 tipoColor)
    {
        static const char firma[] = "\x89PNG\r\n\x1a\n";
        escribirTodo(destino_, QByteArrayView(firma, 8));
        // The 13-byte IHDR holds the width and height big-endian, then the bit depth and the
        // colour type. The last three bytes (compression, filter, interlace) stay zero.
        std::array<uchar, 13> cabecera{};
        qToBigEndian(ancho, cabecera.data());
        qToBigEndian(alto, cabecera.data() + 4);
        cabecera[8] = 8; // bits per channel
        cabecera[9] = tipoColor;
        trozo("IHDR", cabecera.data(), cabecera.size());
    }

    // For a middle row, the loop ends once zlib has taken all the input; zlib may keep output back
    // until later calls. For the last call, Z_FINISH repeats until the stream ends, and then the
    // rest is flushed before IEND.
    void comprimir(const uchar* datos, size_t n, bool ultimo)
    {
        z_.next_in = const_cast<uchar*>(datos);
        z_.avail_in = uInt(n);
        while (true) {
            const int resultado = deflate(&z_, ultimo ? Z_FINISH : Z_NO_FLUSH);
            if (resultado == Z_STREAM_ERROR)
                throw Error(mensajeFallo());
            // A full buffer is written as one IDAT chunk of 262144 bytes, and the loop continues
            // with the buffer empty.
            if (z_.avail_out == 0)
                volcar();
            if (ultimo ? resultado == Z_STREAM_END : (z_.avail_in == 0 && z_.avail_out > 0))
                break;
        }
        if (ultimo) {
            volcar();
            trozo("IEND", nullptr, 0);
        }
    }

private:
    void volcar()
    {
        // This is the number of bytes produced since the last reset; nothing is written when it is
        // zero.
        const size_t lleno = comprimido_.size() - z_.avail_out;
        if (lleno > 0)
            trozo("IDAT", comprimido_.data(), lleno);
        z_.next_out = comprimido_.data();
        z_.avail_out = uInt(comprimido_.size());
    }

    // Each chunk is written as length, type, data, then a CRC that covers the type and the data
    // but not the length.
    void trozo(const char* tipo, const uchar* datos, size_t n)
    {
        std::array<uchar, 8> cabecera{};
        qToBigEndian(quint32(n), cabecera.data());
        std::memcpy(cabecera.data() + 4, tipo, 4);
        uLong crc = crc32(0, cabecera.data() + 4, 4);
        if (n > 0)
            crc = crc32(crc, datos, uInt(n));
        std::array<uchar, 4> cola{};
        qToBigEndian(quint32(crc), cola.data());
        escribirTodo(destino_, QByteArrayView(cabecera.data(), 8));
        if (n > 0)
            escribirTodo(destino_, QByteArrayView(datos, qsizetype(n)));
        escribirTodo(destino_, QByteArrayView(cola.data(), 4));
    }

    QIODevice& destino_;
    z_stream z_{};
    std::vector<uchar> comprimido_;
};

// One row in straight (not premultiplied) colour, R G B [A].
void filaRecta(const QRgb* origen, int ancho, bool premultiplicada, bool conAlfa, uchar* fila)
{
    for (int x = 0; x < ancho; ++x) {
        const QRgb p = origen[x];
        int r = qRed(p), g = qGreen(p), b = qBlue(p);
        const int a = qAlpha(p);
        // Un-premultiplies with rounding: r = 64 with a = 128 gives (16320 + 64) / 128 = 128. A
        // fully transparent pixel gets zero colour, which also avoids dividing by zero.
        if (premultiplicada && a != 255) {
            if (a == 0) {
                r = g = b = 0;
            } else {
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
        }
        *fila++ = uchar(r);
        *fila++ = uchar(g);
        *fila++ = uchar(b);
        if (conAlfa)
            *fila++ = uchar(a);
    }
}

// PNG's Paeth predictor returns whichever of left (a), up (b) and upper-left (c) is closest to a +
// b − c, with ties going to a, then b. For a=10, b=20, c=5: p=25, pa=15, pb=5, pc=20, so the
// result is 20.
int paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}

long costo(const uchar* fila, size_t n)
{
    long suma = 0;
    for (size_t i = 0; i < n; ++i)
        suma += fila[i] < 128 ? fila[i] : 256 - fila[i];
    return suma;
}

// Picks, for each row, the filter whose output has the smallest sum of absolute values (the usual heuristic): rows
// that repeat the one above, common in drawings, cost nothing with "up".
class FiltroPng {
public:
    // Each candidate holds the filter type byte and then n_ bytes. anterior_ starts at zeros, so
    // for the first row "up" equals the raw row.
    FiltroPng(size_t bytesFila, int bpp) : n_(bytesFila), bpp_(bpp), anterior_(n_, 0)
    {
        for (auto& c : candidatos_)
            c.assign(n_ + 1, 0);
    }

    const std::vector<uchar>& filtrar(const uchar* fila)
    {
        auto& arriba = candidatos_[0];
        arriba[0] = 2;
        for (size_t i = 0; i < n_; ++i)
            arriba[i + 1] = uchar(fila[i] - anterior_[i]);
        const std::vector<uchar>* mejor = &arriba;
        long menor = costo(arriba.data() + 1, n_);
        // A zero-cost "up" row means the row equals the one above, and then the other filters are
        // not computed at all.
        if (menor > 0) {
            auto& ninguno = candidatos_[1];
            auto& izquierda = candidatos_[2];
            auto& promedioPaeth = candidatos_[3];
            ninguno[0] = 0;
            izquierda[0] = 1;
            promedioPaeth[0] = 4;
            std::memcpy(ninguno.data() + 1, fila, n_);
            for (size_t i = 0; i < n_; ++i) {
                // Bytes within the first pixel have no left neighbour and use 0. With bpp 4, these
                // are indices 0 to 3.
                const int a = i >= size_t(bpp_) ? fila[i - bpp_] : 0;
                const int c = i >= size_t(bpp_) ? anterior_[i - bpp_] : 0;
                // The uchar subtraction wraps modulo 256, which is how PNG filter arithmetic is
                // defined.
                izquierda[i + 1] = uchar(fila[i] - a);
                promedioPaeth[i + 1] = uchar(fila[i] - paeth(a, anterior_[i], c));
            }
            // Ties keep the earlier candidate, with "up" checked first.
            for (int k = 1; k < 4; ++k) {
                const long c = costo(candidatos_[k].data() + 1, n_);
                if (c < menor) {
                    menor = c;
                    mejor = &candidatos_[k];
                }
            }
        }
        // The unfiltered row is kept, because the next row's filters predict from raw bytes above.
        std::memcpy(anterior_.data(), fila, n_);
        // The returned reference points into candidatos_ and is overwritten by the next call, so
        // the caller compresses it first.
        return *mejor;
    }

private:
    size_t n_;
    int bpp_;
    std::vector<uchar> anterior_;
    std::array<std::vector<uchar>, 4> candidatos_;
};

// ---- JPEG --------------------------------------------------------------------------------------------------------

// libjpeg reports errors by a long jump; the jump lands in escribirJpeg's own frame, and the callbacks below never
// jump while holding anything that needs destroying.
struct ErrorJpeg {
    // base comes first so that the pointer libjpeg holds can be cast back to the whole struct;
    // DestinoJpeg relies on the same layout.
    jpeg_error_mgr base;
    std::jmp_buf salto;
};

struct DestinoJpeg {
    jpeg_destination_mgr base;
    QIODevice* destino = nullptr;
    // Holds the exception from a device write, rethrown by escribirJpeg after the long jump.
    std::exception_ptr fallo;
    std::array<JOCTET, 1 << 16> bloque;
};

[[noreturn]] void saltarPorError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorJpeg*>(info->err)->salto, 1);
}

// No exception may pass through libjpeg's C frames, so a write failure is stored and reported as
// false, which then becomes a long jump.
bool volcarJpeg(DestinoJpeg& salida, size_t n) noexcept
{
    try {
        escribirTodo(*salida.destino, QByteArrayView(salida.bloque.data(), qsizetype(n)));
        return true;
    } catch (...) {
        salida.fallo = std::current_exception();
        return false;
    }
}

void iniciarDestino(j_compress_ptr info)
{
    auto* salida = reinterpret_cast<DestinoJpeg*>(info->dest);
    salida->base.next_output_byte = salida->bloque.data();
    salida->base.free_in_buffer = salida->bloque.size();
}

boolean vaciarDestino(j_compress_ptr info)
{
    auto* salida = reinterpret_cast<DestinoJpeg*>(info->dest);
    // The callback runs only when the buffer is full, so all 65536 bytes are written before the
    // buffer is reset.
    if (!volcarJpeg(*salida, salida->bloque.size()))
        saltarPorError(reinterpret_cast<j_common_ptr>(info));
    iniciarDestino(info);
    return TRUE;
}

void terminarDestino(j_compress_ptr info)
{
    auto* salida = reinterpret_cast<DestinoJpeg*>(info->dest);
    // Only the used part of the last block is written.
    if (!volcarJpeg(*salida, salida->bloque.size() - salida->base.free_in_buffer))
        saltarPorError(reinterpret_cast<j_common_ptr>(info));
}

// The row as the encoder takes it (B G R X in memory): the raster's own row when it is opaque, else the row
// composed over white in `mezcla`.
const uchar* filaSobreBlanco(const QImage& imagen, int y, bool premultiplicada, std::vector<uchar>& mezcla)
{
    const auto* origen = reinterpret_cast<const QRgb*>(imagen.constScanLine(y));
    const int ancho = imagen.width();
    // On a little-endian machine, a QRgb of 0xAARRGGBB lies in memory as B G R A, which is what
    // JCS_EXT_BGRX reads. Opaque rows therefore go straight in.
    if (imagen.format() == QImage::Format_RGB32)
        return imagen.constScanLine(y);
    int x = 0;
    while (x < ancho && qAlpha(origen[x]) == 255)
        ++x;
    if (x == ancho)
        return imagen.constScanLine(y);
    auto* destino = reinterpret_cast<QRgb*>(mezcla.data());
    for (x = 0; x < ancho; ++x) {
        const QRgb p = origen[x];
        const int a = qAlpha(p);
        if (a == 255) {
            destino[x] = p;
        } else if (premultiplicada) {
            // Premultiplied colour over white is c + 255 − a: red 64 at alpha 128 gives 191.
            destino[x] = qRgb(qRed(p) + 255 - a, qGreen(p) + 255 - a, qBlue(p) + 255 - a);
        } else {
            // Straight colour is mixed with rounding: red 200 at alpha 128 gives (25600 + 32385 +
            // 127) / 255 = 227.
            auto sobreBlanco = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
            destino[x] = qRgb(sobreBlanco(qRed(p)), sobreBlanco(qGreen(p)), sobreBlanco(qBlue(p)));
        }
    }
    return mezcla.data();
}

} // namespace

void escribirPng(const QImage& imagen, QIODevice& destino, const Progreso& progreso)
{
    const QImage fuente = comoArgb(imagen);
    if (fuente.isNull())
        throw Error(mensajeFallo());
    const bool premultiplicada = fuente.format() == QImage::Format_ARGB32_Premultiplied;
    // An ARGB picture whose pixels are all opaque is written as RGB, at 3 bytes per pixel instead
    // of 4.
    const bool conAlfa = !esOpaca(fuente);
    const int bpp = conAlfa ? 4 : 3;
    const int ancho = fuente.width(), alto = fuente.height();
    const size_t bytesFila = size_t(ancho) * size_t(bpp);

    SalidaPng salida(destino);
    // Colour type 6 is RGBA and colour type 2 is RGB.
    salida.escribirFirmaYCabecera(quint32(ancho), quint32(alto), conAlfa ? 6 : 2);
    FiltroPng filtro(bytesFila, bpp);
    std::vector<uchar> fila(bytesFila);
    for (int y = 0; y < alto; ++y) {
        avanzar(progreso, y, alto);
        filaRecta(reinterpret_cast<const QRgb*>(fuente.constScanLine(y)), ancho, premultiplicada, conAlfa,
                  fila.data());
        const auto& filtrada = filtro.filtrar(fila.data());
        salida.comprimir(filtrada.data(), filtrada.size(), false);
    }
    // An empty final call finishes the zlib stream, writes the remaining IDAT data and appends
    // IEND.
    salida.comprimir(nullptr, 0, true);
    avanzar(progreso, alto, alto);
}

void escribirJpeg(const QImage& imagen, QIODevice& destino, int calidad, const Progreso& progreso)
{
    const QImage fuente = comoArgb(imagen);
    if (fuente.isNull())
        throw Error(mensajeFallo());
    const bool premultiplicada = fuente.format() == QImage::Format_ARGB32_Premultiplied;
    std::vector<uchar> mezcla(size_t(fuente.width()) * 4);

    jpeg_compress_struct info{};
    ErrorJpeg error{};
    DestinoJpeg salida;
    salida.destino = &destino;
    info.err = jpeg_std_error(&error.base);
    error.base.error_exit = saltarPorError;
    // setjmp returns nonzero when an error jumps back. The compressor is destroyed, and then a
    // stored device error is rethrown, or the generic message is thrown otherwise. Everything used
    // here is declared before the setjmp.
    if (setjmp(error.salto)) {
        jpeg_destroy_compress(&info);
        if (salida.fallo)
            std::rethrow_exception(salida.fallo);
        throw Error(mensajeFallo());
    }
    jpeg_create_compress(&info);
    salida.base.init_destination = iniciarDestino;
    salida.base.empty_output_buffer = vaciarDestino;
    salida.base.term_destination = terminarDestino;
    info.dest = &salida.base;
    info.image_width = JDIMENSION(fuente.width());
    info.image_height = JDIMENSION(fuente.height());
    // The fourth byte is ignored, so Qt's 32-bit rows need no repacking. A big-endian machine
    // stores the same QRgb as X R G B.
    info.input_components = 4;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    info.in_color_space = JCS_EXT_BGRX;
#else
    info.in_color_space = JCS_EXT_XRGB;
#endif
    jpeg_set_defaults(&info);
    // The quality is clamped to 1–100; TRUE limits the quantisation tables to baseline values.
    jpeg_set_quality(&info, qBound(1, calidad, 100), TRUE);
    jpeg_start_compress(&info, TRUE);
    const int alto = fuente.height();
    for (int y = 0; y < alto; ++y) {
        // A false return from progreso cancels the export. The compressor is destroyed first,
        // because this throw bypasses the setjmp cleanup.
        if (progreso && !progreso(y, alto)) {
            jpeg_destroy_compress(&info);
            throw OperacionCancelada();
        }
        // libjpeg's row type is non-const, but the rows are only read.
        JSAMPROW fila = const_cast<JSAMPROW>(filaSobreBlanco(fuente, y, premultiplicada, mezcla));
        jpeg_write_scanlines(&info, &fila, 1);
    }
    // Finishing calls terminarDestino, which writes the last partial block.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    avanzar(progreso, alto, alto);
}

QByteArray codificarImagen(const QImage& imagen, FormatoImagen formato, const Progreso& progreso)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (formato == FormatoImagen::png)
        escribirPng(imagen, buffer, progreso);
    else
        escribirJpeg(imagen, buffer, calidadJpeg, progreso);
    // An encoder that produced nothing is treated as having failed.
    if (bytes.isEmpty())
        throw Error(mensajeFallo());
    return bytes;
}

void guardarImagen(const QImage& imagen, FormatoImagen formato, const QString& ruta, const Progreso& progreso)
{
    // Any exception from either encoder leaves through the writer callback.
    escribirArchivoAtomico(ruta, [&](QIODevice& destino) {
        if (formato == FormatoImagen::png)
            escribirPng(imagen, destino, progreso);
        else
            escribirJpeg(imagen, destino, calidadJpeg, progreso);
    });
}

} // namespace vellisca
