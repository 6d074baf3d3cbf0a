#pragma once

#include "render/pintura_lienzo.h"
#include "render/vista.h"

#include <QImage>
#include <QPointF>
#include <QWidget>

#include <functional>
#include <optional>

class QMouseEvent;

namespace vellisca {

// A pointer event in page units for the host: `p` on the page, `pantalla` on the surface (device-independent
// pixels from its top-left corner), and the event itself for its buttons and modifier keys.
struct PunteroLienzo {
    QPointF p;
    QPointF pantalla;
    const QMouseEvent* original = nullptr;
};

// The zoomable, pannable surface on which an editor shows one rectangular page: the grey desk, the white page with
// its shadow and an optional picture over it, then whatever the host draws in page units. Wheel zoom about the
// pointer; the middle button, a held space bar or hand mode pan; every other pointer event reaches the host in page
// units. Redraws are coalesced: many changes before the next frame cost one.
class Lienzo : public QWidget {
    Q_OBJECT

public:
    using Dibujar = std::function<void(QPainter& pintor, const Vista& vista)>;
    using AlPuntero = std::function<void(const PunteroLienzo& puntero)>;
    using AlCambiarVista = std::function<void(const Vista& vista)>;

    explicit Lienzo(QWidget* padre = nullptr);
    ~Lienzo() override;

    // The page size in the host's units; a new size fits the page again.
    void setTamanoPagina(double ancho, double alto);
    double ancho() const { return ancho_; }
    double alto() const { return alto_; }
    void setImagen(const QImage& imagen);
    const QImage& imagen() const { return pintura_.imagen(); }
    void setDibujar(Dibujar dibujar);
    void setOnAbajo(AlPuntero alAbajo) { onAbajo_ = std::move(alAbajo); }
    void setOnMover(AlPuntero alMover) { onMover_ = std::move(alMover); }
    void setOnArriba(AlPuntero alArriba) { onArriba_ = std::move(alArriba); }
    void setOnDobleClic(AlPuntero alDobleClic) { onDobleClic_ = std::move(alDobleClic); }
    void setOnVista(AlCambiarVista alCambiar) { onVista_ = std::move(alCambiar); }
    // The cursor outside hand mode (a cross by default).
    void setCursorHost(const QCursor& cursor);
    void setModoMano(bool activo);
    bool modoMano() const { return modoMano_; }
    void setSuavizarSiempre(bool activo);
    bool suavizarSiempre() const { return suavizarSiempre_; }

    // Fits the page in the surface with 24 px free around it; nothing without a surface or with an empty page.
    void ajustar();
    // Zooms about the surface's centre.
    void zoomRelativo(double factor);
    const Vista& vista() const { return vista_; }
    // Stores the view, tells the host and redraws.
    void setVista(const Vista& vista);
    void redibujar();
    // A picture of the surface as it is drawn now, at the screen's pixel ratio.
    QImage canvas();

    bool paneando() const { return paneo_.has_value(); }
    bool espacioPulsado() const { return espacio_; }
    // Memory kept to draw the picture fast (halves and the zoomed part), in bytes.
    qint64 bytesCache() const { return pintura_.bytesCache(); }
    const PinturaLienzo& pintura() const { return pintura_; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    struct Paneo {
        QPointF inicio;
        Vista vista;
    };

    void pintarEn(QPainter& pintor);
    PunteroLienzo puntero(QMouseEvent* evento) const;
    void pulsar(QMouseEvent* evento);
    void terminarPaneo();
    void fijarEspacio(bool pulsado);
    void actualizarCursor();
    bool mismaVentana(QObject* objeto) const;

    double ancho_ = 0;
    double alto_ = 0;
    Vista vista_;
    PinturaLienzo pintura_;
    Dibujar dibujar_;
    AlPuntero onAbajo_;
    AlPuntero onMover_;
    AlPuntero onArriba_;
    AlPuntero onDobleClic_;
    AlCambiarVista onVista_;
    QCursor cursorHost_{Qt::CrossCursor};
    bool modoMano_ = false;
    bool suavizarSiempre_ = false;
    bool espacio_ = false;
    bool ajustePendiente_ = true;
    bool dobleClic_ = false;
    std::optional<Paneo> paneo_;
};

// Whether the widget takes typed text, so that a space typed into it stays a space.
bool esCampoDeTexto(const QWidget* widget);

} // namespace vellisca
