#include "host/captura.h"

#include "impresion_qt.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPalette>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

using namespace vellisca;

namespace {

QWidget* pintado(QWidget* widget, const QColor& color)
{
    QPalette paleta = widget->palette();
    paleta.setColor(QPalette::Window, color);
    widget->setPalette(paleta);
    widget->setAutoFillBackground(true);
    return widget;
}

// A dialog is a window of its own: the picture shows it where it stands over the main window, as the student
// sees it.
TEST(Captura, LosDialogosAbiertosSeVenSobreLaVentana)
{
    QWidget ventana;
    pintado(&ventana, Qt::blue);
    ventana.resize(400, 300);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    QWidget* dialogo = pintado(new QWidget(&ventana, Qt::Dialog), Qt::red);
    dialogo->resize(120, 80);
    dialogo->move(ventana.mapToGlobal(QPoint(200, 150)));
    dialogo->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialogo));

    QTemporaryDir carpeta;
    const QString archivo = carpeta.filePath(QStringLiteral("c.png"));
    capturarVentana(ventana, QSize(400, 300), archivo);
    const QImage imagen(archivo);
    ASSERT_EQ(imagen.size(), QSize(400, 300));
    EXPECT_EQ(imagen.pixelColor(20, 20), QColor(Qt::blue));
    EXPECT_EQ(imagen.pixelColor(210, 160), QColor(Qt::red));
    EXPECT_EQ(imagen.pixelColor(310, 220), QColor(Qt::red));
    EXPECT_EQ(imagen.pixelColor(330, 240), QColor(Qt::blue));
}

// On a busy machine the layouts settle late, in several rounds: the picture waits for the last one.
TEST(Captura, EsperaAQueLaDisposicionSeAsiente)
{
    QWidget ventana;
    pintado(&ventana, Qt::blue);
    auto* columna = new QVBoxLayout(&ventana);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    auto* espacio = new QWidget;
    espacio->setFixedHeight(0);
    columna->addWidget(espacio);
    QWidget* caja = pintado(new QWidget, Qt::red);
    caja->setFixedSize(100, 40);
    columna->addWidget(caja, 0, Qt::AlignLeft);
    columna->addStretch(1);

    // Each round is slow and pushes the box 20 px further down; the last one leaves it 200 px from the top.
    constexpr int rondas = 10;
    auto ronda = std::make_shared<std::function<void(int)>>();
    *ronda = [espacio, ronda](int numero) {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        espacio->setFixedHeight(20 * numero);
        if (numero < rondas)
            QTimer::singleShot(0, espacio, [ronda, numero] { (*ronda)(numero + 1); });
    };
    QTimer::singleShot(0, espacio, [ronda] { (*ronda)(1); });

    QTemporaryDir carpeta;
    const QString archivo = carpeta.filePath(QStringLiteral("c.png"));
    capturarVentana(ventana, QSize(300, 400), archivo);
    *ronda = nullptr;
    const QImage imagen(archivo);
    ASSERT_EQ(imagen.size(), QSize(300, 400));
    EXPECT_EQ(imagen.pixelColor(50, 20 * rondas + 20), QColor(Qt::red));
    EXPECT_EQ(imagen.pixelColor(50, 20 * rondas - 10), QColor(Qt::blue));
}

} // namespace
