/*
 * Tests intentar, which runs an action and turns any exception into an error toast instead of
 * letting it escape, then returns false. An Error gives its own message, another std exception
 * gives its what() text, and anything else gives a generic text. An optional prefix goes before
 * the message. A finished action returns true and leaves the toast as it was. The toast is
 * installed on a shown window first.
 */
#include "shell/intentar.h"

#include "base/error.h"
#include "shell/aviso_flotante.h"

#include "impresion_qt.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include <stdexcept>

using namespace vellisca;

namespace {

TEST(Intentar, UnFalloEsElAvisoDeErrorYNuncaSaleDeLaAccion)
{
    QWidget ventana;
    ventana.resize(900, 700);
    AvisoFlotante* aviso = AvisoFlotante::instalarEn(&ventana);
    ventana.show();

    struct Caso {
        const char* nombre;
        std::function<void()> accion;
        QString prefijo;
        QString esperado;
    };
    const Caso casos[] = {
        {"Error", [] { throw Error(QStringLiteral("No se pudo leer «plano ñ».")); }, {},
         QStringLiteral("No se pudo leer «plano ñ».")},
        {"con prefijo", [] { throw Error(QStringLiteral("Disco lleno.")); }, QStringLiteral("No se pudo exportar: "),
         QStringLiteral("No se pudo exportar: Disco lleno.")},
        {"otra excepción", [] { throw std::runtime_error("fallo de la biblioteca"); }, {},
         QStringLiteral("fallo de la biblioteca")},
        {"no es una excepción", [] { throw 42; }, {}, QStringLiteral("Error desconocido")},
    };
    for (const Caso& caso : casos) {
        // Each case starts from an ok toast with other text, so a match proves the failure
        // replaced it.
        aviso->mostrar(QStringLiteral("antes"), TipoMensaje::ok);
        EXPECT_FALSE(intentar(caso.accion, caso.prefijo)) << caso.nombre;
        EXPECT_EQ(aviso->texto(), caso.esperado) << caso.nombre;
        EXPECT_EQ(aviso->tipo(), TipoMensaje::error) << caso.nombre;
    }

    // A finished action leaves the toast alone.
    aviso->mostrar(QStringLiteral("antes"), TipoMensaje::ok);
    bool hecho = false;
    EXPECT_TRUE(intentar([&] { hecho = true; }, QStringLiteral("No se pudo exportar: ")));
    EXPECT_TRUE(hecho);
    EXPECT_EQ(aviso->texto(), QStringLiteral("antes"));
    EXPECT_EQ(aviso->tipo(), TipoMensaje::ok);

    // A null exception yields the same generic text as a thrown non-exception.
    EXPECT_EQ(mensajeDe(nullptr), QStringLiteral("Error desconocido"));
}

} // namespace
