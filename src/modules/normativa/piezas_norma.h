#pragma once

#include <QString>

class QAbstractButton;
class QLabel;
class QWidget;

namespace vellisca {

struct Norma;

// The state badge: its label, coloured by the kind of notice, the explanation as tooltip.
QLabel* insigniaEstado(const QString& estado, QWidget* padre);
// A small badge in one of the style sheet's tones.
QLabel* insignia(const QString& texto, const QString& tono, QWidget* padre);
// The star of a norm; the caller connects its click.
QAbstractButton* botonEstrella(bool marcada, QWidget* padre);
// Opens a norm's official address, refusing anything that is not http or https.
void abrirEnlaceOficial(const QString& direccion);

} // namespace vellisca
