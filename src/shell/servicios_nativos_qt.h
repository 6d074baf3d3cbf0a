#pragma once

#include "files/servicios_nativos.h"

#include <QPointer>
#include <QWidget>

namespace vellisca {

// The desktop's own dialogs and opener, and full screen for one window.
class ServiciosNativosQt : public ServiciosNativos {
public:
    explicit ServiciosNativosQt(QWidget* ventana = nullptr);

    QStringList dialogoAbrir(const std::vector<FiltroArchivo>& filtros, bool varios) override;
    std::optional<QString> dialogoGuardar(const QString& nombreSugerido,
                                          const std::vector<FiltroArchivo>& filtros) override;
    bool abrirRuta(const QString& rutaAbsoluta) override;
    bool abrirUrl(const QUrl& direccion) override;
    bool pantallaCompleta() const override;
    void establecerPantallaCompleta(bool activa) override;

    // The dialogs' type list: "Imágenes (*.png *.PNG …);;PDF (*.pdf *.PDF)". Both letter cases are listed
    // because some file choosers match patterns case-sensitively, and cameras write .JPG.
    static QString textoFiltros(const std::vector<FiltroArchivo>& filtros);

private:
    void recuperarFoco();
    QPointer<QWidget> ventana_;
    QString ultimaCarpeta_;
};

} // namespace vellisca
