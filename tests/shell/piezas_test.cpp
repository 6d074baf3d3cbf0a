/*
 * Tests the shared interface pieces one behaviour at a time: number, time and selection fields,
 * the overlay dialog and the yes/no question, the floating toast, tabs, the logo and theme
 * switching, field labels, notices and formula boxes. Most tests build a widget and drive it with
 * QTest key and mouse clicks. They then check signals caught by QSignalSpy, text, properties or
 * sampled pixels. The dialog tests share the DialogoPrueba fixture's shown 1200×800 window. Each
 * test that changes the global theme sets the light theme back at its end.
 */
#include "shell/apariencia.h"
#include "shell/aviso.h"
#include "shell/aviso_flotante.h"
#include "shell/campo_hora.h"
#include "shell/campo_numero.h"
#include "shell/cabecera.h"
#include "shell/campo_seleccion.h"
#include "shell/cuadro_formula.h"
#include "shell/dialogo.h"
#include "shell/dialogo_confirmacion.h"
#include "shell/etiqueta_campo.h"
#include "shell/icono_vista.h"
#include "shell/logotipo.h"
#include "shell/pestanas.h"
#include "shell/preguntar.h"
#include "shell/tarjeta.h"
#include "shell/vacio.h"

#include "impresion_qt.h"

#include "esperar.h"

#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QTimeEdit>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

using namespace vellisca;

