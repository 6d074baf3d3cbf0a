#pragma once

#include "modules/escala/modelo/sesion_medicion.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace vellisca {

class DocumentoEnlazado;
class Lienzo;
class Tarjeta;

// "Medir plano": a plan picture opened from a file or from its route id, calibrated with a known length and
// measured in real units. Each picture is remembered by its content id in `calibraciones`, written 400 ms after
// the last change and at once whenever the screen is left.
class PestanaMedir : public QWidget {
    Q_OBJECT

public:
    static constexpr int esperaGuardadoMs = 400;
    static constexpr int anchoPanel = 340;
    static constexpr int altoMinimo = 520;
    static constexpr int margenVentana = 250; // the frame above and below the canvas and the panel

    explicit PestanaMedir(const QString& id = {}, QWidget* padre = nullptr);
    ~PestanaMedir() override;

    // The route's id: another plan is loaded, the one shown stays.
    void mostrarId(const QString& id);
    // Asks for a picture and opens it.
    void abrirImagen();
    // Writes what is waiting to be written.
    void guardarYa();

    bool ocupado() const { return ocupado_; }
    const QString& idPlano() const { return id_; }
    SesionMedicion& sesion() { return sesion_; }
    Lienzo* lienzo() const { return lienzo_; }
    QPushButton* botonHerramienta(HerramientaMedir herramienta) const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    struct Abierta {
        QString id;
        QString nombre;
        QImage imagen;
        QString error;
    };

    QWidget* crearVacio();
    QWidget* crearPlano();
    void ejecutar(std::function<Abierta()> trabajo, std::function<void(const Abierta&)> alTerminar);
    void fijarOcupado(bool ocupado);
    void mostrarPlano(const Abierta& abierta, bool desdeArchivo);
    void cerrarPlano();
    void mostrarPagina(bool plano);
    void elegirHerramienta(HerramientaMedir herramienta);
    void actualizarHerramientas();
    void actualizarPanel();
    void actualizarAltura();
    void alCambiarPlano();
    void tratarResultado(const ResultadoMedir& resultado);
    void pedirReferencia(const ReferenciaPendiente& pendiente);
    bool teclado(int tecla);

    SesionMedicion sesion_;
    QString id_;
    std::unique_ptr<DocumentoEnlazado> enlace_;
    int solicitud_ = 0;
    bool ocupado_ = false;

    QWidget* vacio_ = nullptr;
    QPushButton* abrir_ = nullptr;
    QPushButton* otra_ = nullptr;
    QWidget* fila_ = nullptr;
    Lienzo* lienzo_ = nullptr;
    QLabel* ayuda_ = nullptr;
    std::map<HerramientaMedir, QPushButton*> botones_;
    QVBoxLayout* imagen_ = nullptr;
    QVBoxLayout* calibracion_ = nullptr;
    Tarjeta* tarjetaMediciones_ = nullptr;
    QVBoxLayout* mediciones_ = nullptr;
    QPointer<QWidget> dialogo_;
};

} // namespace vellisca
