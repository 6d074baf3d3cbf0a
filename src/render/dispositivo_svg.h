#pragma once

#include <QPaintDevice>
#include <QString>

#include <memory>

namespace vellisca {

class MotorSvg;

// A paint device that writes SVG instead of pixels: whatever paints a QPainter (the sheet painter included)
// paints vector output through the same code, so a picture and its SVG come from the same paths. Paths are written
// in device units with their transform applied; text arrives as outlines, pictures as embedded PNG.
class DispositivoSvg : public QPaintDevice {
public:
    DispositivoSvg(int ancho, int alto);
    ~DispositivoSvg() override;

    QPaintEngine* paintEngine() const override;
    // The document so far (complete once the painter has ended).
    QString texto() const;

protected:
    int metric(PaintDeviceMetric metrica) const override;

private:
    int ancho_;
    int alto_;
    std::unique_ptr<MotorSvg> motor_;
};

} // namespace vellisca
