/*
 * Lays out an areas table as an A4 portrait PDF with libharu's built-in Helvetica and
 * Helvetica-Bold in WinAnsi encoding. EscritorCuadro owns the document and moves a vertical cursor
 * down the page row by row, adding a footer and a new page when a row would fall below the bottom
 * margin. The constructor sets the fonts, metadata and column edges that escribir then relies on,
 * and escribir is meant to run once per writer. Text becomes Windows-1252 bytes and is cut to fit
 * its column, and every libharu failure throws the same Error.
 */
#include "files/programa_a_pdf.h"

#include "base/error.h"
#include "files/texto_win_ansi.h"

#include <hpdf.h>

#include <memory>
#include <string>

namespace vellisca {

namespace {

constexpr double puntosPorMm = 72.0 / 25.4;
// A4 in points: 210 × 297 mm.
constexpr double anchoPagina = 595.28;
constexpr double altoPagina = 841.89;

double mm(double x)
{
    return x * puntosPorMm;
}

struct LiberarPdf {
    void operator()(HPDF_Doc pdf) const { HPDF_Free(pdf); }
};

[[noreturn]] void fallar()
{
    throw Error(QStringLiteral("No se pudo generar el PDF."));
}

class EscritorCuadro {
public:
    EscritorCuadro(const CuadroAreas& cuadro, const QDate& fecha) : cuadro_(cuadro), fecha_(fecha)
    {
        doc_.reset(HPDF_New(nullptr, nullptr));
        if (!doc_)
            fallar();
        // Unlike the picture PDFs, page content here is compressed by libharu itself.
        comprobar(HPDF_SetCompressionMode(doc_.get(), HPDF_COMP_ALL));
        normal_ = HPDF_GetFont(doc_.get(), "Helvetica", "WinAnsiEncoding");
        negrita_ = HPDF_GetFont(doc_.get(), "Helvetica-Bold", "WinAnsiEncoding");
        if (!normal_ || !negrita_)
            fallar();
        comprobar(HPDF_SetInfoAttr(doc_.get(), HPDF_INFO_TITLE, textoPdfDoc(cuadro.nombre).c_str()));
        comprobar(HPDF_SetInfoAttr(doc_.get(), HPDF_INFO_CREATOR, "Vellisca Studio"));
        comprobar(HPDF_SetInfoAttr(doc_.get(), HPDF_INFO_PRODUCER, "Vellisca Studio"));
        // Column edges: the name runs from 16 mm to 96 mm from the right, then two 28 mm columns
        // and a 24 mm one end 16 mm from the right.
        columnas_[0] = mm(16);
        columnas_[1] = anchoPagina - mm(16 + 80);
        columnas_[2] = anchoPagina - mm(16 + 52);
        columnas_[3] = anchoPagina - mm(16 + 24);
        columnas_[4] = anchoPagina - mm(16);
    }

    QByteArray escribir()
    {
        nuevaPagina();
        const double anchoContenido = anchoPagina - mm(32);
        // A 6 mm coloured band across the top of the first page only.
        rectangulo(0, altoPagina - mm(6), anchoPagina, mm(6), QColor(0xfa, 0xd0, 0x2c));
        texto(negrita_, 16, mm(16), altoPagina - mm(22), recortar(negrita_, 16, cuadro_.nombre, anchoContenido),
              QColor::fromRgbF(0.07f, 0.07f, 0.07f));
        texto(normal_, 10, mm(16), altoPagina - mm(28),
              windows1252(QStringLiteral("Programa arquitectónico · cuadro de áreas")),
              QColor::fromRgbF(0.35f, 0.35f, 0.35f));
        cursor_ = altoPagina - mm(37);
        for (const FilaCuadroAreas& fila : cuadro_.filas)
            escribirFila(fila);
        // Footer of the last page; earlier pages get theirs in escribirFila before each break.
        pie();
        comprobar(HPDF_SaveToStream(doc_.get()));
        const HPDF_UINT32 largo = HPDF_GetStreamSize(doc_.get());
        QByteArray salida(qsizetype(largo), Qt::Uninitialized);
        // The whole stream is read in one call, and a short read fails.
        HPDF_UINT32 leidos = largo;
        const HPDF_STATUS estado =
            HPDF_ReadFromStream(doc_.get(), reinterpret_cast<HPDF_BYTE*>(salida.data()), &leidos);
        if ((estado != HPDF_OK && estado != HPDF_STREAM_EOF) || leidos != largo)
            fallar();
        return salida;
    }

private:
    void comprobar(HPDF_STATUS estado) const
    {
        if (estado != HPDF_OK || HPDF_GetError(doc_.get()) != HPDF_OK)
            fallar();
    }

