#pragma once

#include "modules/paneles/modelo/revision_panel.h"
#include "modules/paneles/modelo/sesion_panel.h"
#include "render/pintor_panel.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QStackedLayout;
class QToolButton;

namespace vellisca {

class DocumentoEnlazado;
class Lienzo;
class LateralPanel;
struct PunteroLienzo;
struct Vista;

// The editor of one panel: the toolbar, the sheet on the zoomable canvas with its aids, and the side panel. The
// editing rules live in SesionPanel; this widget feeds it the pointer and the keys and shows what it holds.
class EditorPanel : public QWidget {
    Q_OBJECT

public:
    EditorPanel(const QString& id, QWidget* padre = nullptr);
    ~EditorPanel() override;

    // Writes what is pending; the screen calls it before leaving.
    bool antesDeSalir();
    QString tituloDocumento() const;

    bool cargado() const { return sesion_ != nullptr; }
    SesionPanel* sesion() const { return sesion_.get(); }
    Lienzo* lienzo() const { return lienzo_; }
    LateralPanel* lateral() const { return lateral_; }
    QToolButton* boton(const QString& nombre) const;
    QLabel* zoom() const { return zoom_; }
    const std::vector<AvisoRevision>& avisos() const { return avisos_; }
    qint64 ahora() const { return reloj_.elapsed(); }

    // Every change from the side panel goes through here, so it gets its history entry and is stored.
    void cambiar(const nlohmann::ordered_json& panel, const QString& clave = {});
    // Shows the session's state again after it changed (selection, tool, panel).
    void refrescar();
    // Drops any pending change, sends the panel to the trash and goes back to the list.
    void eliminarPanel();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void construir();
    void cargar();
    void cargarPlanos();
    void pintar(QPainter& pintor, const Vista& vista);
    void pintarAyudas(QPainter& pintor, const Vista& vista);
    void pintarReglas(QPainter& pintor, const Vista& vista);
    PunteroPanel puntero(const PunteroLienzo& p) const;
    void alPulsar(const PunteroLienzo& p);
    void alMover(const PunteroLienzo& p);
    void alSoltar(const PunteroLienzo& p);
    void alDobleClic(const PunteroLienzo& p);
    bool alTecla(QKeyEvent* evento, QWidget* destino);
    void mostrarAvisos();
    void actualizarBarra();
    void insertarGrafico(const QString& grafico);
    void exportar();

    QString id_;
    std::unique_ptr<DocumentoEnlazado> enlace_;
    std::unique_ptr<SesionPanel> sesion_;
    QElapsedTimer reloj_;
    QStackedLayout* pila_ = nullptr;
    QWidget* cargando_ = nullptr;
    QLabel* textoCargando_ = nullptr;
    QWidget* pagina_ = nullptr;
    QLineEdit* nombre_ = nullptr;
    Lienzo* lienzo_ = nullptr;
    LateralPanel* lateral_ = nullptr;
    QLabel* zoom_ = nullptr;
    QLabel* pista_ = nullptr;
    QWidget* guardado_ = nullptr;
    QHash<QString, QToolButton*> botones_;
    OpcionesPanel opciones_;
    std::optional<QHash<QString, EntradaPlano>> planos_;
    QStringList idsPlanos_;
    std::vector<AvisoRevision> avisos_;
    std::size_t elementosPrevios_ = 0;
};

} // namespace vellisca
