/*
 * Checks the help guide model: which tab a route sub-path selects, the guide text for each
 * registered module, and the keyboard shortcut list.
 */
#include "modules/ayuda/modelo/guia_ayuda.h"

#include "base/registro_modulos.h"

#include <gtest/gtest.h>

using namespace vellisca;

TEST(GuiaAyuda, LaPestanaDeLaRutaOLosConsejos)
{
    // Any sub-path other than the four tab names, including an empty one, falls back to
    // "consejos".
    const std::pair<const char*, const char*> casos[] = {
        {"atajos", "atajos"}, {"modulos", "modulos"}, {"en-linea", "en-linea"},
        {"consejos", "consejos"}, {"otra", "consejos"}, {"", "consejos"},
    };
    for (const auto& [sub, pestana] : casos)
        EXPECT_EQ(pestanaAyuda(QString::fromLatin1(sub)), QLatin1String(pestana)) << sub;
}

TEST(GuiaAyuda, CadaModuloTieneSuTexto)
{
    EXPECT_EQ(textoGuia(QStringLiteral("calendario")), QStringLiteral("Entregas, clases y exámenes en una vista mensual."));
    // A module without a guide text of its own shows its registry description.
    EXPECT_EQ(textoGuia(QStringLiteral("paneles")), buscarModulo(QStringLiteral("paneles"))->descripcion);
    // Every module in the registry must get some text, whether its own or the fallback
    // description.
    for (const Modulo& m : modulos())
        EXPECT_FALSE(textoGuia(m.id).isEmpty()) << m.id.toStdString();
    ASSERT_EQ(atajosTeclado().size(), 13u);
    EXPECT_EQ(atajosTeclado().front().teclas, QStringLiteral("Ctrl + K"));
    EXPECT_EQ(atajosTeclado().back().significado, QStringLiteral("Terminar una medida de varios puntos"));
}
