/*
 * Tests the scale-exercise model. generateExercise is driven by scripted draws so that every field
 * of an exercise is pinned down. The file also checks the answer tolerance of isCorrectAnswer, the
 * hints and worked steps, the numbers in the beginner examples, and how the saved score (Marcador)
 * is written to JSON and repaired on reading. secuencia hands out a fixed list of draws and flags
 * any draw beyond it, so each case also proves that generation needs no more numbers than it was
 * given.
 */
#include "impresion_qt.h"

#include "modules/escala/modelo/ejemplos_escala.h"
#include "modules/escala/modelo/ejercicio.h"
#include "modules/escala/modelo/marcador_ejercicios.h"

#include <gtest/gtest.h>

#include <deque>
#include <limits>

using namespace vellisca;
using namespace Qt::StringLiterals;

namespace {

// Returns the given numbers in turn and fails the test if asked for more.
FuenteAleatoria secuencia(std::deque<double> valores)
{
    // The deque is captured by value and the lambda is mutable, so each returned source pops from
    // its own copy and two sources never share state.
    return [valores]() mutable {
        if (valores.empty()) {
            // A nonfatal failure plus a return of 0.0 lets generation finish, so the other
            // expectations of the case still report.
            ADD_FAILURE() << "the generator drew more numbers than expected";
            return 0.0;
        }
        const double r = valores.front();
        valores.pop_front();
        return r;
    };
}

TEST(Ejercicio, GeneradoDesdeFuentesFijas)
{
    // Each case gives the four draws and every field of the exercise they must produce; the
    // statement doubles as the failure message.
    struct Caso {
        std::deque<double> aleatorios;
        const char* tipo;
        double denominador;
        double valor;
        const char* unidadDato;
        const char* unidadRespuesta;
        double solucion;
        const char* enunciado;
    };
    const Caso casos[] = {
        {{0, 0, 0, 0}, "real-plano", 10, 2, "m", "cm", 20,
         "Un muro mide 2 m. ¿Cuántos centímetros mide dibujado a escala 1:10?"},
        // 0.8 + 0.99 × 1.6 = 2.384 snaps to 2.4 m, 4.8 mm on paper snaps to 5 mm, which is 2.5 m back.
        {{0.99, 0.99, 0.99, 0.99}, "plano-real", 500, 5, "mm", "m", 2.5,
         "En un plano a escala 1:500 mides 5 mm con la regla. ¿Cuántos metros mide en la realidad?"},
        // Scale, object, size, direction: drawn in that order.
        {{0.5, 0.5, 0.5, 0.7}, "plano-real", 75, 240, "mm", "m", 18,
         "En un plano a escala 1:75 mides 240 mm con la regla. ¿Cuántos metros mide en la realidad?"},
        {{0.3, 0.2, 0.3, 0.1}, "real-plano", 25, 0.85, "m", "cm", 3.4,
         "Una puerta mide 0.85 m. ¿Cuántos centímetros mide dibujado a escala 1:25?"},
        // A door at 1:500 is 1.4 mm on paper, snapped to 1.5 mm.
        {{0.99, 0.2, 0, 0.5}, "plano-real", 500, 1.5, "mm", "m", 0.75,
         "En un plano a escala 1:500 mides 1.5 mm con la regla. ¿Cuántos metros mide en la realidad?"},
        // A source that misbehaves and returns 1 stays inside the tables.
        {{1, 1, 0, 0}, "real-plano", 500, 0.8, "m", "cm", 0.16,
         "Una mesa mide 0.8 m. ¿Cuántos centímetros mide dibujado a escala 1:500?"},
    };
    for (const Caso& caso : casos) {
        const Ejercicio ejercicio = generateExercise(secuencia(caso.aleatorios));
        EXPECT_EQ(ejercicio.tipo, QString::fromLatin1(caso.tipo)) << caso.enunciado;
        EXPECT_EQ(ejercicio.escala, makeScale(caso.denominador)) << caso.enunciado;
        // Doubles are compared exactly, so the snapped values must land on the same double as the
        // literal: for example 0.8 m at 1:500 is 80 cm ÷ 500 = 0.16.
        EXPECT_EQ(ejercicio.valor, caso.valor) << caso.enunciado;
        EXPECT_EQ(ejercicio.unidadDato, QString::fromLatin1(caso.unidadDato)) << caso.enunciado;
        EXPECT_EQ(ejercicio.unidadRespuesta, QString::fromLatin1(caso.unidadRespuesta)) << caso.enunciado;
        EXPECT_EQ(ejercicio.solucion, caso.solucion) << caso.enunciado;
        EXPECT_EQ(ejercicio.enunciado, QString::fromUtf8(caso.enunciado));
    }
}

TEST(Ejercicio, LaFuenteDelProgramaDaEjerciciosConDatos)
{
    // Real draws are unpredictable, so only positivity and the two known exercise types are
    // checked, over 200 rounds to reach both types.
    for (int i = 0; i < 200; ++i) {
        const Ejercicio ejercicio = generateExercise(fuenteAleatoria());
        EXPECT_GT(ejercicio.valor, 0);
        EXPECT_GT(ejercicio.solucion, 0);
        EXPECT_TRUE(ejercicio.tipo == u"real-plano"_s || ejercicio.tipo == u"plano-real"_s);
    }
}

TEST(Ejercicio, Tolerancia)
{
    struct Caso {
        std::optional<double> respuesta;
        double solucion;
        bool correcta;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The edges fit a band of the larger of 1 % and 0.005 around the solution: at 0.2 it is ±0.005
    // (0.195..0.205), at 0.7 it is ±0.007, at 250 it is ±2.5. A missing answer, NaN and a negative
    // answer are all wrong.
    const Caso casos[] = {
        {0.195, 0.2, true},   {0.205, 0.2, true},   {0.1949, 0.2, false}, {0.2051, 0.2, false},
        {247.5, 250, true},   {252.5, 250, true},   {247.4, 250, false},  {252.6, 250, false},
        {0.7, 0.7, true},     {0.707, 0.7, true},   {0.6929, 0.7, false}, {std::nullopt, 5, false},
        {nan, 5, false},      {-5, 5, false},       {5.05, 5, true},
    };
    // value_or(-1) only feeds the failure message, so a missing answer prints as -1.
    for (const Caso& caso : casos)
        EXPECT_EQ(isCorrectAnswer(caso.respuesta, caso.solucion), caso.correcta)
            << caso.respuesta.value_or(-1) << " for " << caso.solucion;
}

TEST(Ejercicio, PistasYPasos)
{
    // A hint appears only when the answer is exactly ten times too big or too small; 49 against 5
    // and 0 get no hint.
    const QString mayor = u"Tu respuesta es 10 veces mayor: revisa la conversión entre mm, cm y m."_s;
    const QString menor = u"Tu respuesta es 10 veces menor: revisa la conversión entre mm, cm y m."_s;
    EXPECT_EQ(pistasRespuesta(50, 5), QStringList{mayor});
    EXPECT_EQ(pistasRespuesta(0.5, 5), QStringList{menor});
    EXPECT_EQ(pistasRespuesta(49, 5), QStringList());
    EXPECT_EQ(pistasRespuesta(0, 5), QStringList());

    // These draws are the first case above, 2 m at 1:10: 2 m becomes 200 cm, and 200 ÷ 10 gives 20
    // cm.
    const Ejercicio alPlano = generateExercise(secuencia({0, 0, 0, 0}));
    EXPECT_EQ(pasosSolucion(alPlano), QStringList({u"1. Pasar la medida real a cm: 2 m = 200 cm"_s,
                                                   u"2. Dividir entre el denominador de la escala: 200 ÷ 10 = 20 cm"_s}));
    // These are the second case above, 5 mm at 1:500: 5 mm becomes 0.005 m, and × 500 gives 2.5 m.
    const Ejercicio aLaRealidad = generateExercise(secuencia({0.99, 0.99, 0.99, 0.99}));
    EXPECT_EQ(pasosSolucion(aLaRealidad),
              QStringList({u"1. Pasar la medida del plano a m: 5 mm = 0.005 m"_s,
                           u"2. Multiplicar por el denominador de la escala: 0.005 × 500 = 2.5 m"_s}));
}

TEST(EjemplosEscala, NumerosCalculados)
{
    const std::vector<EjemploEscala> ejemplos = ejemplosPrincipiantes();
    ASSERT_EQ(ejemplos.size(), 6u);
    EXPECT_EQ(ejemplos[1].parrafos, QStringList{u"A escala 1:100, 5 m reales se dibujan con 5 cm."_s});
    EXPECT_EQ(ejemplos[1].pasos.size(), 2);
    EXPECT_EQ(ejemplos[2].pasos.last(), u"2. Multiplicar por el denominador de la escala: 0.032 × 50 = 1.6 m"_s);
    QStringList filas;
    // Each row pairs a scale label with its text; joining them with an arrow compares all four
    // rows at once. For example, at 1:20, 100 cm ÷ 20 = 5 cm.
    for (const auto& [escala, texto] : ejemplos[3].filas)
        filas << escala + u" → "_s + texto;
    EXPECT_EQ(filas, QStringList({u"1:20 → 1 m real = 5 cm en el papel"_s, u"1:50 → 1 m real = 2 cm en el papel"_s,
                                  u"1:100 → 1 m real = 1 cm en el papel"_s, u"1:200 → 1 m real = 0.5 cm en el papel"_s}));
    // Only fragments are checked, since the paragraph around the computed numbers carries markup.
    EXPECT_TRUE(ejemplos[4].parrafos[0].contains(u"se reduce a un 49.9 % de su tamaño"_s));
    EXPECT_TRUE(ejemplos[4].parrafos[0].contains(u"aproximadamente a <b>1:200</b>."_s));
    EXPECT_EQ(ejemplos[5].parrafos[1], u"Un ambiente de 4 × 3 m (12 m²) a 1:100 se dibuja de 4 × 3 cm = 12 cm² en el "
                                       "papel. A 1:50 serían 48 cm²."_s);
}

TEST(Marcador, FormaGuardadaYReparacion)
{
    // ordered_json keeps insertion order, so the dump fixes both the key order and the compact
    // form.
    EXPECT_EQ(marcadorAJson({3, 5}).dump(), R"({"aciertos":3,"intentos":5})");
    EXPECT_EQ(leerMarcador(marcadorAJson({3, 5})), (Marcador{3, 5}));
    using Json = nlohmann::ordered_json;
    // Repair rules: null gives zeros; a count stored as text becomes 0; hits above attempts are
    // cut to the attempts (7/4 becomes 4/4); negatives become 0; 2.9 truncates to 2; huge values
    // are capped at the value shown.
    const std::pair<Json, Marcador> casos[] = {
        {Json(nullptr), {0, 0}},
        {Json{{"aciertos", "3"}, {"intentos", 4}}, {0, 4}},
        {Json{{"aciertos", 7}, {"intentos", 4}}, {4, 4}},
        {Json{{"aciertos", -2}, {"intentos", 2.9}}, {0, 2}},
        {Json{{"aciertos", 1e300}, {"intentos", 1e300}}, {2147483646, 2147483646}},
    };
    for (const auto& [json, esperado] : casos)
        EXPECT_EQ(leerMarcador(json), esperado) << json.dump();
}

} // namespace
