/*
 * Shows one page of a PDF, rendered off the GUI thread by a one-thread pool. `abrir` queues a job
 * that opens the bytes into a fresh shared `Abierto`, then calls `pedirRender`. Each `pedirRender`
 * takes a generation from `solicitudes_`, stores it in the shared atomic `ultima_`, fades the
 * sheet and queues a render job. That job skips the work if a newer generation has been stored
 * since; otherwise it clamps the page, picks the zoom, renders, reads the text boxes, and queues
 * `recibir` back on the GUI thread. `recibir` takes only answers that `solicitudes_` accepts,
 * recomputes the highlights from the boxes and `terminos_`, and resizes the sheet.
 */
#include "modules/normativa/visor_pdf_norma.h"

#include "base/error.h"
#include "shell/aviso.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QThreadPool>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace vellisca {

// The page's picture at its shown size, the highlights over it; faded while it is not the page last asked for.
class HojaPdfNorma : public QWidget {
public:
    explicit HojaPdfNorma(QWidget* padre) : QWidget(padre) {}

    // The fixed size is what the scroll area scrolls over; the image may have more pixels than
    // that size and is drawn scaled into it.
    void mostrar(const QImage& imagen, QSize tamano, std::vector<CajaTexto> resaltados, bool desactualizada)
    {
        imagen_ = imagen;
        resaltados_ = std::move(resaltados);
        desactualizada_ = desactualizada;
        setFixedSize(tamano);
        update();
    }
    void setResaltados(std::vector<CajaTexto> resaltados)
    {
        resaltados_ = std::move(resaltados);
        update();
    }
    void setDesactualizada(bool desactualizada)
    {
        if (desactualizada_ == desactualizada)
            return;
        desactualizada_ = desactualizada;
        update();
    }
    bool desactualizada() const { return desactualizada_; }

protected:
    // Only the page image is faded; the white fill under it and the highlight boxes are drawn at
    // full opacity.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setOpacity(desactualizada_ ? 0.6 : 1.0);
        p.fillRect(rect(), Qt::white);
        if (!imagen_.isNull())
            p.drawImage(rect(), imagen_);
        p.setOpacity(1.0);
        p.setPen(QPen(QColor(230, 160, 0), 1));
        p.setBrush(QColor(255, 214, 10, 90));
        for (const CajaTexto& c : resaltados_)
            p.drawRect(zona(c));
    }
    bool event(QEvent* evento) override
    {
        // Over a highlight, the tooltip shows that box's text. Anywhere else the tooltip is hidden
        // and the event is still reported as handled, so QWidget never shows a tooltip of its own.
        if (evento->type() == QEvent::ToolTip) {
            auto* ayuda = static_cast<QHelpEvent*>(evento);
            for (const CajaTexto& c : resaltados_)
                if (zona(c).contains(ayuda->pos())) {
                    QToolTip::showText(ayuda->globalPos(), c.texto, this);
                    return true;
                }
            QToolTip::hideText();
            evento->ignore();
            return true;
        }
        return QWidget::event(evento);
    }

private:
    // Box coordinates are fractions of the page, so they follow the shown size at any zoom; for
    // example, x 0.25 on a sheet 800 px wide starts at 200 px.
    QRectF zona(const CajaTexto& c) const
    {
        return {c.x * width(), c.y * height(), c.ancho * width(), c.alto * height()};
    }

    QImage imagen_;
    std::vector<CajaTexto> resaltados_;
    bool desactualizada_ = false;
};

// Filled by the open job. The render jobs then read `pdf`, or, when `pdf` is empty, `error`.
struct VisorPdfNorma::Abierto {
    std::unique_ptr<DocumentoPdf> pdf;
    QString error;
};

// Built on the worker and copied into the queued call, so the GUI thread never reads the document
// itself.
struct VisorPdfNorma::Respuesta {
    SolicitudRender solicitud;
    bool descartada = false;
    std::optional<QString> error;
    int paginas = 0;
    int pagina = 1;
    TamanoPagina tamano;
    double zoom = 1;
    PaginaRenderizada render;
    std::vector<CajaTexto> cajas;
};

