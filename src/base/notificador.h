#pragma once

#include <QObject>
#include <QString>

namespace vellisca {

// Lets code without widgets tell the user something: the window shows it as a toast.
class Notificador : public QObject {
    Q_OBJECT

public:
    static Notificador& instancia();

    void avisar(const QString& texto, bool esError = false) { emit mensaje(texto, esError); }

signals:
    void mensaje(const QString& texto, bool esError);

private:
    Notificador() = default;
};

} // namespace vellisca
