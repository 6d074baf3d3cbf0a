#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace vellisca {

// A yes/no question before a destructive or far-reaching action. True for yes.
bool preguntar(const QString& pregunta, QWidget* padre = nullptr);

// Tests answer in place of the user; an empty function brings back the real dialog.
void responderPreguntasCon(std::function<bool(const QString& pregunta)> respuesta);

} // namespace vellisca
