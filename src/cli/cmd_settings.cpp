// tarilon-cli settings get|set: a value of settings.ini in the program directory.
#include <optional>

#include "cli/command.h"
#include "cli/organisation_option.h"
#include "core/account_kind.h"
#include "qtbridge/qt_text.h"
#include "settings/organisations.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"
#include "text/cp1251.h"

namespace tarilon::cli {
namespace {

// The keys an organisation of its own keeps: the requisites of both kinds,
// the depositor's bank among them. The options and the choice of the main
// window stay in settings.ini, shared.
bool is_requisite_key(const std::string& key) {
    for (const AccountKind kind : {AccountKind::Budget, AccountKind::OffBudget}) {
        for (const std::string_view suffix : keys::kRequisiteSuffixes) {
            if (key == keys::requisite(settings_key_prefix(kind), suffix)) {
                return true;
            }
        }
        for (const std::string_view suffix : keys::kDepositorBankSuffixes) {
            if (key == keys::requisite(settings_key_prefix(kind), suffix)) {
                return true;
            }
        }
    }
    return false;
}

// A key with "=" could never be found again (every get would add another
// line), and a line break in a key or value would write lines of its own.
void check_key(const std::string& key) {
    if (key.empty()) {
        throw UsageError(Msg::CliKeyEmpty);
    }
    if (key.find('=') != std::string::npos) {
        throw UsageError(Msg::CliKeyWithEquals, {key});
    }
    if (key.find_first_of("\r\n") != std::string::npos) {
        throw UsageError(Msg::CliKeyWithLineBreak);
    }
}

void run_settings(const QCommandLineParser& parser, Context& context) {
    QStringList args = parser.positionalArguments();
    args.removeFirst();  // "settings"
    const QString action = take_action(args, {"get", "set"});
    expect_arguments(args, action == "get" ? 1 : 2);
    const std::string key = from_qstring(args[0]);
    check_key(key);
    std::optional<SettingsStore> org_store;
    if (parser.isSet("org")) {
        if (!is_requisite_key(key)) {
            throw UsageError(Msg::CliKeyNotARequisite, {"--org", "bd_inn, vb_bic"});
        }
        const Organisation org = chosen_organisation(parser, context);
        org_store.emplace(OrganisationStore(context.program_dir).requisites(org));
    }
    SettingsStore store = org_store ? *org_store : SettingsStore(context.program_dir);
    if (action == "get") {
        context.out += cp1251_to_utf8(store.value(key)) + "\n";
    } else {
        const std::string value = from_qstring(args[1]);
        if (value.find_first_of("\r\n") != std::string::npos) {
            throw UsageError(Msg::CliValueWithLineBreak);
        }
        store.set(key, value);
    }
}

}  // namespace

const Command kSettingsCommand{"settings",
                               "settings get КЛЮЧ | set КЛЮЧ ЗНАЧЕНИЕ [--org НАЗВАНИЕ]",
                               "значение из settings.ini (get добавляет отсутствующий ключ,\n"
                               "как программа); с --org реквизит этой организации",
                               true,
                               add_org_option,
                               run_settings};

}  // namespace tarilon::cli
