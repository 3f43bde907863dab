// tarilon-cli check: the warnings of the stored requisites of one account kind.
#include "cli/command.h"
#include "cli/organisation_option.h"
#include "core/account_kind.h"
#include "entry/requisites_check.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"
#include "text/cp1251.h"

namespace tarilon::cli {
namespace {

void add_check_options(OptionParser& parser) {
    parser.addOption(QCommandLineOption("kind", QString(), "KIND"));
    add_org_option(parser);
}

void run_check(const QCommandLineParser& parser, Context& context) {
    positional(parser, 0);
    if (!parser.isSet("kind")) {
        throw UsageError(Msg::CliOptionRequired, {"--kind"});
    }
    const std::string& prefix = settings_key_prefix(kind_of(parser));
    SettingsStore store = OrganisationStore(context.program_dir).requisites(chosen_organisation(parser, context));
    // Read as the program reads them: a key the file lacks is added, empty.
    const std::vector<RequisiteWarning> warnings =
        requisites_warnings([&](std::string_view suffix) { return store.value(keys::requisite(prefix, suffix)); });
    for (const RequisiteWarning& warning : warnings) {
        context.out += keys::requisite(prefix, warning.suffix) + ": " + cp1251_to_utf8(warning.message) + "\n";
    }
    context.status = warnings.empty() ? 0 : 1;
}

}  // namespace

const Command kCheckCommand{"check",
                            "check --kind budget|offbudget [--org НАЗВАНИЕ]",
                            "предупреждения о сохранённых реквизитах, по одному в строке\n"
                            "в виде «ключ: сообщение»; код завершения 1, если они есть",
                            true,
                            add_check_options,
                            run_check};

}  // namespace tarilon::cli
