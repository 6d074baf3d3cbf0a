/*
 * Draws a panel described in JSON into a kept image at the screen's device pixel ratio, and paints
 * that image. A loader fetches the panel's pictures; when it reports them ready, the widget marks
 * the image dirty and emits imagenesListas. The setters mark it dirty, and paintEvent draws again
 * only when the image is dirty or the needed pixel size changed, counting each drawing in
 * dibujos_.
 */
#include "shell/miniatura_panel.h"

#include "models/panel.h"
#include "render/cargador_imagenes.h"
#include "render/fuentes_panel.h"
#include "render/imagenes_panel.h"

#include <QPainter>

#include <cmath>

namespace vellisca {

namespace {

using Json = nlohmann::ordered_json;

// Only file entries that are objects with a string id give an id; anything else is skipped.
QStringList idsImagenes(const Json& panel)
{
    QStringList ids;
    for (const Json& archivo : panelImageFiles(panel))
        if (archivo.is_object() && archivo.contains("id") && archivo["id"].is_string())
            ids << QString::fromStdString(archivo["id"].get<std::string>());
    return ids;
}

} // namespace

// alto is kept at least 1; without an ImagenesPanel given, the program's imagenesPanel() is used,
// and the loader is a child of this widget.
MiniaturaPanel::MiniaturaPanel(const Json& panel, int alto, bool marcadores, QWidget* padre,
                               std::shared_ptr<ImagenesPanel> imagenes)
    : QWidget(padre), panel_(panel), alto_(std::max(1, alto)), marcadores_(marcadores),
      cargador_(new CargadorImagenes(imagenes ? std::move(imagenes) : imagenesPanel(),
                                     CargadorImagenes::Tamano::miniatura, this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(cargador_, &CargadorImagenes::listo, this, [this] {
        invalidar();
        emit imagenesListas();
    });
    // Loading starts here, so the pictures may arrive before the first paint.
    cargador_->pedir(idsImagenes(panel_));
}

void MiniaturaPanel::setPanel(const Json& panel)
{
    // The whole JSON is compared, so an equal panel neither reloads pictures nor draws again.
    if (panel == panel_)
        return;
    panel_ = panel;
    cargador_->pedir(idsImagenes(panel_));
    updateGeometry();
    invalidar();
}

void MiniaturaPanel::setAlto(int alto)
{
    alto = std::max(1, alto);
    if (alto == alto_)
        return;
    alto_ = alto;
    updateGeometry();
    invalidar();
}

void MiniaturaPanel::setPlanos(std::optional<QHash<QString, EntradaPlano>> planos)
{
    planos_ = std::move(planos);
    invalidar();
}

QSize MiniaturaPanel::sizeHint() const
{
    const double ancho = panel_.value("ancho", 594.0), alto = panel_.value("alto", 841.0);
    // Width over height, defaulting to 594 by 841: about 0.706, so an alto of 100 gives 71 wide;
    // non-positive or non-finite sizes give a square.
    const double proporcion = ancho > 0 && alto > 0 && std::isfinite(ancho / alto) ? ancho / alto : 1;
    return QSize(std::max(1, int(std::lround(alto_ * proporcion))), alto_);
}

void MiniaturaPanel::invalidar()
{
    sucio_ = true;
    update();
}

void MiniaturaPanel::paintEvent(QPaintEvent*)
{
    const double relacion = devicePixelRatioF();
    const QSize logico = sizeHint();
    // Rounded up to whole device pixels: 71 × 100 at a ratio of 1.5 gives 107 × 150.
    const QSize fisico(int(std::ceil(logico.width() * relacion)), int(std::ceil(logico.height() * relacion)));
    // A new size also redraws, as when the window moves to a screen with another pixel ratio.
    if (sucio_ || imagen_.size() != fisico) {
        loadPanelFonts(panel_);
        const double altoMm = panel_.value("alto", 841.0);
        imagen_ = QImage(fisico, QImage::Format_ARGB32_Premultiplied);
        imagen_.fill(Qt::transparent);
        // With a null image or a sheet height of zero or less, the image stays transparent but is
        // still marked drawn.
        if (!imagen_.isNull() && altoMm > 0) {
            QPainter pintor(&imagen_);
            // The painter is scaled so renderPanel draws in mm: alto 100 on an 841 mm sheet at
            // ratio 2 gives 100 / 841 × 2 ≈ 0.238 pixels per mm.
            const double pxPorMm = alto_ / altoMm * relacion;
            pintor.scale(pxPorMm, pxPorMm);
            OpcionesPanel opciones;
            opciones.pxPorMm = pxPorMm;
            opciones.imagenes = cargador_->imagenes();
            opciones.planos = planos_;
            opciones.marcadores = marcadores_;
            opciones.cache = true;
            renderPanel(pintor, panel_, opciones);
        }
        imagen_.setDevicePixelRatio(relacion);
        sucio_ = false;
        ++dibujos_;
    }
    QPainter pintor(this);
    pintor.drawImage(QPointF(0, 0), imagen_);
}

} // namespace vellisca
