#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <vector>

class PDFDoc;

namespace Poppler {
class Document;
}

namespace vellisca {

struct PaginaRenderizada {
    QImage imagen; // painted on white
    int ancho = 0; // pixels
    int alto = 0;
    double ppp = 0; // the resolution used; lower than asked when the cap applied
    double anchoMm = 0; // paper size
    double altoMm = 0;
    double mmPapelPorPx = 0;
};

// Where a run of text sits, as fractions of the page measured from its top-left corner. The box spans the font's
// whole size above the baseline and 15 % more, so a highlight covers accents and descenders alike.
struct CajaTexto {
    QString texto;
    double x = 0;
    double y = 0;
    double ancho = 0;
    double alto = 0;
};

// In points (1/72 inch).
struct TamanoPagina {
    double ancho = 0;
    double alto = 0;
};

// An open PDF. Calls from several threads are taken one at a time, so rendering and text extraction can run on
// a worker while the interface keeps the handle. Pages count from 1.
class DocumentoPdf {
public:
    static constexpr double pppPredeterminado = 150;
    // Longest side of a rendered page, whatever resolution is asked: an A0 plan stays within memory.
    static constexpr int ladoMaximoPx = 8000;

    // `bytes` are the file's, kept for the text boxes (empty: the document has no boxes).
    explicit DocumentoPdf(std::unique_ptr<Poppler::Document> documento, QByteArray bytes = {});
    ~DocumentoPdf();

    int numPaginas() const { return numPaginas_; }

    // Throws Error "El PDF tiene {n} páginas." for a page outside the document.
    PaginaRenderizada renderizar(int pagina, double ppp = pppPredeterminado);
    // One text per page, in order; progress(page, total) after each page. A stop request ends the reading early
    // and returns the pages read so far.
    std::vector<QString> extraerTexto(const std::function<void(int pagina, int total)>& progreso = {},
                                      std::stop_token parada = {});
    TamanoPagina tamano(int pagina);
    // One box per run of text drawn at one size on one baseline, blank runs left out.
    std::vector<CajaTexto> cajasDeTexto(int pagina);
    // Releases the document; later calls throw Error.
    void cerrar();

private:
    Poppler::Document& documento();
    void comprobarPagina(int pagina) const;
    // Opened from the kept bytes on first use; needs them.
    PDFDoc& lectorTexto();

    std::unique_ptr<Poppler::Document> documento_;
    int numPaginas_ = 0;
    // The reader's own document, opened on the first text or text boxes: only it tells each word's baseline and
    // size, and it hands the words over without the Qt binding's objects for every letter.
    QByteArray bytes_;
    std::unique_ptr<PDFDoc> lectorTexto_;
    std::mutex mutex_;
};

// Opens a PDF from its bytes (they are copied). Throws Error "El PDF está protegido con contraseña y no se puede
// abrir." for a password-protected file and "No se pudo leer el PDF. Puede estar dañado o no ser un PDF válido."
// for anything else that does not open.
std::unique_ptr<DocumentoPdf> openPdf(const QByteArray& bytes);

} // namespace vellisca
