// tarilon-cli journal list|export: the slips the program printed or saved, from journal.db.
#include "cli/command.h"
#include "cli/organisation_option.h"
#include "journal/journal_export.h"
#include "journal/journal_store.h"
#include "qtbridge/qt_text.h"
#include "text/cp1251.h"
#include "text/messages.h"

namespace tarilon::cli {
namespace {

void add_journal_options(OptionParser& parser) {
    parser.addOption(QCommandLineOption("since", QString(), "YYYY-MM-DD"));
    parser.addOption(QCommandLineOption("csv", QString(), "FILE"));
    add_org_option(parser);
    parser.addOption(QCommandLineOption("all-orgs"));
}

// Which slips: since the day, of the organisation (the first by default) or of all.
JournalQuery query_of(const QCommandLineParser& parser, const Context& context) {
    JournalQuery query;
    if (parser.isSet("since")) {
        const std::string since = from_qstring(parser.value("since"));
        if (!is_iso_date(since)) {
            throw UsageError(Msg::CliNotADate, {"--since", since});
        }
        query.since = since;
    }
    // The folder is looked at before its organisations are read from it.
    check_journal_folder(context.program_dir);
    if (parser.isSet("all-orgs")) {
        if (parser.isSet("org")) {
            throw UsageError(Msg::CliOptionsExclusive, {"--org", "--all-orgs"});
        }
    } else {
        query.org_id = chosen_organisation(parser, context).id;
    }
    return query;
}

void run_journal(const QCommandLineParser& parser, Context& context) {
    QStringList args = parser.positionalArguments();
    args.removeFirst();  // "journal"
    const QString action = take_action(args, {"list", "export"});
    expect_arguments(args, 0);
    if (action == "list") {
        if (parser.isSet("csv")) {
            throw UsageError(Msg::CliOptionOnlyFor, {"--csv", "export"});
        }
        for (const JournalEntry& entry : read_journal(context.program_dir, query_of(parser, context))) {
            context.out += cp1251_to_utf8(journal_list_line(entry)) + "\n";
        }
    } else {
        if (!parser.isSet("csv") || parser.value("csv").isEmpty()) {
            throw UsageError(Msg::CliOptionRequired, {"--csv"});
        }
        export_journal_csv(context.program_dir, query_of(parser, context), to_path(parser.value("csv")));
    }
}

}  // namespace

const Command kJournalCommand{"journal",
                              "journal list [--since ГГГГ-ММ-ДД] | export --csv ФАЙЛ [--since ГГГГ-ММ-ДД]\n"
                              "       [--org НАЗВАНИЕ | --all-orgs]",
                              "напечатанные и сохранённые объявления одной организации\n"
                              "(по умолчанию первой) или всех, новые первыми: строки с полями\n"
                              "через табуляцию или файл CSV для электронной таблицы",
                              true,
                              add_journal_options,
                              run_journal};

}  // namespace tarilon::cli
