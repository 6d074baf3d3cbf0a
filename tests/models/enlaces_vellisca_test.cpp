/*
 * Checks the link table reader and the resource badges. leerTablaEnlaces keeps only http or https
 * links with a host, so it drops script, file, mail, host-less and relative links from every
 * section. It throws Error for a wrong format tag or text that is not JSON.
 */
#include "models/enlaces_vellisca.h"

#include "base/error.h"

#include <gtest/gtest.h>


using namespace vellisca;

TEST(EnlacesVellisca, UnaDireccionQueNoEsWebSeDescarta)
{
    const TablaEnlaces tabla = leerTablaEnlaces(R"j({"formato": "vellisca-enlaces", "version": 1,
        "sitio": "https://a.example",
        "web": [{"id": "a", "url": "javascript:alert(1)"}, {"id": "b", "url": "file:///etc/passwd"},
                {"id": "c", "url": "mailto:x@a.example"}, {"id": "d", "url": "http://a.example/d/"}],
        "redes": [{"id": "r", "url": "https://"}],
        "recursos": [{"id": "g", "tipo": "curso", "enlaces": [{"titulo": "x", "url": "/relativa"}]}]})j");
    ASSERT_EQ(tabla.web.size(), 1u);
    EXPECT_EQ(tabla.web[0].id, QStringLiteral("d"));
    EXPECT_TRUE(tabla.redes.empty());
    ASSERT_EQ(tabla.recursos.size(), 1u);
    // The resource is kept even though its only link was dropped; just its link list is left
    // empty.
    EXPECT_TRUE(tabla.recursos[0].enlaces.empty());
    EXPECT_THROW(leerTablaEnlaces("{\"formato\": \"otro\"}"), Error);
    EXPECT_THROW(leerTablaEnlaces("no es json"), Error);
}

TEST(EnlacesVellisca, InsigniasPorTipo)
{
    EXPECT_EQ(insigniaTipoRecurso(QStringLiteral("gratuito")), QStringLiteral("Gratis"));
    EXPECT_EQ(insigniaTipoRecurso(QStringLiteral("premium")), QStringLiteral("Premium"));
    EXPECT_EQ(insigniaTipoRecurso(QStringLiteral("curso")), QStringLiteral("Curso"));
    // Any type outside the three known ones gets no badge.
    EXPECT_TRUE(insigniaTipoRecurso(QStringLiteral("otro")).isEmpty());
}
