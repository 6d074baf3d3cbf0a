/*
 * Creates and imports Paint documents: new drawings, .veplano drawings, annotated plans over a
 * picture or PDF page, blank sheets and .vepaint projects. Each import validates what it read
 * before anything is stored. It then stores carried bytes under their content hash through
 * ContenidoProvisional, saves the document and only then confirms the bytes, so a throw before
 * confirmation discards freshly stored content. A recent-files entry is added after saving, and a
 * failure there is ignored.
 */
#include "modules/paint/modelo/importaciones_paint.h"

#include "base/error.h"
#include "files/almacen_archivos.h"
#include "files/decodificar_imagen.h"
#include "files/id_contenido.h"
#include "files/tipo_archivo.h"
#include "models/archivo_plano.h"
#include "models/documento_paint.h"
#include "models/repositorio_dibujos.h"
#include "models/repositorio_paint.h"
#include "pdf/documento_pdf.h"
#include "store/identificadores.h"
#include "store/recientes.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace vellisca {

using Json = nlohmann::ordered_json;

namespace {

// Resolution for rendering a PDF page to annotate and for sizing blank sheets.
constexpr double pppAnotacion = 150;

// Stores bytes under their hash and, unless `confirmar` is called, removes them again when this goes out of scope
// having written them: an import that throws after storing must leave the file store as it found it.
class ContenidoProvisional {
public:
    ContenidoProvisional(const AlmacenArchivos& almacen, const QByteArray& bytes)
        : almacen_(almacen)
        , id_(idContenido(bytes))
    {
        // Checked before writing, so content another document already stored is never discarded by
        // a failed import here.
        nuevo_ = !almacen_.existeContenido(id_);
        almacen_.guardarContenido(id_, bytes);
    }
    ~ContenidoProvisional()
    {
        // The destructor swallows any exception, because it may run while another exception is
        // unwinding, and a second throw would terminate the program.
        if (nuevo_ && !confirmado_) {
            try {
                almacen_.descartarContenido(id_);
            } catch (...) {
            }
        }
    }
    ContenidoProvisional(const ContenidoProvisional&) = delete;
    ContenidoProvisional& operator=(const ContenidoProvisional&) = delete;

    const QString& id() const { return id_; }
    void confirmar() { confirmado_ = true; }

private:
    const AlmacenArchivos& almacen_;
    QString id_;
    bool nuevo_ = false;
    bool confirmado_ = false;
};

QString nombreBase(const QString& nombre)
{
    // The test is > 0, so a name with no dot, or with its only dot at the start such as ".plano",
    // is kept whole.
    const qsizetype punto = nombre.lastIndexOf(QLatin1Char('.'));
    return punto > 0 ? nombre.left(punto) : nombre;
}

void registrar(const QString& nombre, const QString& sub, const QString& id, const QString& tipo)
{
    try {
        registrarReciente({nombre, QStringLiteral("paint"), sub, id, tipo});
    } catch (...) {
        // A recent entry is a convenience; the document is already saved.
    }
}

QString guardarPlanoAnotado(const PlanoAnotado& plano)
{
    return repositorioPaint().guardar(nuevoIdAlmacen(QStringLiteral("paint-")), plano.aJson());
}

// Picture bytes that decode within the program's pixel limit.
bool esImagenLegible(const QByteArray& bytes)
{
    return leerImagen(bytes).fallo == LecturaImagen::Fallo::ninguno;
}

} // namespace

QString crearDibujo(const QString& nombre, const QString& formato, const QString& orientacion, double escala,
                    const std::optional<QSizeF>& hojaMm)
{
    Dibujo d = nuevoDibujo(nombre, formato, orientacion, escala);
    // Each side is clamped separately: a 30 × 6000 mm request becomes 50 × 5000 mm.
    if (formato == QLatin1String("personalizado") && hojaMm)
        d.hojaMm = QSizeF(std::clamp(hojaMm->width(), 50.0, 5000.0), std::clamp(hojaMm->height(), 50.0, 5000.0));
    const QString id = repositorioDibujos().guardar({}, dibujoAJson(d));
    registrar(d.nombre, QStringLiteral("dibujo"), id, QStringLiteral("plano"));
    return id;
}

QString importarPlano(const QByteArray& texto, const AlmacenArchivos& almacen)
{
    ArchivoPlano archivo = leerPlano(texto);
    Dibujo& d = archivo.dibujo;
    std::optional<ContenidoProvisional> copia;
    if (d.referencia) {
        // A reference without carried bytes, or with bytes that do not decode as a picture, is
        // removed, so the drawing never points at content absent from the store.
        if (archivo.referencia && esImagenLegible(*archivo.referencia)) {
            copia.emplace(almacen, *archivo.referencia);
            // The id comes from hashing the carried bytes, replacing whatever id the file
            // declared.
            d.referencia->archivo["id"] = copia->id().toStdString();
        } else {
            d.referencia.reset();
        }
    }
    d.miniatura.clear();
    const QString id = repositorioDibujos().guardar({}, dibujoAJson(d));
    // Confirmed only after the save returned; if it throws, the copy's destructor discards newly
    // stored bytes.
    if (copia)
        copia->confirmar();
    return id;
}

