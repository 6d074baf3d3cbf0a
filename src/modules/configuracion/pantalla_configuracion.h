#pragma once

#include "shell/pantalla_modulo.h"

#include <nlohmann/json.hpp>

#include <utility>
#include <vector>

class QDateTime;

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

namespace vellisca {

class Ajustes;
class CampoSeleccion;
class Tarjeta;

// Preferences, where the data lives, backups, the trash and the version.
class PantallaConfiguracion : public PantallaModulo {
    Q_OBJECT

public:
    explicit PantallaConfiguracion(QWidget* padre = nullptr);
    void mostrar(const QString&, const QString&) override {}

    // Suggested backup name for a moment: the UTC date decides it.
    static QString nombreRespaldo(const QDateTime& momento);
    // "Elemento" column of the trash: code and name, else title, else the id.
    static QString nombreElementoPapelera(const nlohmann::ordered_json& entrada);
    static QString etiquetaColeccion(const QString& coleccion);

    void exportarRespaldo();
    void importarRespaldo();
    void vaciarPapelera();
    // None until the trash first holds something.
    QTableWidget* tablaPapelera() const { return tablaPapelera_; }

private:
    Tarjeta* crearPreferencias(QWidget* padre);
    Tarjeta* crearDatos(QWidget* padre);
    Tarjeta* crearAcercaDe(QWidget* padre);
    void recargarPapelera();
    QTableWidget* crearTablaPapelera();
    // Every control shows the stored settings, also after something else changed them (an imported backup).
    void mostrarAjustes();
    void restaurar(const QString& coleccion, const QString& id);

    QLineEdit* nombre_ = nullptr;
    CampoSeleccion* tema_ = nullptr;
    CampoSeleccion* tamano_ = nullptr;
    using LecturaInterruptor = bool (Ajustes::*)() const;
    std::vector<std::pair<QCheckBox*, LecturaInterruptor>> interruptores_;
    Tarjeta* papelera_;
    QPushButton* vaciar_;
    QWidget* papeleraVacia_;
    QTableWidget* tablaPapelera_ = nullptr;
};

} // namespace vellisca
