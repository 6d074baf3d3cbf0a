/*
 * Builds the options bar for the sketch brushes and the eraser as two rows of controls in one
 * widget; which row shows depends on the chosen tool. Every control writes straight into the
 * OpcionesHerramienta the bar holds by reference, so that object must outlive the bar. mostrarPara
 * picks the rows and loads the current option values into the controls with signals blocked, so
 * loading does not write back. actualizar then refreshes the value labels and notes. The bar
 * starts hidden until mostrarPara is called.
 */
#include "modules/paint/barra_trazo_dibujo.h"

#include "base/numeros.h"
#include "render/pintor_trazo.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QToolButton>

#include <cmath>

namespace vellisca {

using namespace Qt::StringLiterals;

namespace {

// A horizontal slider of fixed 120 px width over the given integer range.
QSlider* deslizador(int minimo, int maximo)
{
    auto* s = new QSlider(Qt::Horizontal);
    s->setRange(minimo, maximo);
    s->setFixedWidth(120);
    return s;
}

} // namespace

BarraTrazoDibujo::BarraTrazoDibujo(OpcionesHerramienta& opciones, QWidget* padre)
    : QWidget(padre)
    , opciones_(opciones)
{
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(8, 2, 8, 2);

    trazo_ = new QWidget;
    auto* filaTrazo = new QHBoxLayout(trazo_);
    filaTrazo->setContentsMargins(0, 0, 0, 0);
    filaTrazo->addWidget(new QLabel(u"Color del trazo"_s));
    for (const char* color : {"#111111", "#2b6cb0", "#c53030", "#2f855a", "#d69e2e", "#805ad5"}) {
        auto* b = new QToolButton;
        b->setFixedSize(20, 20);
        b->setToolTip(QString::fromLatin1(color));
        b->setStyleSheet(u"background: %1; border-radius: 10px; border: 1px solid #8e8e8e;"_s.arg(QString::fromLatin1(color)));
        // Each swatch captures its own copy of the colour string and stores it directly; no label
        // depends on the colour, so nothing is refreshed.
        connect(b, &QToolButton::clicked, this, [this, c = QString::fromLatin1(color)] { opciones_.color = c; });
        filaTrazo->addWidget(b);
    }
    filaTrazo->addSpacing(12);
    filaTrazo->addWidget(new QLabel(u"Grosor"_s));
    // Slider integers map to millimetres as v·0.05, so 2..120 covers 0.1 to 6 mm. The marker
    // raises the maximum to 240, which is 12 mm.
    grosor_ = deslizador(2, 120); // steps of 0.05 mm
    grosorValor_ = new QLabel;
    filaTrazo->addWidget(grosor_);
    filaTrazo->addWidget(grosorValor_);
    filaTrazo->addWidget(new QLabel(u"Suavizado"_s));
    // The same 0.05 step applies: 0..16 stores 0.0..0.8, while the label shows v·5, so 16 reads
    // "80 %".
    suavizado_ = deslizador(0, 16);
    suavizadoValor_ = new QLabel;
    filaTrazo->addWidget(suavizado_);
    filaTrazo->addWidget(suavizadoValor_);
    dedo_ = new QCheckBox(u"Dibujar con el dedo"_s);
    filaTrazo->addWidget(dedo_);
    notaTrazo_ = new QLabel;
    filaTrazo->addWidget(notaTrazo_);
    fila->addWidget(trazo_);

    borrador_ = new QWidget;
    auto* filaBorrador = new QHBoxLayout(borrador_);
    filaBorrador->setContentsMargins(0, 0, 0, 0);
    filaBorrador->addWidget(new QLabel(u"Tamaño"_s));
    // The eraser radius is in pixels, 4..60, and is stored without conversion.
    tamano_ = deslizador(4, 60);
    tamanoValor_ = new QLabel;
    filaBorrador->addWidget(tamano_);
    filaBorrador->addWidget(tamanoValor_);
    todo_ = new QCheckBox(u"Borrar también muros, formas y símbolos"_s);
    filaBorrador->addWidget(todo_);
    notaBorrador_ = new QLabel;
    filaBorrador->addWidget(notaBorrador_);
    fila->addWidget(borrador_);
    fila->addStretch(1);

    connect(grosor_, &QSlider::valueChanged, this, [this](int v) {
        // The weight is stored per tool under herramienta_, so each brush keeps its own value once
        // the user moves the slider.
        opciones_.grosorTrazo[herramienta_] = v * 0.05;
        actualizar();
    });
    connect(suavizado_, &QSlider::valueChanged, this, [this](int v) {
        opciones_.suavizado = v * 0.05;
        actualizar();
    });
    connect(dedo_, &QCheckBox::toggled, this, [this](bool v) { opciones_.dedoDibuja = v; });
    connect(tamano_, &QSlider::valueChanged, this, [this](int v) {
        opciones_.radioBorrador = v;
        actualizar();
    });
    connect(todo_, &QCheckBox::toggled, this, [this](bool v) {
        opciones_.borrarTodo = v;
        actualizar();
    });
    // The bar stays hidden until mostrarPara decides it applies.
    hide();
}

void BarraTrazoDibujo::mostrarPara(const QString& herramienta)
{
    herramienta_ = herramienta;
    // Tools that are neither sketch brushes nor "borrador" hide the whole bar.
    const bool boceto = esBoceto(herramienta);
    const bool borrar = herramienta == u"borrador"_s;
    setVisible(boceto || borrar);
    trazo_->setVisible(boceto);
    borrador_->setVisible(borrar);
    if (boceto) {
        // The blocker stops setMaximum and setValue from firing valueChanged. Otherwise a clamped
        // or rounded value would be written into grosorTrazo as this tool's own weight, even when
        // the tool had none.
        const QSignalBlocker bloqueo(grosor_);
        grosor_->setMaximum(herramienta == u"marcador"_s ? 240 : 120);
        const auto propio = opciones_.grosorTrazo.find(herramienta);
        // The tool's own weight is used if one was set; otherwise the brush default. Example: 1.23
        // mm gives lround(24.6) = 25 steps, which the label shows as 1.25 mm.
        const double grosor = propio != opciones_.grosorTrazo.end() ? propio->second : pincelDe(herramienta).grosor;
        grosor_->setValue(static_cast<int>(std::lround(grosor / 0.05)));
        const QSignalBlocker bloqueoSuave(suavizado_);
        suavizado_->setValue(static_cast<int>(std::lround(opciones_.suavizado / 0.05)));
        // Not blocked, but its toggled handler would only write the same stored value back.
        dedo_->setChecked(opciones_.dedoDibuja);
    }
    if (borrar) {
        const QSignalBlocker bloqueo(tamano_);
        // The stored radius is truncated to an int for the slider.
        tamano_->setValue(static_cast<int>(opciones_.radioBorrador));
        todo_->setChecked(opciones_.borrarTodo);
    }
    // Needed because the blocked signals skipped the label refresh.
    actualizar();
}

void BarraTrazoDibujo::actualizar()
{
    grosorValor_->setText(formatearNumero(grosor_->value() * 0.05, 2) + u" mm"_s);
    suavizadoValor_->setText(QString::number(suavizado_->value() * 5) + u" %"_s);
    // The note follows the brush definition: any positive pressure value means the weight responds
    // to pen pressure.
    notaTrazo_->setText(pincelDe(herramienta_).presion > 0 ? u"Sensible a la presión del lápiz digital."_s
                                                          : u"Grosor constante."_s);
    tamanoValor_->setText(QString::number(tamano_->value()) + u" px"_s);
    notaBorrador_->setText(opciones_.borrarTodo ? u"Borra todo lo que toques (las capas bloqueadas quedan a salvo)."_s
                                                : u"Solo borra trazos a mano alzada."_s);
}

} // namespace vellisca