std::optional<QString> abrirParaAnotar(const QString& nombre, const QByteArray& bytes,
                                       const PreguntarPagina& preguntarPagina, const AlmacenArchivos& almacen)
{
    const QString tipo = tipoArchivo(nombre);
    if (tipo != QLatin1String("imagen") && tipo != QLatin1String("pdf"))
        throw Error(mensajeFormatoNoCompatible(nombre));
    const QString base = nombreBase(nombre);
    FondoPlano fondo;
    fondo.tipo = tipo;
    fondo.nombreOriginal = nombre;
    QString nombreDoc = base;
    QSize tamano;
    if (tipo == QLatin1String("imagen")) {
        const LecturaImagen lectura = leerImagen(bytes, 1);
        if (lectura.fallo != LecturaImagen::Fallo::ninguno) {
            // The decoder's exception is expected to explain the failure; the generic error is
            // thrown only if decoding does not throw.
            decodificarImagen(bytes); // throws the decoder's own message
            throw Error(QStringLiteral("No se pudo leer la imagen «%1».").arg(nombre));
        }
        tamano = lectura.tamano;
    } else {
        const auto pdf = openPdf(bytes);
        int pagina = 1;
        if (pdf->numPaginas() > 1) {
            // Several pages with no callback counts as a cancel. Returning here happens before any
            // bytes are stored.
            const std::optional<int> elegida = preguntarPagina ? preguntarPagina(pdf->numPaginas()) : std::nullopt;
            if (!elegida)
                return std::nullopt;
            pagina = *elegida;
            nombreDoc = QStringLiteral("%1 (pág. %2)").arg(base).arg(pagina);
        }
        const PaginaRenderizada render = pdf->renderizar(pagina, pppAnotacion);
        // Only the rendered page's size and scale are kept; the stored bytes are the whole PDF.
        pdf->cerrar();
        tamano = QSize(render.ancho, render.alto);
        fondo.pagina = pagina;
        fondo.ppp = render.ppp;
        fondo.mmPapelPorPx = render.mmPapelPorPx;
        fondo.papelMm = FondoPlano::Papel{render.anchoMm, render.altoMm};
    }
    // Stored only after the file was read successfully, so a read failure or a cancelled page
    // question leaves the store untouched.
    ContenidoProvisional copia(almacen, bytes);
    fondo.archivoId = copia.id();
    const PlanoAnotado plano = PlanoAnotado::nuevo(nombreDoc, tamano.width(), tamano.height(), fondo);
    const QString id = guardarPlanoAnotado(plano);
    copia.confirmar();
    // Registered after confirming; registrar swallows its own failures, so it cannot undo a saved
    // plan.
    registrar(plano.nombre, QStringLiteral("doc"), id, tipo);
    return id;
}

std::optional<QString> abrirParaAnotarGuardado(const QString& archivoId, const QString& nombre,
                                               const PreguntarPagina& preguntarPagina,
                                               const AlmacenArchivos& almacen)
{
    // An id that is not a content hash is never looked up and is reported as a missing copy.
    const std::optional<QByteArray> bytes = esIdContenido(archivoId) ? almacen.leerContenido(archivoId)
                                                                      : std::nullopt;
    if (!bytes)
        throw Error(QStringLiteral("Falta la copia del archivo en la carpeta de datos."));
    return abrirParaAnotar(nombre, *bytes, preguntarPagina, almacen);
}

QString lienzoEnBlanco(const QString& formato, const QString& orientacion)
{
    const bool a4 = formato == QLatin1String("A4");
    // Any format other than A4 gets A3 sizes, and the name below says A3 too. The horizontal size
    // is the default.
    double ancho = a4 ? 297 : 420;
    double alto = a4 ? 210 : 297;
    if (orientacion == QLatin1String("vertical"))
        std::swap(ancho, alto);
    // Millimetres to pixels at 150 ppp, rounded half up: 297 mm gives 1753.9, so 1754 px; 210 mm
    // gives 1240.2, so 1240 px.
    const auto px = [](double mm) { return std::floor(mm / 25.4 * pppAnotacion + 0.5); };
    PlanoAnotado plano = PlanoAnotado::nuevo(QStringLiteral("Lienzo %1").arg(a4 ? QStringLiteral("A4") : QStringLiteral("A3")),
                                             px(ancho), px(alto), std::nullopt);
    // Without it the sheet's PDF would take its size from the pixels at 96 per inch.
    plano.otros["papelMm"] = Json{{"ancho", ancho}, {"alto", alto}};
    const QString id = guardarPlanoAnotado(plano);
    registrar(plano.nombre, QStringLiteral("doc"), id, QStringLiteral("imagen"));
    return id;
}

QString importarProyectoPaint(const QByteArray& texto, const AlmacenArchivos& almacen)
{
    ProyectoPaint proyecto = leerProyectoPaint(texto);
    PlanoAnotado plano = PlanoAnotado::desdeJson(proyecto.documento);
    std::optional<ContenidoProvisional> copia;
    if (plano.fondo) {
        // A plan that declares a background must carry non-empty bytes for it, or the import stops
        // before storing anything.
        if (!proyecto.fondo || proyecto.fondo->isEmpty())
            throw Error(QStringLiteral("Al proyecto le falta la imagen de fondo."));
        const QByteArray& bytes = *proyecto.fondo;
        if (plano.fondo->esPdf()) {
            // A PDF background is only opened and closed again here, so any failure openPdf raises
            // on these bytes happens before storing.
            const auto pdf = openPdf(bytes);
            pdf->cerrar();
        } else if (!esImagenLegible(bytes)) {
            decodificarImagen(bytes); // throws the decoder's own message
            throw Error(QStringLiteral("No se pudo leer la imagen de fondo del proyecto."));
        }
        copia.emplace(almacen, bytes);
        plano.fondo->archivoId = copia->id();
    }
    const QString id = guardarPlanoAnotado(plano);
    if (copia)
        copia->confirmar();
    // The recent entry's type follows the background: pdf for a PDF background, imagen otherwise,
    // including a plan with no background.
    registrar(plano.nombre, QStringLiteral("doc"), id, plano.fondo && plano.fondo->esPdf() ? QStringLiteral("pdf")
                                                                                           : QStringLiteral("imagen"));
    return id;
}

} // namespace vellisca
