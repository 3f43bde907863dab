// tarilon-cli org list|add|rename|remove: the organisations of the files' folder.
#include "cli/command.h"
#include "cli/organisation_option.h"
#include "qtbridge/qt_text.h"
#include "settings/organisations.h"
#include "text/cp1251.h"

namespace tarilon::cli {
namespace {

void no_options(QCommandLineParser&) {}

// The organisation of a name given on the command line, or the error exit status 1 shows.
Organisation named(const OrganisationStore& store, const QString& name) {
    const std::string cp1251 = from_qstring(name);
    std::optional<Organisation> org = store.find_name(cp1251);
    if (!org) {
        throw no_such_organisation(cp1251);
    }
    return std::move(*org);
}

void run_org(const QCommandLineParser& parser, Context& context) {
    QStringList args = parser.positionalArguments();
    args.removeFirst();  // "org"
    const QString action = args.isEmpty() ? QString() : args.takeFirst();
    OrganisationStore store(context.program_dir);
    const auto expect = [&](qsizetype count, const char* what) {
        if (args.size() != count) {
            throw UsageError(action.toStdString() + " takes " + what);
        }
    };
    if (action == "list") {
        expect(0, "no argument");
        for (const Organisation& org : store.list()) {
            context.out += cp1251_to_utf8(org.name) + "\n";
        }
    } else if (action == "add") {
        expect(1, "one argument, the name");
        store.add(from_qstring(args[0]));
    } else if (action == "rename") {
        expect(2, "two arguments, the old and the new name");
        store.rename(named(store, args[0]).id, from_qstring(args[1]));
    } else if (action == "remove") {
        expect(1, "one argument, the name");
        store.remove(named(store, args[0]).id);
    } else {
        throw UsageError("expected list, add, rename or remove");
    }
}

}  // namespace

const Command kOrgCommand{"org",
                          "org list | add NAME | rename OLD NEW | remove NAME\n"
                          "                             the organisations, the first one (settings.ini) first",
                          no_options, run_org};

}  // namespace tarilon::cli
