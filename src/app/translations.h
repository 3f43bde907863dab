// Qt's own texts (dialog buttons, the print and file dialogs, context menus) in the user's language.
#pragma once

class QCoreApplication;
class QLocale;
class QTranslator;

namespace tarilon::ui {

// Installs Qt's translation of its base module for the locale, read from
// Qt's translations folder, into the application, which owns it. Returns
// nullptr and installs nothing when that folder holds no translation for the
// locale (the translations package missing, a language Qt has none for): Qt
// then speaks English.
QTranslator* install_qt_translations(QCoreApplication& app, const QLocale& locale);

}  // namespace tarilon::ui
