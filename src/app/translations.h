// Qt's own texts (dialog buttons, the print and file dialogs, context menus) in the user's language.
#pragma once

class QCoreApplication;
class QLocale;
class QTranslator;

namespace tarilon::ui {

// Installs Qt's translation of its base module for the locale into the
// application, which owns it; nullptr, and Qt speaks English, where there is
// none for the locale.
QTranslator* install_qt_translations(QCoreApplication& app, const QLocale& locale);

}  // namespace tarilon::ui
