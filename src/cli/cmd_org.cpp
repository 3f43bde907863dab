// tarilon-cli org list|add|rename|remove: the organisations of the files' folder.
#include "cli/command.h"
#include "cli/organisation_option.h"
#include "qtbridge/qt_text.h"
#include "settings/organisations.h"
#include "text/cp1251.h"

namespace tarilon::cli {
namespace {

void run_org(const QCommandLineParser& parser, Context& context) {
    QStringList args = parser.positionalArguments();
    args.removeFirst();  // "org"
    const QString action = take_action(args, {"list", "add", "rename", "remove"});
    OrganisationStore store(context.program_dir);
    if (action == "list") {
        expect_arguments(args, 0);
        for (const Organisation& org : store.list()) {
            context.out += cp1251_to_utf8(org.name) + "\n";
        }
    } else if (action == "add") {
        expect_arguments(args, 1);
        store.add(from_qstring(args[0]));
    } else if (action == "rename") {
        expect_arguments(args, 2);
        store.rename(organisation_named(store, args[0]).id, from_qstring(args[1]));
    } else {
        expect_arguments(args, 1);
        store.remove(organisation_named(store, args[0]).id);
    }
}

}  // namespace

const Command kOrgCommand{"org",
                          "org list | add НАЗВАНИЕ | rename СТАРОЕ НОВОЕ | remove НАЗВАНИЕ",
                          "организации, первая (из settings.ini) первой",
                          true,
                          no_options,
                          run_org};

}  // namespace tarilon::cli
