/*
 * Keeps the single appearance object that turns theme, interface size and window width into the
 * application's font, palette and style sheet. aplicar and ajustarAnchoVentana record their inputs
 * and call reconstruir only when something that matters changed; reconstruir recomputes the root
 * font size, restyles the application and emits cambiada. retenerHoja and soltarHoja bracket a
 * period in which the style sheet is deferred and then applied once.
 */
#include "shell/apariencia.h"

#include "base/ajustes.h"
#include "render/fuentes_panel.h"
#include "shell/aviso_flotante.h"
#include "shell/hoja_estilo.h"

#include <QApplication>
#include <QPalette>

#include <cmath>

namespace vellisca {

Apariencia& Apariencia::instancia()
{
    // Created on the first call and not deleted, so it lives until the program ends.
    static Apariencia* unica = new Apariencia;
    return *unica;
}

int Apariencia::rem(double unidades) const
{
    // Rounds half up: 1.5 units at a 16-pixel root give 24.
    return static_cast<int>(std::floor(unidades * fuenteRaiz_ + 0.5));
}

void Apariencia::aplicar(NombreTema tema, TamanoInterfaz tamano)
{
    // The first call always rebuilds; later calls with the same theme and size do nothing.
    if (aplicada_ && tema == tema_ && tamano == tamano_)
        return;
    tema_ = tema;
    tamano_ = tamano;
    aplicada_ = true;
    reconstruir();
}

void Apariencia::ajustarAnchoVentana(int ancho)
{
    if (ancho == anchoVentana_)
        return;
    anchoVentana_ = ancho;
    // The width is recorded even before the first aplicar; a rebuild happens only when the new
    // width changes the root font size.
    if (aplicada_ && tamanoFuenteRaiz(tamano_, anchoVentana_) != fuenteRaiz_)
        reconstruir();
}

namespace {

QPalette paletaDe(const Apariencia& a)
{
    QPalette p;
    p.setColor(QPalette::Window, a.color(Rol::fondo));
    p.setColor(QPalette::WindowText, a.color(Rol::texto));
    p.setColor(QPalette::Base, a.color(Rol::tarjeta));
    p.setColor(QPalette::AlternateBase, a.color(Rol::fondo));
    p.setColor(QPalette::Text, a.color(Rol::texto));
    p.setColor(QPalette::PlaceholderText, a.color(Rol::texto3));
    p.setColor(QPalette::Button, a.color(Rol::tarjeta));
    p.setColor(QPalette::ButtonText, a.color(Rol::texto));
    p.setColor(QPalette::ToolTipBase, a.color(Rol::oscuro));
    p.setColor(QPalette::ToolTipText, a.color(Rol::oscuroTexto));
    p.setColor(QPalette::Highlight, a.color(Rol::amarillo));
    // Selected text stays dark ink in every theme, over the yellow highlight.
    p.setColor(QPalette::HighlightedText, QColor(0x11, 0x11, 0x11));
    p.setColor(QPalette::Link, a.color(Rol::enlace));
    p.setColor(QPalette::Mid, a.color(Rol::borde));
    p.setColor(QPalette::Dark, a.color(Rol::bordeFuerte));
    p.setColor(QPalette::Disabled, QPalette::Text, a.color(Rol::texto3));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, a.color(Rol::texto3));
    p.setColor(QPalette::Disabled, QPalette::WindowText, a.color(Rol::texto3));
    return p;
}

QFont fuenteCuerpo(double pixeles)
{
    QFont fuente;
    fuente.setFamilies({QStringLiteral("Segoe UI Variable Text"), QStringLiteral("Segoe UI"),
                        QStringLiteral("Helvetica Neue"), QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                        QStringLiteral("DejaVu Sans")});
    fuente.setPixelSize(static_cast<int>(std::floor(pixeles + 0.5)));
    return fuente;
}

} // namespace

void Apariencia::reconstruir()
{
    // A width of 0, not yet known, falls back to the initial root size.
    fuenteRaiz_ = anchoVentana_ > 0 ? tamanoFuenteRaiz(tamano_, anchoVentana_) : fuenteRaizInicial;
    // Without a QApplication nothing is restyled, but cambiada is still emitted.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        app->setFont(fuenteCuerpo(fuenteRaiz_));
        app->setPalette(paletaDe(*this));
        // A held sheet is written only when it is applied.
        if (hojaRetenida_)
            hojaPendiente_ = true;
        else
            app->setStyleSheet(hojaDeEstilo(tema_, fuenteRaiz_));
    }
    emit cambiada();
}

void Apariencia::retenerHoja()
{
    hojaRetenida_ = true;
}

void Apariencia::soltarHoja()
{
    if (!hojaRetenida_)
        return;
    hojaRetenida_ = false;
    // A sheet deferred while held is applied once now; the pending flag is cleared either way.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()); app && hojaPendiente_)
        app->setStyleSheet(hojaDeEstilo(tema_, fuenteRaiz_));
    hojaPendiente_ = false;
}

void Apariencia::seguirAjustes(std::optional<NombreTema> temaForzado)
{
    Ajustes& ajustes = Ajustes::instancia();
    // temaForzado is captured by value, so a forced theme keeps winning on every later settings
    // change.
    auto aplicarAjustes = [&ajustes, temaForzado] {
        instancia().aplicar(temaForzado.value_or(ajustes.tema()), ajustes.tamano());
    };
    // Static connections let a later call replace the earlier handlers instead of adding more.
    static QMetaObject::Connection conexion;
    static QMetaObject::Connection conexionFallos;
    QObject::disconnect(conexion);
    QObject::disconnect(conexionFallos);
    conexion = connect(&ajustes, &Ajustes::cambiados, &instancia(), aplicarAjustes);
    conexionFallos = connect(&ajustes, &Ajustes::guardadoFallido, &instancia(), [](const QString& motivo) {
        avisar(QStringLiteral("No se pudieron guardar los ajustes: %1").arg(motivo), TipoMensaje::error);
    });
    aplicarAjustes();
}

void Apariencia::cargarFuentes()
{
    // The panels' other faces are registered when a panel is first drawn.
    registrarFuentesTitulo();
}

QFont Apariencia::fuenteTitulo(int pixeles, int peso)
{
    QFont fuente;
    fuente.setFamilies({QStringLiteral("Montserrat"), QStringLiteral("Segoe UI"), QStringLiteral("DejaVu Sans")});
    fuente.setPixelSize(pixeles);
    // The weight is passed as an int on the 100 to 900 scale, 700 being bold.
    fuente.setWeight(static_cast<QFont::Weight>(peso));
    return fuente;
}

QFont Apariencia::fuenteMonoespaciada(int pixeles)
{
    QFont fuente;
    fuente.setFamilies({QStringLiteral("Cascadia Mono"), QStringLiteral("Consolas"), QStringLiteral("SF Mono"),
                        QStringLiteral("Menlo"), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono")});
    // The hint lets Qt fall back to some monospaced face when none of the listed families is
    // installed.
    fuente.setStyleHint(QFont::Monospace);
    fuente.setPixelSize(pixeles);
    return fuente;
}

} // namespace vellisca
