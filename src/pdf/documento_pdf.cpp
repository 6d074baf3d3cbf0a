#include "pdf/documento_pdf.h"

#include "base/error.h"
#include "pdf/texto_pagina.h"

#include <QPainter>

#include <poppler/qt6/poppler-qt6.h>

#include <PDFDoc.h>
#include <Stream.h>
#include <TextOutputDev.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace vellisca {

namespace {

const QString mensajeIlegible = QStringLiteral("No se pudo leer el PDF. Puede estar dañado o no ser un PDF válido.");

// The reader reports every oddity of every file on stderr; damaged files are common and the user sees our
// message instead.
void silenciarLector()
{
    static std::once_flag unaVez;
    std::call_once(unaVez, [] { Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant()); });
}

std::unique_ptr<Poppler::Page> abrirPagina(Poppler::Document& documento, int pagina)
{
    std::unique_ptr<Poppler::Page> pagina_ = documento.page(pagina - 1);
    if (!pagina_)
        throw Error(mensajeIlegible);
    return pagina_;
}

std::vector<ElementoTexto> elementosDe(const Poppler::Page& pagina)
{
    std::vector<ElementoTexto> elementos;
    const auto palabras = pagina.textList();
    elementos.reserve(palabras.size());
    for (const auto& palabra : palabras) {
        // A word with no next word on its line ends the line; the space after a word belongs to its text.
        const bool finDeLinea = palabra->nextWord() == nullptr;
        QString texto = palabra->text();
        if (palabra->hasSpaceAfter() && !finDeLinea)
            texto += QLatin1Char(' ');
        elementos.push_back({std::move(texto), finDeLinea});
    }
    return elementos;
}

// A word's letters as the Qt binding gives them, which reads them through UTF-8: a code point beyond Unicode is
// dropped and a lone surrogate half comes out as the binding's replacement. A NUL is left out rather than ending
// the word there, as the binding's C string did.
void anadirPalabra(std::u16string& texto, const TextWord& palabra)
{
    const int largo = palabra.getLength();
    for (int i = 0; i < largo; ++i) {
        const Unicode u = *palabra.getChar(i);
        if (u == 0) {
            continue;
        } else if (u < 0xD800 || (u >= 0xE000 && u < 0x10000)) {
            texto.push_back(char16_t(u));
        } else if (u >= 0x10000 && u <= 0x10FFFF) {
            texto.push_back(QChar::highSurrogate(u));
            texto.push_back(QChar::lowSurrogate(u));
        } else if (u < 0xE000) {
            const char bytes[] = {char(0xE0 | (u >> 12)), char(0x80 | ((u >> 6) & 0x3F)), char(0x80 | (u & 0x3F))};
            const QString sustituto = QString::fromUtf8(bytes, 3);
            texto.append(reinterpret_cast<const char16_t*>(sustituto.utf16()), size_t(sustituto.size()));
        }
    }
}

QString textoDe(const TextWord& palabra)
{
    QString texto;
    for (int i = 0; i < palabra.getLength(); ++i)
        texto += QString::fromUcs4(reinterpret_cast<const char32_t*>(palabra.getChar(i)), 1);
    return texto;
}

// A run of words the page draws one after the other on one line, at one size and on one baseline: what a single
// text-showing operation puts on the page.
struct TramoTexto {
    QString texto;
    double izquierda = 0;
    double derecha = 0;
    double base = 0;
    double tamano = 0;
    double arriba = 0; // the glyphs' box, for text that does not run left to right
    double abajo = 0;
    int giro = 0;
};

bool continua(const TramoTexto& tramo, const TextWord& anterior, const TextWord& palabra)
{
    return anterior.nextWord() == &palabra && anterior.hasSpaceAfter() && tramo.giro == 0 &&
           palabra.getRotation() == 0 && std::abs(palabra.getBaseline() - tramo.base) < 0.01 &&
           std::abs(palabra.getFontSize() - tramo.tamano) < 0.01;
}

