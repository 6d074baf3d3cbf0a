#pragma once

#include <QString>

#include <stdexcept>

namespace vellisca {

// A failure the user should read: it carries the Spanish text that screens show in a toast or under a field.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& mensaje) : std::runtime_error(mensaje.toStdString()), mensaje_(mensaje) {}

    const QString& mensaje() const noexcept { return mensaje_; }

private:
    QString mensaje_;
};

} // namespace vellisca
