#include "modules/proyectos/pestana_archivos.h"

#include "base/campos_json.h"
#include "base/enrutador.h"
#include "base/fechas.h"
#include "base/numeros.h"
#include "files/almacen_archivos.h"
#include "files/escritura_atomica.h"
#include "files/id_contenido.h"
#include "files/plataforma.h"
#include "files/plataforma_actual.h"
#include "models/documento_paint.h"
#include "models/repositorio_proyectos.h"
#include "modules/proyectos/modelo/enlace_proyecto.h"
#include "modules/proyectos/piezas_proyecto.h"
#include "shell/aviso_flotante.h"
#include "shell/intentar.h"
#include "shell/preguntar.h"
#include "shell/trabajo_con_progreso.h"
#include "shell/vaciar_disposicion.h"
#include "store/almacen.h"
#include "store/almacen_actual.h"
#include "store/colecciones.h"
#include "store/identificadores.h"
#include "store/recientes.h"

#include <QFile>
#include <QHBoxLayout>
#include <QImageReader>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <set>

namespace vellisca {

using Json = nlohmann::ordered_json;
using namespace piezasProyecto;

namespace {

constexpr int ladoMiniatura = 56;

QLabel* miniatura(const Json& archivo)
{
    auto* caja = new QLabel;
    caja->setProperty("clase", "miniatura");
    caja->setFixedSize(ladoMiniatura, ladoMiniatura);
    caja->setAlignment(Qt::AlignCenter);
    const QString tipo = textoCampo(archivo, "tipo");
    if (tipo != QLatin1String("imagen")) {
        caja->setPixmap(pixmapIcono(tipo == QLatin1String("pdf") ? QStringLiteral("file-text") : QStringLiteral("file"), 26,
                                    EstiloIcono{Rol::texto3}, caja->devicePixelRatioF()));
        return caja;
    }
    const QString id = textoCampo(archivo, "id");
    const AlmacenArchivos archivos = almacenArchivos();
    if (!esIdContenido(id) || !archivos.existeContenido(id)) {
        caja->setText(QStringLiteral("Falta la copia"));
        caja->setWordWrap(true);
        return caja;
    }
    // Read at the size shown: a large photo is never decoded whole for a thumbnail.
    QImageReader lector(archivos.rutaContenido(id));
    lector.setAllocationLimit(64);
    const QSize tamano = lector.size();
    if (tamano.isValid() && !tamano.isEmpty())
        lector.setScaledSize(tamano.scaled(ladoMiniatura, ladoMiniatura, Qt::KeepAspectRatio));
    const QImage imagen = lector.read();
    if (imagen.isNull())
        caja->setPixmap(pixmapIcono(QStringLiteral("file-image"), 26, EstiloIcono{Rol::texto3}, caja->devicePixelRatioF()));
    else
        caja->setPixmap(QPixmap::fromImage(imagen));
    return caja;
}

} // namespace

QString PestanaArchivos::textoTamano(qint64 bytes)
{
    if (bytes < 1048576)
        return QStringLiteral("%1 KB").arg(std::max<qint64>(1, qint64(redondearA(double(bytes) / 1024, 0))));
    return formatearNumero(double(bytes) / 1048576, 1) + QStringLiteral(" MB");
}

PestanaArchivos::PestanaArchivos(EnlaceProyecto* enlace, QWidget* padre) : QWidget(padre), enlace_(enlace)
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(10);
    auto* fila = new QHBoxLayout;
    anadir_ = new QPushButton(iconoPrimario(QStringLiteral("upload")), QStringLiteral("Añadir imágenes o archivos"));
    anadir_->setObjectName(QStringLiteral("anadir-archivos"));
    anadir_->setProperty("primario", true);
    connect(anadir_, &QPushButton::clicked, this, &PestanaArchivos::anadir);
    fila->addWidget(anadir_);
    fila->addWidget(etiqueta(QStringLiteral("Se guarda una copia dentro de la aplicación; tus originales no se modifican.")), 1);
    columna->addLayout(fila);
    lista_ = new QVBoxLayout;
    lista_->setSpacing(0);
    columna->addLayout(lista_);
    columna->addStretch(1);
    reconstruir();
}