namespace {

// Each step empties the editor and types a text, then checks the value last reported by
// valorCambiado, the message under the field and the invalid flag.
TEST(CampoNumero, InformaNuloYMuestraElMensaje)
{
    OpcionesCampoNumero opciones;
    opciones.minimo = 0;
    opciones.ayuda = QStringLiteral("En metros.");
    opciones.sufijo = QStringLiteral("m");
    CampoNumero campo(QStringLiteral("Largo"), 2.5, opciones);
    campo.show();
    QSignalSpy valores(&campo, &CampoNumero::valorCambiado);
    EXPECT_EQ(campo.texto(), QStringLiteral("2.5"));
    EXPECT_EQ(campo.mensaje(), QStringLiteral("En metros."));

    struct Paso {
        const char* escrito;
        std::optional<double> informado;
        const char* mensaje;
    };
    // A value below the minimum and a non-number both report no value and show an error. An empty
    // field also reports no value, but shows no message and is not invalid. A comma is read as the
    // decimal separator, so "1,5" gives 1.5, and any valid number brings back the help text.
    const Paso pasos[] = {
        {"-1", std::nullopt, "Debe ser al menos 0."},
        {"abc", std::nullopt, "No es un número válido."},
        {"", std::nullopt, ""},
        {"1,5", 1.5, "En metros."},
        {"0", 0.0, "En metros."},
    };
    for (const Paso& paso : pasos) {
        valores.clear();
        campo.editor()->selectAll();
        // Backspace over the selection empties the editor, so each step's typing starts from empty
        // text.
        QTest::keyClick(campo.editor(), Qt::Key_Backspace);
        QTest::keyClicks(campo.editor(), QString::fromUtf8(paso.escrito));
        ASSERT_FALSE(valores.isEmpty()) << paso.escrito;
        EXPECT_EQ(valores.last().at(0).value<std::optional<double>>(), paso.informado) << paso.escrito;
        EXPECT_EQ(campo.mensaje(), QString::fromUtf8(paso.mensaje)) << paso.escrito;
        // The field is invalid exactly when no value is reported and something was typed, which
        // leaves out the empty step.
        EXPECT_EQ(campo.invalido(), paso.informado == std::nullopt && *paso.escrito != '\0') << paso.escrito;
    }
}

// setValor keeps the typed text while it parses to the same number ("1," is 1.0). It replaces the
// text when the number differs and clears it for no value.
TEST(CampoNumero, ElTextoEscritoNoSePisaMientrasValgaLoMismo)
{
    CampoNumero campo(QStringLiteral("Escala"), 1.0);
    campo.editor()->clear();
    QTest::keyClicks(campo.editor(), QStringLiteral("1,"));
    campo.setValor(1.0);
    EXPECT_EQ(campo.texto(), QStringLiteral("1,"));
    campo.setValor(2.0);
    EXPECT_EQ(campo.texto(), QStringLiteral("2"));
    campo.setValor(std::nullopt);
    EXPECT_EQ(campo.texto(), QString());
}

// A time field built without a time starts with its editor disabled. Comparing one background
// pixel of the two editors shows that the disabled one is drawn differently.
TEST(CampoHora, ApagadoSeVeApagado)
{
    CampoHora apagado(QStringLiteral("Hora (opcional)"));
    CampoHora encendido(QStringLiteral("Hora (opcional)"), QStringLiteral("08:00"));
    for (CampoHora* campo : {&apagado, &encendido}) {
        campo->resize(200, 70);
        campo->show();
    }
    ASSERT_FALSE(apagado.editor()->isEnabled());
    const QImage imagenApagado = apagado.editor()->grab().toImage();
    const QImage imagenEncendido = encendido.editor()->grab().toImage();
    // Inside the border, above the digits: the field's own background.
    const QPoint punto(imagenApagado.width() / 2, 4);
    EXPECT_NE(imagenApagado.pixel(punto), imagenEncendido.pixel(punto));
}

// The combo shows the label of the current value, but the signal carries the value itself. A plain
// string list serves as both values and labels.
TEST(CampoSeleccion, ValoresYTextos)
{
    CampoSeleccion campo(QStringLiteral("oscuro"),
                         std::vector<OpcionSeleccion>{{QStringLiteral("claro"), QStringLiteral("Claro")},
                                                      {QStringLiteral("oscuro"), QStringLiteral("Oscuro")}},
                         QStringLiteral("Tema"));
    EXPECT_EQ(campo.combo()->currentText(), QStringLiteral("Oscuro"));
    QSignalSpy cambios(&campo, &CampoSeleccion::valorCambiado);
    // Emitting activated directly stands in for the user picking the first entry, which must
    // report "claro".
    campo.combo()->activated(0);
    ASSERT_EQ(cambios.size(), 1);
    EXPECT_EQ(cambios[0][0].toString(), QStringLiteral("claro"));

    CampoSeleccion simple(QStringLiteral("B"), QStringList{QStringLiteral("A"), QStringLiteral("B")});
    EXPECT_EQ(simple.valor(), QStringLiteral("B"));
}

// The fixture's window is what the dialogs cover. SetUp waits until it is exposed so that the
// geometry checks see its real size.
class DialogoPrueba : public ::testing::Test {
protected:
    void SetUp() override
    {
        ventana.resize(1200, 800);
        ventana.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    }
    QWidget ventana;
};

// The dialog covers the whole parent window and its box is 520 wide. Focus goes to the line edit
// even though the button was added before it, and Escape emits cerrado once.
TEST_F(DialogoPrueba, EnfocaElPrimerCampoYSeCierraConEscape)
{
    auto* dialogo = new Dialogo(QStringLiteral("Nuevo"), &ventana);
    auto* boton = new QPushButton(QStringLiteral("Otro"));
    auto* campo = new QLineEdit;
    dialogo->contenido()->addWidget(boton);
    dialogo->contenido()->addWidget(campo);
    QSignalSpy cerrado(dialogo, &Dialogo::cerrado);
    dialogo->abrir();
    EXPECT_EQ(dialogo->geometry(), ventana.rect());
    EXPECT_EQ(dialogo->caja()->width(), 520);
    EXPECT_TRUE(esperarHasta([&] { return (QApplication::focusWidget()) == (campo); }));
    QTest::keyClick(campo, Qt::Key_Escape);
    EXPECT_EQ(cerrado.size(), 1);
}

// Escape while the combo's popup is open closes only the popup: the dialog stays visible and keeps
// the typed name. The next Escape closes the dialog.
TEST_F(DialogoPrueba, EscapeEnUnaListaAbiertaCierraSoloLaLista)
{
    auto* dialogo = new Dialogo(QStringLiteral("Nuevo"), &ventana);
    auto* nombre = new QLineEdit;
    auto* lista = new QComboBox;
    lista->addItems({QStringLiteral("Uno"), QStringLiteral("Dos")});
    dialogo->contenido()->addWidget(nombre);
    dialogo->contenido()->addWidget(lista);
    QSignalSpy cerrado(dialogo, &Dialogo::cerrado);
    dialogo->abrir();
    QTest::keyClicks(nombre, QStringLiteral("Casa taller"));

    lista->showPopup();
    // The test waits for the popup to become the active popup before sending Escape to it.
    ASSERT_TRUE(esperarHasta([] { return QApplication::activePopupWidget() != nullptr; }));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    EXPECT_TRUE(esperarHasta([] { return QApplication::activePopupWidget() == nullptr; }));
    EXPECT_EQ(cerrado.size(), 0);
    EXPECT_TRUE(dialogo->isVisible());
    EXPECT_EQ(nombre->text(), QStringLiteral("Casa taller"));

    QTest::keyClick(nombre, Qt::Key_Escape); // the next one closes the dialog
    EXPECT_EQ(cerrado.size(), 1);
}

// A question is the program's own dialog over the window; "Sí" answers yes, "No" and Escape answer no.
TEST_F(DialogoPrueba, PreguntarUsaElDialogoDelProgramaYEsperaLaRespuesta)
{
    // preguntar returns only once it has an answer, so the answer is scheduled beforehand. A zero
    // single-shot timer fires while the question is waiting, finds the DialogoConfirmacion child,
    // checks that it covers the window and acts on it.
    auto responder = [this](auto&& accion) {
        QTimer::singleShot(0, &ventana, [this, accion] {
            auto* dialogo = ventana.findChild<DialogoConfirmacion*>();
            ASSERT_NE(dialogo, nullptr);
            EXPECT_EQ(dialogo->geometry(), ventana.rect());
            accion(dialogo);
        });
    };
    responder([](DialogoConfirmacion* d) { QTest::mouseClick(d->botonConfirmar(), Qt::LeftButton); });
    EXPECT_TRUE(preguntar(QStringLiteral("¿Borrar esta nota?"), &ventana));
    // Deleting the answered dialog right away stops findChild in the next round from finding it
    // instead of the new one.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    responder([](DialogoConfirmacion* d) {
        EXPECT_EQ(d->botonCancelar()->text(), QStringLiteral("No"));
        QTest::mouseClick(d->botonCancelar(), Qt::LeftButton);
    });
    EXPECT_FALSE(preguntar(QStringLiteral("¿Borrar esta nota?"), &ventana));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    responder([](DialogoConfirmacion* d) { QTest::keyClick(d, Qt::Key_Escape); });
    EXPECT_FALSE(preguntar(QStringLiteral("¿Borrar esta nota?"), &ventana));
}

