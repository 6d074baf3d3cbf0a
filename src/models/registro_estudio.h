#pragma once

#include <QString>

#include <map>

namespace vellisca {

// Where finished work blocks are counted, one count per local date (YYYY-MM-DD).
class RegistroEstudio {
public:
    virtual ~RegistroEstudio() = default;

    // The blocks recorded on that date, 0 when there is no record. May throw when the storage fails.
    virtual int bloques(const QString& fecha) = 0;
    // Replaces the count of that date. May throw when the storage fails.
    virtual void guardar(const QString& fecha, int bloques) = 0;
};

// Counts kept for this run of the program only.
class RegistroEstudioEnMemoria : public RegistroEstudio {
public:
    int bloques(const QString& fecha) override;
    void guardar(const QString& fecha, int bloques) override;

private:
    std::map<QString, int> bloques_;
};

} // namespace vellisca
