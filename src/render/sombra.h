#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>

class QPainter;

namespace vellisca {

// Blurs an image in place with three box passes per axis, which together come within a few percent of a Gaussian
// of standard deviation `sigma` pixels. The image is turned premultiplied first; edges read as transparent.
void desenfocar(QImage& imagen, double sigma);

// The soft shadow a rectangle casts under it, with no offset: `desenfoque` has the meaning of a canvas's shadow
// blur (a Gaussian of standard deviation desenfoque / 2), in the painter's untransformed pixels. The blurred corner
// is made once per colour, blur and pixel ratio and then stretched, so a page shadow costs a few copies per frame
// whatever the page's size. Only what falls inside `visible` (untransformed pixels) is painted.
void pintarSombra(QPainter& pintor, const QRectF& rectangulo, const QColor& color, double desenfoque,
                  const QRectF& visible);

} // namespace vellisca
