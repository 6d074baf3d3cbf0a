#pragma once

#include <QFrame>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class QPushButton;
class QWidget;

namespace vellisca {

// How a screen works, as numbered steps (a bold lead-in and the rest) and an optional note. Closed with "Ocultar
// esta explicación", only a small " ¿Cómo funciona?" button stays, which opens it again. Whether it is closed is
// kept per id in the store's settings under `vellisca-bienvenida-{id}`; when the store cannot be read or written
// the card simply shows.
class TarjetaComoFunciona : public QFrame {
    Q_OBJECT

public:
    using Paso = std::pair<QString, QString>;

    TarjetaComoFunciona(const QString& id, const QString& titulo, const std::vector<Paso>& pasos,
                        const QString& nota = {}, QWidget* padre = nullptr);

    bool oculta() const { return oculta_; }
    void setOculta(bool oculta);
    static QString clave(const QString& id) { return QStringLiteral("vellisca-bienvenida-") + id; }
    // What the store says for that id; false when it cannot be read.
    static bool leerOculta(const QString& id);

private:
    void mostrarEstado();

    QString id_;
    QWidget* cuerpo_;
    QPushButton* abrir_;
    bool oculta_ = false;
};

} // namespace vellisca