VisorPdfNorma::VisorPdfNorma(QWidget* padre) : QWidget(padre), hilo_(std::make_unique<QThreadPool>())
{
    // One thread: requests are served in order, and the document is only ever touched from it.
    hilo_->setMaxThreadCount(1);
    // Strong focus lets Page Up and Page Down reach `keyPressEvent`.
    setFocusPolicy(Qt::StrongFocus);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    auto* barra = new QHBoxLayout;
    anterior_ = new QPushButton(QStringLiteral("‹"), this);
    anterior_->setToolTip(QStringLiteral("Página anterior"));
    anterior_->setAccessibleName(QStringLiteral("Página anterior"));
    connect(anterior_, &QPushButton::clicked, this, [this] { irAPagina(pagina_ - 1); });
    campoPagina_ = new QLineEdit(this);
    campoPagina_->setAccessibleName(QStringLiteral("Página"));
    campoPagina_->setFixedWidth(56);
    campoPagina_->setAlignment(Qt::AlignCenter);
    // `pageFromField` checks the typed text against the known page count. When it rejects the
    // text, the field goes back to the current page instead of moving.
    connect(campoPagina_, &QLineEdit::returnPressed, this, [this] {
        if (const auto p = pageFromField(campoPagina_->text(), paginas_))
            irAPagina(*p);
        else
            campoPagina_->setText(QString::number(pagina_));
    });
    // Stays as "de …" until the first answer brings the page count.
    total_ = new QLabel(QStringLiteral("de …"), this);
    siguiente_ = new QPushButton(QStringLiteral("›"), this);
    siguiente_->setToolTip(QStringLiteral("Página siguiente"));
    siguiente_->setAccessibleName(QStringLiteral("Página siguiente"));
    connect(siguiente_, &QPushButton::clicked, this, [this] { irAPagina(pagina_ + 1); });
    resaltadosEtiqueta_ = new QLabel(this);
    resaltadosEtiqueta_->setProperty("clase", "insignia");
    resaltadosEtiqueta_->setProperty("tono", "info");
    alejar_ = new QPushButton(QStringLiteral("−"), this);
    alejar_->setToolTip(QStringLiteral("Alejar"));
    alejar_->setAccessibleName(QStringLiteral("Alejar"));
    connect(alejar_, &QPushButton::clicked, this, &VisorPdfNorma::alejar);
    zoomEtiqueta_ = new QLabel(this);
    acercar_ = new QPushButton(QStringLiteral("+"), this);
    acercar_->setToolTip(QStringLiteral("Acercar"));
    acercar_->setAccessibleName(QStringLiteral("Acercar"));
    connect(acercar_, &QPushButton::clicked, this, &VisorPdfNorma::acercar);
    ajustar_ = new QPushButton(QStringLiteral("Ajustar al ancho"), this);
    ajustar_->setCheckable(true);
    connect(ajustar_, &QPushButton::clicked, this, &VisorPdfNorma::ajustarAncho);
    for (QWidget* w : std::initializer_list<QWidget*>{anterior_, campoPagina_, total_, siguiente_, resaltadosEtiqueta_})
        barra->addWidget(w);
    barra->addStretch();
    for (QWidget* w : std::initializer_list<QWidget*>{alejar_, zoomEtiqueta_, acercar_, ajustar_})
        barra->addWidget(w);
    columna->addLayout(barra);

    error_ = new Aviso(TipoAviso::error, QString(), this);
    error_->hide();
    columna->addWidget(error_);
    desplazable_ = new QScrollArea(this);
    desplazable_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    desplazable_->setMinimumHeight(480);
    hoja_ = new HojaPdfNorma(desplazable_);
    desplazable_->setWidget(hoja_);
    // The viewport filter catches Ctrl+wheel and page keys before the scroll area uses them for
    // scrolling.
    desplazable_->viewport()->installEventFilter(this);
    columna->addWidget(desplazable_, 1);
    // With no document the bar shows page 1 and both page buttons are disabled.
    actualizarBarra();
}

VisorPdfNorma::~VisorPdfNorma()
{
    *vivo_ = false;
    // Any job still queued now sees a generation different from its own and returns without
    // posting. `clear` drops jobs that have not started, and `waitForDone` blocks until a running
    // job has finished.
    ultima_->store(0);
    hilo_->clear();
    hilo_->waitForDone();
}

std::optional<int> VisorPdfNorma::anchoVisor() const
{
    // While the viewer is hidden no width is given, so `availableWidth` does not work from the
    // width of a widget that has not been laid out.
    return isVisible() ? std::optional<int>(width()) : std::nullopt;
}

double VisorPdfNorma::zoom() const
{
    // A chosen zoom wins; otherwise the width-fitted zoom is used once the page size is known, and
    // 1 before that.
    return zoomElegido_.value_or(tamano_ ? fitZoom(availableWidth(anchoVisor()), tamano_->ancho) : 1.0);
}

