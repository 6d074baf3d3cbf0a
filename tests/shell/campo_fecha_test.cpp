/*
 * Checks the date and time fields, both as parsers of typed text and as widgets inside a real
 * dialog. The date field accepts several day-first forms and ISO dates, and it writes a complete
 * date in full when focus leaves. Invalid text falls back to the last good date, and only real
 * changes emit fechaCambiada. Its calendar popup must open whole, close on Escape without closing
 * the dialog, and fill the field when a day is picked. The time field is enabled by a switch,
 * steps with the arrow keys and restores the last good time on bad input.
 */
#include "impresion_qt.h"

#include "esperar.h"

#include "shell/campo_fecha.h"
#include "shell/campo_hora.h"
#include "shell/dialogo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QHeaderView>
#include <QTableView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace vellisca;

namespace {

TEST(CampoFecha, LeeLasFormasEnQueSeEscribeUnaFecha)
{
    // The day comes first, with '/', '-' or '.' as separator, or the year comes first in ISO form.
    // Surrounding spaces are trimmed. Impossible days such as 29 February 2027 or a 32nd day,
    // partial dates, two-digit years and words all give no date.
    const struct {
        const char* escrito;
        QDate fecha;
    } casos[] = {
        {"20/01/2027", QDate(2027, 1, 20)}, {"5/1/2027", QDate(2027, 1, 5)},  {"05-01-2027", QDate(2027, 1, 5)},
        {"5.1.2027", QDate(2027, 1, 5)},    {"2027-01-05", QDate(2027, 1, 5)}, {" 29/02/2028 ", QDate(2028, 2, 29)},
        {"29/02/2027", {}},                 {"32/01/2027", {}},                {"20", {}},
        {"20/01", {}},                      {"20/01/27", {}},                  {"hoy", {}},
    };
    for (const auto& caso : casos) {
        const auto leida = CampoFecha::leerFechaEscrita(QString::fromUtf8(caso.escrito));
        EXPECT_EQ(leida.value_or(QDate()), caso.fecha) << caso.escrito;
    }
}

// The field inside a dialog, as the forms use it, with a field before and after it for Tab.
class CampoFechaEnDialogo : public ::testing::Test {
protected:
    // The window must be shown and exposed before focus, Tab and popups behave as they do on
    // screen. The name typed first is checked at the end to prove the field never clears its
    // neighbours.
    void SetUp() override
    {
        ventana.resize(1024, 680);
        ventana.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
        dialogo = new Dialogo(QStringLiteral("Nuevo proyecto"), &ventana);
        nombre = new QLineEdit;
        campo = new CampoFecha(QStringLiteral("Fecha de entrega (opcional)"));
        despues = new QLineEdit;
        dialogo->contenido()->addWidget(nombre);
        dialogo->contenido()->addWidget(campo);
        dialogo->contenido()->addWidget(despues);
        dialogo->abrir();
        QTest::keyClicks(nombre, QStringLiteral("Casa taller"));
    }
    QWidget ventana;
    Dialogo* dialogo = nullptr;
    QLineEdit* nombre = nullptr;
    CampoFecha* campo = nullptr;
    QLineEdit* despues = nullptr;
};

TEST_F(CampoFechaEnDialogo, SeEscribeLaFechaYTabSigueAlSiguienteCampo)
{
    // Counts emissions of fechaCambiada. Only typing the complete date and emptying the field add
    // to it, giving 2 in the end.
    QSignalSpy cambios(campo, &CampoFecha::fechaCambiada);
    campo->editor()->setFocus();
    QTest::keyClicks(campo->editor(), QStringLiteral("20"));
    EXPECT_EQ(campo->editor()->text(), QStringLiteral("20")); // what was typed, not a placeholder date
    EXPECT_FALSE(campo->fecha().has_value());
    QTest::keyClicks(campo->editor(), QStringLiteral("/1/2027"));
    EXPECT_EQ(campo->fecha(), QDate(2027, 1, 20));
    EXPECT_EQ(campo->texto(), QStringLiteral("2027-01-20"));
    EXPECT_EQ(cambios.size(), 1);

    // Focus moves through the event loop, so the check waits for it. Leaving the field rewrites
    // the date as dd/MM/yyyy.
    QTest::keyClick(campo->editor(), Qt::Key_Tab);
    EXPECT_TRUE(esperarHasta([&] { return QApplication::focusWidget() == despues; }));
    EXPECT_EQ(campo->editor()->text(), QStringLiteral("20/01/2027")); // written in full once left

    // Something that is not a date goes back to the last date when the field is left; emptying it empties it.
    campo->editor()->setFocus();
    campo->editor()->selectAll();
    // 31/02 is not a date, so leaving restores 20/01/2027 without emitting.
    QTest::keyClicks(campo->editor(), QStringLiteral("31/02"));
    QTest::keyClick(campo->editor(), Qt::Key_Tab);
    EXPECT_EQ(campo->fecha(), QDate(2027, 1, 20));
    EXPECT_EQ(campo->editor()->text(), QStringLiteral("20/01/2027"));
    campo->editor()->setFocus();
    campo->editor()->selectAll();
    // With the text selected, Backspace clears it, and an empty field means no date.
    QTest::keyClick(campo->editor(), Qt::Key_Backspace);
    EXPECT_FALSE(campo->fecha().has_value());
    EXPECT_EQ(cambios.size(), 2);
    EXPECT_EQ(nombre->text(), QStringLiteral("Casa taller"));
}

TEST_F(CampoFechaEnDialogo, ElCalendarioSeAbreEnteroYEscapeSoloLoCierra)
{
    // The dialog's cerrado must never fire while Escape is closing the calendar popup.
    QSignalSpy cerrado(dialogo, &Dialogo::cerrado);
    QTest::mouseClick(campo->botonCalendario(), Qt::LeftButton);
    ASSERT_TRUE(esperarHasta([] { return QApplication::activePopupWidget() != nullptr; }));
    QWidget* emergente = QApplication::activePopupWidget();
    QCalendarWidget* calendario = campo->calendario();
    // With the field empty, the calendar opens on the current month.
    EXPECT_EQ(calendario->yearShown(), QDate::currentDate().year());
    EXPECT_EQ(calendario->monthShown(), QDate::currentDate().month());
    // Whole: every week and every day name has its room, none is cut at the bottom or the right.
    auto* tabla = calendario->findChild<QTableView*>();
    ASSERT_NE(tabla, nullptr);
    EXPECT_LE(tabla->verticalHeader()->length(), tabla->viewport()->height());
    EXPECT_LE(tabla->horizontalHeader()->length(), tabla->viewport()->width());
    for (int fila = 0; fila < tabla->model()->rowCount(); ++fila)
        EXPECT_GE(tabla->rowHeight(fila), tabla->fontMetrics().height()) << fila;
    const int columnaDomingo = tabla->model()->columnCount() - 1;
    EXPECT_GE(tabla->columnWidth(columnaDomingo),
              tabla->fontMetrics().horizontalAdvance(tabla->model()->data(tabla->model()->index(0, columnaDomingo)).toString()));
    EXPECT_TRUE(emergente->rect().contains(QRect(calendario->mapTo(emergente, QPoint()), calendario->size())));

    QTest::keyClick(emergente, Qt::Key_Escape);
    EXPECT_TRUE(esperarHasta([] { return QApplication::activePopupWidget() == nullptr; }));
    EXPECT_EQ(cerrado.size(), 0);
    EXPECT_TRUE(dialogo->isVisible());
    EXPECT_EQ(nombre->text(), QStringLiteral("Casa taller"));

    // Picking a day fills the field; Alt+Down opens the calendar on that day's month.
    QTest::mouseClick(campo->botonCalendario(), Qt::LeftButton);
    ASSERT_TRUE(esperarHasta([] { return QApplication::activePopupWidget() != nullptr; }));
    calendario->setSelectedDate(QDate(2027, 3, 9));
    // The activated signal is emitted by hand, which picks the day the way Enter or a double-click
    // would, and closes the popup.
    emit calendario->activated(QDate(2027, 3, 9));
    EXPECT_TRUE(esperarHasta([] { return QApplication::activePopupWidget() == nullptr; }));
    EXPECT_EQ(campo->fecha(), QDate(2027, 3, 9));
    EXPECT_EQ(campo->editor()->text(), QStringLiteral("09/03/2027"));
    // Alt+Down opens the popup on the month of the field's date, March, rather than the current
    // month.
    QTest::keyClick(campo->editor(), Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(esperarHasta([] { return QApplication::activePopupWidget() != nullptr; }));
    EXPECT_EQ(calendario->monthShown(), 3);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    EXPECT_TRUE(esperarHasta([] { return QApplication::activePopupWidget() == nullptr; }));
}

TEST(CampoHora, LaHoraSeEscribe)
{
    QWidget ventana;
    auto* columna = new QVBoxLayout(&ventana);
    auto* campo = new CampoHora(QStringLiteral("Hora (opcional)"));
    columna->addWidget(campo);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    // The click lands 6 pixels in from the left, at mid-height, which is on the switch itself.
    // Turning the switch on enables the time editor.
    QTest::mouseClick(campo->interruptor(), Qt::LeftButton, {}, QPoint(6, campo->interruptor()->height() / 2));
    ASSERT_TRUE(campo->editor()->isEnabled());
    campo->editor()->setFocus();
    campo->editor()->selectAll();
    QTest::keyClicks(campo->editor(), QStringLiteral("10:30"));
    EXPECT_EQ(campo->hora().value_or(QString()), QStringLiteral("10:30"));
    // Up steps the time by 15 minutes: 10:30 becomes 10:45.
    QTest::keyClick(campo->editor(), Qt::Key_Up);
    EXPECT_EQ(campo->hora().value_or(QString()), QStringLiteral("10:45"));
    campo->editor()->selectAll();
    // 25:00 is not a time, so leaving the field restores 10:45.
    QTest::keyClicks(campo->editor(), QStringLiteral("25:00"));
    QTest::keyClick(campo->editor(), Qt::Key_Tab);
    EXPECT_EQ(campo->hora().value_or(QString()), QStringLiteral("10:45"));
    EXPECT_EQ(campo->editor()->text(), QStringLiteral("10:45"));

    // One or two digits are hours, three or four digits are hours and minutes, and '.' or 'h' can
    // separate them. 24:00, single-digit minutes and words give no time.
    const struct {
        const char* escrito;
        QTime hora;
    } casos[] = {{"9", QTime(9, 0)},  {"930", QTime(9, 30)}, {"1030", QTime(10, 30)}, {"7.05", QTime(7, 5)},
                 {"18h15", QTime(18, 15)}, {"24:00", {}},       {"10:7", {}},            {"diez", {}}};
    for (const auto& caso : casos)
        EXPECT_EQ(CampoHora::leerHoraEscrita(QString::fromLatin1(caso.escrito)).value_or(QTime()), caso.hora)
            << caso.escrito;
}

} // namespace
