#pragma once

#include "models/anotaciones_plano.h"
#include "models/documento_paint.h"
#include "modules/paint/modelo/herramientas_anotacion.h"
#include "modules/paint/modelo/historial_anotacion.h"

#include <QPointF>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <vector>

namespace vellisca {

struct EstiloAnotacion {
    QString color;
    double grosor = 3;
    double opacidad = 1;
};

// The text dialog the screen must open: for a new text, note or comment at `p`, or to edit `idEditar`.
struct PeticionTexto {
    QString tipo; // texto, nota, comentario
    QPointF p;
    QString idEditar;
    QString textoInicial;
    int numero = 0; // a new comment's
    QString titulo() const;
    // A new comment may stay without text: its number alone marks the place.
    bool admiteVacio() const { return idEditar.isEmpty() && tipo == QLatin1String("comentario"); }
};

struct PeticionCalibracion {
    QPointF p1;
    QPointF p2;
    double pixeles = 0;
};

// What a gesture asks of the screen beyond a redraw.
struct RespuestaAnotacion {
    QString error;
    QString aviso;
    std::optional<PeticionTexto> texto;
    std::optional<PeticionCalibracion> calibracion;
};

// The annotation editor without its widgets: the document, the tool and styles, the gestures in page pixels (the
// zoom turns screen tolerances into page ones), the measuring points, the selection, layers and the history.
// Every change of the document calls alCambiar, which the screen uses to save.
class SesionAnotacion {
public:
    static constexpr double toleranciaPantalla = 6;
    static constexpr double umbralMovimiento = 3;
    static constexpr double espaciadoTrazo = 1.5;
    static constexpr double toleranciaSimplificar = 0.6;
    static constexpr double tamanoMinimoForma = 3;
    static constexpr double cierreArea = 8;
    static constexpr double longitudMaximaTexto = 2000;
    static inline const QString mensajeCapaInactiva =
        QStringLiteral("La capa activa está oculta o bloqueada. Elige otra capa en el panel Capas.");

    std::function<void()> alCambiar;

    // Takes the document, sizes the styles by its longer side and starts a new history.
    void abrir(PlanoAnotado plano);
    const PlanoAnotado& plano() const { return plano_; }

    HerramientaAnotacion herramienta() const { return herramienta_; }
    void elegir(HerramientaAnotacion herramienta);

    RespuestaAnotacion presionar(const QPointF& p, bool mayus, double zoom);
    void mover(const QPointF& p, bool mayus, double zoom);
    RespuestaAnotacion soltar(const QPointF& p, bool mayus, double zoom);
    RespuestaAnotacion dobleClic(const QPointF& p, double zoom);
    // False when the key is not the editor's (it goes on to others).
    bool tecla(int tecla, Qt::KeyboardModifiers modificadores, RespuestaAnotacion& respuesta);
    // Escape: measuring points, preview, selection and any gesture go.
    void cancelar();
    RespuestaAnotacion terminarMedida();

    void aceptarTexto(const PeticionTexto& peticion, const QString& texto);
    RespuestaAnotacion aceptarCalibracion(const PeticionCalibracion& peticion, double longitud, const QString& unidad);
    // From the PDF's printed scale and the page's paper millimetres per pixel.
    RespuestaAnotacion calibrarConEscalaPdf(const QString& escala);
    bool puedeCalibrarConEscalaPdf() const;
    void quitarCalibracion();
    std::optional<Calibracion> calibracion() const;

    bool deshacer();
    bool rehacer();
    const HistorialAnotacion& historial() const { return historial_; }

    // Selection, by id.
    const QString& idSeleccion() const { return seleccion_; }
    const nlohmann::ordered_json* seleccion() const;
    void seleccionar(const QString& id); // with the seleccionar tool
    void eliminarSeleccion();
    PeticionTexto peticionEditar(const nlohmann::ordered_json& anotacion) const;

    // The style shown in the side panel: the selection's, else the highlighter's or the pen's.
    EstiloAnotacion estiloMostrado() const;
    double tamanoTexto() const { return tamanoTexto_; }
    void setColor(const QString& color);
    void setGrosor(double grosor);
    void setOpacidad(double opacidad);
    void setTamanoTexto(double tamano);
    void setRelleno(bool relleno);

    const QString& capaActiva() const { return capaActiva_; }
    bool capaActivaUsable() const;
    void setCapaActiva(const QString& id);
    void nuevaCapa();
    void eliminarCapa(const QString& id);
    void alternarVisible(const QString& id);
    void alternarBloqueo(const QString& id);
    // A blank name keeps the old one; the same name is no change (no history step).
    void renombrarCapa(const QString& id, const QString& nombre);
    int anotacionesEnCapa(const QString& id) const;

    void setNombre(const QString& nombre);
    const QString& unidad() const { return unidad_; }
    void setUnidad(const QString& unidad) { unidad_ = unidad; }
    OpcionesEtiqueta opcionesEtiqueta() const;
    // The comments by number.
    std::vector<nlohmann::ordered_json> comentarios() const;

    // For the screen: the annotation being drawn, the pending measuring points and the pointer after them.
    const std::optional<nlohmann::ordered_json>& enCurso() const { return enCurso_; }
    const std::vector<QPointF>& puntosMedida() const { return puntos_; }
    const std::optional<QPointF>& puntoFlotante() const { return flotante_; }
    bool hayGesto() const { return gesto_ != Gesto::ninguno; }

private:
    enum class Gesto { ninguno, moviendo, trazo, borrando, forma };

    EstadoAnotaciones estado() const { return {plano_.anotaciones, plano_.capas}; }
    void poner(const EstadoAnotaciones& estado);
    // Records `antes` and tells the screen.
    void cambiado(EstadoAnotaciones antes);
    void avisarCambio();
    nlohmann::ordered_json nueva(const QString& tipo) const;
    const EstiloAnotacion& estiloActual() const;
    EstiloAnotacion& estiloActual();
    std::optional<size_t> indiceDe(const QString& id) const;
    QPointF restringir(const QPointF& a, const QPointF& p, bool mayus) const;
    void agregar(nlohmann::ordered_json anotacion);
    void cambiarSeleccion(const std::function<void(nlohmann::ordered_json&)>& cambio);
    void repararTrasDeshacer();

    PlanoAnotado plano_;
    HerramientaAnotacion herramienta_ = HerramientaAnotacion::lapiz;
    EstiloAnotacion lapiz_{QStringLiteral("#d62828"), 3, 1};
    EstiloAnotacion resaltador_{QStringLiteral("#f5d90a"), 18, 0.45};
    double tamanoTexto_ = 24;
    double tamanoEtiqueta_ = 12;
    QString unidad_ = QStringLiteral("m");
    QString capaActiva_;
    QString seleccion_;
    HistorialAnotacion historial_;

    Gesto gesto_ = Gesto::ninguno;
    QPointF inicio_;
    bool movido_ = false;
    nlohmann::ordered_json original_;
    EstadoAnotaciones antesGesto_;
    std::vector<QPointF> recorrido_;
    std::optional<nlohmann::ordered_json> enCurso_;
    std::vector<QPointF> puntos_;
    std::optional<QPointF> flotante_;
};

} // namespace vellisca
