/*
 * Builds the annotation editor's side panel as four cards stacked in one column: style, measures,
 * layers and numbered comments, all read from the SesionAnotacion the editor holds. reconstruir
 * empties the column and builds every card again. Most handlers write to the session, ask the
 * editor to redraw and call reconstruir, so the widgets keep almost no state of their own. The
 * exceptions are formularioEscala_ and escala_, which keep the PDF-scale form open with its typed
 * text across rebuilds. Sliders apply only on release. Layer-name focus and renames go through the
 * event loop, so a rebuild never runs inside the field's own handler.
 */
#include "modules/paint/panel_anotacion.h"

#include "base/color.h"
#include "base/error.h"
#include "base/numeros.h"
#include "models/escalas.h"
#include "models/unidades.h"
#include "modules/paint/editor_anotacion.h"
#include "shell/aviso.h"
#include "shell/aviso_flotante.h"
#include "shell/boton_icono.h"
#include "shell/campo_seleccion.h"
#include "shell/disposicion_flujo.h"
#include "shell/iconos.h"
#include "shell/lienzo.h"
#include "shell/paleta_colores.h"
#include "shell/preguntar.h"
#include "shell/tarjeta.h"
#include "shell/vaciar_disposicion.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace vellisca {

using namespace Qt::StringLiterals;
using H = HerramientaAnotacion;
using Json = nlohmann::ordered_json;

namespace {

// A line edit that says when it takes the focus, so choosing a layer is one click on its name.
class CampoNombreCapa : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    // Called after the field has taken the focus; when left empty, focusing does nothing extra.
    std::function<void()> alEnfocar;

protected:
    void focusInEvent(QFocusEvent* evento) override
    {
        // The base handler runs first, so the field already holds the focus when alEnfocar runs
        // and perhaps changes the active layer.
        QLineEdit::focusInEvent(evento);
        if (alEnfocar)
            alEnfocar();
    }
};

// Plain text keeps layer names, comment text and messages from being read as rich text; the
// optional clase becomes a dynamic property and is not set at all when empty.
QLabel* texto(const QString& contenido, const QString& clase = {})
{
    auto* etiqueta = new QLabel(contenido);
    etiqueta->setTextFormat(Qt::PlainText);
    etiqueta->setWordWrap(true);
    if (!clase.isEmpty())
        etiqueta->setProperty("clase", clase);
    return etiqueta;
}

QPushButton* boton(const QString& contenido, const QString& nombre)
{
    auto* b = new QPushButton(contenido);
    b->setObjectName(nombre);
    b->setProperty("clase", "pequeno");
    return b;
}

// Maps each calibration level to the notice style of the same name; the return after the switch
// covers a value outside the four enumerators.
TipoAviso tipoAvisoDe(NivelCalibracion nivel)
{
    switch (nivel) {
    case NivelCalibracion::ok: return TipoAviso::ok;
    case NivelCalibracion::info: return TipoAviso::info;
    case NivelCalibracion::advertencia: return TipoAviso::advertencia;
    case NivelCalibracion::error: return TipoAviso::error;
    }
    return TipoAviso::info;
}

// A slider whose value is applied once, when the student lets it go: one history step per adjustment.
QSlider* deslizador(int minimo, int maximo, int valor, const QString& nombre)
{
    auto* s = new QSlider(Qt::Horizontal);
    s->setObjectName(nombre);
    s->setRange(minimo, maximo);
    s->setValue(valor);
    s->setTracking(false);
    return s;
}

} // namespace

// Nothing is built here; the cards appear on the first reconstruir.
PanelAnotacion::PanelAnotacion(EditorAnotacion& editor, QWidget* padre)
    : QWidget(padre)
    , editor_(editor)
    , columna_(new QVBoxLayout(this))
{
    columna_->setContentsMargins(0, 0, 4, 0);
    columna_->setSpacing(12);
}

// The session is fetched from the editor on each call rather than stored, so the panel reads
// whichever session the editor holds at that moment.
SesionAnotacion& PanelAnotacion::sesion() const
{
    return editor_.sesion();
}

// The order of these calls is the order of the cards on screen; the final stretch keeps the cards
// at the top when the column is taller than they are.
void PanelAnotacion::reconstruir()
{
    vaciarDisposicion(columna_);
    construirEstilo();
    construirMedidas();
    construirCapas();
    construirComentarios();
    columna_->addStretch(1);
}

