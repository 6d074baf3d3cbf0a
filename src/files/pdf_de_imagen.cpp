/*
 * Builds a one-page PDF holding a single JPEG or PNG picture with libharu, by one of three paths:
 * a JPEG is handed to libharu as it is, an 8-bit grey or RGB PNG has its compressed data copied
 * into a Flate stream, and any other PNG is decoded once and compressed again row by row with
 * zlib. leerPngDirecto checks every chunk and chooses between the two PNG paths. Both PNG paths
 * fill a bare image dictionary from imagenComprimida, whose write hook escribirFiltro adds the
 * /Filter that libharu does not write for data it did not compress. The finished document is
 * copied out of libharu's memory stream in pieces, and guardarPdfDeImagen writes those bytes
 * atomically.
 */
#include "files/pdf_de_imagen.h"

#include "base/error.h"
#include "files/cabe_raster.h"
#include "files/decodificar_imagen.h"
#include "files/escritura_atomica.h"
#include "files/texto_win_ansi.h"

#include <QtEndian>

#include <hpdf.h>
#include <hpdf_doc.h>
#include <hpdf_objects.h>
#include <hpdf_streams.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vellisca {

namespace {

QString mensajeFallo()
{
    // Every failure in this file ends as Error with this one message, whether the picture is
    // damaged or libharu fails, so callers cannot tell the causes apart.
    return QStringLiteral("No se pudo generar el PDF.");
}

// Deleter for the unique_ptr that owns the document, so it is freed on every throw as well as on
// return.
struct LiberarPdf {
    void operator()(HPDF_Doc pdf) const { HPDF_Free(pdf); }
};

void comprobar(HPDF_Doc pdf, HPDF_STATUS estado)
{
    // Both the returned status and the error libharu keeps on the document are checked, so an
    // error recorded by an earlier call also stops the work here.
    if (estado != HPDF_OK || HPDF_GetError(pdf) != HPDF_OK)
        throw Error(mensajeFallo());
}

// What the PNG's chunks say, when its compressed data can serve the PDF as it stands.
struct PngDirecto {
    quint32 ancho = 0;
    quint32 alto = 0;
    int colores = 0; // 1 grey, 3 RGB
    // Views into the caller's bytes, one per IDAT chunk in file order; they are valid only while
    // those bytes live.
    std::vector<QByteArrayView> datos;
    // Sum of the IDAT lengths, used as the progress total while copying.
    qint64 total = 0;
};

bool esPng(const QByteArray& bytes)
{
    return bytes.startsWith("\x89PNG\r\n\x1a\n");
}

bool esJpeg(const QByteArray& bytes)
{
    // The size test guarantees at least four bytes before the first three are read.
    return bytes.size() > 3 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xD8 && uchar(bytes[2]) == 0xFF;
}

// Walks the PNG's chunks checking each length and check sum, so that a cut or damaged file is refused here rather
// than inside a decoder. The result holds the compressed data when it can serve the PDF as it stands: rows of 8-bit
// grey or RGB, not interlaced, no transparent colour, whose zlib stream with a PNG predictor per row is what a PDF
// image with FlateDecode and /Predictor 15 holds. Nothing for other PNGs, which libharu decodes instead.
std::optional<PngDirecto> leerPngDirecto(const QByteArray& bytes)
{
    PngDirecto png;
    bool directo = true, cabecera = false, fin = false;
    // Starts after the 8-byte signature that esPng has already checked.
    qsizetype pos = 8;
    while (!fin) {
        // Every chunk takes at least 12 bytes: 4 for the length, 4 for the type and 4 for the
        // check sum.
        if (pos + 12 > bytes.size())
            throw Error(mensajeFallo());
        const auto* p = reinterpret_cast<const uchar*>(bytes.constData()) + pos;
        const quint32 largo = qFromBigEndian<quint32>(p);
        // The length must leave room for its data and check sum; for a 100-byte file at pos 8,
        // largo may be at most 80.
        if (largo > quint32(bytes.size() - pos - 12))
            throw Error(mensajeFallo());
        // The check sum covers the type and the data, largo + 4 bytes starting at the type.
        const uLong crc = crc32(crc32(0, nullptr, 0), p + 4, uInt(largo + 4));
        if (crc != qFromBigEndian<quint32>(p + 8 + largo))
            throw Error(mensajeFallo());
        const QByteArrayView tipo(reinterpret_cast<const char*>(p + 4), 4);
        const uchar* datos = p + 8;
        if (tipo == "IHDR") {
            // IHDR must be exactly 13 bytes and appear once.
            if (largo != 13 || cabecera)
                throw Error(mensajeFallo());
            png.ancho = qFromBigEndian<quint32>(datos);
            png.alto = qFromBigEndian<quint32>(datos + 4);
            if (!cabeRaster(png.ancho, png.alto))
                throw Error(mensajeFallo());
            // Offsets inside IHDR: bit depth at 8, colour type at 9, interlace at 12.
            const int bits = datos[8], tipoColor = datos[9], entrelazado = datos[12];
            // Colour type 0 is grey and 2 is RGB; any other type, depth or interlacing sends the
            // file to the decoding path.
            directo = bits == 8 && entrelazado == 0 && (tipoColor == 0 || tipoColor == 2);
            png.colores = tipoColor == 2 ? 3 : 1;
            cabecera = true;
        } else if (!cabecera) {
            throw Error(mensajeFallo());
        } else if (tipo == "tRNS") {
            // A transparent colour needs a soft mask, so the data cannot be copied as it stands.
            directo = false;
        } else if (tipo == "IDAT") {
            png.datos.emplace_back(reinterpret_cast<const char*>(datos), qsizetype(largo));
            png.total += largo;
        } else if (tipo == "IEND") {
            // Chunk types not named above are only checked and skipped; bytes after IEND are never
            // read.
            fin = true;
        }
        pos += 12 + qsizetype(largo);
    }
    // Refuses a PNG with a zero dimension or without any IDAT data, even one that would be
    // decoded.
    if (png.ancho == 0 || png.alto == 0 || png.total == 0)
        throw Error(mensajeFallo());
    // A PNG that is not direct has still passed every chunk check before reaching the decoder.
    if (!directo)
        return std::nullopt;
    return png;
}

// libharu writes a stream's /Filter only for the filters it applies itself; these images hold data compressed
// here, so they say how to read it. A hidden number (never written) gives the colours of a PNG's rows, which carry
// a predictor byte each; 0 for plain rows.
HPDF_STATUS escribirFiltro(HPDF_Dict imagen, HPDF_Stream salida)
{
    auto* ancho = static_cast<HPDF_Number>(HPDF_Dict_GetItem(imagen, "Width", HPDF_OCLASS_NUMBER));
    // The hidden number added by imagenComprimida; without it or Width, libharu gets an error
    // status.
    auto* prediccion = static_cast<HPDF_Number>(HPDF_Dict_GetItem(imagen, "VelliscaPrediccion", HPDF_OCLASS_NUMBER));
    if (!ancho || !prediccion)
        return HPDF_INVALID_OBJECT;
    std::string texto = "/Filter /FlateDecode\012";
    // Example: an 800-pixel-wide RGB PNG gives /Predictor 15 /Colors 3 /BitsPerComponent 8
    // /Columns 800; rows compressed here pass 0 and get no /DecodeParms.
    if (prediccion->value > 0)
        texto += "/DecodeParms << /Predictor 15 /Colors " + std::to_string(prediccion->value)
            + " /BitsPerComponent 8 /Columns " + std::to_string(ancho->value) + " >>\012";
    return HPDF_Stream_WriteStr(salida, texto.c_str());
}

HPDF_Dict imagenComprimida(HPDF_Doc pdf, quint32 ancho, quint32 alto, const char* espacio, int prediccion)
{
    // The stream dictionary is built from the document's memory manager and cross-reference table
    // directly, so its stream can take data that is already compressed.
    HPDF_Dict imagen = HPDF_DictStream_New(pdf->mmgr, pdf->xref);
    if (!imagen)
        throw Error(mensajeFallo());
    // Marked as an XObject so libharu treats the dictionary as an image when it is drawn.
    imagen->header.obj_class |= HPDF_OSUBCLASS_XOBJECT;
    // No filter of libharu's own: the bytes are written as given, and escribirFiltro states how to
    // read them.
    imagen->filter = HPDF_STREAM_FILTER_NONE;
    imagen->write_fn = escribirFiltro;
    comprobar(pdf, HPDF_Dict_AddName(imagen, "Type", "XObject"));
    comprobar(pdf, HPDF_Dict_AddName(imagen, "Subtype", "Image"));
    comprobar(pdf, HPDF_Dict_AddNumber(imagen, "Width", HPDF_INT32(ancho)));
    comprobar(pdf, HPDF_Dict_AddNumber(imagen, "Height", HPDF_INT32(alto)));
    comprobar(pdf, HPDF_Dict_AddName(imagen, "ColorSpace", espacio));
    comprobar(pdf, HPDF_Dict_AddNumber(imagen, "BitsPerComponent", 8));
    HPDF_Number oculto = HPDF_Number_New(pdf->mmgr, prediccion);
    if (!oculto)
        throw Error(mensajeFallo());
    oculto->header.obj_id |= HPDF_OTYPE_HIDDEN;
    comprobar(pdf, HPDF_Dict_Add(imagen, "VelliscaPrediccion", oculto));
    return imagen;
}

HPDF_Image imagenPngDirecta(HPDF_Doc pdf, const PngDirecto& png, const Progreso& progreso)
{
    HPDF_Dict imagen =
        imagenComprimida(pdf, png.ancho, png.alto, png.colores == 3 ? "DeviceRGB" : "DeviceGray", png.colores);
    qint64 hecho = 0;
    // The IDAT chunks together form one zlib stream, so copying them in order gives the whole
    // image data.
    for (const QByteArrayView trozo : png.datos) {
        // Progress is counted in compressed bytes, reported before each chunk.
        avanzar(progreso, hecho, png.total);
        comprobar(pdf, HPDF_Stream_Write(imagen->stream, reinterpret_cast<const HPDF_BYTE*>(trozo.data()),
                                         HPDF_UINT(trozo.size())));
        hecho += trozo.size();
    }
    return imagen;
}

// Compresses rows straight into an image's stream, so only the compressed data is kept.
class CompresorFilas {
public:
    // The output buffer holds 1 << 18 = 262144 bytes; compressed data leaves it for the stream
    // each time it fills.
    CompresorFilas(HPDF_Doc pdf, HPDF_Dict imagen) : pdf_(pdf), imagen_(imagen), salida_(1 << 18)
    {
        if (deflateInit(&z_, 6) != Z_OK)
            throw Error(mensajeFallo());
    }
    // The zlib state is freed on every exit, including a throw from agregar.
    ~CompresorFilas() { deflateEnd(&z_); }
    CompresorFilas(const CompresorFilas&) = delete;
    CompresorFilas& operator=(const CompresorFilas&) = delete;