void VisorPdfNorma::abrir(const QByteArray& bytes, int pagina, const QStringList& terminos)
{
    // Each open gets a new `Abierto`, so jobs still holding the previous document keep their own
    // copy.
    documento_ = std::make_shared<Abierto>();
    auto documento = documento_;
    // The open job is queued before `pedirRender` queues its render job, and the single thread
    // runs them in that order, so the render sees either the opened PDF or the error.
    hilo_->start([documento, bytes] {
        try {
            documento->pdf = openPdf(bytes);
        } catch (const Error& e) {
            documento->error = e.mensaje();
        } catch (const std::exception& e) {
            documento->error = QString::fromUtf8(e.what());
        }
    });
    error_->hide();
    desplazable_->show();
    paginas_ = 0;
    tamano_.reset();
    cajas_.clear();
    // Only the lower bound is applied here; the worker clamps to the real page count.
    pagina_ = std::max(1, pagina);
    terminos_ = terminos;
    pedirRender();
}

void VisorPdfNorma::irAPagina(int pagina)
{
    // While the count is unknown, every request becomes page 1. With 10 pages, asking for page 12
    // gives page 10.
    const int p = std::clamp(pagina, 1, std::max(1, paginas_));
    if (p == pagina_) {
        // On the same page, only the bar is refreshed, which puts the number back into the field
        // after an out-of-range entry.
        actualizarBarra();
        return;
    }
    pagina_ = p;
    pedirRender();
    // Emitted at once with the requested page, before the render arrives; `recibir` emits again
    // only if the worker clamped it to another page.
    emit paginaCambiada(pagina_);
}

void VisorPdfNorma::setTerminos(const QStringList& terminos)
{
    terminos_ = terminos;
    // Highlights are recomputed from the boxes already read, with no new render.
    recalcularResaltados();
}

void VisorPdfNorma::acercar()
{
    // Steps from the zoom in effect, so pressing it while fitting starts from the fitted value and
    // leaves fit mode.
    zoomElegido_ = zoomIn(zoom());
    pedirRender();
}

void VisorPdfNorma::alejar()
{
    zoomElegido_ = zoomOut(zoom());
    pedirRender();
}

void VisorPdfNorma::ajustarAncho()
{
    // With no chosen zoom the request carries zoom 0, and the worker fits the page to the width.
    zoomElegido_.reset();
    pedirRender();
}

void VisorPdfNorma::pedirRender()
{
    // Does nothing until `abrir` has been called.
    if (!documento_)
        return;
    const int ancho = availableWidth(anchoVisor());
    // Zoom 0 in the key means "fit to `ancho`". The key also keeps the width the request was made
    // for, which `resizeEvent` compares against.
    const ClaveRender clave{pagina_, zoomElegido_.value_or(0), ancho};
    // The device pixel ratio is read here on the GUI thread and passed to the job by value.
    const double proporcion = devicePixelRatioF();
    const SolicitudRender solicitud = solicitudes_.pedir(clave, 0);
    ultima_->store(solicitud.generacion);
    // The current page stays on screen, faded, until an accepted answer replaces it.
    hoja_->setDesactualizada(true);
    actualizarBarra();
    auto documento = documento_;
    // The job holds its own shared copies of the document and the counter, so both outlive the
    // viewer if it is destroyed first.
    auto ultima = ultima_;
    QPointer<VisorPdfNorma> yo(this);
    hilo_->start([this, solicitud, clave, proporcion, documento, ultima, yo] {
        Respuesta r;
        r.solicitud = solicitud;
        // A newer request is already waiting: this one would be thrown away, so it is not even rendered.
        if (ultima->load() != solicitud.generacion) {
            r.descartada = true;
        } else if (!documento->pdf) {
            r.error = documento->error;
        } else {
            try {
                DocumentoPdf& pdf = *documento->pdf;
                r.paginas = pdf.numPaginas();
                // For example, a request for page 15 of a 12-page document renders page 12.
                r.pagina = std::clamp(clave.pagina, 1, std::max(1, r.paginas));
                r.tamano = pdf.tamano(r.pagina);
                // Fitting uses the width of the page actually rendered, which can differ from the
                // page asked for once it has been clamped.
                r.zoom = clave.zoom > 0 ? clave.zoom : fitZoom(clave.ancho, r.tamano.ancho);
                // The DPI is stored in the answer so that `pppMostrado` reports what was really
                // rendered.
                r.solicitud.ppp = renderDpi(r.zoom, proporcion);
                r.render = pdf.renderizar(r.pagina, r.solicitud.ppp);
                r.cajas = pdf.cajasDeTexto(r.pagina);
            } catch (const Error& e) {
                r.error = e.mensaje();
            } catch (const std::exception& e) {
                r.error = QString::fromUtf8(e.what());
            }
        }
        if (r.descartada)
            return;
        // The call is queued onto the viewer's thread; if the viewer has been destroyed by then,
        // `yo` is null and nothing runs.
        QMetaObject::invokeMethod(this, [yo, r] {
            if (yo)
                yo->recibir(r);
        }, Qt::QueuedConnection);
    });
}