// A click at the centre of the 700-wide box leaves the dialog open. A click near the window's
// corner, on the backdrop, closes it.
TEST_F(DialogoPrueba, UnClicEnElFondoLoCierraYEnLaCajaNo)
{
    auto* dialogo = new Dialogo(QStringLiteral("Datos"), &ventana, 700);
    dialogo->contenido()->addWidget(new QLabel(QStringLiteral("contenido")));
    QSignalSpy cerrado(dialogo, &Dialogo::cerrado);
    dialogo->abrir();
    QTest::mouseClick(dialogo, Qt::LeftButton, {}, dialogo->caja()->geometry().center());
    EXPECT_EQ(cerrado.size(), 0);
    QTest::mouseClick(dialogo, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(cerrado.size(), 1);
}

// anchoCaja keeps the requested width when it fits and otherwise caps it at 92% of the window: 900
// in 800 gives 736, and 520 in 500 gives 460.
TEST(Dialogo, AnchoDeLaCaja)
{
    EXPECT_EQ(Dialogo::anchoCaja(520, 1440), 520);
    EXPECT_EQ(Dialogo::anchoCaja(900, 800), 736); // 92 % of the window
    EXPECT_EQ(Dialogo::anchoCaja(520, 500), 460);
}

// A new message replaces the old one in the same toast and restarts its timer with the full error
// duration. The toast sits at the bottom right inside its margins and is no wider than
// anchoMaximo.
TEST(AvisoFlotante, ElNuevoReemplazaAlAnteriorConSuDuracionEntera)
{
    QWidget ventana;
    ventana.resize(1200, 800);
    ventana.show();
    AvisoFlotante* aviso = AvisoFlotante::instalarEn(&ventana);
    avisar(QStringLiteral("Primero"));
    // Waiting 300 ms first lets the restanteMs check tell a restarted timer from one that kept
    // running.
    QTest::qWait(300);
    avisar(QStringLiteral("Algo falló"), TipoMensaje::error);
    EXPECT_EQ(aviso->texto(), QStringLiteral("Algo falló"));
    EXPECT_EQ(aviso->tipo(), TipoMensaje::error);
    EXPECT_GT(aviso->restanteMs(), AvisoFlotante::duracionError - 200);
    EXPECT_EQ(ventana.findChildren<AvisoFlotante*>().size(), 1);
    // Bottom right, clear of the mascot button.
    EXPECT_EQ(aviso->geometry().right() + 1, ventana.width() - AvisoFlotante::margenDerecho);
    EXPECT_EQ(aviso->geometry().bottom() + 1, ventana.height() - AvisoFlotante::margenInferior);
    EXPECT_LE(aviso->width(), AvisoFlotante::anchoMaximo);

    avisar(QStringLiteral("Guardado"));
    // The success message brings the remaining time down to at most the ok duration, and a click
    // hides the toast.
    EXPECT_LE(aviso->restanteMs(), AvisoFlotante::duracionOk);
    QTest::mouseClick(aviso, Qt::LeftButton);
    EXPECT_FALSE(aviso->isVisible());
}

// A short message on one line; in both themes the toast's icon stands out from its background.
TEST(AvisoFlotante, UnaLineaParaUnMensajeCortoYElIconoSeVeEnAmbosTemas)
{
    QWidget ventana;
    ventana.resize(1024, 680);
    ventana.show();
    AvisoFlotante* aviso = AvisoFlotante::instalarEn(&ventana);
    // Each theme is applied in turn through the global Apariencia instance before the toast is
    // shown again.
    for (const NombreTema tema : {NombreTema::claro, NombreTema::oscuro}) {
        Apariencia::instancia().aplicar(tema, TamanoInterfaz::normal);
        avisar(QStringLiteral("Tarea creada."));
        const QLabel* texto = aviso->findChild<QLabel*>();
        ASSERT_NE(texto, nullptr);
        // A label shorter than two line spacings holds a single line.
        EXPECT_LT(texto->height(), 2 * texto->fontMetrics().lineSpacing()) << "one line";

        const QImage imagen = aviso->grab().toImage();
        const QColor fondo = colorRol(tema, Rol::oscuro);
        const QWidget* icono = aviso->findChild<IconoVista*>();
        ASSERT_NE(icono, nullptr);
        const QRect caja(icono->mapTo(aviso, QPoint()), icono->size());
        int distintos = 0;
        for (int y = caja.top(); y <= caja.bottom(); ++y)
            for (int x = caja.left(); x <= caja.right(); ++x) {
                // The icon's rectangle is in widget coordinates. Scaling by the image-to-widget
                // ratio maps it onto the grabbed image, which has more pixels when the device
                // pixel ratio is above 1.
                const QColor c = imagen.pixelColor(x * imagen.width() / aviso->width(), y * imagen.height() / aviso->height());
                // Counts icon pixels whose grey level differs by more than 60 from that of the
                // theme's oscuro role colour. More than 15 such pixels means the icon stands out.
                distintos += std::abs(qGray(c.rgb()) - qGray(fondo.rgb())) > 60;
            }
        EXPECT_GT(distintos, 15) << (tema == NombreTema::oscuro ? "dark" : "light");
    }
    // Restores the light theme for the tests that follow.
    Apariencia::instancia().aplicar(NombreTema::claro, TamanoInterfaz::normal);
}

// setSeleccionada changes the selection without a signal. Only a click on a tab emits cambiada,
// after which the clicked tab carries the seleccionada property and the other does not.
TEST(Pestanas, SoloLaEleccionDelUsuarioAvisa)
{
    Pestanas pestanas({{QStringLiteral("a"), QStringLiteral("Uno"), {}}, {QStringLiteral("b"), QStringLiteral("Dos"), {}}},
                      QStringLiteral("a"));
    QSignalSpy cambios(&pestanas, &Pestanas::cambiada);
    pestanas.setSeleccionada(QStringLiteral("b"));
    EXPECT_TRUE(cambios.isEmpty());
    QTest::mouseClick(pestanas.boton(QStringLiteral("a")), Qt::LeftButton);
    ASSERT_EQ(cambios.size(), 1);
    EXPECT_EQ(cambios[0][0].toString(), QStringLiteral("a"));
    EXPECT_TRUE(pestanas.boton(QStringLiteral("a"))->property("seleccionada").toBool());
    EXPECT_FALSE(pestanas.boton(QStringLiteral("b"))->property("seleccionada").toBool());
}

// The word of the logo, right of the mark: how much of it is drawn, and in which colour.
struct TintaPalabra {
    int pixeles = 0;
    int gris = 0; // grey level of its most opaque pixel
};

// Renders the logo into a transparent image and scans only the columns from height × 96 / 83
// onward, which is 46 for a 40-pixel logo. It counts every non-transparent pixel and keeps the
// grey of the most opaque one.
TintaPalabra tintaPalabra(Logotipo& logo)
{
    QImage imagen(logo.size(), QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    logo.render(&imagen, QPoint(), QRegion(), QWidget::DrawChildren);
    TintaPalabra tinta;
    int alfaMaximo = 0;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = logo.height() * 96 / 83; x < imagen.width(); ++x) {
            const QColor color = imagen.pixelColor(x, y);
            if (color.alpha() == 0)
                continue;
            ++tinta.pixeles;
            if (color.alpha() > alfaMaximo) {
                alfaMaximo = color.alpha();
                tinta.gris = qGray(color.rgb());
            }
        }
    return tinta;
}

// A logo built with true is negative even on the light theme. Switching to dark emits cambiada
// once and makes the plain logo negative, so its word goes from near black (grey under 40) to near
// white (over 215). The switch also changes the palette and style sheet.
TEST(Apariencia, CambiarDeTemaReestilaTodoYElLogotipo)
{
    Logotipo logo(40);
    EXPECT_EQ(logo.width(), 213); // round(40 × 443 / 83)
    Logotipo sobreOscuro(40, true);
    Apariencia::instancia().aplicar(NombreTema::claro, TamanoInterfaz::normal);
    EXPECT_FALSE(logo.negativo());
    EXPECT_TRUE(sobreOscuro.negativo());
    const TintaPalabra claro = tintaPalabra(logo);
    EXPECT_GT(claro.pixeles, 200);
    EXPECT_LT(claro.gris, 40);
    EXPECT_EQ(qApp->palette().color(QPalette::Window), QColor(0xf4, 0xf4, 0xf4));

    QSignalSpy cambiada(&Apariencia::instancia(), &Apariencia::cambiada);
    Apariencia::instancia().aplicar(NombreTema::oscuro, TamanoInterfaz::normal);
    EXPECT_EQ(cambiada.size(), 1);
    EXPECT_TRUE(logo.negativo());
    const TintaPalabra oscuro = tintaPalabra(logo);
    EXPECT_GT(oscuro.pixeles, 200);
    EXPECT_GT(oscuro.gris, 215);
    EXPECT_EQ(qApp->palette().color(QPalette::Window), QColor(0x12, 0x12, 0x12));
    EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("#1c1c1c"))); // dark cards
    // every role and size placeholder was filled in
    EXPECT_FALSE(qApp->styleSheet().contains(QStringLiteral("rem}")));
    EXPECT_FALSE(qApp->styleSheet().contains(QRegularExpression(QStringLiteral("\\{[a-z]"))));
    Apariencia::instancia().aplicar(NombreTema::claro, TamanoInterfaz::normal);
}

