// A shown, active window with its toast, for tests that open a dialog over it as the program does.
#pragma once

#include "shell/aviso_flotante.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

class PruebaConVentana : public ::testing::Test {
protected:
    void SetUp() override
    {
        ventana.resize(1200, 900);
        aviso = vellisca::AvisoFlotante::instalarEn(&ventana);
        ventana.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    }

    QWidget ventana;
    vellisca::AvisoFlotante* aviso = nullptr;
};
