/*
 * Drives annotation of a plan by turning presses, moves, releases, double clicks and keys into
 * changes to the PlanoAnotado's JSON annotations, layers and calibration. The active tool decides
 * what a press starts. The gesture state (gesto_, inicio_, original_, enCurso_, recorrido_,
 * antesGesto_) carries one drag from presionar through mover to soltar or cancelar. puntos_ and
 * flotante_ hold the clicks of a length, area or calibration in progress. Edits to annotations and
 * layers snapshot the state first, record it in historial_ and then call alCambiar; calibration
 * and name changes only notify. Anything that needs the caller, such as text dialogs, calibration
 * prompts, errors and notices, comes back in a RespuestaAnotacion.
 */
#include "modules/paint/modelo/sesion_anotacion.h"

#include "base/error.h"
#include "models/escalas.h"
#include "models/geometria.h"
#include "store/identificadores.h"

#include <algorithm>

namespace vellisca {

using Json = nlohmann::ordered_json;
using H = HerramientaAnotacion;
using namespace Qt::StringLiterals;

namespace {

std::string texto(const QString& t)
{
    return t.toStdString();
}

bool creaForma(H h)
{
    // These are the tools that draw a two-point shape; presionar handles them in its default
    // branch.
    return h == H::linea || h == H::flecha || h == H::rect || h == H::elipse || h == H::nube || h == H::cota;
}

QString tipoForma(H h)
{
    switch (h) {
    case H::linea: return u"linea"_s;
    case H::flecha: return u"flecha"_s;
    case H::rect: return u"rect"_s;
    case H::elipse: return u"elipse"_s;
    case H::nube: return u"nube"_s;
    // Any tool not listed above maps to cota.
    default: return u"cota"_s;
    }
}

QString tipoDe(const Json& anotacion)
{
    return QString::fromStdString(anotacion.value("tipo", std::string()));
}

bool tieneTexto(const Json& anotacion)
{
    const QString tipo = tipoDe(anotacion);
    return tipo == u"texto"_s || tipo == u"nota"_s || tipo == u"comentario"_s;
}

// Only trailing whitespace is removed; leading spaces are kept.
QString sinEspaciosFinales(const QString& t)
{
    qsizetype fin = t.size();
    while (fin > 0 && t.at(fin - 1).isSpace())
        --fin;
    return t.left(fin);
}

} // namespace

QString PeticionTexto::titulo() const
{
    // An edit keeps one title whatever the annotation's type.
    if (!idEditar.isEmpty())
        return u"Editar texto"_s;
    if (tipo == u"comentario"_s)
        return u"Comentario %1"_s.arg(numero);
    return tipo == u"nota"_s ? u"Nota adhesiva"_s : u"Texto"_s;
}

void SesionAnotacion::abrir(PlanoAnotado plano)
{
    plano_ = std::move(plano);
    // The pen, highlighter, text and label sizes are reset from the page size on every open. The
    // active layer becomes the first layer, or none when there are no layers.
    const TamanosPagina tamanos = tamanosParaPagina(plano_.ancho, plano_.alto);
    lapiz_.grosor = tamanos.lapiz;
    resaltador_.grosor = tamanos.resaltador;
    tamanoTexto_ = tamanos.texto;
    tamanoEtiqueta_ = tamanos.etiqueta;
    capaActiva_ = plano_.capas.empty() ? QString() : QString::fromStdString(plano_.capas.front().value("id", ""));
    // Undo history and selection are cleared, and cancelar drops any points or gesture in
    // progress.
    historial_.limpiar();
    seleccion_.clear();
    cancelar();
}

void SesionAnotacion::elegir(H herramienta)
{
    herramienta_ = herramienta;
    // Switching tools drops pending measurement points and the preview point. The selection
    // survives only when switching to seleccionar.
    puntos_.clear();
    flotante_.reset();
    if (herramienta != H::seleccionar)
        seleccion_.clear();
}

const EstiloAnotacion& SesionAnotacion::estiloActual() const
{
    // The highlighter has its own style; every other tool reads and writes the pen style.
    return herramienta_ == H::resaltador ? resaltador_ : lapiz_;
}

EstiloAnotacion& SesionAnotacion::estiloActual()
{
    return herramienta_ == H::resaltador ? resaltador_ : lapiz_;
}

Json SesionAnotacion::nueva(const QString& tipo) const
{
    // Builds an annotation with a fresh "a-" id on the active layer, carrying the current tool's
    // colour, thickness and opacity.
    const EstiloAnotacion& estilo = estiloActual();
    Json a = Json::object();
    a["id"] = texto(nuevoIdAlmacen(u"a-"_s));
    a["tipo"] = texto(tipo);
    a["capa"] = texto(capaActiva_);
    a["color"] = texto(estilo.color);
    a["grosor"] = estilo.grosor;
    a["opacidad"] = estilo.opacidad;
    return a;
}

bool SesionAnotacion::capaActivaUsable() const
{
    return capasUsables(plano_.capas).count(texto(capaActiva_)) > 0;
}

std::optional<size_t> SesionAnotacion::indiceDe(const QString& id) const
{
    // Searches linearly and returns the first annotation with that id.
    const std::string buscado = texto(id);
    for (size_t i = 0; i < plano_.anotaciones.size(); ++i)
        if (plano_.anotaciones[i].value("id", std::string()) == buscado)
            return i;
    return std::nullopt;
}

const Json* SesionAnotacion::seleccion() const
{
    const auto i = seleccion_.isEmpty() ? std::nullopt : indiceDe(seleccion_);
    return i ? &plano_.anotaciones[*i] : nullptr;
}

QPointF SesionAnotacion::restringir(const QPointF& a, const QPointF& p, bool mayus) const
{
    if (!mayus)
        return p;
    // With Shift, box-like tools keep a square corner and the others snap to 45° steps from a.
    if (herramienta_ == H::rect || herramienta_ == H::elipse || herramienta_ == H::nube)
        return squareCorner(a, p);
    return snap45(a, p);
}

void SesionAnotacion::avisarCambio()
{
    if (alCambiar)
        alCambiar();
}

void SesionAnotacion::cambiado(EstadoAnotaciones antes)
{
    // Records the snapshot taken before the edit, then notifies.
    historial_.registrar(std::move(antes));
    avisarCambio();
}

void SesionAnotacion::poner(const EstadoAnotaciones& estado)
{
    plano_.anotaciones = estado.anotaciones;
    plano_.capas = estado.capas;
}

void SesionAnotacion::agregar(Json anotacion)
{
    EstadoAnotaciones antes = estado();
    plano_.anotaciones.push_back(std::move(anotacion));
    cambiado(std::move(antes));
}

RespuestaAnotacion SesionAnotacion::presionar(const QPointF& p, bool mayus, double zoom)
{
    RespuestaAnotacion respuesta;
    // A non-positive zoom counts as 1. Screen tolerances are divided by z so they stay the same
    // size on screen however far the plan is zoomed.
    const double z = zoom > 0 ? zoom : 1;
    const IdsCapas usables = capasUsables(plano_.capas);
    const bool creaAnotacion = herramienta_ == H::lapiz || herramienta_ == H::resaltador || creaForma(herramienta_) ||
                               herramienta_ == H::texto || herramienta_ == H::nota || herramienta_ == H::comentario;
    // Only the creating tools check the layer at press time. Measurements are checked when they
    // finish, in terminarMedida.
    if (creaAnotacion && !capaActivaUsable()) {
        respuesta.error = mensajeCapaInactiva;
        return respuesta;
    }
    switch (herramienta_) {
    case H::seleccionar: {
        // A hit selects the annotation and starts a move. The original annotation and a state
        // snapshot are kept so the move can be recomputed from the start, and recorded or rolled
        // back later. A miss clears the selection.
        const auto i = anotacionEn(plano_.anotaciones, p, toleranciaPantalla / z, usables);
        if (!i) {
            seleccion_.clear();
            break;
        }
        seleccion_ = QString::fromStdString(plano_.anotaciones[*i].value("id", ""));
        gesto_ = Gesto::moviendo;
        inicio_ = p;
        movido_ = false;
        original_ = plano_.anotaciones[*i];
        antesGesto_ = estado();
        break;
    }
    case H::mano:
        break;
    case H::lapiz:
    case H::resaltador: {
        // The stroke lives in enCurso_ and is not added to the plan until release.
        Json trazo = nueva(u"trazo"_s);
        trazo["puntos"] = Json::array({jsonPuntoAnotacion(p)});
        trazo["resaltador"] = herramienta_ == H::resaltador;
        enCurso_ = std::move(trazo);
        gesto_ = Gesto::trazo;
        break;
    }
    case H::borrador: {
        gesto_ = Gesto::borrando;
        antesGesto_ = estado();
        recorrido_ = {p};
        // The eraser removes annotations at once, within 1.5 times the screen tolerance. This only
        // notifies; the undo step is recorded once, from antesGesto_, at release or cancel.
        plano_.anotaciones = borrarEnRecorrido(plano_.anotaciones, recorrido_, 1.5 * toleranciaPantalla / z, usables);
        if (plano_.anotaciones.size() != antesGesto_.anotaciones.size())
            avisarCambio();
        break;
    }
    case H::texto:
    case H::nota:
    case H::comentario: {
        PeticionTexto peticion;
        // Text tools only ask the caller for text; nothing is created until aceptarTexto. A
        // comment's number here is just for the dialog title.
        peticion.tipo = datosHerramientaAnotacion(herramienta_).id;
        peticion.p = p;
        if (herramienta_ == H::comentario)
            peticion.numero = siguienteNumeroComentario(plano_.anotaciones);
        respuesta.texto = peticion;
        break;
    }
    case H::longitud:
    case H::area: {
        // Shift snaps the new point to 45° from the last one. A click on the last point finishes,
        // and so does a click near the first point for an area of three or more points; that
        // finishing click is not added.
        const QPointF n = !puntos_.empty() && mayus ? snap45(puntos_.back(), p) : p;
        const bool cierraUltimo = !puntos_.empty() && distance(n, puntos_.back()) <= toleranciaPantalla / z;
        const bool cierraPrimero =
            herramienta_ == H::area && puntos_.size() >= 3 && distance(n, puntos_.front()) <= cierreArea / z;
        if (cierraUltimo || cierraPrimero)
            return terminarMedida();
        puntos_.push_back(n);
        break;
    }
    case H::calibrar: {
        // The first click stores p1. The second yields a request only when the points are more
        // than 1 unit apart, and clears the points either way.
        if (puntos_.empty()) {
            puntos_.push_back(p);
            break;
        }
        const QPointF p1 = puntos_.front();
        const QPointF p2 = mayus ? snap45(p1, p) : p;
        puntos_.clear();
        flotante_.reset();
        if (distance(p1, p2) > 1)
            respuesta.calibracion = PeticionCalibracion{p1, p2, distance(p1, p2)};
        break;
    }
    default: {
        // A shape starts with a and b both at the press point; rectangles and ellipses start
        // unfilled.
        Json forma = nueva(tipoForma(herramienta_));
        forma["a"] = jsonPuntoAnotacion(p);
        forma["b"] = jsonPuntoAnotacion(p);
        if (herramienta_ == H::rect || herramienta_ == H::elipse)
            forma["relleno"] = false;
        enCurso_ = std::move(forma);
        gesto_ = Gesto::forma;
        inicio_ = p;
        break;
    }
    }
    return respuesta;
}

void SesionAnotacion::mover(const QPointF& p, bool mayus, double zoom)
{
    const double z = zoom > 0 ? zoom : 1;
    switch (gesto_) {
    case Gesto::ninguno:
        // With no gesture, the preview point follows the pointer while a measurement or
        // calibration has points.
        if (!puntos_.empty())
            flotante_ = mayus ? snap45(puntos_.back(), p) : p;
        else
            flotante_.reset();
        return;
    case Gesto::moviendo: {
        // Nothing moves until the pointer has gone umbralMovimiento on screen from the press, so a
        // plain click is not a move. After that, each call places original_ by the total offset
        // from inicio_, not step by step.
        if (!movido_ && distance(p, inicio_) * z < umbralMovimiento)
            return;
        movido_ = true;
        const auto i = indiceDe(QString::fromStdString(original_.value("id", "")));
        if (!i)
            return;
        plano_.anotaciones[*i] = desplazarAnotacion(original_, p - inicio_);
        avisarCambio();
        return;
    }
    case Gesto::trazo: {
        Json& puntos = (*enCurso_)["puntos"];
        // A stroke point is added only when it is at least espaciadoTrazo away on screen from the
        // last one.
        if (distance(puntoAnotacion(puntos.back()), p) * z >= espaciadoTrazo)
            puntos.push_back(jsonPuntoAnotacion(p));
        return;
    }
    case Gesto::borrando: {
        recorrido_.push_back(p);
        const size_t antes = plano_.anotaciones.size();
        // Only the newest segment of the eraser's path is tested, since earlier segments have
        // already erased. recorrido_ always holds the press point, so index size − 2 exists.
        plano_.anotaciones = borrarEnRecorrido(plano_.anotaciones, {recorrido_[recorrido_.size() - 2], p},
                                               1.5 * toleranciaPantalla / z, capasUsables(plano_.capas));
        if (plano_.anotaciones.size() != antes)
            avisarCambio();
        return;
    }
    case Gesto::forma:
        (*enCurso_)["b"] = jsonPuntoAnotacion(restringir(inicio_, p, mayus));
        return;
    }
}

RespuestaAnotacion SesionAnotacion::soltar(const QPointF& p, bool mayus, double zoom)
{
    const double z = zoom > 0 ? zoom : 1;
    // gesto_ is reset before anything else; the switch works on the saved value.
    const Gesto gesto = gesto_;
    gesto_ = Gesto::ninguno;
    switch (gesto) {
    case Gesto::moviendo:
        // A press that never moved leaves no undo step.
        if (movido_)
            cambiado(std::move(antesGesto_));
        break;
    case Gesto::borrando:
        if (plano_.anotaciones.size() != antesGesto_.anotaciones.size())
            historial_.registrar(std::move(antesGesto_));
        recorrido_.clear();
        break;
    case Gesto::trazo: {
        Json trazo = std::move(*enCurso_);
        enCurso_.reset();
        trazo["puntos"] = jsonPuntosAnotacion(
            simplificarTrazo(puntosAnotacion(trazo["puntos"]), toleranciaSimplificar / z));
        agregar(std::move(trazo));
        break;
    }
    case Gesto::forma: {
        Json forma = std::move(*enCurso_);
        enCurso_.reset();
        const QPointF b = restringir(inicio_, p, mayus);
        forma["b"] = jsonPuntoAnotacion(b);
        // A shape shorter than tamanoMinimoForma on screen, such as a click without a drag, is
        // dropped.
        if (distance(inicio_, b) * z >= tamanoMinimoForma)
            agregar(std::move(forma));
        break;
    }
    case Gesto::ninguno:
        break;
    }
    return {};
}

RespuestaAnotacion SesionAnotacion::dobleClic(const QPointF& p, double zoom)
{
    const double z = zoom > 0 ? zoom : 1;
    // A double click ends a length or area measurement.
    if (herramienta_ == H::longitud || herramienta_ == H::area)
        return terminarMedida();
    RespuestaAnotacion respuesta;
    if (herramienta_ == H::seleccionar) {
        const auto i = anotacionEn(plano_.anotaciones, p, toleranciaPantalla / z, capasUsables(plano_.capas));
        // A double click on a text, note or comment opens it for editing.
        if (i && tieneTexto(plano_.anotaciones[*i])) {
            // The double click's own press may have started a move that never moved.
            gesto_ = Gesto::ninguno;
            respuesta.texto = peticionEditar(plano_.anotaciones[*i]);
        }
    }
    return respuesta;
}

PeticionTexto SesionAnotacion::peticionEditar(const Json& anotacion) const
{
    PeticionTexto peticion;
    peticion.tipo = tipoDe(anotacion);
    peticion.p = puntoAnotacion(anotacion.value("p", Json()));
    peticion.idEditar = QString::fromStdString(anotacion.value("id", ""));
    peticion.textoInicial = QString::fromStdString(anotacion.value("texto", ""));
    return peticion;
}

RespuestaAnotacion SesionAnotacion::terminarMedida()
{
    RespuestaAnotacion respuesta;
    if (herramienta_ != H::area && herramienta_ != H::longitud)
        return respuesta;
    // Points are taken and cleared up front, so every exit, including the errors, ends the
    // measurement. An area needs three points and a length needs two.
    const std::vector<QPointF> puntos = std::move(puntos_);
    puntos_.clear();
    flotante_.reset();
    const bool area = herramienta_ == H::area;
    if (puntos.size() < (area ? 3u : 2u))
        return respuesta;
    if (area && selfIntersects(puntos)) {
        respuesta.error = u"El contorno se cruza consigo mismo: su área no es válida."_s;
        return respuesta;
    }
    // The layer is checked here because the measurement clicks were not checked.
    if (!capaActivaUsable()) {
        respuesta.error = mensajeCapaInactiva;
        return respuesta;
    }
    Json medida = nueva(u"medida"_s);
    medida["puntos"] = jsonPuntosAnotacion(puntos);
    // An area is stored as a closed measurement, a length as an open one.
    medida["cerrada"] = area;
    agregar(std::move(medida));
    return respuesta;
}

void SesionAnotacion::cancelar()
{
    puntos_.clear();
    flotante_.reset();
    enCurso_.reset();
    recorrido_.clear();
    // A move in progress is rolled back to its snapshot. A partial erase keeps its effect and
    // becomes one undo step. A stroke or shape in progress is simply dropped.
    if (gesto_ == Gesto::moviendo && movido_) {
        // A move given up halfway goes back where it started.
        poner(antesGesto_);
        avisarCambio();
    } else if (gesto_ == Gesto::borrando && plano_.anotaciones.size() != antesGesto_.anotaciones.size()) {
        historial_.registrar(std::move(antesGesto_));
    }
    gesto_ = Gesto::ninguno;
    seleccion_.clear();
}

bool SesionAnotacion::tecla(int tecla, Qt::KeyboardModifiers modificadores, RespuestaAnotacion& respuesta)
{
    const bool ctrl = modificadores.testFlag(Qt::ControlModifier);
    const bool mayus = modificadores.testFlag(Qt::ShiftModifier);
    // Ctrl+Z undoes, and Ctrl+Shift+Z or Ctrl+Y redoes. Any other Ctrl or Alt combination is not
    // handled here.
    if (ctrl && tecla == Qt::Key_Z && !mayus)
        return deshacer(), true;
    if (ctrl && ((tecla == Qt::Key_Z && mayus) || tecla == Qt::Key_Y))
        return rehacer(), true;
    if (ctrl || modificadores.testFlag(Qt::AltModifier))
        return false;
    // Keys with nothing to act on go on to the widget with the focus (Enter on a button presses it).
    switch (tecla) {
    case Qt::Key_Delete:
        if (seleccion_.isEmpty())
            return false;
        eliminarSeleccion();
        return true;
    case Qt::Key_Backspace:
        // Backspace first removes the last measurement point; with none, it deletes the selection.
        if (!puntos_.empty()) {
            puntos_.pop_back();
            if (puntos_.empty())
                flotante_.reset();
            return true;
        }
        if (seleccion_.isEmpty())
            return false;
        eliminarSeleccion();
        return true;
    case Qt::Key_Escape:
        cancelar();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter finishes a measurement only when it has points.
        if (puntos_.empty())
            return false;
        respuesta = terminarMedida();
        return true;
    default:
        break;
    }
    // Any other key picks the tool whose shortcut character has the key's code.
    for (const auto& datos : herramientasAnotacion())
        if (tecla == datos.tecla.unicode()) {
            elegir(datos.herramienta);
            return true;
        }
    return false;
}

void SesionAnotacion::aceptarTexto(const PeticionTexto& peticion, const QString& escrito)
{
    // The text is cut to longitudMaximaTexto characters and its trailing whitespace is removed. An
    // edit changes only texto, without a layer check. An annotation that vanished while the dialog
    // was open is ignored.
    const std::string limpio = texto(sinEspaciosFinales(escrito.left(int(longitudMaximaTexto))));
    if (!peticion.idEditar.isEmpty()) {
        const auto i = indiceDe(peticion.idEditar);
        if (!i)
            return;
        EstadoAnotaciones antes = estado();
        plano_.anotaciones[*i]["texto"] = limpio;
        cambiado(std::move(antes));
        return;
    }
    // A new text is dropped without a message when the active layer has become unusable.
    if (!capaActivaUsable())
        return;
    Json anotacion = nueva(peticion.tipo);
    anotacion["p"] = jsonPuntoAnotacion(peticion.p);
    if (peticion.tipo == u"comentario"_s) {
        // Numbered now rather than when the dialog opened: another comment may have been made meanwhile.
        anotacion["numero"] = siguienteNumeroComentario(plano_.anotaciones);
        // Comments always get thickness 2 and full opacity, whatever the current style.
        anotacion["grosor"] = 2;
        anotacion["opacidad"] = 1;
    }
    anotacion["texto"] = limpio;
    anotacion["tamano"] = tamanoTexto_;
    // The new annotation becomes the selection.
    seleccion_ = QString::fromStdString(anotacion["id"].get<std::string>());
    agregar(std::move(anotacion));
}

RespuestaAnotacion SesionAnotacion::aceptarCalibracion(const PeticionCalibracion& peticion, double longitud,
                                                        const QString& unidad)
{
    RespuestaAnotacion respuesta;
    try {
        // An Error from createCalibration becomes the error message. On success, the tool switches
        // to cota. The calibration is not put in the undo history.
        ReferenciaCalibracion referencia{peticion.p1, peticion.p2, longitud, unidad};
        plano_.calibracion = calibracionAJson(createCalibration(referencia));
        respuesta.aviso = u"Plano calibrado: las cotas y mediciones muestran medidas reales."_s;
        elegir(H::cota);
        avisarCambio();
    } catch (const Error& error) {
        respuesta.error = error.mensaje();
    }
    return respuesta;
}

bool SesionAnotacion::puedeCalibrarConEscalaPdf() const
{
    // Requires a PDF background with a known paper millimetres per pixel.
    return plano_.fondo && plano_.fondo->esPdf() && plano_.fondo->mmPapelPorPx.has_value();
}

RespuestaAnotacion SesionAnotacion::calibrarConEscalaPdf(const QString& texto)
{
    RespuestaAnotacion respuesta;
    const auto escala = parseScale(texto);
    // Fails when there is no usable PDF background or the text does not parse as a scale.
    if (!puedeCalibrarConEscalaPdf() || !escala) {
        respuesta.error = u"Escala no válida."_s;
        return respuesta;
    }
    try {
        plano_.calibracion = calibracionAJson(
            calibrationFromPdfScale(*plano_.fondo->mmPapelPorPx, escala->numerador, escala->denominador));
        respuesta.aviso = u"Calibrado con la escala del dibujo."_s;
        avisarCambio();
    } catch (const Error& error) {
        respuesta.error = error.mensaje();
    }
    return respuesta;
}

void SesionAnotacion::quitarCalibracion()
{
    // No notification is sent when there is no calibration to remove.
    if (plano_.calibracion.is_null())
        return;
    plano_.calibracion = Json();
    avisarCambio();
}

std::optional<Calibracion> SesionAnotacion::calibracion() const
{
    return plano_.calibracion.is_null() ? std::nullopt : leerCalibracion(plano_.calibracion);
}

void SesionAnotacion::repararTrasDeshacer()
{
    // Drops a selection whose annotation is gone. If the active layer no longer exists, the first
    // layer becomes active.
    if (!seleccion_.isEmpty() && !indiceDe(seleccion_))
        seleccion_.clear();
    bool existe = false;
    for (const Json& capa : plano_.capas)
        existe = existe || capa.value("id", std::string()) == texto(capaActiva_);
    if (!existe && !plano_.capas.empty())
        capaActiva_ = QString::fromStdString(plano_.capas.front().value("id", ""));
}

bool SesionAnotacion::deshacer()
{
    // Any gesture is ended before the swap so that its snapshot is not applied on top of the
    // restored state. The current state is handed to historial_ for the opposite direction.
    cancelar();
    auto previo = historial_.deshacer(estado());
    if (!previo)
        return false;
    poner(*previo);
    repararTrasDeshacer();
    avisarCambio();
    return true;
}

bool SesionAnotacion::rehacer()
{
    cancelar();
    auto siguiente = historial_.rehacer(estado());
    if (!siguiente)
        return false;
    poner(*siguiente);
    repararTrasDeshacer();
    avisarCambio();
    return true;
}

void SesionAnotacion::seleccionar(const QString& id)
{
    elegir(H::seleccionar);
    // The id is selected only if it exists; otherwise the selection is empty.
    seleccion_ = indiceDe(id) ? id : QString();
}

void SesionAnotacion::eliminarSeleccion()
{
    const auto i = seleccion_.isEmpty() ? std::nullopt : indiceDe(seleccion_);
    if (!i)
        return;
    EstadoAnotaciones antes = estado();
    plano_.anotaciones.erase(plano_.anotaciones.begin() + std::ptrdiff_t(*i));
    seleccion_.clear();
    cambiado(std::move(antes));
}

EstiloAnotacion SesionAnotacion::estiloMostrado() const
{
    // Shows the selected annotation's style, with "#d62828", 3 and 1 for missing values; with
    // nothing selected, it shows the tool's style.
    if (const Json* s = seleccion())
        return {QString::fromStdString(s->value("color", "#d62828")), s->value("grosor", 3.0), s->value("opacidad", 1.0)};
    return estiloActual();
}

void SesionAnotacion::cambiarSeleccion(const std::function<void(Json&)>& cambio)
{
    const auto i = seleccion_.isEmpty() ? std::nullopt : indiceDe(seleccion_);
    if (!i)
        return;
    EstadoAnotaciones antes = estado();
    cambio(plano_.anotaciones[*i]);
    // An undo step is recorded only when the annotation really changed; the indices match because
    // cambio edits that one element in place.
    if (plano_.anotaciones[*i] != antes.anotaciones[*i])
        cambiado(std::move(antes));
}

void SesionAnotacion::setColor(const QString& color)
{
    // The colour is set both on the tool style and on the selection, if any.
    estiloActual().color = color;
    cambiarSeleccion([&](Json& a) { a["color"] = texto(color); });
}

void SesionAnotacion::setGrosor(double grosor)
{
    estiloActual().grosor = grosor;
    cambiarSeleccion([&](Json& a) { a["grosor"] = grosor; });
}

void SesionAnotacion::setOpacidad(double opacidad)
{
    // Opacity is clamped to [0, 1] for both the tool style and the selection.
    estiloActual().opacidad = std::clamp(opacidad, 0.0, 1.0);
    cambiarSeleccion([&](Json& a) { a["opacidad"] = std::clamp(opacidad, 0.0, 1.0); });
}

void SesionAnotacion::setTamanoTexto(double tamano)
{
    // The size affects only texts created afterwards.
    tamanoTexto_ = tamano;
}

void SesionAnotacion::setRelleno(bool relleno)
{
    cambiarSeleccion([&](Json& a) {
        // Only rectangles and ellipses take a fill. For other types the JSON stays equal, so no
        // undo step is recorded.
        if (a.value("tipo", std::string()) == "rect" || a.value("tipo", std::string()) == "elipse")
            a["relleno"] = relleno;
    });
}

void SesionAnotacion::setCapaActiva(const QString& id)
{
    // An unknown id leaves the active layer as it is.
    for (const Json& capa : plano_.capas)
        if (capa.value("id", std::string()) == texto(id))
            capaActiva_ = id;
}

void SesionAnotacion::nuevaCapa()
{
    EstadoAnotaciones antes = estado();
    std::set<std::string> ids;
    for (const Json& capa : plano_.capas)
        ids.insert(capa.value("id", std::string()));
    // The number starts at count + 1 and steps past taken ids. For example, layers capa-1 and
    // capa-3 give n = 3, which is taken, so the id is capa-4 while the name is "Capa 3".
    int n = int(plano_.capas.size()) + 1;
    while (ids.count("capa-" + std::to_string(n)))
        ++n;
    const std::string id = "capa-" + std::to_string(n);
    plano_.capas.push_back(Json{{"id", id},
                                {"nombre", texto(u"Capa %1"_s.arg(plano_.capas.size() + 1))},
                                {"visible", true},
                                {"bloqueada", false}});
    capaActiva_ = QString::fromStdString(id);
    cambiado(std::move(antes));
}

void SesionAnotacion::eliminarCapa(const QString& id)
{
    // The last remaining layer cannot be removed. An unknown id returns without an undo step.
    // Removing a layer also removes its annotations.
    if (plano_.capas.size() <= 1)
        return;
    const std::string buscado = texto(id);
    EstadoAnotaciones antes = estado();
    Json capas = Json::array();
    for (const Json& capa : plano_.capas)
        if (capa.value("id", std::string()) != buscado)
            capas.push_back(capa);
    if (capas.size() == plano_.capas.size())
        return;
    Json anotaciones = Json::array();
    for (const Json& a : plano_.anotaciones)
        if (a.value("capa", std::string()) != buscado)
            anotaciones.push_back(a);
    plano_.capas = std::move(capas);
    plano_.anotaciones = std::move(anotaciones);
    // Moves the active layer off the removed one and clears a selection that went with it.
    repararTrasDeshacer();
    cambiado(std::move(antes));
}

void SesionAnotacion::alternarVisible(const QString& id)
{
    EstadoAnotaciones antes = estado();
    for (Json& capa : plano_.capas)
        if (capa.value("id", std::string()) == texto(id))
            capa["visible"] = !capa.value("visible", true);
    cambiado(std::move(antes));
}

void SesionAnotacion::alternarBloqueo(const QString& id)
{
    EstadoAnotaciones antes = estado();
    for (Json& capa : plano_.capas)
        if (capa.value("id", std::string()) == texto(id))
            capa["bloqueada"] = !capa.value("bloqueada", false);
    cambiado(std::move(antes));
}

void SesionAnotacion::renombrarCapa(const QString& id, const QString& nombre)
{
    // Whitespace is collapsed. A blank name, or the name already in use, changes nothing.
    const QString limpio = nombre.simplified();
    if (limpio.isEmpty())
        return;
    for (Json& capa : plano_.capas) {
        if (capa.value("id", std::string()) != texto(id))
            continue;
        if (capa.value("nombre", std::string()) == texto(limpio))
            return;
        EstadoAnotaciones antes = estado();
        capa["nombre"] = texto(limpio);
        cambiado(std::move(antes));
        return;
    }
}

int SesionAnotacion::anotacionesEnCapa(const QString& id) const
{
    return int(std::count_if(plano_.anotaciones.begin(), plano_.anotaciones.end(),
                             [&](const Json& a) { return a.value("capa", std::string()) == texto(id); }));
}

void SesionAnotacion::setNombre(const QString& nombre)
{
    // A blank name becomes sinTitulo; name changes only notify and are not in the undo history.
    const QString limpio = nombre.trimmed().isEmpty() ? docPaint::sinTitulo : nombre;
    if (limpio == plano_.nombre)
        return;
    plano_.nombre = limpio;
    avisarCambio();
}

OpcionesEtiqueta SesionAnotacion::opcionesEtiqueta() const
{
    return {calibracion(), unidad_, tamanoEtiqueta_};
}

std::vector<Json> SesionAnotacion::comentarios() const
{
    std::vector<Json> lista;
    for (const Json& a : plano_.anotaciones)
        if (a.value("tipo", std::string()) == "comentario")
            lista.push_back(a);
    // Comments are sorted by numero, with a missing number as 0; the stable sort keeps document
    // order for ties.
    std::stable_sort(lista.begin(), lista.end(),
                     [](const Json& x, const Json& y) { return x.value("numero", 0) < y.value("numero", 0); });
    return lista;
}

} // namespace vellisca