// etiquetaCampo sets the field as the label's buddy and tags the label with the etiqueta-campo
// class. It gives the field the label's text as accessible name only when the field has none.
// mensajeCampo starts hidden, marked invalid and wrapping.
TEST(EtiquetaCampo, EnlazaElCampoYLoNombraSiNoTieneNombre)
{
    QLineEdit sinNombre;
    std::unique_ptr<QLabel> etiqueta(etiquetaCampo(QStringLiteral("Curso"), &sinNombre));
    EXPECT_EQ(etiqueta->buddy(), &sinNombre);
    EXPECT_EQ(sinNombre.accessibleName(), QStringLiteral("Curso"));
    EXPECT_EQ(etiqueta->property("clase").toString(), QStringLiteral("etiqueta-campo"));

    QLineEdit conNombre;
    conNombre.setAccessibleName(QStringLiteral("Curso del evento"));
    std::unique_ptr<QLabel> otra(etiquetaCampo(QStringLiteral("Curso"), &conNombre));
    EXPECT_EQ(conNombre.accessibleName(), QStringLiteral("Curso del evento"));

    std::unique_ptr<QLabel> mensaje(mensajeCampo());
    EXPECT_TRUE(mensaje->isHidden());
    EXPECT_TRUE(mensaje->property("invalido").toBool());
    EXPECT_TRUE(mensaje->wordWrap());
}

