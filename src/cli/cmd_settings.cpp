// tarilon-cli settings get|set: a value of settings.ini in the program directory.
#include "cli/command.h"
#include "qtbridge/qt_text.h"
#include "settings/settings_store.h"
#include "text/cp1251.h"

namespace tarilon::cli {
namespace {

void no_options(QCommandLineParser&) {}

// A key with "=" could never be found again (every get would add another
// line), and a line break in a key or value would write lines of its own.
void check_text(const std::string& text, const char* what, bool is_key) {
    if (is_key && text.empty()) {
        throw UsageError("the key is empty");
    }
    if (is_key && text.find('=') != std::string::npos) {
        throw UsageError(std::string("the key may not contain \"=\""));
    }
    if (text.find_first_of("\r\n") != std::string::npos) {
        throw UsageError(std::string("the ") + what + " may not contain a line break");
    }
}

void run_settings(const QCommandLineParser& parser, Context& context) {
    QStringList args = parser.positionalArguments();
    args.removeFirst();  // "settings"
    const QString action = args.isEmpty() ? QString() : args.takeFirst();
    SettingsStore store(context.program_dir);
    if (action == "get") {
        if (args.size() != 1) {
            throw UsageError("get takes one argument, the key");
        }
        const std::string key = from_qstring(args[0]);
        check_text(key, "key", true);
        context.out += cp1251_to_utf8(store.value(key)) + "\n";
    } else if (action == "set") {
        if (args.size() != 2) {
            throw UsageError("set takes two arguments, the key and the value");
        }
        const std::string key = from_qstring(args[0]);
        const std::string value = from_qstring(args[1]);
        check_text(key, "key", true);
        check_text(value, "value", false);
        store.set(key, value);
    } else {
        throw UsageError("expected get or set");
    }
}

}  // namespace

const Command kSettingsCommand{
    "settings",
    "settings get KEY | set KEY VALUE   a value of settings.ini (get adds an absent key, as the program does)",
    no_options, run_settings};

}  // namespace tarilon::cli
