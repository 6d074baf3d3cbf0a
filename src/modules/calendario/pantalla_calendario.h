#pragma once

#include "models/agenda.h"
#include "shell/pantalla_modulo.h"

#include <QPointer>

#include <vector>

class QBoxLayout;
class QGridLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QWidget;

namespace vellisca {

class CeldaMes;
class ColumnaSemana;
class Dialogo;
class Pestanas;
class TarjetaDia;

// The calendar: a month or week grid of the student's events, project deliveries and task due dates, the selected
// day's agenda and the legend. Routes: calendario, calendario/dia/{YYYY-MM-DD}.
class PantallaCalendario : public PantallaModulo {
    Q_OBJECT

public:
    inline static const QString vistaMes = QStringLiteral("mes");
    inline static const QString vistaSemana = QStringLiteral("semana");

    explicit PantallaCalendario(QWidget* padre = nullptr);

    void mostrar(const QString& sub, const QString& id) override;
    bool dependeDe(const QString& coleccion) const override;
    bool ponerseAlDia() override;

    const QString& seleccionada() const { return seleccionada_; }
    const QString& vista() const { return vista_; }
    void setVista(const QString& vista);
    void seleccionar(const QString& fecha);
    void anterior();
    void siguiente();
    void irAHoy();
    // "{mes} de {año}" or "Semana del {d} de {mes}".
    QString tituloPeriodo() const;

    void nuevoEvento(const QString& fecha);
    void abrirElemento(const ElementoAgenda& elemento);

    // The cell or column of a date on screen, or null.
    CeldaMes* celda(const QString& fecha) const;
    ColumnaSemana* columna(const QString& fecha) const;
    TarjetaDia* tarjetaDia() const { return tarjetaDia_; }
    Dialogo* dialogo() const { return dialogo_; }
    Pestanas* pestanas() const { return pestanas_; }

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void recargar();
    void refrescar();
    void alternarTarea(const QString& id, bool hecha);
    QWidget* crearBarra();
    QWidget* crearMes();
    QWidget* crearSemana();
    QWidget* crearLeyenda();

    QString seleccionada_;
    QString vista_ = vistaMes;
    DatosAgenda datos_;

    QLabel* titulo_ = nullptr;
    Pestanas* pestanas_ = nullptr;
    QBoxLayout* cuerpo_ = nullptr;
    QWidget* lateral_ = nullptr;
    QStackedWidget* vistas_ = nullptr;
    QGridLayout* rejilla_ = nullptr;
    std::vector<CeldaMes*> celdas_;
    std::vector<ColumnaSemana*> columnas_;
    TarjetaDia* tarjetaDia_ = nullptr;
    QPointer<Dialogo> dialogo_;
};

} // namespace vellisca