std::vector<TramoTexto> tramosDe(PDFDoc& documento, int pagina)
{
    // 72 dpi: the reader's coordinates are then points from the page's top-left corner.
    TextOutputDev salida(nullptr, false, 0, false, false);
    if (!salida.isOk())
        throw Error(mensajeIlegible);
    documento.displayPage(&salida, pagina, 72, 72, 0, false, false, false);
    const std::unique_ptr<TextWordList> palabras = salida.makeWordList();
    std::vector<TramoTexto> tramos;
    const TextWord* anterior = nullptr;
    for (int i = 0; palabras && i < palabras->getLength(); ++i) {
        const TextWord& palabra = *palabras->get(i);
        double izquierda, arriba, derecha, abajo;
        palabra.getBBox(&izquierda, &arriba, &derecha, &abajo);
        const QString texto = textoDe(palabra);
        if (anterior && !tramos.empty() && continua(tramos.back(), *anterior, palabra)) {
            TramoTexto& tramo = tramos.back();
            tramo.texto += QLatin1Char(' ') + texto;
            tramo.izquierda = std::min(tramo.izquierda, izquierda);
            tramo.derecha = std::max(tramo.derecha, derecha);
            tramo.arriba = std::min(tramo.arriba, arriba);
            tramo.abajo = std::max(tramo.abajo, abajo);
        } else {
            tramos.push_back({texto, izquierda, derecha, palabra.getBaseline(), palabra.getFontSize(), arriba, abajo,
                              palabra.getRotation()});
        }
        anterior = &palabra;
    }
    return tramos;
}

} // namespace

DocumentoPdf::DocumentoPdf(std::unique_ptr<Poppler::Document> documento, QByteArray bytes)
    : documento_(std::move(documento)), numPaginas_(documento_ ? documento_->numPages() : 0), bytes_(std::move(bytes))
{
}

DocumentoPdf::~DocumentoPdf() = default;

Poppler::Document& DocumentoPdf::documento()
{
    if (!documento_)
        throw Error(QStringLiteral("El PDF ya está cerrado."));
    return *documento_;
}

void DocumentoPdf::comprobarPagina(int pagina) const
{
    if (pagina < 1 || pagina > numPaginas_)
        throw Error(QStringLiteral("El PDF tiene %1 páginas.").arg(numPaginas_));
}

PaginaRenderizada DocumentoPdf::renderizar(int pagina, double ppp)
{
    std::lock_guard bloqueo(mutex_);
    Poppler::Document& doc = documento();
    comprobarPagina(pagina);
    const auto pag = abrirPagina(doc, pagina);
    const QSizeF puntos = pag->pageSizeF();
    if (!(puntos.width() > 0 && puntos.height() > 0))
        throw Error(mensajeIlegible);

    // A resolution that is no number at all would make no picture; take the usual one.
    if (!(ppp > 0))
        ppp = pppPredeterminado;
    PaginaRenderizada resultado;
    resultado.anchoMm = puntos.width() / 72 * 25.4;
    resultado.altoMm = puntos.height() / 72 * 25.4;
    const double ladoMayor = std::max(puntos.width(), puntos.height());
    resultado.ppp = std::min(ppp, ladoMaximoPx / ladoMayor * 72);
    const double escala = resultado.ppp / 72;
    // Truncated, and never less than a pixel so that a tiny page still gives a picture.
    resultado.ancho = std::max(1, int(std::floor(puntos.width() * escala)));
    resultado.alto = std::max(1, int(std::floor(puntos.height() * escala)));
    resultado.mmPapelPorPx = resultado.anchoMm / resultado.ancho;

    QImage imagen = pag->renderToImage(resultado.ppp, resultado.ppp, 0, 0, resultado.ancho, resultado.alto);
    if (imagen.isNull())
        throw Error(mensajeIlegible);
    if (imagen.size() != QSize(resultado.ancho, resultado.alto) || imagen.hasAlphaChannel()) {
        QImage blanca(resultado.ancho, resultado.alto, QImage::Format_RGB32);
        blanca.fill(Qt::white);
        QPainter pintor(&blanca);
        pintor.drawImage(0, 0, imagen);
        pintor.end();
        imagen = std::move(blanca);
    }
    resultado.imagen = std::move(imagen);
    return resultado;
}