// The title and the values shown follow the selection: with an annotation selected they are that
// annotation's, otherwise the style for new ones, as estiloMostrado returns them.
void PanelAnotacion::construirEstilo()
{
    SesionAnotacion& s = sesion();
    const Json* seleccion = s.seleccion();
    auto* tarjeta = new Tarjeta(seleccion ? u"Anotación seleccionada"_s : u"Estilo"_s);
    tarjeta->setObjectName(u"tarjetaEstilo"_s);
    QVBoxLayout* c = tarjeta->contenido();
    const EstiloAnotacion estilo = s.estiloMostrado();

    auto* paleta = new PaletaColores(paletaAnotacion(), estilo.color);
    connect(paleta, &PaletaColores::colorElegido, this, [this](const QString& color) {
        sesion().setColor(color);
        editor_.redibujarTodo();
        reconstruir();
    });
    c->addWidget(paleta);

    // Rounded half up: a thickness of 2.5 shows as 3, and 2.49 shows as 2.
    const int grosor = int(std::floor(estilo.grosor + 0.5));
    auto* etiquetaGrosor = texto(u"Grosor: %1 px"_s.arg(grosor));
    // The upper bound grows to fit a larger stored thickness, so 80 gives a range of 1 to 80
    // instead of a slider stuck at 60; sliderMoved only updates the label while dragging, and
    // valueChanged applies on release.
    auto* sliderGrosor = deslizador(1, std::max(60, grosor), grosor, u"grosor"_s);
    connect(sliderGrosor, &QSlider::sliderMoved, etiquetaGrosor,
            [etiquetaGrosor](int v) { etiquetaGrosor->setText(u"Grosor: %1 px"_s.arg(v)); });
    connect(sliderGrosor, &QSlider::valueChanged, this, [this](int v) {
        sesion().setGrosor(v);
        editor_.redibujarTodo();
        reconstruir();
    });
    c->addWidget(etiquetaGrosor);
    c->addWidget(sliderGrosor);

    // Opacity is stored as a fraction and shown as a rounded percent: 0.455 becomes 46. The slider
    // is clamped to 10–100, while the label shows the unclamped value.
    const int opacidad = int(std::floor(estilo.opacidad * 100 + 0.5));
    auto* etiquetaOpacidad = texto(u"Opacidad: %1 %"_s.arg(opacidad));
    auto* sliderOpacidad = deslizador(10, 100, std::clamp(opacidad, 10, 100), u"opacidad"_s);
    connect(sliderOpacidad, &QSlider::sliderMoved, etiquetaOpacidad,
            [etiquetaOpacidad](int v) { etiquetaOpacidad->setText(u"Opacidad: %1 %"_s.arg(v)); });
    connect(sliderOpacidad, &QSlider::valueChanged, this, [this](int v) {
        sesion().setOpacidad(v / 100.0);
        editor_.redibujarTodo();
        reconstruir();
    });
    c->addWidget(etiquetaOpacidad);
    c->addWidget(sliderOpacidad);

    // Text size is offered only when nothing is selected and the text or note tool is active, and
    // changing it rebuilds the panel without redrawing the canvas.
    if (!seleccion && (s.herramienta() == H::texto || s.herramienta() == H::nota)) {
        const int tamano = int(std::floor(s.tamanoTexto() + 0.5));
        auto* etiqueta = texto(u"Tamaño del texto: %1 px"_s.arg(tamano));
        auto* slider = deslizador(8, std::max(200, tamano), tamano, u"tamanoTexto"_s);
        connect(slider, &QSlider::sliderMoved, etiqueta,
                [etiqueta](int v) { etiqueta->setText(u"Tamaño del texto: %1 px"_s.arg(v)); });
        connect(slider, &QSlider::valueChanged, this, [this](int v) {
            sesion().setTamanoTexto(v);
            reconstruir();
        });
        c->addWidget(etiqueta);
        c->addWidget(slider);
    }
    // The extra controls depend on the selected annotation's "tipo"; a missing type reads as empty
    // and gets only the delete button.
    if (seleccion) {
        const QString tipo = QString::fromStdString(seleccion->value("tipo", ""));
        if (tipo == u"rect"_s || tipo == u"elipse"_s) {
            auto* relleno = new QCheckBox(u"Relleno translúcido"_s);
            relleno->setObjectName(u"rellenoTranslucido"_s);
            // A missing "relleno" key reads as unfilled.
            relleno->setChecked(seleccion->value("relleno", false));
            connect(relleno, &QCheckBox::toggled, this, [this](bool activo) {
                sesion().setRelleno(activo);
                editor_.redibujarTodo();
            });
            c->addWidget(relleno);
        }
        auto* acciones = new QHBoxLayout;
        if (tipo == u"texto"_s || tipo == u"nota"_s || tipo == u"comentario"_s) {
            auto* editar = boton(u"Editar texto"_s, u"editarTexto"_s);
            connect(editar, &QPushButton::clicked, this, [this] {
                // The selection is looked up again on click, so the button acts on what is
                // selected at that moment and does nothing if the selection has gone.
                if (const Json* actual = sesion().seleccion())
                    editor_.abrirDialogoTexto(sesion().peticionEditar(*actual));
            });
            acciones->addWidget(editar);
        }
        auto* eliminar = boton(u"Eliminar"_s, u"eliminarAnotacion"_s);
        connect(eliminar, &QPushButton::clicked, this, [this] {
            sesion().eliminarSeleccion();
            editor_.redibujarTodo();
        });
        acciones->addWidget(eliminar);
        acciones->addStretch(1);
        c->addLayout(acciones);
    }
    columna_->addWidget(tarjeta);
}