    void nuevaPagina()
    {
        pagina_ = HPDF_AddPage(doc_.get());
        if (!pagina_)
            fallar();
        ++numeroPagina_;
        comprobar(HPDF_Page_SetWidth(pagina_, HPDF_REAL(anchoPagina)));
        comprobar(HPDF_Page_SetHeight(pagina_, HPDF_REAL(altoPagina)));
        cursor_ = altoPagina - mm(16);
    }

    void pie()
    {
        const QString linea = QStringLiteral("Vellisca Studio · %1 · Página %2")
                                  .arg(fecha_.toString(QStringLiteral("d/M/yyyy")))
                                  .arg(numeroPagina_);
        texto(normal_, 8, mm(16), mm(9), windows1252(linea), QColor::fromRgbF(0.45f, 0.45f, 0.45f));
    }

    double ancho(HPDF_Font fuente, double tamano, const std::string& bytes) const
    {
        const HPDF_TextWidth medida =
            HPDF_Font_TextWidth(fuente, reinterpret_cast<const HPDF_BYTE*>(bytes.data()), HPDF_UINT(bytes.size()));
        // Widths come in thousandths of the font size: 500 units at 10 pt give 5 pt.
        return double(medida.width) * tamano / 1000.0;
    }

    // Cut one letter at a time until the rest followed by "…" fits; the text is single-byte by now.
    std::string recortar(HPDF_Font fuente, double tamano, const QString& original, double maximo) const
    {
        std::string bytes = windows1252(original);
        if (ancho(fuente, tamano, bytes) <= maximo)
            return bytes;
        const std::string puntos = "\x85";
        while (!bytes.empty() && ancho(fuente, tamano, bytes + puntos) > maximo)
            bytes.pop_back();
        return bytes + puntos;
    }

    void rectangulo(double x, double y, double w, double h, const QColor& color)
    {
        comprobar(HPDF_Page_SetRGBFill(pagina_, HPDF_REAL(color.redF()), HPDF_REAL(color.greenF()),
                                       HPDF_REAL(color.blueF())));
        comprobar(HPDF_Page_Rectangle(pagina_, HPDF_REAL(x), HPDF_REAL(y), HPDF_REAL(w), HPDF_REAL(h)));
        comprobar(HPDF_Page_Fill(pagina_));
    }

    void texto(HPDF_Font fuente, double tamano, double x, double y, const std::string& bytes, const QColor& color)
    {
        // Empty text draws nothing and sets no colour.
        if (bytes.empty())
            return;
        comprobar(HPDF_Page_SetRGBFill(pagina_, HPDF_REAL(color.redF()), HPDF_REAL(color.greenF()),
                                       HPDF_REAL(color.blueF())));
        comprobar(HPDF_Page_BeginText(pagina_));
        comprobar(HPDF_Page_SetFontAndSize(pagina_, fuente, HPDF_REAL(tamano)));
        comprobar(HPDF_Page_TextOut(pagina_, HPDF_REAL(x), HPDF_REAL(y), bytes.c_str()));
        comprobar(HPDF_Page_EndText(pagina_));
    }

