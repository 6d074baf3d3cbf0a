/*
 * Checks that a how-it-works card stores its hidden state in the settings collection of the
 * temporary store. The setting's key is a fixed prefix plus the card id. A new card with the same
 * id reads that setting back. Reopening the card removes the setting, and cards with other ids are
 * unaffected.
 */
#include "almacen_temporal.h"
#include "shell/tarjeta_como_funciona.h"
#include "store/colecciones.h"

#include <gtest/gtest.h>

#include <QPushButton>

using namespace vellisca;
using namespace Qt::StringLiterals;

TEST(TarjetaComoFunciona, SuCierreSeGuardaEnLosAjustesDelAlmacenPorId)
{
    AlmacenTemporal almacen;
    {
        TarjetaComoFunciona tarjeta(u"paneles"_s, u"Cómo funciona"_s, {{u"Crea"_s, u" un panel."_s}});
        EXPECT_FALSE(tarjeta.oculta());
        // Clicking the hide button writes the setting at once; the card is destroyed at the end of
        // this block, before the store is read.
        tarjeta.findChild<QPushButton*>(u"ocultarExplicacion"_s)->click();
        EXPECT_TRUE(tarjeta.oculta());
    }
    const auto guardado = almacen->obtener(colecciones::ajustes, u"vellisca-bienvenida-paneles"_s);
    ASSERT_TRUE(guardado);
    EXPECT_EQ(guardado->datos.value("valor", std::string()), "oculta");

    // This card has no content, yet it starts hidden only because of the setting stored under the
    // same id.
    TarjetaComoFunciona otra(u"paneles"_s, u"Cómo funciona"_s, {});
    EXPECT_TRUE(otra.oculta());
    EXPECT_FALSE(TarjetaComoFunciona::leerOculta(u"esquemas"_s)) << "each id keeps its own state";
    // Reopening deletes the stored setting instead of writing a visible value, as the final check
    // shows.
    otra.findChild<QPushButton*>(u"abrirExplicacion"_s)->click();
    EXPECT_FALSE(otra.oculta());
    EXPECT_FALSE(almacen->obtener(colecciones::ajustes, u"vellisca-bienvenida-paneles"_s));
}
