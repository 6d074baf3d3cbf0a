/*
 * Tests the study timer's state machine, its clock text and its alert sound. estadoInicial,
 * siguienteFase and avanzar are pure functions: each takes an EstadoEstudio (phase, completed
 * blocks, seconds left) and a ConfiguracionEstudio, and returns the next state, so each test
 * chains calls and compares whole states. formatClock turns seconds into text. SenalAviso gives
 * the gain envelope at a time and the sampled signal at a chosen sample rate.
 */
#include "impresion_qt.h"

#include "models/estado_estudio.h"
#include "models/senal_aviso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace vellisca;

namespace {

TEST(CicloEstudio, ElCuartoBloqueLlevaAlDescansoLargo)
{
    const ConfiguracionEstudio configuracion;
    // With the default configuration, the timer starts in work with no completed blocks and 1500
    // seconds left, which the clock shows as 25:00.
    EstadoEstudio estado = estadoInicial(configuracion);
    EXPECT_EQ(estado, (EstadoEstudio{FaseEstudio::trabajo, 0, 1500}));

    struct Paso {
        FaseEstudio fase;
        int completados;
        double restante;
    };
    // Each work block that ends raises completados by one and leads to a 300-second break. The
    // fourth block leads instead to the 900-second long break. After that the count keeps
    // climbing, so the fifth block goes back to a short break.
    const Paso pasos[] = {
        {FaseEstudio::descanso, 1, 300},       {FaseEstudio::trabajo, 1, 1500},
        {FaseEstudio::descanso, 2, 300},       {FaseEstudio::trabajo, 2, 1500},
        {FaseEstudio::descanso, 3, 300},       {FaseEstudio::trabajo, 3, 1500},
        {FaseEstudio::descansoLargo, 4, 900},  {FaseEstudio::trabajo, 4, 1500},
        {FaseEstudio::descanso, 5, 300},
    };
    for (const Paso& paso : pasos) {
        estado = siguienteFase(estado, configuracion);
        EXPECT_EQ(estado, (EstadoEstudio{paso.fase, paso.completados, paso.restante})) << paso.completados;
    }
}

TEST(CicloEstudio, CadaCuantosMenorQueUnoEsCadaBloque)
{
    ConfiguracionEstudio configuracion;
    // With cadaCuantos at 0, the very first block already leads to the long break, so any value
    // below one means a long break after every block.
    configuracion.cadaCuantos = 0;
    EXPECT_EQ(siguienteFase(estadoInicial(configuracion), configuracion).fase, FaseEstudio::descansoLargo);
    EXPECT_EQ(idFase(FaseEstudio::descansoLargo), QStringLiteral("descanso-largo"));
}

TEST(CicloEstudio, UnTicTardioEmpiezaLaFaseSiguienteCompleta)
{
    const ConfiguracionEstudio configuracion;
    const EstadoEstudio casiAcabado{FaseEstudio::trabajo, 0, 1};
    // When the elapsed time reaches the time left, the phase ends and the next one starts full.
    // Here 3 s against 1 s left gives a break of exactly 300, with the extra 2 s dropped, and
    // exactly 1 s ends it too. 0.25 s only lowers the time left to 0.75.
    EXPECT_EQ(avanzar(casiAcabado, configuracion, 3), (EstadoEstudio{FaseEstudio::descanso, 1, 300}));
    EXPECT_EQ(avanzar(casiAcabado, configuracion, 1), (EstadoEstudio{FaseEstudio::descanso, 1, 300}));
    EXPECT_EQ(avanzar(casiAcabado, configuracion, 0.25), (EstadoEstudio{FaseEstudio::trabajo, 0, 0.75}));
    // hours asleep end only the phase that was running
    const EstadoEstudio descanso{FaseEstudio::descanso, 1, 300};
    // 7200 seconds is many phases long, yet avanzar moves only one step, into work at its full
    // 1500.
    EXPECT_EQ(avanzar(descanso, configuracion, 7200), (EstadoEstudio{FaseEstudio::trabajo, 1, 1500}));
}

TEST(FormatClock, MinutosYSegundos)
{
    struct Caso {
        double segundos;
        const char* texto;
    };
    // Seconds round up to whole seconds (0.2 gives 00:01, 59.001 gives 01:00). Minutes are not
    // folded into hours (6000 gives 100:00). Negative values and NaN both show 00:00.
    const Caso casos[] = {
        {1500, "25:00"}, {3000, "50:00"}, {0.2, "00:01"}, {59.001, "01:00"}, {0, "00:00"},
        {-5, "00:00"},   {6000, "100:00"}, {61, "01:01"}, {std::numeric_limits<double>::quiet_NaN(), "00:00"},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(formatClock(caso.segundos), QString::fromUtf8(caso.texto)) << caso.segundos;
}

TEST(SenalAviso, TresPitidosConSuEnvolvente)
{
    struct Caso {
        double t;
        double ganancia;
    };
    // The envelope starts at 0.0001, peaks at 0.25 by 0.02 s and falls back to 0.0001 by 0.2 s. It
    // is exactly 0 between 0.22 and 0.24 s, peaks again for the later beeps, and is 0 past 0.725
    // s.
    const Caso casos[] = {
        {0, 0.0001},   {0.01, 0.005},  {0.02, 0.25},   {0.11, 0.005},  {0.2, 0.0001}, {0.21, 0.0001},
        {0.22, 0},     {0.24, 0},      {0.27, 0.25},   {0.52, 0.25},   {0.71, 0.0001}, {0.725, 0},
    };
    for (const Caso& caso : casos)
        EXPECT_NEAR(SenalAviso::ganancia(caso.t), caso.ganancia, 1e-9) << caso.t;

    const int frecuencia = 8000;
    const std::vector<float> muestras = SenalAviso::muestras(frecuencia);
    // The buffer covers 0.72 s of sound, rounded up to whole samples: 5760 at 8000 Hz.
    ASSERT_EQ(muestras.size(), std::size_t(std::ceil(0.72 * frecuencia)));
    float pico = 0;
    int crucesPrimerPitido = 0;
    // One pass records the loudest sample and counts sign changes, but only counts them before the
    // end of the first beep at 0.22 s.
    for (std::size_t i = 0; i < muestras.size(); ++i) {
        pico = std::max(pico, std::fabs(muestras[i]));
        if (i > 0 && i < std::size_t(0.22 * frecuencia) && (muestras[i - 1] < 0) != (muestras[i] < 0))
            ++crucesPrimerPitido;
    }
    // The peak stays within the envelope's 0.25 maximum and comes close to it, so the tone is
    // scaled by the envelope and not clipped or boosted.
    EXPECT_LE(pico, 0.25f);
    EXPECT_GT(pico, 0.24f);
    // 880 Hz crosses zero twice a cycle: about 387 times in 0.22 s
    EXPECT_NEAR(crucesPrimerPitido, 2 * 880 * 0.22, 4);
    // silence between the beeps
    for (std::size_t i = std::size_t(0.225 * frecuencia); i < std::size_t(0.245 * frecuencia); ++i)
        ASSERT_EQ(muestras[i], 0.0f) << i;
}

} // namespace
