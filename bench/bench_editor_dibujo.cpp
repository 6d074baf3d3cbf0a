// Frame time of the drawing editor with a 5,000-element drawing: a pan, a wheel zoom and drags of 1 and of 50
// elements, beside the 16 ms a 60 Hz display leaves for a frame. With --carpeta DIR it instead writes a data
// folder holding one drawing of every element kind over a reference picture (for --captura), and with
// --interiorismo OUT.png also a picture of that drawing's editor in the interior-design mode.
#include "medicion.h"

#include "files/almacen_archivos.h"
#include "files/plataforma.h"
#include "files/plataforma_actual.h"
#include "shell/servicios_nativos_qt.h"
#include "models/catalogo_simbolos.h"
#include "models/dibujo.h"
#include "models/repositorio_dibujos.h"
#include "modules/paint/editor_dibujo.h"
#include "modules/paint/lienzo_dibujo.h"
#include "modules/paint/modelo/herramientas_dibujo.h"
#include "store/almacen.h"
#include "store/almacen_actual.h"

#include <QApplication>
#include <QBuffer>
#include <QCryptographicHash>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace vellisca;
using namespace Qt::StringLiterals;

namespace {

// Builds an element with only its id, kind and the layer capaPorTipo gives that kind; each caller
// then fills in the geometry its kind uses.
ElementoDibujo base(TipoElemento tipo, const QString& id)
{
    ElementoDibujo e;
    e.id = id;
    e.tipo = tipo;
    e.capa = capaPorTipo(tipo);
    return e;
}

// A tool that refuses (no wall under the point, an overlap) leaves the drawing as it was.
void poner(Dibujo& d, const ResultadoHerramienta& r)
{
    // The tool's drawing replaces d whole, so the next tool sees the room or opening just placed.
    if (r.dibujo)
        d = *r.dibujo;
}

// Places a grid of rooms through the room tool, then adds symbols, lines, strokes and texts in
// turn until the drawing holds 5,000 elements.
Dibujo dibujoGrande()
{
    Dibujo d = nuevoDibujo(u"Banco"_s, u"A1"_s, u"horizontal"_s, 200);
    OpcionesHerramienta o;
    // n moves by 5 for each room tried and stops at 3000, which allows 600 rooms; the 20 × 30 grid
    // also holds 600, so both limits end the loops at the same cell.
    int n = 0;
    for (int fila = 0; fila < 20 && n < 3000; ++fila)
        for (int col = 0; col < 30 && n < 3000; ++col) {
            // Rooms are 4 × 4 on a 5.5 pitch, leaving a 1.5 gap: cell (0,0) spans (2,2)–(6,6) and
            // the last cell (29,19) spans (161.5,106.5)–(165.5,110.5).
            const QPointF a(2 + col * 5.5, 2 + fila * 5.5);
            poner(d, completarDosPuntos(d, u"habitacion"_s, a, a + QPointF(4, 4), o));
            n += 5;
        }
    // The loop stops on the element count, not on i, so it adds however many elements the rooms
    // left short of 5,000.
    for (int i = 0; d.elementos.size() < 5000; ++i) {
        // 60 positions per row on a 2.7 pitch, rows 1.3 apart: i = 61 gives (5.7, 4.3), inside the
        // first room.
        const QPointF p(3 + (i % 60) * 2.7, 3 + (i / 60) * 1.3);
        switch (i % 4) {
        case 0: {
            ElementoDibujo s = base(TipoElemento::simbolo, u"s%1"_s.arg(i));
            // Symbols cycle through the catalogue by i, so every catalogue entry appears.
            s.simbolo = catalogoSimbolos()[i % catalogoSimbolos().size()].id;
            s.p = p;
            s.ancho = 0.9;
            s.largo = 0.9;
            d.elementos.push_back(s);
            break;
        }
        case 1: {
            ElementoDibujo l = base(TipoElemento::linea, u"l%1"_s.arg(i));
            l.a = p;
            l.b = p + QPointF(1.2, 0.4);
            d.elementos.push_back(l);
            break;
        }
        case 2: {
            ElementoDibujo t = base(TipoElemento::trazo, u"t%1"_s.arg(i));
            // Twelve points step 0.1 in x, zigzag 0, 0.05, 0.1 in y, and their third component
            // rises from 0.3 to 0.85.
            for (int k = 0; k < 12; ++k)
                t.puntos.push_back({p.x() + k * 0.1, p.y() + (k % 3) * 0.05, 0.3 + k * 0.05});
            t.herramienta = u"pincel"_s;
            d.elementos.push_back(t);
            break;
        }
        default: {
            ElementoDibujo t = base(TipoElemento::texto, u"x%1"_s.arg(i));
            t.p = p;
            t.texto = u"Dormitorio"_s;
            d.elementos.push_back(t);
            break;
        }
        }
    }
    return d;
}

// Paints an 800 × 560 picture of a rectangle split by two lines, encodes it as PNG in memory and
// stores the bytes in the folder's file store.
QString pngGuardado(const QString& carpeta)
{
    QImage imagen(800, 560, QImage::Format_RGB32);
    imagen.fill(QColor(0xf2, 0xee, 0xe4));
    QPainter p(&imagen);
    p.setPen(QPen(QColor(0x88, 0x88, 0x88), 6));
    p.drawRect(60, 60, 680, 440);
    p.drawLine(400, 60, 400, 500);
    p.drawLine(60, 280, 400, 280);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, "PNG");
    // The name is the SHA-256 hex of the PNG bytes plus ".png", so the same picture always gets
    // the same id.
    const QString id = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()) + u".png"_s;
    AlmacenArchivos(carpeta).guardarContenido(id, bytes);
    return id;
}

