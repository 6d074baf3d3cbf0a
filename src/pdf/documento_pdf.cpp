#include "pdf/documento_pdf.h"

#include "base/error.h"
#include "pdf/texto_pagina.h"

#include <QPainter>

#include <poppler/qt6/poppler-qt6.h>

#include <algorithm>
#include <cmath>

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

} // namespace

DocumentoPdf::DocumentoPdf(std::unique_ptr<Poppler::Document> documento)
    : documento_(std::move(documento)), numPaginas_(documento_ ? documento_->numPages() : 0)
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
    for (int i = 1; i <= numPaginas_ && !parada.stop_requested(); ++i) {
        // Each page is released as soon as its text is read.
        paginas.push_back(pageText(elementosDe(*abrirPagina(doc, i))));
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
    const auto pag = abrirPagina(doc, pagina);
    const QSizeF puntos = pag->pageSizeF();
    std::vector<CajaTexto> cajas;
    if (!(puntos.width() > 0 && puntos.height() > 0))
        return cajas;
    for (const auto& palabra : pag->textList()) {
        if (palabra->text().trimmed().isEmpty())
            continue;
        // The reader gives each word's box from the top of its glyphs to the bottom of its descenders, in points
        // from the top-left corner; the box is made 15 % taller so a highlight covers the descenders well.
        const QRectF caja = palabra->boundingBox();
        cajas.push_back({palabra->text(), caja.left() / puntos.width(), caja.top() / puntos.height(),
                         caja.width() / puntos.width(), caja.height() * 1.15 / puntos.height()});
    }
    return cajas;
}

void DocumentoPdf::cerrar()
{
    std::lock_guard bloqueo(mutex_);
    documento_.reset();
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
    return std::make_unique<DocumentoPdf>(std::move(documento));
}

} // namespace vellisca
