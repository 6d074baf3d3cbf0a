#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

namespace vellisca {

// One program per data folder: two windows over the same store would each save their own copy of a document and
// lose the other's edits. The first program holds a lock in the folder and listens; a later start on the same
// folder hands it its route and leaves. A lock left by a program that died is taken over.
class InstanciaUnica : public QObject {
    Q_OBJECT

public:
    explicit InstanciaUnica(const QString& carpetaDatos, QObject* padre = nullptr);
    ~InstanciaUnica() override;

    // Takes the folder's lock and starts listening; false when another running program holds it.
    bool tomar();

    // Gives the route to the program that holds the folder; false when none answers.
    bool entregarRuta(const QString& ruta) const;

signals:
    // A later start asked for this route (empty: just show the window).
    void rutaRecibida(const QString& ruta);

private:
    void leerConexiones();

    QString nombreServidor_;
    QLockFile cerrojo_;
    QLocalServer* servidor_ = nullptr;
};

} // namespace vellisca