// One element of every kind on a small house plan, over a traced picture.
QString escribirMuestra(const QString& carpeta)
{
    // The options o are never reset, so each setting stays for every later tool: the "L" shape and
    // tiled floor also reach the openings and symbols.
    Dibujo d = nuevoDibujo(u"Casa de campo"_s, u"A3"_s, u"horizontal"_s, 100);
    OpcionesHerramienta o;
    o.piso = u"#f3e3c3"_s;
    o.trama = u"madera"_s;
    poner(d, completarDosPuntos(d, u"habitacion"_s, {4, 4}, {12, 10}, o));
    o.formaHabitacion = u"L"_s;
    o.piso = u"#dbe8f0"_s;
    o.trama = u"ceramico"_s;
    poner(d, completarDosPuntos(d, u"habitacion"_s, {12, 4}, {20, 12}, o));
    // Each opening point lies on a wall of the rooms above: (8,10) and (8,4) on the first room's
    // lower and upper sides, (20,10) on the second room's right side.
    poner(d, colocarAbertura(d, u"puerta"_s, {8, 10}, 50, o, false, false));
    poner(d, colocarAbertura(d, u"ventana"_s, {8, 4}, 50, o, false, false));
    poner(d, colocarAbertura(d, u"ventana"_s, {20, 10}, 50, o, false, false));
    for (const char* sim : {"cama-2", "sofa-3", "mesa-6"}) {
        o.simbolo = QString::fromLatin1(sim);
        // x is static, so it is set to 6 only once; within one call the three symbols land at x =
        // 6, 10.5 and 15, y = 7.
        static double x = 6;
        // A symbol is added only when elementoSimbolo returns one; x advances either way.
        if (auto s = elementoSimbolo(d, {x, 7}, 0, o))
            d.elementos.push_back(*s);
        x += 4.5;
    }
    poner(d, completarDosPuntos(d, u"cota"_s, {4, 3}, {12, 3}, o));
    poner(d, completarDosPuntos(d, u"linea"_s, {24, 4}, {30, 4}, o));
    poner(d, completarDosPuntos(d, u"flecha"_s, {24, 6}, {29, 8}, o));
    // The fill stays set for the circle and the polyline that follow.
    o.rellenoForma = u"#fad02c"_s;
    poner(d, completarDosPuntos(d, u"rect"_s, {24, 10}, {28, 13}, o));
    poner(d, completarDosPuntos(d, u"circulo"_s, {32, 11.5}, {33.5, 11.5}, o));
    poner(d, completarMultiPunto(d, u"polilinea"_s, {{24, 16}, {27, 15}, {30, 17}, {33, 15}}, false, o));
    // The arc comes back as an element, not as a tool result, so it is pushed directly.
    d.elementos.push_back(elementoArco(d, {36, 6}, {38, 6}, {36, 4}, o));
    ElementoDibujo texto = base(TipoElemento::texto, u"tx1"_s);
    texto.p = {4, 15};
    texto.texto = u"Planta baja"_s;
    texto.tamano = 6;
    d.elementos.push_back(texto);
    ElementoDibujo trazo = base(TipoElemento::trazo, u"tr1"_s);
    trazo.herramienta = u"pincel"_s;
    trazo.grosor = 2;
    trazo.color = u"#2b6cb0"_s;
    // 31 points from x = 24 to 33, y swinging ±1.2 around 20, third component between 0.15 and
    // 1.0.
    for (int k = 0; k <= 30; ++k)
        trazo.puntos.push_back({24 + k * 0.3, 20 + std::sin(k / 3.0) * 1.2, 0.15 + 0.85 * std::abs(std::sin(k / 9.0))});
    d.elementos.push_back(trazo);
    d.guias = {{u"g1"_s, u"v"_s, 22, {}}};
    ReferenciaDibujo ref;
    // pngGuardado stores the picture in the folder first; the reference records its content id and
    // a display name.
    ref.archivo = nlohmann::ordered_json{{"id", pngGuardado(carpeta).toStdString()}, {"nombre", "plano.png"}};
    ref.x = 2;
    ref.y = 2;
    ref.ancho = 20;
    ref.opacidad = 0.5;
    d.referencia = ref;
    // Returns the id of the saved drawing, which main prints and opens.
    return repositorioDibujos().guardar({}, dibujoAJson(d));
}

