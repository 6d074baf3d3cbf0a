// Test runner for everything that needs a QApplication: headless, fonts and theme as the program sets them up.
#include "host/idioma.h"
#include "shell/apariencia.h"

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication aplicacion(argc, argv);
    vellisca::fijarIdiomaEspanol();
    vellisca::Apariencia::cargarFuentes();
    vellisca::Apariencia::seguirAjustes();
    return RUN_ALL_TESTS();
}