std::vector<QString> DocumentoPdf::extraerTexto(const std::function<void(int, int)>& progreso, std::stop_token parada)
{
    std::lock_guard bloqueo(mutex_);
    Poppler::Document& doc = documento();
    std::vector<QString> paginas;
    paginas.reserve(size_t(numPaginas_));
    if (bytes_.isEmpty()) {
        // A handle made without the file's bytes has only the Qt binding to read with.
        for (int i = 1; i <= numPaginas_ && !parada.stop_requested(); ++i) {
            // Each page is released as soon as its text is read.
            paginas.push_back(pageText(elementosDe(*abrirPagina(doc, i))));
            if (progreso)
                progreso(i, numPaginas_);
        }
        return paginas;
    }
    // The reader's own words straight into one buffer a page. The Qt binding makes an object, a string and a box
    // per letter for every word, which on a typeset manual made extraction take half as long again as reading
    // the pages. Same reader settings as the binding's, so the same words in the same order. Each page's words
    // are released when the next page is read.
    PDFDoc& lector = lectorTexto();
    TextOutputDev salida(nullptr, false, 0, false, false);
    if (!salida.isOk())
        throw Error(mensajeIlegible);
    std::u16string unido;
    for (int i = 1; i <= numPaginas_ && !parada.stop_requested(); ++i) {
        lector.displayPage(&salida, i, 72, 72, 0, false, false, false);
        const std::unique_ptr<TextWordList> palabras = salida.makeWordList();
        unido.clear();
        for (int j = 0; palabras && j < palabras->getLength(); ++j) {
            const TextWord& palabra = *palabras->get(j);
            anadirPalabra(unido, palabra);
            // A word with no next word on its line ends the line; the space after a word belongs to its text.
            if (palabra.nextWord() == nullptr)
                unido.push_back(u'\n');
            else if (palabra.hasSpaceAfter())
                unido.push_back(u' ');
        }
        paginas.push_back(normalizarTextoPagina(QStringView(unido.data(), qsizetype(unido.size()))));
        if (progreso)
            progreso(i, numPaginas_);
    }
    return paginas;
}

TamanoPagina DocumentoPdf::tamano(int pagina)
{
    std::lock_guard bloqueo(mutex_);
    Poppler::Document& doc = documento();
    comprobarPagina(pagina);
    const QSizeF puntos = abrirPagina(doc, pagina)->pageSizeF();
    return {puntos.width(), puntos.height()};
}

std::vector<CajaTexto> DocumentoPdf::cajasDeTexto(int pagina)
{
    std::lock_guard bloqueo(mutex_);
    Poppler::Document& doc = documento();
    comprobarPagina(pagina);
    const QSizeF puntos = abrirPagina(doc, pagina)->pageSizeF();
    std::vector<CajaTexto> cajas;
    if (!(puntos.width() > 0 && puntos.height() > 0) || bytes_.isEmpty())
        return cajas;
    for (const TramoTexto& tramo : tramosDe(lectorTexto(), pagina)) {
        if (tramo.texto.trimmed().isEmpty())
            continue;
        if (tramo.giro == 0) {
            // The font's size is the height of its em square, whatever the font's own ascent and descent: boxes
            // of different fonts on one line line up, and the extra 15 % reaches below the baseline.
            const double h = tramo.tamano;
            cajas.push_back({tramo.texto, tramo.izquierda / puntos.width(), (tramo.base - h) / puntos.height(),
                             (tramo.derecha - tramo.izquierda) / puntos.width(), h * 1.15 / puntos.height()});
        } else {
            // Turned text: its glyphs' box, which at least covers it.
            cajas.push_back({tramo.texto, tramo.izquierda / puntos.width(), tramo.arriba / puntos.height(),
                             (tramo.derecha - tramo.izquierda) / puntos.width(),
                             (tramo.abajo - tramo.arriba) / puntos.height()});
        }
    }
    return cajas;
}

PDFDoc& DocumentoPdf::lectorTexto()
{
    if (!lectorTexto_) {
        // The stream reads the kept bytes in place; they live as long as this handle.
        auto lector = std::make_unique<PDFDoc>(new MemStream(bytes_.constData(), 0, bytes_.size(), Object(objNull)));
        if (!lector->isOk() || lector->getNumPages() != numPaginas_)
            throw Error(mensajeIlegible);
        lectorTexto_ = std::move(lector);
    }
    return *lectorTexto_;
}

void DocumentoPdf::cerrar()
{
    std::lock_guard bloqueo(mutex_);
    lectorTexto_.reset();
    documento_.reset();
    bytes_.clear();
}

std::unique_ptr<DocumentoPdf> openPdf(const QByteArray& bytes)
{
    silenciarLector();
    std::unique_ptr<Poppler::Document> documento = Poppler::Document::loadFromData(bytes);
    if (!documento)
        throw Error(mensajeIlegible);
    if (documento->isLocked())
        throw Error(QStringLiteral("El PDF está protegido con contraseña y no se puede abrir."));
    documento->setPaperColor(Qt::white);
    documento->setRenderHint(Poppler::Document::Antialiasing);
    documento->setRenderHint(Poppler::Document::TextAntialiasing);
    return std::make_unique<DocumentoPdf>(std::move(documento), bytes);
}

} // namespace vellisca
