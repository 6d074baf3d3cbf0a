#include "shell/preguntar.h"

#include "base/identidad.h"
#include "shell/dialogo_confirmacion.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>

namespace vellisca {

namespace {

std::function<bool(const QString&)>& respuestaFija()
{
    static std::function<bool(const QString&)> respuesta;
    return respuesta;
}

// Before there is a window (nothing to lay a dialog over): the system's question box.
bool preguntarSinVentana(const QString& pregunta)
{
    QMessageBox caja(QMessageBox::Question, identidad::nombreProducto, pregunta, QMessageBox::NoButton, nullptr);
    // Questions quote names the user typed: shown as written, never as markup.
    caja.setTextFormat(Qt::PlainText);
    QPushButton* si = caja.addButton(QStringLiteral("Sí"), QMessageBox::YesRole);
    caja.addButton(QStringLiteral("No"), QMessageBox::NoRole);
    si->setProperty("primario", true);
    caja.setDefaultButton(si);
    caja.exec();
    return caja.clickedButton() == si;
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
    QWidget* ventana = padre ? padre->window() : QApplication::activeWindow();
    if (!ventana)
        return preguntarSinVentana(pregunta);
    // The program's own dialog over the window, waited for here as the caller needs the answer now.
    bool respuesta = false;
    QEventLoop espera;
    auto* dialogo = new DialogoConfirmacion(QStringLiteral("Confirmar"), pregunta, QStringLiteral("Sí"), ventana,
                                            [&respuesta] { respuesta = true; }, QStringLiteral("No"));
    QObject::connect(dialogo, &Dialogo::cerrado, &espera, &QEventLoop::quit);
    QObject::connect(dialogo, &QObject::destroyed, &espera, &QEventLoop::quit);
    dialogo->abrir();
    espera.exec();
    return respuesta;
}

} // namespace vellisca
