#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace vellisca {

// A worked example for beginners, every number computed with the scale operations.
struct EjemploEscala {
    QString titulo;
    QStringList parrafos;                           // rich text: <b> marks the emphasised part
    QStringList pasos;                              // under the paragraphs, in a formula box
    std::vector<std::pair<QString, QString>> filas; // under the paragraphs, a two-column table
};

// The six examples, in order.
std::vector<EjemploEscala> ejemplosPrincipiantes();

} // namespace vellisca
