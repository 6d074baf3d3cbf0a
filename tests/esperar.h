// Waiting for something the event loop will bring, in a way GoogleTest sees: the result is checked by the caller.
#pragma once

#include <QDeadlineTimer>
#include <QTest>

template <class Condicion>
bool esperarHasta(Condicion condicion, int milisegundos = 3000)
{
    QDeadlineTimer limite(milisegundos);
    while (!condicion()) {
        if (limite.hasExpired())
            return condicion();
        QTest::qWait(5);
    }
    return true;
}
