// tarilon-cli settings get|set: a value of settings.ini in the program directory.
#include <optional>

#include "cli/command.h"
#include "cli/organisation_option.h"
#include "qtbridge/qt_text.h"
#include "settings/organisations.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"
#include "text/cp1251.h"

namespace tarilon::cli {
namespace {

// The keys an organisation of its own keeps: the requisites of both kinds.
// The options and the choice of the main window stay in settings.ini, shared.
bool is_requisite_key(const std::string& key) {
    for (const std::string_view prefix : {"bd_", "vb_"}) {
        for (const std::string_view suffix : keys::kRequisiteSuffixes) {
            if (key == keys::requisite(prefix, suffix)) {
                return true;
            }
        }
    }
    return false;
}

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
    std::optional<SettingsStore> org_store;
    if (parser.isSet("org")) {
        const std::string key = args.isEmpty() ? std::string() : from_qstring(args[0]);
        if (!is_requisite_key(key)) {
            throw UsageError("with --org the key is a requisite (bd_inn, vb_bic, ...); the options are shared");
        }
        const Organisation org = chosen_organisation(parser, context);
        org_store.emplace(OrganisationStore(context.program_dir).requisites(org));
    }
    SettingsStore store = org_store ? *org_store : SettingsStore(context.program_dir);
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
    "settings get KEY | set KEY VALUE [--org NAME]\n"
    "                             a value of settings.ini (get adds an absent key, as the program does);\n"
    "                             with --org a requisite of that organisation",
    add_org_option, run_settings};

}  // namespace tarilon::cli