void VisorPdfNorma::recibir(const Respuesta& r)
{
    // `solicitudes_` can still refuse an answer that was overtaken after its job checked the
    // generation.
    if (!solicitudes_.aceptar(r.solicitud))
        return;
    // On an error, the page and state from earlier stay as they were; only the notice replaces the
    // scroll area, and `renderizada` is still emitted.
    if (r.error) {
        error_->setTexto(*r.error);
        error_->show();
        desplazable_->hide();
        emit renderizada();
        return;
    }
    paginas_ = r.paginas;
    // True when the worker clamped the page, so listeners hear about the page that is really
    // shown.
    const bool otraPagina = r.pagina != pagina_;
    pagina_ = r.pagina;
    tamano_ = r.tamano;
    imagen_ = r.render.imagen;
    pppMostrado_ = r.solicitud.ppp;
    cajas_ = r.cajas;
    resaltados_ = highlightBoxes(cajas_, terminos_);
    // Converts PDF points (72 per inch) to 96-per-inch pixels and applies the zoom. An A4 page of
    // 595 × 842 pt at zoom 1 gives 793 × 1123 px.
    const QSize tamano(int(std::lround(r.tamano.ancho * 96.0 / 72.0 * r.zoom)),
                       int(std::lround(r.tamano.alto * 96.0 / 72.0 * r.zoom)));
    hoja_->mostrar(imagen_, tamano, resaltados_, false);
    actualizarBarra();
    if (otraPagina)
        emit paginaCambiada(pagina_);
    emit renderizada();
}

void VisorPdfNorma::recalcularResaltados()
{
    resaltados_ = highlightBoxes(cajas_, terminos_);
    hoja_->setResaltados(resaltados_);
    actualizarBarra();
}

void VisorPdfNorma::actualizarBarra()
{
    // Leaves the field alone while the user is typing in it.
    if (!campoPagina_->hasFocus())
        campoPagina_->setText(QString::number(pagina_));
    total_->setText(paginas_ > 0 ? QStringLiteral("de %1").arg(paginas_) : QStringLiteral("de …"));
    anterior_->setEnabled(pagina_ > 1);
    siguiente_->setEnabled(paginas_ > 0 && pagina_ < paginas_);
    resaltadosEtiqueta_->setVisible(!resaltados_.empty());
    resaltadosEtiqueta_->setText(QStringLiteral("%1 resaltados en esta página").arg(resaltados_.size()));
    const double z = zoom();
    zoomEtiqueta_->setText(zoomLabel(z));
    ajustar_->setChecked(!zoomElegido_);
    // The small margin keeps floating-point rounding at the limits from leaving a button enabled
    // or disabled wrongly.
    alejar_->setEnabled(z > visor_norma::zoomMinimo + 1e-9);
    acercar_->setEnabled(z < visor_norma::zoomMaximo - 1e-9);
}

void VisorPdfNorma::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    // Fitting follows the width; a chosen zoom does not depend on it.
    if (!zoomElegido_ && documento_ && solicitudes_.mostrada() &&
        solicitudes_.mostrada()->ancho != availableWidth(anchoVisor()))
        pedirRender();
}

void VisorPdfNorma::keyPressEvent(QKeyEvent* evento)
{
    // Page Down and Page Up move one page and clamp at the ends through `irAPagina`.
    if (evento->key() == Qt::Key_PageDown) {
        irAPagina(pagina_ + 1);
        return;
    }
    if (evento->key() == Qt::Key_PageUp) {
        irAPagina(pagina_ - 1);
        return;
    }
    QWidget::keyPressEvent(evento);
}

bool VisorPdfNorma::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == desplazable_->viewport() && evento->type() == QEvent::Wheel) {
        auto* rueda = static_cast<QWheelEvent*>(evento);
        // Ctrl+wheel zooms, and the event is consumed even when the vertical delta is zero, so the
        // scroll area never scrolls while Ctrl is held.
        if (rueda->modifiers() & Qt::ControlModifier) {
            if (rueda->angleDelta().y() > 0)
                acercar();
            else if (rueda->angleDelta().y() < 0)
                alejar();
            return true;
        }
    }
    if (objeto == desplazable_->viewport() && evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // Page keys that reach the viewport are sent to this widget's handler, so they turn pages
        // instead of scrolling.
        if (tecla->key() == Qt::Key_PageDown || tecla->key() == Qt::Key_PageUp) {
            keyPressEvent(tecla);
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

} // namespace vellisca
