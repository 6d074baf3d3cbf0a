// The test runner sets the language as the program does, so these check what every screen gets.
#include "impresion_qt.h"

#include "shell/campo_fecha.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDate>
#include <QLocale>

namespace {

TEST(Idioma, QtHablaEspanolYLaSemanaEmpiezaEnLunes)
{
    EXPECT_EQ(QLocale().monthName(1), QStringLiteral("enero"));
    EXPECT_EQ(QLocale().dayName(1, QLocale::ShortFormat).left(3), QStringLiteral("lun"));

    // Texts of Qt's own dialogs and context menus.
    const std::pair<const char*, const char*> textos[] = {
        {"QFileDialog", "Look in:"}, {"QFileDialog", "File &name:"}, {"QLineEdit", "&Undo"}, {"QLineEdit", "&Paste"}};
    for (const auto& [contexto, ingles] : textos) {
        const QString traducido = QCoreApplication::translate(contexto, ingles);
        EXPECT_FALSE(traducido.isEmpty()) << ingles;
        EXPECT_NE(traducido, QString::fromLatin1(ingles)) << ingles;
    }

    vellisca::CampoFecha campo(QStringLiteral("Fecha de entrega"));
    QCalendarWidget* calendario = campo.calendario();
    EXPECT_EQ(calendario->firstDayOfWeek(), Qt::Monday);
    // An empty field opens its calendar on this month, not on the placeholder year 1900.
    campo.show();
    campo.abrirCalendario();
    EXPECT_EQ(calendario->yearShown(), QDate::currentDate().year());
    EXPECT_EQ(calendario->monthShown(), QDate::currentDate().month());
    calendario->window()->hide();
}

} // namespace
