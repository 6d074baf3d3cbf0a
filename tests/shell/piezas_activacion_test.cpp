#include "impresion_qt.h"

#include "shell/cabecera.h"
#include "shell/campo_numero.h"
#include "shell/tarjeta.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

using namespace vellisca;
using namespace Qt::StringLiterals;

namespace {

// Screens build these pieces while the window is in use; none may open a window of its own on the way, which
// would take the activation and the keyboard away from the program.
TEST(PiezasActivacion, CrearPiezasNoQuitaLaActivacion)
{
    const std::pair<const char*, std::function<QWidget*()>> piezas[] = {
        {"Cabecera", [] { return new Cabecera(u"Título"_s, u"Una descripción."_s); }},
        {"Tarjeta", [] { return new Tarjeta(u"Título"_s, u"ruler"_s); }},
        {"CampoNumero", [] { return new CampoNumero(u"Medida"_s, 1.0); }},
    };
    for (const auto& [nombre, crear] : piezas) {
        QWidget ventana;
        auto* columna = new QVBoxLayout(&ventana);
        ventana.resize(800, 600);
        ventana.show();
        ventana.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
        columna->addWidget(crear());
        QTest::qWait(20);
        EXPECT_EQ(QApplication::activeWindow(), &ventana) << nombre;
    }
}

} // namespace
