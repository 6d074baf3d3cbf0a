#pragma once

#include "modules/inicio/modelo/resumen_inicio.h"
#include "shell/pantalla_modulo.h"

class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace vellisca {

class SaludoMascota;
class Tarjeta;

// The home screen: a greeting with the nearest reminders and the big search box, direct links to the tools, and
// a summary of the student's work (recent projects, what is due, open tasks, recent files) with the maker's online
// resources. It only reads; everything it lists opens the screen that owns it.
class PantallaInicio : public PantallaModulo {
    Q_OBJECT

public:
    explicit PantallaInicio(QWidget* padre = nullptr);

    void mostrar(const QString&, const QString&) override {}
    bool dependeDe(const QString& coleccion) const override;
    bool ponerseAlDia() override;

    // Quick accesses in 4 columns, 2 when the window is at most 1200 px wide.
    static int columnasAccesos(int anchoVentana);
    bool resumenCargado() const { return cargado_; }
    SaludoMascota* saludo() const { return saludo_; }
    QPushButton* botonRecordatorios() const { return recordatorios_; }

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QWidget* crearBienvenida();
    QWidget* crearAccesos();
    QWidget* crearOnline();
    void cargar();
    void mostrarResumen(const ResumenInicio& resumen);
    void mostrarRecordatorios();
    void ajustarAvisoRecordatorios();
    void adaptarAncho();

    void llenarProyectos(const ResumenInicio& resumen);
    void llenarProximas(const ResumenInicio& resumen);
    void llenarTareas(const ResumenInicio& resumen);
    void llenarRecientes(const ResumenInicio& resumen);

    QLabel* saludoTexto_ = nullptr;
    QPushButton* recordatorios_ = nullptr;
    SaludoMascota* saludo_ = nullptr;
    QGridLayout* rejillaAccesos_ = nullptr;
    std::vector<QWidget*> accesos_;
    int columnasActuales_ = 0;
    QGridLayout* rejillaResumen_ = nullptr;
    QGridLayout* rejillaSegunda_ = nullptr;
    Tarjeta* proyectos_ = nullptr;
    Tarjeta* proximas_ = nullptr;
    Tarjeta* tareas_ = nullptr;
    Tarjeta* recientes_ = nullptr;
    Tarjeta* recursos_ = nullptr;
    bool cargado_ = false;
    int columnasResumen_ = 0;
    quint64 generacion_ = 0;
};

} // namespace vellisca