    // Each call feeds one row; the caller must pass ultimo on the final row only, which flushes
    // and ends the zlib stream.
    void agregar(const uchar* datos, size_t n, bool ultimo = false)
    {
        z_.next_in = const_cast<uchar*>(datos);
        z_.avail_in = uInt(n);
        int resultado = Z_OK;
        do {
            z_.next_out = salida_.data();
            z_.avail_out = uInt(salida_.size());
            // The loop runs again while the output buffer came back full, since more output may be
            // pending, and when finishing, until zlib reports the stream's end.
            resultado = deflate(&z_, ultimo ? Z_FINISH : Z_NO_FLUSH);
            if (resultado == Z_STREAM_ERROR)
                throw Error(mensajeFallo());
            const size_t lleno = salida_.size() - z_.avail_out;
            if (lleno > 0)
                comprobar(pdf_, HPDF_Stream_Write(imagen_->stream, salida_.data(), HPDF_UINT(lleno)));
        } while (z_.avail_out == 0 || (ultimo && resultado != Z_STREAM_END));
    }

private:
    HPDF_Doc pdf_;
    HPDF_Dict imagen_;
    z_stream z_{};
    std::vector<uchar> salida_;
};

// Any other PNG (with transparency, a palette, 16 bits, interlaced) is decoded once and written as an RGB image
// with, when some pixel is not opaque, a grey soft mask.
HPDF_Image imagenPngDecodificada(HPDF_Doc pdf, const QByteArray& bytes, const Progreso& progreso)
{
    QImage imagen;
    try {
        // Converted to ARGB32 so each pixel can be read as a QRgb; a decoder's own Error is
        // replaced by the common message.
        imagen = decodificarImagen(bytes).convertToFormat(QImage::Format_ARGB32);
    } catch (const Error&) {
        throw Error(mensajeFallo());
    }
    const int ancho = imagen.width(), alto = imagen.height();
    bool opaca = true;
    // Stops at the first row holding a pixel that is not fully opaque.
    for (int y = 0; y < alto && opaca; ++y) {
        const auto* fila = reinterpret_cast<const QRgb*>(imagen.constScanLine(y));
        opaca = std::all_of(fila, fila + ancho, [](QRgb p) { return qAlpha(p) == 255; });
    }
    // Progress counts rows: 500 rows give 500 when opaque, 1000 when a mask's rows follow.
    const qint64 total = opaca ? alto : 2LL * alto;
    // One row buffer, 3 bytes per pixel, reused for every row; the mask uses only its first ancho
    // bytes.
    std::vector<uchar> fila(size_t(ancho) * 3);
    HPDF_Dict color = imagenComprimida(pdf, quint32(ancho), quint32(alto), "DeviceRGB", 0);
    {
        CompresorFilas compresor(pdf, color);
        for (int y = 0; y < alto; ++y) {
            avanzar(progreso, y, total);
            const auto* origen = reinterpret_cast<const QRgb*>(imagen.constScanLine(y));
            for (int x = 0; x < ancho; ++x) {
                fila[3 * size_t(x)] = uchar(qRed(origen[x]));
                fila[3 * size_t(x) + 1] = uchar(qGreen(origen[x]));
                fila[3 * size_t(x) + 2] = uchar(qBlue(origen[x]));
            }
            compresor.agregar(fila.data(), fila.size(), y + 1 == alto);
        }
    }
    if (!opaca) {
        HPDF_Dict mascara = imagenComprimida(pdf, quint32(ancho), quint32(alto), "DeviceGray", 0);
        CompresorFilas compresor(pdf, mascara);
        for (int y = 0; y < alto; ++y) {
            // Mask rows continue the count after the colour rows.
            avanzar(progreso, alto + y, total);
            const auto* origen = reinterpret_cast<const QRgb*>(imagen.constScanLine(y));
            for (int x = 0; x < ancho; ++x)
                fila[size_t(x)] = uchar(qAlpha(origen[x]));
            compresor.agregar(fila.data(), size_t(ancho), y + 1 == alto);
        }
        // The grey mask is attached to the colour image as its soft mask.
        comprobar(pdf, HPDF_Dict_Add(color, "SMask", mascara));
    }
    return color;
}

} // namespace