void PestanaArchivos::reconstruir()
{
    vaciarDisposicion(lista_);
    const Json& archivos = (*enlace_->doc())["archivos"];
    if (!archivos.is_array() || archivos.empty()) {
        lista_->addWidget(etiqueta(QStringLiteral("Añade fotos del terreno, referencias, croquis escaneados, planos en "
                                                  "PDF u otros archivos.")));
        return;
    }
    for (const Json& archivo : archivos) {
        if (!archivo.is_object())
            continue;
        const QString id = textoCampo(archivo, "id");
        const QString nombre = textoCampo(archivo, "nombre");
        auto* fila = new QFrame;
        fila->setProperty("clase", "fila-lista");
        fila->setObjectName(QStringLiteral("archivo"));
        auto* disposicion = new QHBoxLayout(fila);
        disposicion->setContentsMargins(0, 8, 0, 8);
        disposicion->setSpacing(12);
        disposicion->addWidget(miniatura(archivo));
        auto* textos = new QVBoxLayout;
        textos->setSpacing(2);
        auto* titulo = new QLabel(nombre);
        titulo->setObjectName(QStringLiteral("nombre-archivo"));
        titulo->setToolTip(nombre);
        titulo->setMinimumWidth(80);
        titulo->setProperty("clase", "titulo-tarea");
        textos->addWidget(titulo);
        const auto tamano = archivo.find("tamano");
        const qint64 bytes = tamano != archivo.end() && tamano->is_number() ? tamano->get<qint64>() : 0;
        textos->addWidget(etiqueta(textoTamano(bytes) + QStringLiteral(" · ") + formatearFecha(textoCampo(archivo, "agregado"))));
        disposicion->addLayout(textos, 1);
        const QString tipo = textoCampo(archivo, "tipo");
        if (tipo == QLatin1String("imagen") || tipo == QLatin1String("pdf")) {
            auto* anotarBoton = new QPushButton(icono(QStringLiteral("pen-tool"), Rol::texto2), QStringLiteral("Anotar"));
            anotarBoton->setToolTip(QStringLiteral("Crear un plano anotado en Vellisca Paint"));
            connect(anotarBoton, &QPushButton::clicked, this, [this, id] { anotar(id); }, Qt::QueuedConnection);
            disposicion->addWidget(anotarBoton);
        }
        auto* copia = botonIcono(QStringLiteral("download"), QStringLiteral("Guardar una copia en tu equipo"));
        connect(copia, &QToolButton::clicked, this, [this, id] { guardarCopia(id); }, Qt::QueuedConnection);
        disposicion->addWidget(copia);
        auto* quitarBoton = botonIcono(QStringLiteral("x"), QStringLiteral("Quitar del proyecto"));
        connect(quitarBoton, &QToolButton::clicked, this, [this, id] { quitar(id); }, Qt::QueuedConnection);
        disposicion->addWidget(quitarBoton);
        lista_->addWidget(fila);
    }
}

void PestanaArchivos::anadir()
{
    QStringList rutas;
    if (!intentar([&] { rutas = plataforma().elegirRutas({}, true); }) || rutas.isEmpty())
        return;
    anadir_->setEnabled(false);
    struct Lote {
        std::vector<Json> entradas;
        QStringList fallos;
    };
    auto lote = std::make_shared<Lote>();
    // Each file is read and hashed on the worker: a 200 MB scan must not freeze the window.
    TrabajoConProgreso::iniciar(
        this, QStringLiteral("Añadiendo archivos…"),
        [rutas, lote](const Progreso& progreso) {
            for (qsizetype i = 0; i < rutas.size(); ++i) {
                if (!progreso(i, rutas.size()))
                    throw OperacionCancelada();
                try {
                    lote->entradas.push_back(agregarArchivo(rutas[i], Plataforma::nombreDeRuta(rutas[i])));
                } catch (const Error& error) {
                    lote->fallos.append(error.mensaje());
                }
            }
        },
        [this, lote](const TrabajoConProgreso::Resultado& resultado) {
            anadir_->setEnabled(true);
            if (!resultado.ok && !resultado.cancelado)
                lote->fallos.append(resultado.error);
            int nuevos = 0;
            if (enlace_->doc()) {
                Json doc = *enlace_->doc();
                Json lista = doc["archivos"].is_array() ? doc["archivos"] : Json::array();
                std::set<QString> presentes;
                for (const Json& archivo : lista)
                    presentes.insert(textoCampo(archivo, "id"));
                Json agregados = Json::array();
                for (const Json& entrada : lote->entradas)
                    if (presentes.insert(textoCampo(entrada, "id")).second) {
                        agregados.push_back(entrada);
                        ++nuevos;
                    }
                if (nuevos > 0) {
                    lista.insert(lista.begin(), agregados.begin(), agregados.end());
                    doc["archivos"] = std::move(lista);
                    enlace_->cambiar(doc, true);
                    reconstruir();
                }
            }
            if (!lote->fallos.isEmpty())
                avisar(lote->fallos.join(QLatin1Char(' ')), TipoMensaje::error);
            else if (nuevos == 1)
                avisar(QStringLiteral("1 archivo añadido (se guardó una copia)."));
            else if (nuevos > 1)
                avisar(QStringLiteral("%1 archivos añadidos (se guardó una copia).").arg(nuevos));
            else if (!resultado.cancelado)
                avisar(QStringLiteral("Esos archivos ya estaban en el proyecto."));
        });
}