// Each notice type maps to one icon name, and a notice exposes its type through the tipo property.
TEST(Aviso, IconoPorTipo)
{
    EXPECT_EQ(Aviso::nombreIcono(TipoAviso::info), QStringLiteral("info"));
    EXPECT_EQ(Aviso::nombreIcono(TipoAviso::ok), QStringLiteral("circle-check"));
    EXPECT_EQ(Aviso::nombreIcono(TipoAviso::advertencia), QStringLiteral("triangle-alert"));
    EXPECT_EQ(Aviso::nombreIcono(TipoAviso::error), QStringLiteral("circle-x"));
    Aviso aviso(TipoAviso::error, QStringLiteral("No se pudo."));
    EXPECT_EQ(aviso.property("tipo").toString(), QStringLiteral("error"));
}

// The shared pieces often carry a name the user typed: markup in it is shown as the characters typed, never applied.
TEST(Piezas, ElTextoDelUsuarioSeMuestraTalCual)
{
    // Markup in a user's text must reach every piece as literal characters, including text passed
    // through avisar and setTitulo.
    const QString marcado = QStringLiteral("<b>Casa</b> de playa");
    QWidget ventana;
    ventana.resize(900, 700);
    AvisoFlotante* toast = AvisoFlotante::instalarEn(&ventana);
    avisar(QStringLiteral("«%1» añadido a Favoritos.").arg(marcado));
    auto* dialogo = new Dialogo(marcado, &ventana);
    Cabecera cabecera(marcado, marcado);
    Tarjeta tarjeta(marcado);
    Tarjeta renombrada;
    renombrada.setTitulo(marcado);
    Vacio vacio(QStringLiteral("folder"), marcado);
    Aviso aviso(TipoAviso::error, marcado);
    std::unique_ptr<QLabel> etiqueta(etiquetaCampo(marcado));
    std::unique_ptr<QLabel> mensaje(mensajeCampo());
    mensaje->setText(marcado);

    const std::pair<const char*, QWidget*> piezas[] = {
        {"toast", toast},           {"dialog title", dialogo}, {"heading", &cabecera},
        {"card", &tarjeta},         {"renamed card", &renombrada}, {"empty state", &vacio},
        {"notice", &aviso},         {"field label", etiqueta.get()}, {"field message", mensaje.get()},
    };
    // Checks each piece's child labels, plus the piece itself when it is a QLabel. At least one
    // must hold the text. None that do may render it as rich text, whether the format is set to
    // rich text or AutoText detects the markup.
    for (const auto& [pieza, widget] : piezas) {
        QList<QLabel*> etiquetas = widget->findChildren<QLabel*>();
        if (auto* propia = qobject_cast<QLabel*>(widget))
            etiquetas.append(propia);
        int conElTexto = 0;
        for (const QLabel* e : etiquetas) {
            if (!e->text().contains(marcado))
                continue;
            ++conElTexto;
            EXPECT_FALSE(e->textFormat() == Qt::RichText ||
                         (e->textFormat() == Qt::AutoText && Qt::mightBeRichText(e->text())))
                << pieza;
        }
        EXPECT_GE(conElTexto, 1) << pieza;
    }

    // A notice of our own may still ask for markup.
    aviso.setFormatoTexto(Qt::RichText);
    // Escaping the user's part keeps it literal while the bold tag around it is applied.
    aviso.setTexto(QStringLiteral("La base <b>%1</b>").arg(marcado.toHtmlEscaped()));
    EXPECT_EQ(aviso.findChild<QLabel*>()->textFormat(), Qt::RichText);
}

