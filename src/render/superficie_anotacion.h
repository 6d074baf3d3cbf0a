#pragma once

#include "models/anotaciones_plano.h"

#include <QImage>
#include <QRectF>

#include <vector>

class QPainter;

namespace vellisca {

struct PlanoAnotado;

// The plan and its finished annotations drawn once, at the current zoom, over the part of the page around what
// shows, as one surface: the highlighter multiplies onto the plan in it, and a frame of panning only copies it.
// It is drawn again when the zoom changes, the view leaves it, or the document changes (invalidar).
class SuperficieAnotacion {
public:
    void setFondo(const QImage& plano);
    const QImage& fondo() const { return fondo_; }
    void invalidar() { valida_ = false; }
    void liberar();

    // `pintor` maps page pixels to the surface (as the canvas view leaves it); `visible` is the page area shown.
    void pintar(QPainter& pintor, const PlanoAnotado& plano, const OpcionesEtiqueta& opciones, double zoom,
                qreal escalaPantalla, const QRectF& visible);

    qint64 bytes() const { return cache_.sizeInBytes(); }
    int reconstrucciones() const { return reconstrucciones_; }

private:
    const QImage& nivelPara(double anchoPx);

    QImage fondo_;
    std::vector<QImage> niveles_; // the plan halved again and again, for small zooms
    QImage cache_;
    QRectF region_;
    double escala_ = 0;
    bool valida_ = false;
    int reconstrucciones_ = 0;
};

} // namespace vellisca
