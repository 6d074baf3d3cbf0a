#pragma once

#include "pdf/documento_pdf.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace vellisca {

// The norm page's address: "{id}" or "{id}@{page}". Only a final '@' followed by digits is a page; anything
// else (no page, "@", "@x", "@0") opens page 1 and keeps the whole text as the id when it is not a page.
struct RutaNorma {
    QString id;
    int pagina = 1;
};
RutaNorma parseNormRoute(const QString& texto);

namespace visor_norma {
inline constexpr double zoomMinimo = 0.3;
inline constexpr double zoomMaximo = 4.0;
inline constexpr double pasoZoom = 1.25;
inline constexpr double pppMaximo = 400;
// The width assumed before the viewer has been laid out.
inline constexpr int anchoInicial = 800;
} // namespace visor_norma

double zoomOut(double zoom);
double zoomIn(double zoom);
// The width a page may take: the viewer's less its margins, never under 300 px (800 before it is known).
int availableWidth(std::optional<int> anchoVisor);
// The zoom that makes a page of that width in points fill the available width; 1 while the size is unknown.
double fitZoom(int anchoDisponible, double anchoPaginaPuntos);
double renderDpi(double zoom, double proporcionPixeles);
// The page typed in the page field, when it is a whole number from 1 to the count.
std::optional<int> pageFromField(const QString& texto, int paginas);
// "{z} %"
QString zoomLabel(double zoom);

// The boxes to highlight for the search terms: those whose folded text holds a term, else those that hold one of
// the terms' longer single words.
std::vector<CajaTexto> highlightBoxes(const std::vector<CajaTexto>& cajas, const QStringList& terminos);

// What a rendering is for. Two requests with the same key give the same picture.
struct ClaveRender {
    int pagina = 0;
    double zoom = 0;
    int ancho = 0;
    bool operator==(const ClaveRender&) const = default;
};

struct SolicitudRender {
    std::uint64_t generacion = 0;
    ClaveRender clave;
    double ppp = 0;
};

// Orders the renderings of one viewer: every request gets a new generation, and only the answer to the newest
// is shown; an overtaken one is dropped when it arrives. The bitmap on screen keeps the key it was made for, so
// the viewer can tell when it is stale.
class SolicitudesRender {
public:
    SolicitudRender pedir(const ClaveRender& clave, double ppp);
    // Whether the answer to that generation should be shown (it is the newest request); accepting it makes its
    // key the shown one.
    bool aceptar(const SolicitudRender& respuesta);
    bool desactualizada() const { return !mostrada_ || !(*mostrada_ == ultima_); }
    std::optional<ClaveRender> mostrada() const { return mostrada_; }
    std::uint64_t generacion() const { return generacion_; }

private:
    std::uint64_t generacion_ = 0;
    ClaveRender ultima_;
    std::optional<ClaveRender> mostrada_;
};

} // namespace vellisca