    void escribirFila(const FilaCuadroAreas& fila)
    {
        using Tipo = FilaCuadroAreas::Tipo;
        if (fila.tipo == Tipo::espacio) {
            // A spacing row only moves the cursor down 3 mm and never starts a page.
            cursor_ -= mm(3);
            return;
        }
        const double alto = fila.tipo == Tipo::total ? mm(7.5) : mm(6.2);
        // The footer is written before the break, so it carries the old page's number.
        if (cursor_ - alto < mm(16)) {
            pie();
            nuevaPagina();
        }
        // Bold for every row type except ambiente and porcentaje.
        const bool enNegrita = fila.tipo != Tipo::ambiente && fila.tipo != Tipo::porcentaje;
        const HPDF_Font fuente = enNegrita ? negrita_ : normal_;
        const double tamano = fila.tipo == Tipo::total ? 10 : 9;
        std::optional<QColor> fondo;
        switch (fila.tipo) {
        case Tipo::cabecera: fondo = QColor(0x11, 0x11, 0x11); break;
        // A zone uses its own colour when it has one, else light grey.
        case Tipo::zona: fondo = fila.fondo.value_or(QColor::fromRgbF(0.9f, 0.9f, 0.9f)); break;
        case Tipo::subtotal: fondo = QColor(0xf4, 0xf4, 0xf4); break;
        case Tipo::total: fondo = QColor(0xff, 0xf3, 0xbf); break;
        default: break;
        }
        const double abajo = cursor_ - alto;
        const double izquierda = columnas_[0], derecha = columnas_[4];
        if (fondo)
            rectangulo(izquierda, abajo, derecha - izquierda, alto, *fondo);
        // White ink only on the dark header background.
        const QColor tinta = fila.tipo == Tipo::cabecera ? QColor(Qt::white) : QColor::fromRgbF(0.07f, 0.07f, 0.07f);
        // Text baseline sits 1.9 mm above the row's bottom edge.
        const double base = abajo + mm(1.9);
        texto(fuente, tamano, columnas_[0] + 2, base,
              recortar(fuente, tamano, fila.nombre, columnas_[1] - columnas_[0] - 4), tinta);
        const QString* celdas[] = {&fila.cantidad, &fila.areaUnitaria, &fila.subtotal};
        for (int i = 0; i < 3; ++i) {
            // Each number cell is cut to 26 mm less 4 pt and right-aligned 2 pt inside its
            // column's right edge.
            const std::string bytes = recortar(fuente, tamano, *celdas[i], mm(26) - 4);
            const double fin = columnas_[i + 2] - 2;
            texto(fuente, tamano, fin - ancho(fuente, tamano, bytes), base, bytes, tinta);
        }
        // A thin grey rule under every drawn row.
        comprobar(HPDF_Page_SetRGBStroke(pagina_, 0.85f, 0.85f, 0.85f));
        comprobar(HPDF_Page_SetLineWidth(pagina_, 0.4f));
        comprobar(HPDF_Page_MoveTo(pagina_, HPDF_REAL(izquierda), HPDF_REAL(abajo)));
        comprobar(HPDF_Page_LineTo(pagina_, HPDF_REAL(derecha), HPDF_REAL(abajo)));
        comprobar(HPDF_Page_Stroke(pagina_));
        cursor_ = abajo;
    }

    const CuadroAreas& cuadro_;
    QDate fecha_;
    std::unique_ptr<HPDF_Doc_Rec, LiberarPdf> doc_;
    HPDF_Font normal_ = nullptr;
    HPDF_Font negrita_ = nullptr;
    HPDF_Page pagina_ = nullptr;
    int numeroPagina_ = 0;
    double cursor_ = 0;
    double columnas_[5] = {};
};

} // namespace

QByteArray programaAPDF(const CuadroAreas& cuadro, const QDate& fecha)
{
    // The writer lives only for this call, so the document is freed on return or on a throw.
    return EscritorCuadro(cuadro, fecha).escribir();
}

} // namespace vellisca
