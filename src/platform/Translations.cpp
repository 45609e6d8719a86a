#include "platform/Translations.h"

#include "platform/ToolkitTextGaps.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool installToolkitJapanese(QCoreApplication &application)
{
    // What the toolkit writes by the locale (the file types' names in the
    // file dialogs among them) is Japanese too.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    // Searched after the translation installed below it.
    QCoreApplication::installTranslator(new ToolkitTextGaps(&application));

    auto *translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
