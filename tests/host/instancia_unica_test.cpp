/*
 * Checks the single-instance guard on a data folder. One holder claims a folder, and a second
 * claimant of the same folder is refused while a claimant of another folder is not. The refused
 * one can forward a route string, which reaches the holder through its rutaRecibida signal.
 * Destroying the holder frees the folder for the next claimant.
 */
#include "impresion_qt.h"

#include "host/instancia_unica.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

using vellisca::InstanciaUnica;

TEST(InstanciaUnica, LaCarpetaEsDeUnoYLaRutaLlegaAlQueLaTiene)
{
    QTemporaryDir carpeta;
    QTemporaryDir otraCarpeta;
    {
        InstanciaUnica primera(carpeta.path());
        ASSERT_TRUE(primera.tomar());
        QSignalSpy recibidas(&primera, &InstanciaUnica::rutaRecibida);

        InstanciaUnica segunda(carpeta.path());
        EXPECT_FALSE(segunda.tomar());
        InstanciaUnica deOtraCarpeta(otraCarpeta.path());
        EXPECT_TRUE(deOtraCarpeta.tomar()); // another folder is another program's business

        ASSERT_TRUE(segunda.entregarRuta(QStringLiteral("#/escala/calculadora")));
        // wait runs the event loop for up to five seconds, so the holder can receive the route
        // before the spy's first argument is read.
        ASSERT_TRUE(recibidas.wait(5000));
        EXPECT_EQ(recibidas.front().front().toString(), QStringLiteral("#/escala/calculadora"));
    }
    // Closing the first program frees the folder.
    InstanciaUnica despues(carpeta.path());
    EXPECT_TRUE(despues.tomar());
}

TEST(InstanciaUnica, SinNadieQueEscucheLaRutaNoSeEntrega)
{
    QTemporaryDir carpeta;
    InstanciaUnica sola(carpeta.path());
    EXPECT_FALSE(sola.entregarRuta(QStringLiteral("#/inicio")));
}

} // namespace
