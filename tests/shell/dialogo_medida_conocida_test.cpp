/*
 * Tests the dialog that asks for the real length of a line measured in pixels. It shows the pixel
 * length in its text and offers mm, cm and m, with m chosen. Accept stays disabled until the
 * measure is above zero. The dialog emits aceptado with the number and unit, or cancelado on
 * Escape. The fixture shows and activates a host window first, because the test relies on keyboard
 * focus reaching the dialog's number field.
 */
#include "impresion_qt.h"

#include "shell/campo_numero.h"
#include "shell/campo_seleccion.h"
#include "shell/dialogo_medida_conocida.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace vellisca;
using namespace Qt::StringLiterals;

namespace {

class DialogoMedidaConocidaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ventana.resize(1024, 700);
        ventana.show();
        ventana.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    }

    // The field gets the keyboard, which also needs the window to stay active while the dialog builds its fields.
    bool enfocado(DialogoMedidaConocida* dialogo)
    {
        // Focus can arrive after the dialog is shown, so this polls for up to a second.
        return QTest::qWaitFor([&] { return QApplication::focusWidget() == dialogo->medida()->editor(); }, 1000);
    }

    QWidget ventana;
};

TEST_F(DialogoMedidaConocidaTest, AceptaSoloUnaMedidaMayorQueCero)
{
    // 200.04 px appears in the text rounded to 200.
    QPointer<DialogoMedidaConocida> dialogo = referenceDialog(&ventana, TipoReferencia::referencia, 200.04);
    QSignalSpy aceptado(dialogo.data(), &DialogoMedidaConocida::aceptado);
    QSignalSpy cancelado(dialogo.data(), &DialogoMedidaConocida::cancelado);
    EXPECT_EQ(dialogo->accessibleName(), u"Medida conocida"_s);
    EXPECT_EQ(dialogo->texto(), u"La línea marcada mide 200 px en la imagen. ¿Cuánto mide en la realidad?"_s);
    EXPECT_EQ(dialogo->unidad()->valor(), u"m"_s);
    QStringList unidades;
    for (int i = 0; i < dialogo->unidad()->combo()->count(); ++i)
        unidades << dialogo->unidad()->combo()->itemData(i).toString();
    EXPECT_EQ(unidades, QStringList({u"mm"_s, u"cm"_s, u"m"_s}));
    ASSERT_TRUE(enfocado(dialogo));

    QLineEdit* editor = dialogo->medida()->editor();
    EXPECT_FALSE(dialogo->aceptar()->isEnabled());
    // Zero is not a valid measure: Accept stays off, and Return is ignored.
    QTest::keyClicks(editor, u"0"_s);
    EXPECT_FALSE(dialogo->aceptar()->isEnabled());
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(aceptado.isEmpty());

    editor->clear();
    // The comma is read as the decimal separator, so "2,5" is accepted as 2.5.
    QTest::keyClicks(editor, u"2,5"_s);
    dialogo->unidad()->setValor(u"cm"_s);
    EXPECT_TRUE(dialogo->aceptar()->isEnabled());
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_EQ(aceptado.size(), 1);
    EXPECT_EQ(aceptado.first().at(0).toDouble(), 2.5);
    EXPECT_EQ(aceptado.first().at(1).toString(), u"cm"_s);
    EXPECT_TRUE(cancelado.isEmpty());
    // After accepting, the dialog deletes itself, which the QPointer shows by turning null.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialogo.isNull(); }, 1000));
}

TEST_F(DialogoMedidaConocidaTest, EscapeCancela)
{
    // The check variant has its own accessible name, and 35.25 px is shown as 35.3.
    QPointer<DialogoMedidaConocida> dialogo = referenceDialog(&ventana, TipoReferencia::comprobacion, 35.25);
    QSignalSpy aceptado(dialogo.data(), &DialogoMedidaConocida::aceptado);
    QSignalSpy cancelado(dialogo.data(), &DialogoMedidaConocida::cancelado);
    EXPECT_EQ(dialogo->accessibleName(), u"Medida de comprobación"_s);
    EXPECT_EQ(dialogo->texto(), u"La línea marcada mide 35.3 px en la imagen. ¿Cuánto mide en la realidad?"_s);
    ASSERT_TRUE(enfocado(dialogo));
    QTest::keyClicks(dialogo->medida()->editor(), u"3"_s);
    // Escape cancels even with a number typed in.
    QTest::keyClick(dialogo->medida()->editor(), Qt::Key_Escape);
    EXPECT_EQ(cancelado.size(), 1);
    EXPECT_TRUE(aceptado.isEmpty());
}

} // namespace