void PanelAnotacion::construirMedidas()
{
    SesionAnotacion& s = sesion();
    auto* tarjeta = new Tarjeta(u"Medidas"_s);
    tarjeta->setObjectName(u"tarjetaMedidas"_s);
    QVBoxLayout* c = tarjeta->contenido();
    auto* unidad = new CampoSeleccion(s.unidad(), scaleUnits(), {}, u"Unidad de cotas y mediciones"_s);
    unidad->setObjectName(u"unidadAnotacion"_s);
    // A unit change redraws the canvas but does not rebuild the panel.
    connect(unidad, &CampoSeleccion::valorCambiado, this, [this](const QString& valor) {
        sesion().setUnidad(valor);
        editor_.redibujarTodo();
    });
    c->addWidget(unidad);

    const auto calibracion = s.calibracion();
    // assessCalibration may throw the module's Error; its message is shown as an error notice, so
    // the rest of the card still builds.
    try {
        const EvaluacionCalibracion evaluacion = assessCalibration(calibracion);
        // All messages are joined with blank lines into one notice.
        auto* estado = new Aviso(tipoAvisoDe(evaluacion.nivel), evaluacion.mensajes.join(u"\n\n"_s));
        estado->setObjectName(u"estadoCalibracion"_s);
        c->addWidget(estado);
    } catch (const Error& error) {
        c->addWidget(new Aviso(TipoAviso::error, error.mensaje()));
    }
    // The px-to-mm ratio and the Quitar button appear only when a calibration exists.
    if (calibracion) {
        auto* relacion = texto(u"1 px = %1 mm reales"_s.arg(formatearNumero(calibracion->mmPorPx, 4)));
        relacion->setObjectName(u"relacionCalibracion"_s);
        c->addWidget(relacion);
    }
    auto* acciones = new QHBoxLayout;
    auto* calibrar = boton(u"Calibrar con una cota"_s, u"calibrarConCota"_s);
    connect(calibrar, &QPushButton::clicked, this, [this] { editor_.elegirHerramienta(H::calibrar); });
    acciones->addWidget(calibrar);
    if (calibracion) {
        auto* quitar = boton(u"Quitar"_s, u"quitarCalibracion"_s);
        connect(quitar, &QPushButton::clicked, this, [this] {
            sesion().quitarCalibracion();
            editor_.redibujarTodo();
        });
        acciones->addWidget(quitar);
    }
    acciones->addStretch(1);
    c->addLayout(acciones);

    // The PDF-scale button or form appears only when the session allows it; formularioEscala_
    // decides which of the two is shown, and it survives reconstruir because it lives in the
    // panel.
    if (s.puedeCalibrarConEscalaPdf()) {
        if (!formularioEscala_) {
            auto* abrir = boton(u"Calibrar con la escala del PDF…"_s, u"calibrarEscalaPdf"_s);
            connect(abrir, &QPushButton::clicked, this, [this] {
                formularioEscala_ = true;
                reconstruir();
            });
            c->addWidget(abrir, 0, Qt::AlignLeft);
        } else {
            auto* etiqueta = texto(u"Escala del dibujo en el PDF"_s);
            // escala_ prefills the field, so text typed before a rebuild comes back; it starts as
            // "1:100".
            auto* campo = new QLineEdit(escala_);
            campo->setObjectName(u"escalaPdf"_s);
            campo->setAccessibleName(u"Escala del dibujo en el PDF"_s);
            c->addWidget(etiqueta);
            c->addWidget(campo);
            c->addWidget(texto(u"Solo para PDF exportados a tamaño real desde CAD (por ejemplo, una lámina A1 a 1:100). "
                               "No sirve para escaneos ni para PDF reducidos."_s,
                               u"tenue"_s));
            auto* botones = new QHBoxLayout;
            auto* aplicar = boton(u"Aplicar"_s, u"aplicarEscalaPdf"_s);
            // Aplicar is enabled only while the text parses as a scale, and this is checked again
            // on every keystroke below.
            aplicar->setEnabled(parseScale(escala_).has_value());
            auto* cancelar = boton(u"Cancelar"_s, u"cancelarEscalaPdf"_s);
            connect(campo, &QLineEdit::textChanged, this, [this, aplicar](const QString& valor) {
                escala_ = valor;
                aplicar->setEnabled(parseScale(valor).has_value());
            });
            connect(aplicar, &QPushButton::clicked, this, [this] {
                const RespuestaAnotacion respuesta = sesion().calibrarConEscalaPdf(escala_);
                // On an error the form stays open with the typed text, so the student can correct
                // it.
                if (!respuesta.error.isEmpty()) {
                    avisar(respuesta.error, TipoMensaje::error);
                    return;
                }
                formularioEscala_ = false;
                avisar(respuesta.aviso);
                editor_.redibujarTodo();
                reconstruir();
            });
            connect(cancelar, &QPushButton::clicked, this, [this] {
                formularioEscala_ = false;
                reconstruir();
            });
            botones->addWidget(aplicar);
            botones->addWidget(cancelar);
            botones->addStretch(1);
            c->addLayout(botones);
        }
    }
    columna_->addWidget(tarjeta);
}

