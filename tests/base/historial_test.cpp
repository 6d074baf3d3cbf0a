/*
 * Checks Historial<int>, an undo history built with a step limit and a merge window in
 * milliseconds. registrar records a state with a key and a time. A change with the same non-empty
 * key that comes within the window of the previous change merges into the current step. deshacer
 * and rehacer each take the present value and return the stored value on the other side.
 */
#include "base/historial.h"

#include <gtest/gtest.h>

using namespace vellisca;
using namespace Qt::StringLiterals;

TEST(Historial, ProfundidadYFusionPorClaveDentroDeLaVentana)
{
    // Changes 5000 ms apart with no key never merge, so 81 changes keep only the last 80 and the
    // oldest one remaining is 1.
    Historial<int> h(80, 1200);
    for (int i = 0; i < 81; ++i)
        h.registrar(i, {}, i * 5000);
    EXPECT_EQ(h.pasos(), 80u);
    EXPECT_EQ(*h.masAntiguo(), 1) << "the 81st change lets the oldest go";

    Historial<int> f(80, 1200);
    struct Caso {
        QString clave;
        qint64 ms;
        std::size_t pasos;
    };
    // The window counts from the previous change, not from the first: 2200 still merges because it
    // is 1100 after 1100, while 3500 is 1300 after 2200.
    const Caso casos[] = {
        {u"flechas"_s, 0, 1},    {u"flechas"_s, 1100, 1}, {u"flechas"_s, 2200, 1}, // each within 1200 ms of the last
        {u"flechas"_s, 3500, 2},                                                  // a pause
        {u"nombre"_s, 3600, 3},                                                   // another key
        {QString(), 3700, 4},    {QString(), 3800, 5},                            // no key: always a step
    };
    for (const Caso& c : casos) {
        f.registrar(0, c.clave, c.ms);
        EXPECT_EQ(f.pasos(), c.pasos) << c.clave.toStdString() << " at " << c.ms;
    }
    // Undoing with the present value 7 returns the recorded 0, and redoing with 0 returns the 7
    // that was handed in.
    EXPECT_EQ(*f.deshacer(7), 0);
    EXPECT_EQ(*f.rehacer(0), 7);
    f.registrar(7, u"x"_s, 4000);
    EXPECT_FALSE(f.puedeRehacer()) << "a new change clears what could be redone";
}
