#pragma once

#include <QString>
#include <QStringList>

namespace vellisca {

// "Planta · alternativa C" → "Planta"; any other name stays as it is.
QString baseAlternativa(const QString& nombre);

// "{base} · alternativa X" with the first letter B…V that no existing drawing uses under that exact name, so a
// deleted alternative frees its letter and "Planta baja" does not count as an alternative of "Planta". Throws
// Error when all nineteen letters are taken.
QString nombreAlternativa(const QString& nombre, const QStringList& existentes);

} // namespace vellisca
