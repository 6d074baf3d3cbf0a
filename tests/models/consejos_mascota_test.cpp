/*
 * Tests the mascot's tips and greetings: the full tip list, its ordering for a module, the
 * greeting sequence with an optional reminder placed after the welcome, and the mapping from each
 * tip's pose to its drawing in the Qt resources.
 */
#include "models/consejos_mascota.h"

#include <gtest/gtest.h>

using namespace vellisca;

namespace {

// Comparing titles instead of whole structs makes ordering failures readable.
QStringList titulos(const std::vector<Consejo>& lista)
{
    QStringList salida;
    for (const Consejo& c : lista)
        salida.append(c.titulo);
    return salida;
}

} // namespace

TEST(ConsejosMascota, ElModuloPrimeroLuegoLosGeneralesLuegoElResto)
{
    ASSERT_EQ(consejos().size(), 19u);
    // Ordering for a module keeps all 19 tips and only rearranges them.
    const QStringList calendario = titulos(ordenarConsejos(QStringLiteral("calendario")));
    ASSERT_EQ(calendario.size(), 19);
    EXPECT_EQ(calendario.mid(0, 4), (QStringList{"Divide la entrega", "Encuentra cualquier herramienta",
                                                 "Más espacio para trabajar", "¿Dónde está cada cosa?"}));
    EXPECT_EQ(calendario.mid(4, 2), (QStringList{"¿Cuánto mide en el plano?", "De plano a realidad"}));

    // With the second argument, only the three tips listed come back, in this order.
    EXPECT_EQ(titulos(ordenarConsejos(QStringLiteral("escala"), QStringLiteral("calibrar"))),
              (QStringList{"Calibra con una medida conocida", "Comprueba en la otra dirección", "Planos en PDF"}));
    EXPECT_EQ(ordenarConsejos(QStringLiteral("inicio"), QStringLiteral("organizacion")).front().id,
              QStringLiteral("proyecto-todo"));
}

TEST(ConsejosMascota, ConRecordatoriosElPrimeroVaTrasLaBienvenida)
{
    const auto sin = saludos({});
    ASSERT_EQ(sin.size(), 6u);
    EXPECT_EQ(sin[0].texto, QStringLiteral("¡Hola! Bienvenido a Vellisca Studio."));
    EXPECT_FALSE(sin[0].accion);
    // The second greeting carries an action whose route opens a new project.
    ASSERT_TRUE(sin[1].accion);
    EXPECT_EQ(sin[1].accion->ruta, (Ruta{QStringLiteral("proyectos"), QStringLiteral("nuevo"), {}}));

    Recordatorio hoy;
    hoy.titulo = QStringLiteral("Maqueta");
    hoy.texto = QStringLiteral("Hoy vence: Maqueta");
    hoy.ruta = Ruta{QStringLiteral("planificador"), {}, QStringLiteral("t1")};
    // Two reminders are passed, but only one reminder greeting is added, which makes seven
    // greetings instead of six.
    const auto con = saludos({hoy, hoy});
    ASSERT_EQ(con.size(), 7u);
    EXPECT_EQ(con[0].id, QStringLiteral("bienvenida"));
    EXPECT_EQ(con[1].id, QStringLiteral("recordatorio"));
    EXPECT_EQ(con[1].texto, QStringLiteral("Hoy vence: Maqueta"));
    ASSERT_TRUE(con[1].accion);
    // The reminder greeting's action is labelled Ver and opens the reminder's own route.
    EXPECT_EQ(con[1].accion->texto, QStringLiteral("Ver"));
    EXPECT_EQ(con[1].accion->ruta, hoy.ruta);
    EXPECT_EQ(con[2].id, QStringLiteral("disenar"));
    EXPECT_EQ(con[6].id, QStringLiteral("consejos"));
}

TEST(ConsejosMascota, CadaPoseTieneSuDibujo)
{
    // Every pose a tip uses must resolve to a path inside the branding resources.
    for (const Consejo& c : consejos())
        EXPECT_TRUE(rutaPoseMascota(c.pose).startsWith(QStringLiteral(":/branding/"))) << c.id.toStdString();
    EXPECT_EQ(rutaPoseMascota(QStringLiteral("frontal")), QStringLiteral(":/branding/mascota-vellisca.svg"));
    EXPECT_EQ(rutaPoseMascota(QStringLiteral("letrero")), QStringLiteral(":/branding/mascota/mascota-letrero-hd.svg"));
}
