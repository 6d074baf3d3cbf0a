/*
 * Checks the model helpers behind drawing alternatives, panel placement and layers.
 * nombreAlternativa picks the first free letter after stripping a drawing's own "· alternativa X"
 * suffix. encajarEnPanel shrinks and centres a sheet inside a panel, and colocarEnPanel turns that
 * into a standard scale with a note for the user. eliminarCapa, nuevaCapa and moverCapa return a
 * new Dibujo and leave the one passed in usable; refusals are read as message text through
 * mensajeDe.
 */
#include "impresion_qt.h"
#include "mensaje_error.h"

#include "models/dibujo.h"
#include "modules/paint/modelo/alternativa_dibujo.h"
#include "modules/paint/modelo/capas_dibujo.h"
#include "modules/paint/modelo/encaje_panel.h"

#include <gtest/gtest.h>

using namespace vellisca;
using namespace Qt::StringLiterals;

namespace {

TEST(NombreAlternativa, TomaLaPrimeraLetraLibreDeSuPropioNombre)
{
    struct Caso {
        QString nombre;
        QStringList existentes;
        QString esperado;
    };
    // In the first case B and C are taken and the drawing itself is C, so the base name is
    // "Planta" and the first free letter is D.
    const Caso casos[] = {
        // The suffix of the drawing itself is removed before looking.
        {u"Planta · alternativa C"_s,
         {u"Planta"_s, u"Planta · alternativa B"_s, u"Planta · alternativa C"_s},
         u"Planta · alternativa D"_s},
        // Another drawing that only starts with the same words does not take a letter.
        {u"Planta"_s, {u"Planta"_s, u"Planta baja"_s}, u"Planta · alternativa B"_s},
        // A deleted alternative frees its letter instead of repeating the last one.
        {u"Planta"_s, {u"Planta"_s, u"Planta · alternativa C"_s}, u"Planta · alternativa B"_s},
        // A lower-case letter or a longer tail is part of the name.
        {u"Planta · alternativa b"_s, {}, u"Planta · alternativa b · alternativa B"_s},
        {u"Planta · alternativa BB"_s, {}, u"Planta · alternativa BB · alternativa B"_s},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(nombreAlternativa(caso.nombre, caso.existentes), caso.esperado) << caso.nombre.toStdString();
}

TEST(NombreAlternativa, SinLetrasLibresLoDiceYNoDaNombre)
{
    QStringList todas{u"Corte"_s};
    // Fills every letter from B to V, which leaves nombreAlternativa no letter to offer.
    for (char letra = 'B'; letra <= 'V'; ++letra)
        todas << u"Corte · alternativa "_s + QLatin1Char(letra);
    const QString mensaje = mensajeDe([&] { nombreAlternativa(u"Corte · alternativa K"_s, todas); });
    // The message names the base drawing «Corte», not the alternative K that was passed in.
    EXPECT_TRUE(mensaje.startsWith(u"Ya existen todas las alternativas de «Corte»"_s)) << mensaje.toStdString();
    todas.removeAll(u"Corte · alternativa V"_s);
    // Freeing V makes it the only free letter, and it is returned even when asking from the base
    // name.
    EXPECT_EQ(nombreAlternativa(u"Corte"_s, todas), u"Corte · alternativa V"_s);
}

TEST(EncajarEnPanel, ReduceSoloLoQueNoCabeYLoCentra)
{
    // A sheet the same size as the panel is neither reduced nor moved: x stays 0 and the width
    // 841.
    const EncajePanel igual = encajarEnPanel({841, 594}, 841, 594);
    EXPECT_FALSE(igual.reducida);
    EXPECT_DOUBLE_EQ(igual.x, 0);
    EXPECT_DOUBLE_EQ(igual.ancho, 841);
    // A smaller sheet keeps its size and is centred: x = (841 − 420) / 2 = 210.5 and y = (594 −
    // 297) / 2 = 148.5.
    const EncajePanel chico = encajarEnPanel({841, 594}, 420, 297);
    EXPECT_FALSE(chico.reducida);
    EXPECT_DOUBLE_EQ(chico.x, (841 - 420) / 2.0);
    EXPECT_DOUBLE_EQ(chico.y, (594 - 297) / 2.0);
    // A larger sheet is scaled by the tighter ratio. Here the width ratio 420 / 841 ≈ 0.4994 is
    // tighter than the height ratio 297 / 594 = 0.5, so the sheet is 420 wide and about 296.65
    // high, with a gap of about 0.18 above and below.
    const EncajePanel grande = encajarEnPanel({420, 297}, 841, 594);
    EXPECT_TRUE(grande.reducida);
    EXPECT_NEAR(grande.ancho, 420, 1e-9);
    EXPECT_NEAR(grande.alto, 594 * 420.0 / 841, 1e-9);
    EXPECT_NEAR(grande.y, (297 - grande.alto) / 2, 1e-9);
}

TEST(EncajarEnPanel, LaEscalaEsLaDelDibujoOLaMayorNormalizadaQueCabe)
{
    const Dibujo a1 = nuevoDibujo(u"Planta"_s, u"A1"_s, u"horizontal"_s, 100);
    // An 841 × 594 mm sheet at 1:100 cannot keep its scale in a 420 × 297 panel, so a smaller
    // standard scale is chosen and explained in the note.
    const ColocacionEnPanel enA3 = colocarEnPanel(a1, {420, 297});
    EXPECT_TRUE(enA3.encaje.reducida);
    // 84.1 × 59.4 m: 420.5 mm wide at 1:200, 336.4 mm at 1:250.
    EXPECT_EQ(enA3.escala, 250);
    EXPECT_EQ(enA3.nota, u"La lámina (841 × 594 mm) no cabe a 1:100 en ese panel: se colocará a 1:250, la mayor "
                         "escala normalizada que cabe. Elige un panel más grande para conservar 1:100."_s);
    // In a panel of its own size the sheet keeps 1:100, and the note says printing the panel at
    // 100 % preserves it.
    const ColocacionEnPanel enA1 = colocarEnPanel(a1, {841, 594});
    EXPECT_FALSE(enA1.encaje.reducida);
    EXPECT_EQ(enA1.escala, 100);
    EXPECT_EQ(enA1.nota, u"El plano se coloca a su tamaño real (841 × 594 mm): impreso el panel al 100 %, la escala "
                         "1:100 se conserva."_s);
}

// Builds a bare element with only id, kind, layer and the id of the wall it hangs on; the wall id
// stays empty unless given.
ElementoDibujo elemento(const QString& id, TipoElemento tipo, const QString& capa, const QString& muro = {})
{
    ElementoDibujo e;
    e.id = id;
    e.tipo = tipo;
    e.capa = capa;
    e.muro = muro;
    return e;
}

TEST(CapasDibujo, EliminarSeLlevaSusElementosYLasAberturasDeSusMuros)
{
    Dibujo d = nuevoDibujo(u"Capas"_s);
    ASSERT_GE(d.capas.size(), 2u);
    const QString muros = d.capas[0].id;
    const QString otra = d.capas[1].id;
    // Layer muros holds wall m1 and line l2. Opening p1 sits on the other layer but hangs on m1,
    // and l1 depends on nothing.
    d.elementos = {elemento(u"m1"_s, TipoElemento::muro, muros), elemento(u"p1"_s, TipoElemento::abertura, otra, u"m1"_s),
                   elemento(u"l1"_s, TipoElemento::linea, otra), elemento(u"l2"_s, TipoElemento::linea, muros)};
    // The count covers only elements whose own layer matches, so p1 is not counted.
    EXPECT_EQ(elementosEnCapa(d, muros), 2);
    // Removing the layer drops m1 and l2 with it. It also drops p1 because its wall is gone, so
    // only l1 survives.
    const Dibujo sin = eliminarCapa(d, muros);
    ASSERT_EQ(sin.elementos.size(), 1u);
    EXPECT_EQ(sin.elementos[0].id, u"l1"_s);
    EXPECT_EQ(sin.capas.size(), d.capas.size() - 1);
    EXPECT_FALSE(sin.capa(muros));

    // The chosen layer falls back to each kind's own when it is the one removed.
    EXPECT_EQ(capaElegidaTrasEliminar(muros, muros), capaAutomatica);
    EXPECT_EQ(capaElegidaTrasEliminar(otra, muros), otra);
}

TEST(CapasDibujo, LaUltimaCapaNoSeEliminaYLasNuevasVanArriba)
{
    Dibujo d = nuevoDibujo(u"Capas"_s);
    // Cuts the drawing down to a single layer so that removing it must be refused.
    d.capas.resize(1);
    EXPECT_EQ(mensajeDe([&] { eliminarCapa(d, d.capas[0].id); }), u"El dibujo necesita al menos una capa."_s);

    QString id;
    // nuevaCapa writes the new layer's id through the pointer when one is given; the second call
    // passes none. The new layers are appended after the existing one, named Capa 2 and Capa 3,
    // visible and unlocked.
    Dibujo mas = nuevaCapa(d, &id);
    mas = nuevaCapa(mas);
    ASSERT_EQ(mas.capas.size(), 3u);
    EXPECT_EQ(mas.capas[1].id, id);
    EXPECT_EQ(mas.capas[1].nombre, u"Capa 2"_s);
    EXPECT_EQ(mas.capas[2].nombre, u"Capa 3"_s);
    EXPECT_NE(mas.capas[2].id, id);
    EXPECT_TRUE(mas.capas[2].visible);
    EXPECT_FALSE(mas.capas[2].bloqueada);

    // Moving by +1 takes the layer from index 1 to index 2, the end of the list. Moves past either
    // end leave the list unchanged.
    const Dibujo subida = moverCapa(mas, id, +1);
    EXPECT_EQ(subida.capas[2].id, id);
    EXPECT_EQ(moverCapa(subida, id, +1).capas, subida.capas); // already on top
    EXPECT_EQ(moverCapa(subida, d.capas[0].id, -1).capas, subida.capas);
}

} // namespace
