#pragma once

#include "modules/paneles/exportar_panel.h"
#include "shell/dialogo.h"

#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace vellisca {

class Aviso;

// "Exportar panel": format, resolution and the project copy; the export runs on a worker with its step, a bar and
// a "Cancelar" that stops it at once, leaving no file. The file is encoded first into a temporary folder and the
// raster let go, then the save dialog asks where it goes; only a saved export is copied into the project.
class DialogoExportarPanel : public Dialogo {
    Q_OBJECT

public:
    // `fuentes` given by tests; by default the current data folder's.
    DialogoExportarPanel(const nlohmann::ordered_json& panel, QWidget* ventana,
                         std::optional<FuentesExportacion> fuentes = std::nullopt);
    ~DialogoExportarPanel() override;

    QString formato() const;
    void elegirFormato(const QString& id);
    int ppp() const;
    bool exportando() const { return estado_ != nullptr; }

    QComboBox* listaResoluciones() const { return resoluciones_; }
    QLabel* resumen() const { return resumen_; }
    QLabel* lineaProgreso() const { return linea_; }
    QProgressBar* barra() const { return barra_; }
    QCheckBox* copiaProyecto() const { return copia_; }
    QPushButton* botonExportar() const { return exportar_; }
    QPushButton* botonCancelar() const { return cancelar_; }

    void exportar();

signals:
    // After every export that ended (saved, cancelled or failed), for tests and the editor.
    void exportacionTerminada();

private:
    struct Estado;

    void actualizar();
    void terminar();

    nlohmann::ordered_json panel_;
    std::optional<FuentesExportacion> fuentes_;
    QButtonGroup* formatos_;
    QComboBox* resoluciones_;
    QLabel* resumen_;
    Aviso* avisoPdf_;
    QCheckBox* copia_ = nullptr;
    QLabel* linea_;
    QProgressBar* barra_;
    QPushButton* cancelar_;
    QPushButton* exportar_;
    QTimer* refresco_;
    std::shared_ptr<Estado> estado_;
    std::unique_ptr<QTemporaryDir> temporal_;
};

} // namespace vellisca
