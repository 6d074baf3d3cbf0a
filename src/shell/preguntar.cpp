#include "shell/preguntar.h"

#include "base/identidad.h"

#include <QMessageBox>
#include <QPushButton>

namespace vellisca {

namespace {

std::function<bool(const QString&)>& respuestaFija()
{
    static std::function<bool(const QString&)> respuesta;
    return respuesta;
}

} // namespace

void responderPreguntasCon(std::function<bool(const QString& pregunta)> respuesta)
{
    respuestaFija() = std::move(respuesta);
}

bool preguntar(const QString& pregunta, QWidget* padre)
{
    if (respuestaFija())
        return respuestaFija()(pregunta);
    QMessageBox caja(QMessageBox::Question, identidad::nombreProducto, pregunta, QMessageBox::NoButton, padre);
    // Questions quote names the user typed: shown as written, never as markup.
    caja.setTextFormat(Qt::PlainText);
    QPushButton* si = caja.addButton(QStringLiteral("Sí"), QMessageBox::YesRole);
    caja.addButton(QStringLiteral("No"), QMessageBox::NoRole);
    si->setProperty("primario", true);
    caja.setDefaultButton(si);
    caja.exec();
    return caja.clickedButton() == si;
}

} // namespace vellisca