double milimetrosAPuntos(double mm)
{
    // 72 points to the inch and 25.4 mm to the inch: 210 mm gives about 595.28 points.
    return mm * 72.0 / 25.4;
}

QByteArray crearPdfDeImagen(const PdfDeImagen& datos, const Progreso& progreso)
{
    // libharu's own page limits.
    auto paginaValida = [](double lado) { return std::isfinite(lado) && lado >= 3 && lado <= 14400; };
    if (!paginaValida(datos.anchoPt) || !paginaValida(datos.altoPt))
        throw Error(mensajeFallo());
    const bool jpeg = esJpeg(datos.imagen);
    if (!jpeg && !esPng(datos.imagen))
        throw Error(mensajeFallo());
    // Pictures over half the range of HPDF_UINT are refused before the size is cast to that type.
    if (datos.imagen.size() > std::numeric_limits<HPDF_UINT>::max() / 2)
        throw Error(mensajeFallo());
    avanzar(progreso, 0, datos.imagen.size());

    std::unique_ptr<HPDF_Doc_Rec, LiberarPdf> pdf(HPDF_New(nullptr, nullptr));
    if (!pdf)
        throw Error(mensajeFallo());
    HPDF_Doc doc = pdf.get();
    comprobar(doc, HPDF_SetCompressionMode(doc, HPDF_COMP_NONE));
    // Each metadata text is converted to Windows-1252 bytes before libharu stores it.
    const std::pair<HPDF_InfoType, const QString*> metadatos[] = {{HPDF_INFO_TITLE, &datos.titulo},
                                                                  {HPDF_INFO_SUBJECT, &datos.asunto},
                                                                  {HPDF_INFO_CREATOR, &datos.creador},
                                                                  {HPDF_INFO_PRODUCER, &datos.productor}};
    for (const auto& [campo, texto] : metadatos)
        comprobar(doc, HPDF_SetInfoAttr(doc, campo, windows1252(*texto).c_str()));

    HPDF_Page pagina = HPDF_AddPage(doc);
    if (!pagina)
        throw Error(mensajeFallo());
    comprobar(doc, HPDF_Page_SetWidth(pagina, HPDF_REAL(datos.anchoPt)));
    comprobar(doc, HPDF_Page_SetHeight(pagina, HPDF_REAL(datos.altoPt)));

    const auto* bytes = reinterpret_cast<const HPDF_BYTE*>(datos.imagen.constData());
    const auto tamano = HPDF_UINT(datos.imagen.size());
    HPDF_Image imagen = nullptr;
    if (jpeg) {
        imagen = HPDF_LoadJpegImageFromMem(doc, bytes, tamano);
    } else if (const auto directo = leerPngDirecto(datos.imagen)) {
        imagen = imagenPngDirecta(doc, *directo, progreso);
    } else {
        imagen = imagenPngDecodificada(doc, datos.imagen, progreso);
    }
    if (!imagen)
        throw Error(mensajeFallo());
    // Without lugar the picture fills the page, from the bottom-left corner.
    const QRectF lugar = datos.lugar.value_or(QRectF(0, 0, datos.anchoPt, datos.altoPt));
    comprobar(doc, HPDF_Page_DrawImage(pagina, imagen, HPDF_REAL(lugar.x()), HPDF_REAL(lugar.y()),
                                       HPDF_REAL(lugar.width()), HPDF_REAL(lugar.height())));
    // Progress for the picture is reported complete before the document is saved.
    avanzar(progreso, datos.imagen.size(), datos.imagen.size());

    // The document is saved into libharu's memory stream and then copied out in pieces of at most
    // 1 MiB, with progress reported before each piece.
    comprobar(doc, HPDF_SaveToStream(doc));
    const HPDF_UINT32 largo = HPDF_GetStreamSize(doc);
    QByteArray salida;
    salida.resize(qsizetype(largo));
    HPDF_UINT32 leidos = 0;
    while (leidos < largo) {
        avanzar(progreso, leidos, largo);
        HPDF_UINT32 pedazo = std::min<HPDF_UINT32>(largo - leidos, 1 << 20);
        const HPDF_STATUS estado =
            HPDF_ReadFromStream(doc, reinterpret_cast<HPDF_BYTE*>(salida.data()) + leidos, &pedazo);
        // End of stream is accepted with the last piece, but a read giving no bytes is refused,
        // since the loop would never end.
        if ((estado != HPDF_OK && estado != HPDF_STREAM_EOF) || pedazo == 0)
            throw Error(mensajeFallo());
        leidos += pedazo;
    }
    return salida;
}

void guardarPdfDeImagen(const PdfDeImagen& pdf, const QString& ruta, const Progreso& progreso)
{
    // The PDF is made whole in memory first; a failure here happens before any file is touched.
    const QByteArray bytes = crearPdfDeImagen(pdf, progreso);
    escribirArchivoAtomico(ruta, [&](QIODevice& destino) {
        qint64 hecho = 0;
        // Written in 1 MiB pieces inside the atomic write, so progress is reported between pieces
        // and a throw leaves no file.
        while (hecho < bytes.size()) {
            avanzar(progreso, hecho, bytes.size());
            const qint64 pedazo = std::min<qint64>(bytes.size() - hecho, 1 << 20);
            escribirTodo(destino, QByteArrayView(bytes.constData() + hecho, pedazo));
            hecho += pedazo;
        }
    });
}

} // namespace vellisca