// Each row captures the layer id rather than the Json, so its handlers still find the layer after
// the session's data has changed.
void PanelAnotacion::construirCapas()
{
    SesionAnotacion& s = sesion();
    auto* tarjeta = new Tarjeta(u"Capas"_s);
    tarjeta->setObjectName(u"tarjetaCapas"_s);
    auto* nueva = boton(u"Nueva"_s, u"nuevaCapa"_s);
    nueva->setIcon(icono(u"plus"_s));
    connect(nueva, &QPushButton::clicked, this, [this] { sesion().nuevaCapa(); });
    tarjeta->agregarAccion(nueva);
    QVBoxLayout* c = tarjeta->contenido();
    const Json& capas = s.plano().capas;
    // Walked from the last layer to the first, so the last one is listed on top; the k-- > 0 form
    // stops after index 0 and does nothing on an empty list.
    for (size_t k = capas.size(); k-- > 0;) {
        const Json& capa = capas[k];
        const QString id = QString::fromStdString(capa.value("id", ""));
        const bool visible = capa.value("visible", true);
        const bool bloqueada = capa.value("bloqueada", false);
        auto* fila = new QFrame;
        fila->setObjectName(u"capa-"_s + id);
        if (id == s.capaActiva()) {
            fila->setProperty("activa", true);
            // The selector is scoped to this frame's object name, so the highlight does not spread
            // to the buttons and field inside it.
            fila->setStyleSheet(u"QFrame#%1 { background: rgba(37, 99, 201, 0.16); border-radius: 6px; }"_s.arg(
                fila->objectName()));
        }
        auto* linea = new QHBoxLayout(fila);
        linea->setContentsMargins(4, 2, 4, 2);
        linea->setSpacing(4);
        auto* ojo = new BotonIcono;
        ojo->setObjectName(u"visibilidad"_s);
        ojo->setIcono(visible ? u"eye"_s : u"eye-off"_s);
        ojo->setToolTip(visible ? u"Ocultar"_s : u"Mostrar"_s);
        ojo->setAccessibleName(ojo->toolTip());
        connect(ojo, &QAbstractButton::clicked, this, [this, id] { sesion().alternarVisible(id); });
        linea->addWidget(ojo);
        auto* candado = new BotonIcono;
        candado->setObjectName(u"bloqueo"_s);
        candado->setIcono(bloqueada ? u"lock"_s : u"lock-open"_s);
        candado->setToolTip(bloqueada ? u"Desbloquear"_s : u"Bloquear"_s);
        candado->setAccessibleName(candado->toolTip());
        connect(candado, &QAbstractButton::clicked, this, [this, id] { sesion().alternarBloqueo(id); });
        linea->addWidget(candado);
        // The name is a field: focusing it makes the layer active, and what is typed renames it.
        auto* nombre = new CampoNombreCapa(QString::fromStdString(capa.value("nombre", "")));
        nombre->setObjectName(u"nombreCapa"_s);
        nombre->setProperty("capa", id);
        nombre->setToolTip(u"Clic para usar esta capa"_s);
        nombre->setAccessibleName(u"Nombre de la capa"_s);
        nombre->setMaxLength(60);
        nombre->alEnfocar = [this, id] {
            if (sesion().capaActiva() != id) {
                sesion().setCapaActiva(id);
                // The rows are rebuilt to show the new active layer; the student keeps typing in its name.
                QTimer::singleShot(0, this, [this, id] {
                    reconstruir();
                    for (QLineEdit* campo : findChildren<QLineEdit*>(u"nombreCapa"_s))
                        if (campo->property("capa").toString() == id)
                            campo->setFocus();
                });
            }
        };
        connect(nombre, &QLineEdit::editingFinished, this, [this, id, nombre] {
            const QString escrito = nombre->text();
            // The text is read now, because a rebuild may have replaced this field by the time the
            // queued rename runs.
            QTimer::singleShot(0, this, [this, id, escrito] { sesion().renombrarCapa(id, escrito); });
        });
        linea->addWidget(nombre, 1);
        const int cuantas = s.anotacionesEnCapa(id);
        linea->addWidget(texto(QString::number(cuantas), u"tenue"_s));
        // The delete button is shown only when more than one layer exists, so the last layer
        // cannot be removed from here.
        if (capas.size() > 1) {
            auto* borrar = new BotonIcono;
            borrar->setObjectName(u"eliminarCapa"_s);
            borrar->setIcono(u"trash-2"_s);
            borrar->setToolTip(u"Eliminar capa"_s);
            borrar->setAccessibleName(u"Eliminar capa"_s);
            // cuantas is the count when the row was built; an empty layer is deleted without
            // asking, and a refusal leaves everything as it is.
            connect(borrar, &QAbstractButton::clicked, this, [this, id, cuantas] {
                if (cuantas > 0 &&
                    !preguntar(u"La capa tiene %1 anotaciones que también se eliminarán (se puede deshacer). ¿Continuar?"_s
                                   .arg(cuantas),
                               this))
                    return;
                sesion().eliminarCapa(id);
            });
            linea->addWidget(borrar);
        }
        c->addWidget(fila);
    }
    c->addWidget(texto(u"Lo nuevo se dibuja en la capa resaltada. El plano original está debajo y no se modifica."_s,
                       u"tenue"_s));
    columna_->addWidget(tarjeta);
}

