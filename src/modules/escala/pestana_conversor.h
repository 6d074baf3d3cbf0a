/*
 * Declares the converter tab. It owns a length card and an area card, each with a value field, a
 * unit selector, and a table whose rows follow the order of the unit list.
 */
#pragma once

#include <QWidget>

namespace vellisca {

class CampoNumero;
class CampoSeleccion;
class TablaEscala;
class Tarjeta;

// One length or area in every unit at once.
class PestanaConversor : public QWidget {
    Q_OBJECT

public:
    explicit PestanaConversor(QWidget* padre = nullptr);

private:
    Tarjeta* crearLongitud();
    Tarjeta* crearArea();
    void convertirLongitud();
    void convertirArea();

    CampoNumero* longitud_ = nullptr;
    CampoSeleccion* unidadLongitud_ = nullptr;
    TablaEscala* tablaLongitud_ = nullptr;
    CampoNumero* area_ = nullptr;
    CampoSeleccion* unidadArea_ = nullptr;
    TablaEscala* tablaArea_ = nullptr;
};

} // namespace vellisca
