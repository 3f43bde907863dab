#include "app/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tarilon::ui {

QTranslator* install_qt_translations(QCoreApplication& app, const QLocale& locale) {
    // Owned by the application, so it lives as long as the texts it gives.
    auto* translator = new QTranslator(&app);
    // Built into the program where no Qt of the system's has them (Windows).
    const QString built_in = QStringLiteral(":/qt-translations");
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), built_in) &&
        !translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

}  // namespace tarilon::ui