void PanelAnotacion::construirComentarios()
{
    SesionAnotacion& s = sesion();
    // A copy of the session's comments, read once for both the count in the title and the rows.
    const std::vector<Json> comentarios = s.comentarios();
    auto* tarjeta = new Tarjeta(u"Comentarios (%1)"_s.arg(comentarios.size()));
    tarjeta->setObjectName(u"tarjetaComentarios"_s);
    QVBoxLayout* c = tarjeta->contenido();
    if (comentarios.empty())
        c->addWidget(texto(u"Usa la herramienta Comentario numerado (C)."_s, u"tenue"_s));
    for (const Json& comentario : comentarios) {
        const QString id = QString::fromStdString(comentario.value("id", ""));
        const QString escrito = QString::fromStdString(comentario.value("texto", ""));
        // A missing colour reads as "#d62828", and a colour leerColor cannot parse falls back to
        // plain red.
        const QColor color = leerColor(QString::fromStdString(comentario.value("color", "#d62828"))).value_or(Qt::red);
        auto* b = new QPushButton;
        b->setObjectName(u"comentario-"_s + id);
        b->setFlat(true);
        // The disc shows the comment's "numero", or 0 when absent.
        b->setIcon(discoColor(color, 24, QString::number(comentario.value("numero", 0))));
        b->setIconSize(QSize(24, 24));
        // simplified() folds newlines and runs of spaces into single spaces, so a multi-line
        // comment fits one line before it is cut with an ellipsis at 220 pixels; the tooltip keeps
        // the full text.
        const QString mostrado = escrito.isEmpty() ? u"(sin texto)"_s : escrito.simplified();
        b->setText(b->fontMetrics().elidedText(mostrado, Qt::ElideRight, 220));
        b->setToolTip(escrito);
        b->setStyleSheet(u"text-align: left;"_s);
        connect(b, &QPushButton::clicked, this, [this, id] {
            // Selecting both before and after the tool change leaves this comment selected,
            // whatever elegirHerramienta does to the selection in between; the panel is rebuilt
            // before the canvas is redrawn.
            sesion().seleccionar(id);
            editor_.elegirHerramienta(H::seleccionar);
            sesion().seleccionar(id);
            reconstruir();
            editor_.redibujarTodo();
        });
        c->addWidget(b);
    }
    columna_->addWidget(tarjeta);
}

} // namespace vellisca
