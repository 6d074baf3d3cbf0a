// Shared pieces of the benchmarks that compare us with a peer program in the same run.
#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace vellisca::bench {

inline double mediana(std::vector<double> valores)
{
    std::sort(valores.begin(), valores.end());
    const size_t n = valores.size();
    return n == 0 ? 0 : (n % 2 ? valores[n / 2] : (valores[n / 2 - 1] + valores[n / 2]) / 2);
}

template <typename F>
double cronometrar(F&& trabajo)
{
    QElapsedTimer reloj;
    reloj.start();
    trabajo();
    return double(reloj.nsecsElapsed()) / 1e9;
}

// Runs a peer program to completion, output thrown away unless asked for; seconds, or -1 when it failed.
inline double ejecutarPar(const QString& programa, const QStringList& argumentos, const QString& entrada = {},
                          QByteArray* salida = nullptr)
{
    QProcess proceso;
    if (!entrada.isEmpty())
        proceso.setStandardInputFile(entrada);
    if (!salida)
        proceso.setStandardOutputFile(QProcess::nullDevice());
    proceso.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer reloj;
    reloj.start();
    proceso.start(programa, argumentos);
    if (!proceso.waitForFinished(600'000) || proceso.exitStatus() != QProcess::NormalExit || proceso.exitCode() != 0)
        return -1;
    const double segundos = double(reloj.nsecsElapsed()) / 1e9;
    if (salida)
        *salida = proceso.readAllStandardOutput();
    return segundos;
}

// Peak resident memory of this process so far, in MiB.
inline double memoriaMaximaMb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return double(uso.ru_maxrss) / 1024.0;
}

inline void linea(const char* que, double nuestro, double par, const char* nombrePar, const char* unidad = "ms",
                  double factor = 1000)
{
    std::printf("  %-44s %10.2f %s   %-28s %10.2f %s   razón %.2f\n", que, nuestro * factor, unidad, nombrePar,
                par * factor, unidad, par > 0 ? nuestro / par : 0.0);
}

} // namespace vellisca::bench
