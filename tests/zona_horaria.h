// Runs a part of a test as if the computer were in another time zone.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

class ZonaHoraria {
public:
    explicit ZonaHoraria(const char* zona) : habia_(qEnvironmentVariableIsSet("TZ")), antes_(qgetenv("TZ"))
    {
        qputenv("TZ", zona);
        tzset();
    }
    ~ZonaHoraria()
    {
        if (habia_)
            qputenv("TZ", antes_);
        else
            qunsetenv("TZ");
        tzset();
    }
    ZonaHoraria(const ZonaHoraria&) = delete;
    ZonaHoraria& operator=(const ZonaHoraria&) = delete;

private:
    bool habia_;
    QByteArray antes_;
};
