/*
 * Tests the calibration model, which turns a known distance between two image points into a
 * millimetres-per-pixel scale and then uses that scale for real distances, lengths and areas.
 * createCalibration and calibrationFromPdfScale build a Calibracion. assessCalibration grades it
 * into a level with user messages and, when there is a second check reference, the relative
 * difference between the two scales. calibracionAJson and leerCalibracion write it out and read it
 * back. Invalid input is seen through the exception message that mensajeDe captures, so the
 * expected Spanish texts are part of the contract.
 */
#include "impresion_qt.h"

#include "base/error.h"
#include "mensaje_error.h"
#include "models/calibracion.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vellisca;
using namespace Qt::StringLiterals;

namespace {

// A segment of `pixeles` from the origin at `grados`, said to measure `mmPorPx` × pixeles millimetres.
ReferenciaCalibracion segmento(double pixeles, double grados, double mmPorPx)
{
    // Converting degrees to radians puts the end point on a circle of radius pixeles. For
    // segmento(200, 0, 10) the end is (200, 0) and the length is 200 × 10 / 1000 = 2 m, which
    // gives back 10 mm/px.
    const double rad = grados * M_PI / 180;
    return {{0, 0}, {pixeles * std::cos(rad), pixeles * std::sin(rad)}, pixeles * mmPorPx / 1000, u"m"_s};
}

// Two Evaluacion cases compare against this shared single-reference message, so a wording change
// only needs editing here.
const QString unaSola = u"Calibrada con una sola referencia. No se puede verificar si la imagen está estirada; añade una "
                        "segunda medida conocida en dirección perpendicular para comprobarlo."_s;

TEST(Calibracion, MedidasReales)
{
    // The reference spans 200 px for 2 m = 2000 mm, so mmPorPx is 10. The date string passes
    // through unchanged.
    const Calibracion calibracion = createCalibration({{10, 10}, {210, 10}, 2, u"m"_s}, std::nullopt,
                                                      u"2025-03-07T12:00:00.000Z"_s);
    EXPECT_EQ(calibracion.mmPorPx, 10);
    EXPECT_EQ(calibracion.fecha, u"2025-03-07T12:00:00.000Z"_s);
    EXPECT_FALSE(calibracion.comprobacion);
    // 35 px × 10 mm = 350 mm, reported as 0.35 in metres. The 3-4-5 triangle gives 5 px, which is
    // 50 mm or 5 cm.
    EXPECT_EQ(measuredDistance(calibracion, {0, 0}, {35, 0}, u"m"_s), 0.35);
    EXPECT_EQ(measuredDistance(calibracion, {0, 0}, {3, 4}, u"cm"_s), 5);
    const std::vector<QPointF> cuadrado = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    // Each side is 100 px = 1 m, so the area is 1 and the closed perimeter is 4 m. When open, the
    // closing side is left out, leaving three sides or 3000 mm.
    EXPECT_EQ(measuredArea(calibracion, cuadrado), 1);
    EXPECT_EQ(measuredLength(calibracion, cuadrado, true, u"m"_s), 4);
    EXPECT_EQ(measuredLength(calibracion, cuadrado, false, u"mm"_s), 3000);

    // 25 cm = 250 mm over 50 px gives 5 mm/px, so a vertical reference works like a horizontal
    // one.
    EXPECT_EQ(referenceMmPerPx({{0, 0}, {0, 50}, 25, u"cm"_s}), 5);
    // Without an explicit date one is generated, and it ends in Z like a UTC timestamp.
    EXPECT_TRUE(createCalibration({{0, 0}, {1, 0}, 1, u"mm"_s}).fecha.endsWith(u'Z'));
}

TEST(Calibracion, ReferenciasNoValidas)
{
    // Identical points would give a zero pixel length to divide by, so they are rejected before
    // any scale is computed.
    EXPECT_EQ(mensajeDe([] { referenceMmPerPx({{5, 5}, {5, 5}, 2, u"m"_s}); }),
              u"Los dos puntos de referencia no pueden coincidir."_s);
    EXPECT_EQ(mensajeDe([] { createCalibration({{0, 0}, {5, 5}, 0, u"m"_s}); }),
              u"La medida conocida debe ser mayor que cero."_s);
    // NaN fails the greater-than-zero test just as zero does, and gets the same message.
    EXPECT_EQ(mensajeDe([] { createCalibration({{0, 0}, {5, 5}, std::nan(""), u"m"_s}); }),
              u"La medida conocida debe ser mayor que cero."_s);
    // Each tuple spoils one argument in turn: zero first value, zero second, negative third, NaN
    // third. All four end in the same generic message.
    for (const auto& [mm, a, b] : {std::tuple{0.0, 1.0, 100.0}, {0.25, 0.0, 100.0}, {0.25, 1.0, -5.0},
                                   {0.25, 1.0, std::nan("")}})
        EXPECT_EQ(mensajeDe([&] { calibrationFromPdfScale(mm, a, b); }), u"Escala no válida."_s);
}

TEST(Calibracion, Evaluacion)
{
    struct Caso {
        const char* nombre;
        std::optional<Calibracion> calibracion;
        NivelCalibracion nivel;
        QStringList mensajes;
        std::optional<double> diferencia;
    };
    // The 10° in this text comes from segmento(…, 10, …) in the near-parallel cases. The 80° pair
    // in the last case is not flagged.
    const QString casiParalelas = u"Las dos referencias son casi paralelas (10°). Para detectar deformación deben estar "
                                  "en direcciones distintas (idealmente a 90°)."_s;
    // The check's scale differs from the main one by the stated fraction, for example 10.05
    // against 10 gives 0.005, shown as 0.5 %. A 1 % difference still counts as matching, while 3 %
    // and 12 % are errors. A reference of 40 or 30 px adds a too-short warning ahead of the other
    // messages, and with a single measure that warning raises the level from info to advertencia.
    const Caso casos[] = {
        {"sin calibrar", std::nullopt, NivelCalibracion::error,
         {u"La imagen no está calibrada: las medidas en píxeles no corresponden a medidas reales."_s}, std::nullopt},
        {"una sola referencia", createCalibration(segmento(200, 0, 10)), NivelCalibracion::info, {unaSola}, std::nullopt},
        {"referencia corta", createCalibration(segmento(40, 0, 10)), NivelCalibracion::advertencia,
         {u"La referencia mide solo 40 px. Usa una dimensión más larga para reducir el error."_s, unaSola}, std::nullopt},
        {"perpendiculares que coinciden", createCalibration(segmento(200, 0, 10), segmento(150, 90, 10.05)),
         NivelCalibracion::ok, {u"Las dos referencias coinciden (diferencia 0.5 %)."_s}, 0.005},
        {"casi paralelas, 1 %", createCalibration(segmento(200, 0, 10), segmento(100, 10, 10.1)),
         NivelCalibracion::info, {casiParalelas, u"Las dos referencias coinciden (diferencia 1.0 %)."_s}, 0.01},
        {"casi paralelas, 3 %", createCalibration(segmento(200, 0, 10), segmento(100, 10, 10.3)),
         NivelCalibracion::error,
         {casiParalelas, u"Las dos referencias no coinciden (diferencia 3.0 %). La imagen puede estar deformada o una de "
                         "las medidas es incorrecta: la escala no es verificable."_s},
         0.03},
        {"corta y perpendicular con 12 %", createCalibration(segmento(30, 0, 10), segmento(100, 80, 11.2)),
         NivelCalibracion::error,
         {u"La referencia mide solo 30 px. Usa una dimensión más larga para reducir el error."_s,
          u"Las dos referencias no coinciden (diferencia 12.0 %). La imagen puede estar deformada o una de las medidas "
          "es incorrecta: la escala no es verificable."_s},
         0.12},
    };
    for (const Caso& caso : casos) {
        const EvaluacionCalibracion evaluacion = assessCalibration(caso.calibracion);
        // Levels are compared through nombreNivel so that a failure prints readable names, and the
        // streamed case name shows which row failed.
        EXPECT_EQ(nombreNivel(evaluacion.nivel), nombreNivel(caso.nivel)) << caso.nombre;
        EXPECT_EQ(evaluacion.mensajes, caso.mensajes) << caso.nombre;
        EXPECT_EQ(evaluacion.diferencia, caso.diferencia) << caso.nombre;
    }
    // The tolerance is the caller's.
    const Calibracion tres = createCalibration(segmento(200, 0, 10), segmento(150, 90, 10.3));
    // A 3 % difference, an error with the default tolerance in the table above, passes as ok when
    // 0.05 is allowed.
    EXPECT_EQ(assessCalibration(tres, 0.05).nivel, NivelCalibracion::ok);
    // A broken check is reported when assessed, not when the calibration is made.
    const Calibracion rota = createCalibration(segmento(200, 0, 10), ReferenciaCalibracion{{1, 1}, {1, 1}, 2, u"m"_s});
    // The check's coinciding points are accepted by createCalibration and only throw once
    // assessCalibration computes the check's scale.
    EXPECT_EQ(mensajeDe([&] { assessCalibration(rota); }), u"Los dos puntos de referencia no pueden coincidir."_s);
}

TEST(Calibracion, DesdeLaEscalaDeUnPdf)
{
    // 0.25 × 100 / 1 = 25 mm/px. The calibration also carries a reference whose own scale
    // recomputes to 25, so code reading the reference agrees with mmPorPx.
    const Calibracion calibracion = calibrationFromPdfScale(0.25, 1, 100);
    EXPECT_EQ(calibracion.mmPorPx, 25);
    EXPECT_EQ(referenceMmPerPx(calibracion.referencia), 25);
    EXPECT_EQ(calibracion.origen, u"escala-pdf"_s);
    EXPECT_EQ(calibracion.escalaDibujo, u"1:100"_s);
    // A PDF scale has no second reference, and its info message replaces the single-reference one
    // by asking the user to verify against a known dimension.
    EXPECT_FALSE(calibracion.comprobacion);
    const EvaluacionCalibracion evaluacion = assessCalibration(calibracion);
    EXPECT_EQ(evaluacion.nivel, NivelCalibracion::info);
    EXPECT_EQ(evaluacion.mensajes,
              QStringList{u"Calibrada con la escala 1:100 del dibujo y el tamaño de papel del PDF. Solo es correcta si el "
                          "PDF se exportó a tamaño real (100 %) y la escala indicada es la del dibujo. Compruébala "
                          "midiendo una cota conocida."_s});
    // The scale text keeps the values as given, including a non-integer first part.
    EXPECT_EQ(calibrationFromPdfScale(0.5, 1.5, 75).escalaDibujo, u"1.5:75"_s);
}

TEST(Calibracion, FormaGuardada)
{
    // Both references give 10 mm/px: 200 px for 2 m, and 100 px for 100 cm = 1000 mm.
    const Calibracion calibracion = createCalibration({{0, 0}, {200, 0}, 2, u"m"_s},
                                                      ReferenciaCalibracion{{0, 0}, {0, 100}, 100, u"cm"_s},
                                                      u"2025-03-07T12:00:00.000Z"_s);
    const nlohmann::ordered_json json = calibracionAJson(calibracion);
    // ordered_json keeps insertion order, so the key order is fixed. Numbers are written as
    // doubles, and a manual calibration writes no origen or escalaDibujo keys.
    EXPECT_EQ(json.dump(), R"({"referencia":{"p1":{"x":0.0,"y":0.0},"p2":{"x":200.0,"y":0.0},"longitud":2.0,"unidad":"m"},)"
                           R"("comprobacion":{"p1":{"x":0.0,"y":0.0},"p2":{"x":0.0,"y":100.0},"longitud":100.0,"unidad":"cm"},)"
                           R"("mmPorPx":10.0,"fecha":"2025-03-07T12:00:00.000Z"})");
    const auto leida = leerCalibracion(json);
    ASSERT_TRUE(leida);
    // Writing out what was read must give the identical JSON.
    EXPECT_EQ(calibracionAJson(*leida), json);

    // For a PDF calibration, origen and escalaDibujo must survive the round trip.
    const Calibracion pdf = calibrationFromPdfScale(0.25, 1, 100, u"2025-03-07T12:00:00.000Z"_s);
    const auto pdfLeida = leerCalibracion(calibracionAJson(pdf));
    ASSERT_TRUE(pdfLeida);
    EXPECT_EQ(pdfLeida->origen, u"escala-pdf"_s);
    EXPECT_EQ(pdfLeida->escalaDibujo, u"1:100"_s);
}

TEST(Calibracion, LecturaQueRepara)
{
    using Json = nlohmann::ordered_json;
    // This is the smallest valid reference: 200 px for 2 m, which gives 10 mm/px.
    const Json referencia = {{"p1", {{"x", 0}, {"y", 0}}}, {"p2", {{"x", 200}, {"y", 0}}}, {"longitud", 2}, {"unidad", "m"}};

    // Without mmPorPx, or with a useless one, it is computed again; a malformed check is dropped.
    const Json sinEscala = {{"referencia", referencia}, {"mmPorPx", -3}, {"comprobacion", {{"p1", 7}}}};
    // The -3 scale is discarded and recomputed from the reference as 10, and the check lacking p2
    // and a length is dropped. The missing fecha becomes an empty string, yet a calibration is
    // still returned.
    const auto reparada = leerCalibracion(sinEscala);
    ASSERT_TRUE(reparada);
    EXPECT_EQ(reparada->mmPorPx, 10);
    EXPECT_FALSE(reparada->comprobacion);
    EXPECT_EQ(reparada->fecha, QString());

    Json otraUnidad = referencia;
    otraUnidad["unidad"] = "km";
    Json puntosIguales = referencia;
    puntosIguales["p2"] = {{"x", 0}, {"y", 0}};
    Json sinLongitud = referencia;
    sinLongitud.erase("longitud");
    // Each of these gives nothing back: null, a bare text, no reference, a unit the reader does
    // not accept, coinciding points, or a missing length.
    for (const Json& mala : {Json(nullptr), Json("texto"), Json{{"mmPorPx", 3}}, Json{{"referencia", otraUnidad}},
                             Json{{"referencia", puntosIguales}}, Json{{"referencia", sinLongitud}}})
        EXPECT_FALSE(leerCalibracion(mala)) << mala.dump();
}

} // namespace