void PestanaArchivos::anotar(const QString& id)
{
    Json archivo;
    for (const Json& entrada : (*enlace_->doc())["archivos"])
        if (textoCampo(entrada, "id") == id)
            archivo = entrada;
    const QString nombre = textoCampo(archivo, "nombre");
    if (textoCampo(archivo, "tipo") == QLatin1String("pdf")) {
        // A PDF needs its page chosen and rendered: that is done where annotated plans are made from PDFs.
        irA(QStringLiteral("paint"));
        return;
    }
    intentar([&] {
        const AlmacenArchivos archivos = almacenArchivos();
        if (!esIdContenido(id) || !archivos.existeContenido(id))
            throw Error(QStringLiteral("Falta la copia del archivo en la carpeta de datos."));
        QImageReader lector(archivos.rutaContenido(id));
        const QSize tamano = lector.size();
        if (!tamano.isValid() || tamano.isEmpty())
            throw Error(QStringLiteral("No se pudo leer la imagen «%1».").arg(nombre));
        const Json plano = normalizarDocPaint(Json{
            {"nombre", nombre.toStdString()},
            {"ancho", tamano.width()},
            {"alto", tamano.height()},
            {"fondo", {{"archivoId", id.toStdString()}, {"tipo", "imagen"}, {"nombreOriginal", nombre.toStdString()}}},
            {"anotaciones", Json::array()}});
        const QString planoId = nuevoIdAlmacen(QStringLiteral("paint-"));
        almacen().guardar(colecciones::paint, planoId, plano);
        registrarReciente({nombre, QStringLiteral("paint"), QStringLiteral("doc"), planoId, QStringLiteral("imagen")});
        Json doc = *enlace_->doc();
        Json planos = doc["planos"].is_array() ? doc["planos"] : Json::array();
        planos.insert(planos.begin(), planoId.toStdString());
        doc["planos"] = std::move(planos);
        enlace_->cambiar(doc, true);
        avisar(QStringLiteral("Plano creado en Vellisca Paint y vinculado al proyecto."));
        irA(QStringLiteral("paint"), QStringLiteral("doc"), planoId);
    });
}

void PestanaArchivos::guardarCopia(const QString& id)
{
    QString nombre;
    for (const Json& entrada : (*enlace_->doc())["archivos"])
        if (textoCampo(entrada, "id") == id)
            nombre = textoCampo(entrada, "nombre");
    intentar([&] {
        const AlmacenArchivos archivos = almacenArchivos();
        if (!esIdContenido(id) || !archivos.existeContenido(id))
            throw Error(QStringLiteral("Falta la copia del archivo en la carpeta de datos."));
        const auto destino = plataforma().elegirRutaGuardar(Plataforma::nombreDeRuta(nombre), {});
        if (!destino)
            return;
        // Copied in pieces through a temporary file: a big file never sits in memory, and a failure leaves any
        // file that was there untouched.
        QFile origen(archivos.rutaContenido(id));
        if (!origen.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("No se pudo leer el archivo: %1").arg(origen.errorString()));
        escribirArchivoAtomico(*destino, [&origen](QIODevice& copia) { copiarTodo(origen, copia); });
        avisar(QStringLiteral("Copia guardada."));
    });
}

void PestanaArchivos::quitar(const QString& id)
{
    Json doc = *enlace_->doc();
    QString nombre;
    for (const Json& entrada : doc["archivos"])
        if (textoCampo(entrada, "id") == id)
            nombre = textoCampo(entrada, "nombre");
    if (!preguntar(QStringLiteral("¿Quitar «%1» del proyecto? Tu archivo original no se toca.").arg(nombre), this))
        return;
    Json restantes = Json::array();
    for (const Json& entrada : doc["archivos"])
        if (textoCampo(entrada, "id") != id)
            restantes.push_back(entrada);
    doc["archivos"] = std::move(restantes);
    enlace_->cambiar(doc, true);
    reconstruir();
}

} // namespace vellisca
