/*
 * Asks for one page out of a PDF's page count and makes its caller wait until the dialog closes.
 * `leida()` holds the rule: a whole number from 1 to `paginas`. On each change the accept button
 * is enabled from that rule, and `enviar()` stores the page in `elegida_` before closing.
 * `preguntarPaginaPdf` runs a local event loop that ends on `cerrado` or when the dialog is
 * destroyed. It returns `elegida()`, which stays empty when the dialog was cancelled.
 */
#include "modules/paint/dialogo_pagina_pdf.h"

#include "shell/campo_numero.h"

#include <QApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace vellisca {

using namespace Qt::StringLiterals;

DialogoPaginaPdf::DialogoPaginaPdf(const QString& titulo, const QString& accion, int paginas, QWidget* ventana)
    : Dialogo(titulo, ventana, 400)
    , paginas_(paginas)
{
    OpcionesCampoNumero opciones;
    opciones.id = u"paginaPdf"_s;
    opciones.autofoco = true;
    campo_ = new CampoNumero(u"Página (1 a %1)"_s.arg(paginas), 1, opciones);
    contenido()->addWidget(campo_);
    auto* aviso = new QLabel(u"El PDF tiene %1 páginas."_s.arg(paginas));
    aviso->setObjectName(u"fueraDeRango"_s);
    aviso->setProperty("clase", "error");
    aviso->hide();
    contenido()->addWidget(aviso);
    auto* cancelar = new QPushButton(u"Cancelar"_s);
    aceptar_ = new QPushButton(accion);
    aceptar_->setProperty("primario", true);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(cancelar);
    botones->addWidget(aceptar_);
    contenido()->addLayout(botones);
    // The range warning shows only for a whole number outside 1..`paginas`. A fraction such as 2.5
    // disables accept but shows no warning.
    connect(campo_, &CampoNumero::valorCambiado, this, [this, aviso](std::optional<double> valor) {
        aceptar_->setEnabled(leida().has_value());
        aviso->setVisible(valor && std::floor(*valor) == *valor && (*valor < 1 || *valor > paginas_));
    });
    connect(campo_->editor(), &QLineEdit::returnPressed, this, &DialogoPaginaPdf::enviar);
    connect(aceptar_, &QPushButton::clicked, this, &DialogoPaginaPdf::enviar);
    connect(cancelar, &QPushButton::clicked, this, &Dialogo::cerrar);
}

std::optional<int> DialogoPaginaPdf::leida() const
{
    const std::optional<double> valor = campo_->valor();
    // With 5 pages, 3 gives 3, while 0, 6, 2.5 or an empty field give nothing.
    if (!valor || std::floor(*valor) != *valor || *valor < 1 || *valor > paginas_)
        return std::nullopt;
    return int(*valor);
}

void DialogoPaginaPdf::enviar()
{
    // Both the accept button and Enter in the field come here, so an invalid value leaves the
    // dialog open with nothing chosen.
    if (const auto pagina = leida()) {
        elegida_ = pagina;
        cerrar();
    }
}

std::optional<int> preguntarPaginaPdf(QWidget* padre, const QString& titulo, const QString& accion, int paginas)
{
    QWidget* ventana = padre ? padre->window() : QApplication::activeWindow();
    // The reading of the PDF waits for the answer, so the dialog is waited for here.
    QPointer<DialogoPaginaPdf> dialogo = new DialogoPaginaPdf(titulo, accion, paginas, ventana);
    // Stays empty unless the dialog closed with a page stored in `elegida_`.
    std::optional<int> respuesta;
    QEventLoop espera;
    // `dialogo` is a QPointer and turns null once the dialog is destroyed, so it is checked before
    // `elegida()` is read.
    QObject::connect(dialogo, &Dialogo::cerrado, &espera, [&] {
        if (dialogo)
            respuesta = dialogo->elegida();
        espera.quit();
    });
    // Also ends the wait when the dialog is destroyed, so `exec()` is not left running if
    // `cerrado` never arrives.
    QObject::connect(dialogo, &QObject::destroyed, &espera, &QEventLoop::quit);
    dialogo->abrir();
    espera.exec();
    return respuesta;
}

std::optional<int> preguntarPaginaReferencia(QWidget* padre, int paginas)
{
    return preguntarPaginaPdf(padre, u"¿Qué página del PDF quieres usar?"_s, u"Usar página"_s, paginas);
}

std::optional<int> preguntarPaginaAnotar(QWidget* padre, int paginas)
{
    return preguntarPaginaPdf(padre, u"¿Qué página quieres anotar?"_s, u"Abrir página"_s, paginas);
}

} // namespace vellisca
