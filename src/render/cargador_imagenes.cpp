/*
 * Loads the pictures for a set of ids on the Qt Concurrent thread pool and hands them to the GUI
 * thread when done. A generation counter lets only the latest request's result replace imagenes_
 * and faltan_ and emit listo.
 */
#include "render/cargador_imagenes.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace vellisca {

namespace {

struct Resultado {
    QHash<QString, QImage> imagenes;
    QStringList faltan;
};

} // namespace

CargadorImagenes::CargadorImagenes(std::shared_ptr<ImagenesPanel> imagenes, Tamano tamano, QObject* padre)
    : QObject(padre), fuente_(std::move(imagenes)), tamano_(tamano)
{
}

void CargadorImagenes::pedir(const QStringList& ids)
{
    QStringList unicos = ids;
    unicos.removeDuplicates();
    // The first call always runs, even for an empty list, because generacion_ is still 0.
    if (unicos == pedidos_ && generacion_ > 0)
        return;
    pedidos_ = unicos;
    const quint64 generacion = ++generacion_;
    auto* vigilante = new QFutureWatcher<Resultado>(this);
    // The watcher is a child of this and the connection's context is this, so a destroyed loader
    // never receives the result.
    connect(vigilante, &QFutureWatcher<Resultado>::finished, this, [this, vigilante, generacion] {
        vigilante->deleteLater();
        if (generacion != generacion_)
            return;
        Resultado resultado = vigilante->result();
        imagenes_ = std::move(resultado.imagenes);
        faltan_ = std::move(resultado.faltan);
        emit listo();
    });
    // The task captures copies of the source pointer, the ids and the size, and never touches
    // this.
    vigilante->setFuture(QtConcurrent::run([fuente = fuente_, unicos, tamano = tamano_] {
        Resultado resultado;
        for (const QString& id : unicos) {
            const auto imagen = tamano == Tamano::pantalla ? fuente->pantalla(id) : fuente->miniatura(id);
            if (imagen)
                resultado.imagenes.insert(id, *imagen);
            else
                resultado.faltan.append(id);
        }
        return resultado;
    }));
}

} // namespace vellisca
