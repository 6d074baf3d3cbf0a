// Test runner for everything that needs a QApplication: headless, fonts and theme as the program sets them up.
#include "host/idioma.h"
#include "shell/apariencia.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

namespace {

QtMessageHandler manejadorAnterior = nullptr;

// A painter started on nothing (an empty picture, a widget without size) paints nothing and says so only on the
// console: the test that caused it fails, so the mistake is found where it is made.
void vigilarPintores(QtMsgType tipo, const QMessageLogContext& contexto, const QString& mensaje)
{
    if (tipo == QtWarningMsg && mensaje.startsWith(QLatin1String("QPainter::begin")))
        ADD_FAILURE() << "Pintor sobre un dispositivo vacío: " << mensaje.toStdString();
    if (manejadorAnterior)
        manejadorAnterior(tipo, contexto, mensaje);
}

TEST(VigilanciaDePintores, UnPintorSobreUnaImagenVaciaHaceFallarLaPrueba)
{
    EXPECT_NONFATAL_FAILURE(
        {
            QImage vacia;
            QPainter pintor(&vacia);
        },
        "QPainter::begin");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication aplicacion(argc, argv);
    manejadorAnterior = qInstallMessageHandler(vigilarPintores);
    vellisca::fijarIdiomaEspanol();
    vellisca::Apariencia::cargarFuentes();
    vellisca::Apariencia::seguirAjustes();
    return RUN_ALL_TESTS();
}
