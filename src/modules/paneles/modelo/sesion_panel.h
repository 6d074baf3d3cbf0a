#pragma once

#include "base/historial.h"
#include "modules/paneles/modelo/iman_panel.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace vellisca {

// A pointer event on the sheet: where it is in mm and in screen pixels from the view's top-left corner, and the
// modifiers that change what it does.
struct PunteroPanel {
    QPointF mm;
    QPointF px;
    bool mayus = false;
    bool alt = false;
};

// A notice the editor shows after an action.
struct AvisoSesion {
    QString texto;
    bool error = false;
};

// What a pointer drag is doing, from the press to the release.
struct ArrastrePanel {
    enum class Tipo { ninguno, mover, asa, girar, guia, guiaNueva, marco, crear };
    Tipo tipo = Tipo::ninguno;
    QPointF inicio;
    QPointF fin;
    nlohmann::ordered_json antes; // the panel at the press
    QStringList ids;
    QString id;                   // the element turned or stretched, or the guide
    int hx = 0;
    int hy = 0;
    QString orientacion;          // v, h for guides
    double pos = 0;
    bool aditivo = false;
    QString forma;                // rect, elipse, linea, flecha
    bool movido = false;
};

// The editing session of one open panel, without widgets: the document, the selection, the tool, the undo history,
// the clipboard and the pointer and key rules that change them. The window feeds it events in mm and screen pixels
// and draws what it holds; every change goes through `cambiar`, which keeps the history and hands the panel to
// whoever stores it.
class SesionPanel {
public:
    static constexpr std::size_t profundidad = 80;
    static constexpr qint64 fusionMs = 1200;
    // Screen pixels, divided by the zoom wherever they are compared with millimetres.
    static constexpr double regla = 22;
    static constexpr double radioGiro = 8;
    static constexpr double radioAsa = 7;
    static constexpr double distanciaGuia = 4;
    static constexpr double tolerancia = 3;
    static constexpr double umbral = 3;
    static constexpr double iman = 6;
    static constexpr double imanAsa = 5;
    static constexpr double clic = 4;
    static constexpr double brazoGiro = 24;

    using Json = nlohmann::ordered_json;
    // Handed every stored change; `inmediato` when it should not wait for a pause (undo, redo).
    using AlGuardar = std::function<void(const Json& panel, bool inmediato)>;
    using Retoque = std::function<Json(const Json& elemento)>;

    explicit SesionPanel(Json panel);

    const Json& panel() const { return panel_; }
    // Replaces the panel without a history entry (a fresh read of the stored record).
    void reemplazar(const Json& panel);
    void setAlGuardar(AlGuardar alGuardar) { alGuardar_ = std::move(alGuardar); }
    // Fits a text's height to its content after an edit; nothing by default.
    void setAjustarTexto(Retoque ajustar) { ajustarTexto_ = std::move(ajustar); }
    Json ajustarTexto(const Json& elemento) const { return ajustarTexto_ ? ajustarTexto_(elemento) : elemento; }

    // The one step every change takes: an undo entry unless it continues the previous change under the same
    // non-empty key within 1200 ms, then the panel is stored.
    void cambiar(const Json& nuevo, const QString& clave, qint64 ahoraMs);
    bool deshacer();
    bool rehacer();
    const Historial<Json>& historial() const { return historial_; }

    // The selected ids that still name an element.
    QStringList seleccion() const;
    void setSeleccion(const QStringList& ids);
    const QString& herramienta() const { return herramienta_; }
    void setHerramienta(const QString& herramienta) { herramienta_ = herramienta; }
    const QString& pestana() const { return pestana_; }
    void setPestana(const QString& pestana) { pestana_ = pestana; }
    double zoom() const { return zoom_; }
    void setZoom(double zoom) { zoom_ = zoom > 0 ? zoom : 1; }
    const std::vector<Json>& portapapeles() const { return portapapeles_; }

    void pulsar(const PunteroPanel& p, qint64 ahoraMs);
    void mover(const PunteroPanel& p);
    void soltar(const PunteroPanel& p, qint64 ahoraMs);
    // The grab was lost: the panel goes back to how it was at the press, with no history entry.
    void perderCaptura();
    // The element under the pointer, selected; a text asks for its field, an image frame or empty plan frame for
    // its picker (the kind is returned).
    std::optional<QString> dobleClic(const PunteroPanel& p);
    // The pointer's shape where no drag is under way.
    QString cursor(const PunteroPanel& p) const;
    // A key pressed with the focus on the sheet; false when it means nothing here.
    bool tecla(int tecla, bool ctrl, bool mayus, bool alt, qint64 ahoraMs);

    const ArrastrePanel& arrastre() const { return arrastre_; }
    const AjusteIman& lineasMostradas() const { return lineas_; }
    std::vector<AvisoSesion> tomarAvisos() { return std::exchange(avisos_, {}); }
    // Whether the text field should take the focus (a new text, a double-clicked one).
    bool tomarFocoTexto() { return std::exchange(focoTexto_, false); }

    // Whole-selection commands of the toolbar, keys and side panel.
    void eliminarSeleccion(qint64 ahoraMs);
    void duplicarSeleccion(qint64 ahoraMs);
    void copiarSeleccion();
    void cortarSeleccion(qint64 ahoraMs);
    void pegar(qint64 ahoraMs);
    void agrupar(qint64 ahoraMs);
    void desagrupar(qint64 ahoraMs);
    void ordenar(const QString& modo, qint64 ahoraMs);
    void alinear(const QString& direccion, qint64 ahoraMs);
    void repartir(const QString& eje, qint64 ahoraMs);
    // Adds elements in front of all others, selects them and returns to the selection tool.
    void anadir(const std::vector<Json>& elementos, qint64 ahoraMs);
    // Switches one of the aid flags (`verReglas`, `verCuadricula`, `iman`, …) with a history entry.
    void alternarAyuda(const char* ayuda, qint64 ahoraMs);

    std::optional<Json> elemento(const QString& id) const;
    // The same panel with one element replaced by its id.
    static Json conElemento(const Json& panel, const Json& elemento);

private:
    bool imanActivo(const PunteroPanel& p) const;
    double mm(double px) const { return px / zoom_; }
    void guardar(bool inmediato);
    void cambiarSeleccion(const QStringList& ids);

    Json panel_;
    Historial<Json> historial_{profundidad, fusionMs};
    AlGuardar alGuardar_;
    Retoque ajustarTexto_;
    QStringList seleccion_;
    QString herramienta_ = QStringLiteral("seleccionar");
    QString pestana_ = QStringLiteral("pagina");
    double zoom_ = 1;
    std::vector<Json> portapapeles_;
    ArrastrePanel arrastre_;
    AjusteIman lineas_;
    LineasIman lineasArrastre_;
    std::vector<AvisoSesion> avisos_;
    bool focoTexto_ = false;
};

} // namespace vellisca
