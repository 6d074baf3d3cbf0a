// Small PDFs for tests and benchmarks, written with libharu: pages of a given size holding lines of text at given
// places, in Helvetica unless a line names another base font, or a TrueType file to embed. Base fonts take the
// text as Windows-1252, so Spanish letters work; embedded ones as UTF-8, two bytes a letter in the file.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringEncoder>

#include <hpdf.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace vellisca::prueba {

struct LineaPdf {
    double x = 72;
    double y = 770; // baseline, from the bottom of the page, in points
    double tamano = 12;
    QString texto;
    const char* fuente = "Helvetica"; // a base font's name, or the path of a .ttf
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

inline bool esTrueType(const std::string& fuente)
{
    return fuente.size() > 4 && fuente.compare(fuente.size() - 4, 4, ".ttf") == 0;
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
        std::map<std::string, HPDF_Font> fuentes;
        auto fuente = [&](const std::string& nombre) {
            HPDF_Font& f = fuentes[nombre];
            if (!f && esTrueType(nombre)) {
                HPDF_UseUTFEncodings(pdf);
                f = HPDF_GetFont(pdf, HPDF_LoadTTFontFromFile(pdf, nombre.c_str(), HPDF_TRUE), "UTF-8");
            } else if (!f) {
                f = HPDF_GetFont(pdf, nombre.c_str(), "WinAnsiEncoding");
            }
            return f;
        };
        for (const PaginaPdf& pagina : paginas) {
            HPDF_Page hoja = HPDF_AddPage(pdf);
            HPDF_Page_SetWidth(hoja, HPDF_REAL(pagina.ancho));
            HPDF_Page_SetHeight(hoja, HPDF_REAL(pagina.alto));
            for (const LineaPdf& linea : pagina.lineas) {
                HPDF_Page_BeginText(hoja);
                HPDF_Page_SetFontAndSize(hoja, fuente(linea.fuente), HPDF_REAL(linea.tamano));
                const std::string texto = esTrueType(linea.fuente) ? linea.texto.toStdString() : cp1252(linea.texto);
                HPDF_Page_TextOut(hoja, HPDF_REAL(linea.x), HPDF_REAL(linea.y), texto.c_str());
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