// Formulas hold "<" and line breaks: they are shown as written, one step per line, and can be copied.
TEST(CuadroFormula, TextoLiteralUnaLineaPorPaso)
{
    // Each case pairs a box with the text it should show: one string as given, a list joined by
    // newlines with its markup left as written, and an empty box with no text.
    struct Caso {
        CuadroFormula* cuadro;
        QString texto;
    };
    const Caso casos[] = {
        {new CuadroFormula(QStringLiteral("p < 18 cm")), QStringLiteral("p < 18 cm")},
        {new CuadroFormula(QStringList{QStringLiteral("2c + h = 63"), QStringLiteral("<b>h</b> = 27")}),
         QStringLiteral("2c + h = 63\n<b>h</b> = 27")},
        {new CuadroFormula, QString()},
    };
    for (const Caso& caso : casos) {
        // Taking ownership deletes each box at the end of its iteration.
        std::unique_ptr<CuadroFormula> cuadro(caso.cuadro);
        EXPECT_EQ(cuadro->text(), caso.texto);
        EXPECT_EQ(cuadro->textFormat(), Qt::PlainText);
        EXPECT_TRUE(cuadro->wordWrap());
        EXPECT_TRUE(cuadro->textInteractionFlags() & Qt::TextSelectableByMouse);
        EXPECT_EQ(cuadro->property("clase").toString(), QStringLiteral("formula"));
    }
}

} // namespace
