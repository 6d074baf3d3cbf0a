#pragma once

#include "modules/paint/modelo/vista_dibujo.h"

#include <QColor>
#include <QImage>
#include <QRegion>
#include <QWidget>

#include <functional>

class QTimer;

namespace vellisca {

// The drawing editor's surface. It keeps the sheet painted in a cache at device pixels, so that pointer motion
// only repaints the cache copy, the previews and the overlays; a pan shifts the cache and paints the uncovered
// strips. While the zoom changes (a wheel or a pinch) the cache is shown scaled, and the sheet is painted sharp
// once the gesture has rested for a moment. Every event goes to the editor first.
class LienzoDibujo : public QWidget {
    Q_OBJECT

public:
    // Paints the sheet (desk, shadow, sheet) in widget pixels for the view given, clipped by the caller.
    using PintarHoja = std::function<void(QPainter& pintor, const VistaDibujo& vista)>;
    using PintarEncima = std::function<void(QPainter& pintor)>;
    using AlEvento = std::function<bool(QEvent* evento)>;

    explicit LienzoDibujo(QWidget* padre = nullptr);

    void setPintarHoja(PintarHoja pintar) { pintarHoja_ = std::move(pintar); }
    void setPintarEncima(PintarEncima pintar) { pintarEncima_ = std::move(pintar); }
    void setAlEvento(AlEvento alEvento) { alEvento_ = std::move(alEvento); }

    const VistaDibujo& vista() const { return vista_; }
    // `gesto`: part of a wheel or pinch gesture, which may be shown from the scaled cache until it rests.
    void setVista(const VistaDibujo& vista, bool gesto = false);
    // What the cache shows has changed (document, grid, reference, text being edited).
    void invalidar();
    // One repaint at the next frame, however many times it is asked for.
    void redibujar() { update(); }

    // How the last frame got its sheet, for the bench and the tests: whole, shifted, or copied as it was.
    enum class Relleno { completo, desplazado, copia, escalado };
    Relleno ultimoRelleno() const { return ultimoRelleno_; }
    // Paints one frame now into an image, as paintEvent would (the bench measures this).
    QImage fotograma();

    // How long a zoom gesture must rest before the sheet is painted sharp at the new zoom.
    static constexpr int esperaNitidoMs = 150;
    // Ends a zoom gesture now: the next frame paints the sheet sharp.
    void terminarGesto();

protected:
    bool event(QEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void prepararCache();
    bool pintarEscalado(QPainter& pintor);
    void pintarFotograma(QPainter& pintor);

    VistaDibujo vista_;
    VistaDibujo vistaCache_;
    QImage cache_;
    bool valida_ = false;
    bool enGesto_ = false; // a wheel or pinch gesture that has not rested yet
    QColor mesa_;         // the desk's colour, for what a zoomed-out preview uncovers
    QTimer* reposo_;
    Relleno ultimoRelleno_ = Relleno::completo;
    PintarHoja pintarHoja_;
    PintarEncima pintarEncima_;
    AlEvento alEvento_;
};

} // namespace vellisca
