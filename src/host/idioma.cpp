#include "host/idioma.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace vellisca {

void fijarIdiomaEspanol()
{
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Peru));
    // Qt's own texts: without the translations installed the dialogs stay in English, which is only a blemish.
    auto* traductor = new QTranslator(QCoreApplication::instance());
    if (traductor->load(QLocale(QLocale::Spanish, QLocale::Peru), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(traductor);
    else
        delete traductor;
}

} // namespace vellisca
