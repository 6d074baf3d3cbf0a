#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace vellisca {

class CampoSeleccion;
class EscalaActual;
class VistaReglaGrafica;

// The graphic scale of the shared scale: its preview, the working of one segment and the SVG export.
class PestanaRegla : public QWidget {
    Q_OBJECT

public:
    // Asks where to save and writes the file: the path written, nothing when the user cancels; throws Error when
    // writing fails. Replaceable so tests need no native dialog.
    using GuardarArchivo =
        std::function<std::optional<QString>(QWidget* padre, const QString& nombreSugerido, const QByteArray& contenido)>;
    static GuardarArchivo& guardarArchivo();

    explicit PestanaRegla(EscalaActual* escala, QWidget* padre = nullptr);

    void exportar();

private:
    void actualizar();

    EscalaActual* escala_;
    CampoSeleccion* tramos_;
    CampoSeleccion* largo_;
    VistaReglaGrafica* vista_;
    QLabel* formula_;
};

} // namespace vellisca
