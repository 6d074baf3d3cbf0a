// Small PDFs for tests and benchmarks, written with libharu: pages of a given size holding lines of Helvetica
// text at given places. Text is Windows-1252, so Spanish letters work.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringEncoder>

#include <hpdf.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace vellisca::prueba {

struct LineaPdf {
    double x = 72;
    double y = 770; // baseline, from the bottom of the page, in points
    double tamano = 12;
    QString texto;
};

struct PaginaPdf {
    double ancho = 595;
    double alto = 842;
    std::vector<LineaPdf> lineas;
};

inline void errorHaru(HPDF_STATUS codigo, HPDF_STATUS detalle, void*)
{
    throw std::runtime_error("libharu " + std::to_string(codigo) + "/" + std::to_string(detalle));
}

inline std::string cp1252(const QString& texto)
{
    QStringEncoder codificador("windows-1252");
    const QByteArray bytes = codificador.encode(texto);
    return std::string(bytes.constData(), size_t(bytes.size()));
}

// With a user password the file cannot be opened without it.
inline QByteArray crearPdf(const std::vector<PaginaPdf>& paginas, const char* claveUsuario = nullptr)
{
    HPDF_Doc pdf = HPDF_New(errorHaru, nullptr);
    try {
        if (claveUsuario) {
            HPDF_SetPassword(pdf, "propietario", claveUsuario);
            HPDF_SetEncryptionMode(pdf, HPDF_ENCRYPT_R3, 16);
        }
        HPDF_Font fuente = HPDF_GetFont(pdf, "Helvetica", "WinAnsiEncoding");
        for (const PaginaPdf& pagina : paginas) {
            HPDF_Page hoja = HPDF_AddPage(pdf);
            HPDF_Page_SetWidth(hoja, HPDF_REAL(pagina.ancho));
            HPDF_Page_SetHeight(hoja, HPDF_REAL(pagina.alto));
            for (const LineaPdf& linea : pagina.lineas) {
                HPDF_Page_BeginText(hoja);
                HPDF_Page_SetFontAndSize(hoja, fuente, HPDF_REAL(linea.tamano));
                HPDF_Page_TextOut(hoja, HPDF_REAL(linea.x), HPDF_REAL(linea.y), cp1252(linea.texto).c_str());
                HPDF_Page_EndText(hoja);
            }
        }
        HPDF_SaveToStream(pdf);
        HPDF_UINT32 tamano = HPDF_GetStreamSize(pdf);
        QByteArray bytes(qsizetype(tamano), Qt::Uninitialized);
        HPDF_ReadFromStream(pdf, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &tamano);
        bytes.truncate(qsizetype(tamano));
        HPDF_Free(pdf);
        return bytes;
    } catch (...) {
        HPDF_Free(pdf);
        throw;
    }
}

// Width of a text in Helvetica at a size, in points, as libharu measures it.
inline double anchoTexto(const QString& texto, double tamano)
{
    HPDF_Doc pdf = HPDF_New(errorHaru, nullptr);
    HPDF_Font fuente = HPDF_GetFont(pdf, "Helvetica", "WinAnsiEncoding");
    const HPDF_TextWidth ancho = HPDF_Font_TextWidth(fuente, reinterpret_cast<const HPDF_BYTE*>(cp1252(texto).c_str()),
                                                     HPDF_UINT(cp1252(texto).size()));
    HPDF_Free(pdf);
    return ancho.width * tamano / 1000.0;
}

} // namespace vellisca::prueba
