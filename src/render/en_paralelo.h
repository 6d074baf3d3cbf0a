#pragma once

#include <QThread>
#include <QtGlobal>

#include <algorithm>
#include <thread>
#include <vector>

namespace vellisca {

// Splits [0, total) into one contiguous share per core and runs `trabajo(desde, hasta)` on each, this thread taking
// the last share; returns when all are done. Small jobs (under `minimo` per share) stay on this thread, where
// starting threads would cost more than it saves. Own threads, not the shared pool: a pixel pass may run inside a
// pool worker, and waiting there for other pool tasks could starve it.
// How many shares enParalelo makes of `total`; share i is [total·i / partes, total·(i + 1) / partes).
inline qsizetype partesParalelas(qsizetype total, qsizetype minimo)
{
    return std::clamp<qsizetype>(total / std::max<qsizetype>(1, minimo), 1, std::max(1, QThread::idealThreadCount()));
}

template <typename Trabajo>
void enParalelo(qsizetype total, qsizetype minimo, Trabajo&& trabajo)
{
    const qsizetype partes = partesParalelas(total, minimo);
    if (partes <= 1) {
        trabajo(qsizetype(0), total);
        return;
    }
    std::vector<std::thread> hilos;
    hilos.reserve(partes - 1);
    for (qsizetype i = 0; i + 1 < partes; ++i)
        hilos.emplace_back([&trabajo, i, total, partes] { trabajo(total * i / partes, total * (i + 1) / partes); });
    trabajo(total * (partes - 1) / partes, total);
    for (std::thread& hilo : hilos)
        hilo.join();
}

} // namespace vellisca
