// "Exportar dibujo" of an A1 sheet at 300 ppi (9933 x 7016, 69.7 MP) to PNG and PDF through the dialog, beside the
// bare export job run on this thread: the longest stall of the window's thread during the export against a 16 ms
// frame (it must stay within 24 ms, a frame and a half), the time from "Cancelar" to the dialog being free again
// (within 1 s), and the dialog's total time against 1.1 times the bare job's.
#include "medicion.h"

#include "files/plataforma.h"
#include "files/plataforma_actual.h"
#include "files/servicios_guionizados.h"
#include "models/dibujo.h"
#include "modules/paint/dialogo_exportar_dibujo.h"
#include "modules/paint/exportacion_dibujo.h"
#include "render/raster_hoja.h"
#include "store/almacen.h"
#include "store/almacen_actual.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>

using namespace vellisca;
using namespace vellisca::bench;

namespace {

// A furnished A1 plan: a grid of rooms with walls, doors, dimensions and text, so the sheet is not blank.
Dibujo planoA1()
{
    Dibujo d = nuevoDibujo(QStringLiteral("Bench A1"), QStringLiteral("A1"), QStringLiteral("horizontal"), 100);
    int n = 0;
    for (int fila = 0; fila < 10; ++fila)
        for (int col = 0; col < 14; ++col) {
            const QPointF o(4 + col * 5.5, 4 + fila * 5.2);
            const QPointF esquinas[] = {o, o + QPointF(5, 0), o + QPointF(5, 4.6), o + QPointF(0, 4.6)};
            for (int i = 0; i < 4; ++i) {
                ElementoDibujo m;
                m.id = QStringLiteral("m%1").arg(n++);
                m.tipo = TipoElemento::muro;
                m.capa = capaPorTipo(TipoElemento::muro);
                m.a = esquinas[i];
                m.b = esquinas[(i + 1) % 4];
                m.espesor = 0.15;
                d.elementos.push_back(m);
            }
            ElementoDibujo t;
            t.id = QStringLiteral("t%1").arg(n++);
            t.tipo = TipoElemento::texto;
            t.capa = capaPorTipo(TipoElemento::texto);
            t.p = o + QPointF(1, 2);
            t.texto = QStringLiteral("Ambiente %1").arg(n);
            d.elementos.push_back(t);
        }
    return normalizarDibujo(dibujoAJson(d));
}

struct Medida {
    double total = 0;      // s
    double pausaMaxima = 0; // ms
    bool ok = false;
};

// Runs one export through the dialog, measuring the gaps between turns of the window's event loop.
Medida porDialogo(DialogoExportarDibujo& dialogo, prueba::ServiciosGuionizados& servicios, const QString& ruta,
                  int cancelarTrasMs = -1, double* latenciaCancelar = nullptr)
{
    Medida m;
    servicios.respuestasGuardar.push_back(ruta);
    QEventLoop espera;
    QElapsedTimer reloj;
    QElapsedTimer latido;
    double pausa = 0;
    QTimer pulso;
    pulso.setInterval(1);
    QObject::connect(&pulso, &QTimer::timeout, [&] {
        pausa = std::max(pausa, double(latido.nsecsElapsed()) / 1e6);
        latido.restart();
    });
    QElapsedTimer desdeCancelar;
    const auto conexion = QObject::connect(&dialogo, &DialogoExportarDibujo::terminado, [&](bool ok) {
        m.ok = ok;
        if (latenciaCancelar && desdeCancelar.isValid())
            *latenciaCancelar = double(desdeCancelar.nsecsElapsed()) / 1e9;
        espera.quit();
    });
    if (cancelarTrasMs >= 0)
        QTimer::singleShot(cancelarTrasMs, [&] {
            desdeCancelar.start();
            dialogo.cancelar();
        });
    reloj.start();
    latido.start();
    pulso.start();
    dialogo.accion()->click();
    espera.exec();
    pulso.stop();
    m.total = double(reloj.nsecsElapsed()) / 1e9;
    m.pausaMaxima = pausa;
    QObject::disconnect(conexion);
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir carpeta;
    establecerAlmacen(std::make_shared<Almacen>(carpeta.path()));
    auto servicios = std::make_shared<prueba::ServiciosGuionizados>();
    establecerPlataforma(servicios, std::make_shared<Plataforma>(carpeta.path(), *servicios));
    const Dibujo dibujo = planoA1();
    const TamanoRaster t = tamanoRaster(dibujo, 300);
    std::printf("A1 a 300 ppp: %lld x %lld px (%.1f MP), %zu elementos\n", t.ancho, t.alto,
                double(t.ancho * t.alto) / 1e6, dibujo.elementos.size());

    QWidget ventana;
    ventana.resize(1440, 900);
    ventana.show();
    auto* dialogo = new DialogoExportarDibujo(dibujo, {}, {}, &ventana);
    dialogo->abrir();
    dialogo->elegirResolucion(300);

    for (const FormatoExportacionDibujo formato : {FormatoExportacionDibujo::png, FormatoExportacionDibujo::pdf}) {
        const QString nombre = extensionExportacion(formato).toUpper();
        PedidoExportacion pedido;
        pedido.dibujo = dibujo;
        pedido.formato = formato;
        pedido.ppp = 300;
        QByteArray bytes;
        const double nucleo = cronometrar([&] { bytes = generarExportacion(pedido); });
        const QString ruta = QDir(carpeta.path()).filePath(QStringLiteral("lamina.") + extensionExportacion(formato));
        dialogo->elegirFormato(formato);
        const Medida m = porDialogo(*dialogo, *servicios, ruta);
        std::printf("%s: exportación pura %.2f s (%.1f MB) · por el diálogo %.2f s (%.2fx, límite 1.1x) · pausa máxima "
                    "del hilo de la ventana %.1f ms (un cuadro: 16 ms; límite 24 ms)%s\n",
                    qPrintable(nombre), nucleo, double(bytes.size()) / 1e6, m.total, m.total / nucleo, m.pausaMaxima,
                    m.ok ? "" : " · FALLÓ");
        QFile::remove(ruta);

        double latencia = -1;
        const Medida c = porDialogo(*dialogo, *servicios, ruta, int(nucleo * 500), &latencia);
        std::printf("%s cancelada a mitad: libre en %.0f ms (límite 1000 ms) · archivo %s · pausa máxima %.1f ms\n",
                    qPrintable(nombre), latencia * 1000, QFile::exists(ruta) ? "ESCRITO" : "no escrito", c.pausaMaxima);
    }
    delete dialogo;
    establecerPlataforma(nullptr, nullptr);
    establecerAlmacen(nullptr);
    return 0;
}
