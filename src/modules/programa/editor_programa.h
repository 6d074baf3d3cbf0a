#pragma once

#include "models/programa.h"

#include <QWidget>

#include <functional>
#include <map>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace vellisca {

class Aviso;
class CampoNumero;
class DocumentoEnlazado;
class SelectorProyecto;

// One programme: its zones with their room tables, the live area summary and the actions. Adding or deleting zones
// and rooms and changing the project are written at once; typing after the binding's pause.
class EditorPrograma : public QWidget {
    Q_OBJECT

public:
    explicit EditorPrograma(const QString& id, QWidget* padre = nullptr);

    const QString& id() const { return id_; }
    QString nombre() const;
    const Programa& programa() const { return programa_; }
    DocumentoEnlazado* documento() const { return documento_; }
    // Writes what is pending; false keeps the user here.
    bool puedeDejarse();

    // The action buttons by their text, for the keyboard and for tests.
    QPushButton* accion(const QString& texto) const;
    QLabel* resumen(const QString& clave) const; // "neta", "circulacion", "muros", "total", "formula"
    Aviso* avisos() const { return avisos_; }

    void exportarCsv();
    void exportarPdf();
    void crearDiagrama(const QString& tipo);
    void crearMatriz();
    void duplicar();
    void eliminar();
    void agregarZona();

private:
    void construir();
    QWidget* crearColumnaLateral();
    void reconstruirSecciones();
    QWidget* crearSeccion(const ZonaPrograma* zona);
    // Applies an edit to the programme in memory and hands it to the binding.
    void cambiar(const std::function<void(Programa&)>& edicion, bool inmediato, bool reconstruir);
    void actualizarTotales();

    QString id_;
    DocumentoEnlazado* documento_;
    Programa programa_;
    nlohmann::ordered_json leido_; // as stored: what this version does not write is kept from it
    QStackedWidget* estados_;
    QLineEdit* nombre_ = nullptr;
    QVBoxLayout* secciones_ = nullptr;
    std::map<QString, QPushButton*> acciones_;
    std::map<QString, QLabel*> resumen_;
    std::map<QString, QLabel*> subtotalesAmbiente_;
    std::map<QString, QLabel*> insigniasZona_;
    CampoNumero* circulacion_ = nullptr;
    CampoNumero* muros_ = nullptr;
    QVBoxLayout* distribucion_ = nullptr;
    SelectorProyecto* proyecto_ = nullptr;
    QPlainTextEdit* descripcion_ = nullptr;
    Aviso* avisos_ = nullptr;
};

} // namespace vellisca