// The event's button is always the left one; botones is what is held, so a release passes
// Qt::NoButton.
void enviar(QWidget* w, QEvent::Type tipo, QPointF p, Qt::MouseButtons botones)
{
    QMouseEvent e(tipo, p, w->mapToGlobal(p), Qt::LeftButton, botones, {});
    QApplication::sendEvent(w, &e);
}

// Selects ids, presses at agarre's screen point, times 60 moves each followed by a frame,
// releases, then undoes the move.
double medirArrastre(EditorDibujo& editor, const std::vector<QString>& ids, const QPointF& agarre)
{
    LienzoDibujo* lienzo = editor.lienzo();
    editor.elegirHerramienta(u"seleccion"_s);
    editor.seleccion().fijar(ids);
    // The press has to land on a selected element for a drag to start, which is why main picks
    // grab points the pointer hits.
    const QPointF inicio = editor.vista().aPantalla(agarre);
    enviar(lienzo, QEvent::MouseButtonPress, inicio, Qt::LeftButton);
    std::vector<double> tiempos;
    for (int i = 1; i <= 60; ++i) {
        // Move i goes to inicio + (2i, i), reaching (120, 60) at i = 60, where the release is
        // sent.
        const QPointF p = inicio + QPointF(i * 2.0, i * 1.0);
        tiempos.push_back(bench::cronometrar([&] {
            enviar(lienzo, QEvent::MouseMove, p, Qt::LeftButton);
            lienzo->fotograma();
        }));
    }
    enviar(lienzo, QEvent::MouseButtonRelease, inicio + QPointF(120, 60), Qt::NoButton);
    // A drag that never started (the press missed its elements) would measure nothing: say so.
    if (!editor.historial().puedeDeshacer())
        std::fprintf(stderr, "El arrastre de %zu elementos no movió nada.\n", ids.size());
    // Undoing restores the elements, so the next drag starts from the same drawing.
    editor.deshacer();
    // The median is in seconds; × 1000 gives milliseconds.
    return bench::mediana(tiempos) * 1000;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // i > 0 skips the program name, and i + 1 < size requires a folder after the flag.
    if (const int i = args.indexOf(u"--carpeta"_s); i > 0 && i + 1 < args.size()) {
        const QString carpeta = args[i + 1];
        // The store and the platform are set as the current ones for the whole sample run and
        // cleared before returning.
        establecerAlmacen(std::make_shared<Almacen>(carpeta));
        auto servicios = std::make_shared<ServiciosNativosQt>();
        establecerPlataforma(servicios, std::make_shared<Plataforma>(carpeta, *servicios));
        const QString id = escribirMuestra(carpeta);
        std::printf("%s\n", qPrintable(id));
        // --interiorismo is read only together with --carpeta.
        if (const int j = args.indexOf(u"--interiorismo"_s); j > 0 && j + 1 < args.size()) {
            EditorDibujo editor(id);
            editor.resize(1440, 820);
            editor.show();
            editor.setInteriorismo(true);
            // Events are processed after showing and again after fitting the sheet, so the grab
            // shows the laid-out editor.
            QApplication::processEvents();
            editor.ajustarHoja();
            QApplication::processEvents();
            editor.grab().save(args[j + 1]);
        }
        // Cleared in the reverse order of setting.
        establecerPlataforma(nullptr, nullptr);
        establecerAlmacen(nullptr);
        return 0;
    }

    QTemporaryDir carpeta;
    establecerAlmacen(std::make_shared<Almacen>(carpeta.path()));
    const Dibujo grande = dibujoGrande();
    const QString id = repositorioDibujos().guardar({}, dibujoAJson(grande));
    {
        EditorDibujo editor(id);
        editor.resize(1440, 820);
        editor.show();
        QApplication::processEvents();
        editor.ajustarHoja();
        // Zoomed 2.5× about screen point (700, 400), so the pan is measured on a close view.
        editor.setVista(editor.vista().zoomSobre({700, 400}, 2.5));
        LienzoDibujo* lienzo = editor.lienzo();
        // A first frame outside the timings, so the samples don't include the initial render.
        lienzo->fotograma();

        std::vector<double> paneo;
        for (int i = 0; i < 60; ++i)
            paneo.push_back(bench::cronometrar([&] {
                // Steps alternate (6, 3) and (−7, 3): x swings back and forth while y drifts 3 per
                // frame.
                editor.setVista(editor.vista().desplazada({i % 2 ? -7.0 : 6.0, 3.0}));
                lienzo->fotograma();
            }));
        // A wheel gesture shows the scaled sheet; the sharp frame follows when it rests, measured apart.
        std::vector<double> rueda;
        std::vector<double> nitido;
        for (int i = 0; i < 30; ++i) {
            rueda.push_back(bench::cronometrar([&] {
                // Factors alternate 1.16 and 1/1.16, so the zoom swings between two values; true
                // marks the change as part of a gesture.
                editor.setVista(editor.vista().zoomSobre({700, 400}, i % 2 ? 1 / 1.16 : 1.16), true);
                lienzo->fotograma();
            }));
            // The sharp frame is a full render (unless the gesture came back to the last sharp zoom).
            if (i % 6 == 2)
                nitido.push_back(bench::cronometrar([&] {
                    lienzo->terminarGesto();
                    lienzo->invalidar();
                    lienzo->fotograma();
                }));
        }

        // The first room's wall and the first 50 elements after the rooms.
        std::vector<QString> uno;
        std::vector<QString> cincuenta;
        QPointF agarreUno;
        QPointF agarreCincuenta;
        // Drags with the whole sheet in view, on symbols the pointer picks where they are (no room area of a
        // higher layer over them).
        editor.ajustarHoja();
        lienzo->fotograma();
        // 6 screen pixels in drawing units: at zoom 4 the pick tolerance is 1.5.
        const double t = 6 / editor.vista().zoom;
        // The right and bottom insets of 200 and 100 exceed the drag's (120, 60) travel, so the
        // pointer stays on the canvas.
        const QRectF dentro = QRectF(lienzo->rect()).adjusted(40, 40, -200, -100);
        for (const ElementoDibujo& e : grande.elementos) {
            if (e.tipo != TipoElemento::simbolo || !dentro.contains(editor.vista().aPantalla(e.p)))
                continue;
            // A symbol counts as grabbable only when the pick at its point returns that same
            // symbol.
            const ElementoDibujo* tocado = elementoEn(grande, e.p, t);
            const bool agarrable = tocado && tocado->id == e.id;
            if (uno.empty() && agarrable) {
                uno = {e.id};
                agarreUno = e.p;
            }
            // The first 50 symbols in view are taken whether grabbable or not; only the grab point
            // needs a grabbable one.
            if (cincuenta.size() < 50) {
                cincuenta.push_back(e.id);
                if (agarrable)
                    agarreCincuenta = e.p;
            }
        }
        // The 50 are grabbed by the same symbol as the single drag, which the pointer surely picks.
        if (!uno.empty() && std::find(cincuenta.begin(), cincuenta.end(), uno.front()) == cincuenta.end()) {
            cincuenta.pop_back();
            cincuenta.insert(cincuenta.begin(), uno.front());
        }
        // Overrides any point found in the loop, so both drags press on the same symbol.
        agarreCincuenta = agarreUno;
        const double uno_ms = medirArrastre(editor, uno, agarreUno);
        const double cincuenta_ms = medirArrastre(editor, cincuenta, agarreCincuenta);
        std::printf("Editor de dibujo, %zu elementos, mediana por fotograma (piso de un fotograma a 60 Hz: 16.7 ms)\n",
                    grande.elementos.size());
        std::printf("  desplazar la vista      %7.2f ms\n", bench::mediana(paneo) * 1000);
        std::printf("  zoom con la rueda       %7.2f ms\n", bench::mediana(rueda) * 1000);
        // esperaNitidoMs is printed as the delay before the sharp frame.
        std::printf("  nítido al soltar la rueda %5.2f ms (una vez por gesto, %d ms después)\n",
                    bench::mediana(nitido) * 1000, LienzoDibujo::esperaNitidoMs);
        std::printf("  arrastrar %zu elemento    %7.2f ms\n", uno.size(), uno_ms);
        std::printf("  arrastrar %zu elementos  %7.2f ms\n", cincuenta.size(), cincuenta_ms);
    }
    establecerAlmacen(nullptr);
    return 0;
}
