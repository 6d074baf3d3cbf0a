#include "render/sombra.h"

#include <QHash>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vellisca {

namespace {

// One box pass along a row or column of premultiplied pixels: every pixel becomes the mean of the `ancho` pixels
// centred on it (outside pixels transparent).
void pasadaCaja(const quint32* origen, quint32* destino, int n, int paso, int radio, std::vector<quint32>& linea)
{
    linea.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        linea[size_t(i)] = origen[i * paso];
    const int ancho = 2 * radio + 1;
    quint32 suma[4] = {0, 0, 0, 0};
    auto canal = [](quint32 p, int c) { return (p >> (8 * c)) & 0xff; };
    for (int i = 0; i <= std::min(radio, n - 1); ++i)
        for (int c = 0; c < 4; ++c)
            suma[c] += canal(linea[size_t(i)], c);
    for (int i = 0; i < n; ++i) {
        quint32 pixel = 0;
        for (int c = 0; c < 4; ++c)
            pixel |= ((suma[c] + ancho / 2) / ancho) << (8 * c);
        destino[i * paso] = pixel;
        const int entra = i + radio + 1;
        const int sale = i - radio;
        for (int c = 0; c < 4; ++c) {
            if (entra < n)
                suma[c] += canal(linea[size_t(entra)], c);
            if (sale >= 0)
                suma[c] -= canal(linea[size_t(sale)], c);
        }
    }
}

// Box radii whose three passes give a Gaussian of this deviation (the usual sum-of-variances rule).
std::vector<int> radiosCaja(double sigma)
{
    const int pasadas = 3;
    const double ideal = std::sqrt(12 * sigma * sigma / pasadas + 1);
    int menor = int(std::floor(ideal));
    if (menor % 2 == 0)
        --menor;
    const int mayor = menor + 2;
    const double m = std::round((12 * sigma * sigma - pasadas * menor * menor - 4.0 * pasadas * menor - 3.0 * pasadas) /
                                (-4.0 * menor - 4));
    std::vector<int> radios;
    for (int i = 0; i < pasadas; ++i)
        radios.push_back(((i < m ? menor : mayor) - 1) / 2);
    return radios;
}

struct Retazo {
    QImage imagen; // the blurred square, in device pixels
    int margen = 0; // how far the shadow reaches beyond the rectangle, device pixels
};

// The blurred shadow of a square just large enough for its four corners to be cut out of it, with a strip of
// two pixels between them that is stretched along the sides.
const Retazo& retazo(const QColor& color, double desenfoque, qreal proporcion)
{
    thread_local QHash<QString, Retazo> hechos;
    const QString clave = QStringLiteral("%1/%2/%3").arg(color.rgba(), 0, 16).arg(desenfoque).arg(proporcion);
    auto it = hechos.find(clave);
    if (it != hechos.end())
        return *it;
    const double sigma = desenfoque / 2 * proporcion;
    Retazo nuevo;
    nuevo.margen = std::max(1, int(std::ceil(3 * sigma)));
    const int m = nuevo.margen;
    const int lado = 4 * m + 2;
    nuevo.imagen = QImage(lado, lado, QImage::Format_ARGB32_Premultiplied);
    nuevo.imagen.fill(Qt::transparent);
    {
        QPainter pintor(&nuevo.imagen);
        pintor.fillRect(QRect(m, m, 2 * m + 2, 2 * m + 2), color);
    }
    desenfocar(nuevo.imagen, sigma);
    if (hechos.size() > 16)
        hechos.clear();
    return *hechos.insert(clave, nuevo);
}

} // namespace

void desenfocar(QImage& imagen, double sigma)
{
    if (!(sigma > 0) || imagen.isNull())
        return;
    if (imagen.format() != QImage::Format_ARGB32_Premultiplied)
        imagen = imagen.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = imagen.width();
    const int h = imagen.height();
    const qsizetype porFila = imagen.bytesPerLine() / 4;
    auto* pixeles = reinterpret_cast<quint32*>(imagen.bits());
    std::vector<quint32> linea;
    for (const int radio : radiosCaja(sigma)) {
        if (radio <= 0)
            continue;
        for (int y = 0; y < h; ++y)
            pasadaCaja(pixeles + y * porFila, pixeles + y * porFila, w, 1, radio, linea);
        for (int x = 0; x < w; ++x)
            pasadaCaja(pixeles + x, pixeles + x, h, int(porFila), radio, linea);
    }
}

void pintarSombra(QPainter& pintor, const QRectF& rectangulo, const QColor& color, double desenfoque,
                  const QRectF& visible)
{
    if (!(desenfoque > 0) || color.alpha() == 0 || rectangulo.isEmpty())
        return;
    const qreal proporcion = std::max<qreal>(1, pintor.device() ? pintor.device()->devicePixelRatioF() : 1);
    const Retazo& r = retazo(color, desenfoque, proporcion);
    const double m = r.margen / proporcion; // in the painter's pixels
    const QRectF fuera = rectangulo.adjusted(-m, -m, m, m);
    if (!fuera.intersects(visible))
        return;
    const int md = r.margen;
    const int esquina = 2 * md;
    const int lado = r.imagen.width();
    pintor.save();
    pintor.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (fuera.width() < 2 * esquina / proporcion || fuera.height() < 2 * esquina / proporcion) {
        // Too small to cut: the whole square, squeezed. Only a page a few pixels across gets here.
        pintor.drawImage(fuera, r.imagen);
        pintor.restore();
        return;
    }
    const double e = esquina / proporcion;
    const double xs[4] = {fuera.left(), fuera.left() + e, fuera.right() - e, fuera.right()};
    const double ys[4] = {fuera.top(), fuera.top() + e, fuera.bottom() - e, fuera.bottom()};
    const int fx[4] = {0, esquina, esquina + 2, lado};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1)
                continue; // under the rectangle itself
            QRectF destino(QPointF(xs[i], ys[j]), QPointF(xs[i + 1], ys[j + 1]));
            QRectF fuente(QPointF(fx[i], fx[j]), QPointF(fx[i + 1], fx[j + 1]));
            // A side strip is the same all along, so cutting it to what shows keeps the source as it is.
            const QRectF cortado = destino & visible;
            if (cortado.isEmpty())
                continue;
            if (i == 1) {
                destino.setLeft(cortado.left());
                destino.setRight(cortado.right());
            }
            if (j == 1) {
                destino.setTop(cortado.top());
                destino.setBottom(cortado.bottom());
            }
            pintor.drawImage(destino, r.imagen, fuente);
        }
    }
    pintor.restore();
}

} // namespace vellisca
