// tarilon-cli journal list|export: the slips the program printed or saved, from journal.db.
#include <system_error>

#include "cli/command.h"
#include "cli/organisation_option.h"
#include "files/atomic_file.h"
#include "files/file_error.h"
#include "files/files_place.h"
#include "journal/journal_export.h"
#include "journal/journal_store.h"
#include "qtbridge/qt_text.h"
#include "text/cp1251.h"
#include "text/messages.h"

namespace tarilon::cli {
namespace {

void add_journal_options(QCommandLineParser& parser) {
    parser.addOption(QCommandLineOption("since", QString(), "YYYY-MM-DD"));
    parser.addOption(QCommandLineOption("csv", QString(), "FILE"));
    add_org_option(parser);
}

// Newest first. No journal yet is an empty one: listing creates no file.
std::vector<JournalEntry> entries_of(const QCommandLineParser& parser, const Context& context) {
    JournalQuery query;
    if (parser.isSet("since")) {
        const std::string since = from_qstring(parser.value("since"));
        if (!is_iso_date(since)) {
            throw UsageError(Msg::CliNotADate, {"--since", since});
        }
        query.since = since;
    }
    // A mistyped --dir is not an empty journal, and neither is a folder the
    // user may not enter.
    std::error_code ec;
    if (!std::filesystem::is_directory(context.program_dir, ec)) {
        const bool missing = !ec || ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory;
        throw file_failed(JournalStore::file_path(context.program_dir),
                          missing ? std::make_error_code(std::errc::no_such_file_or_directory) : ec, FileAccess::Read);
    }
    query.org_id = chosen_organisation(parser, context).id;
    const std::optional<JournalStore> store = JournalStore::open_for_reading(context.program_dir);
    std::vector<JournalEntry> entries = store ? store->list(query) : std::vector<JournalEntry>{};
    name_organisations(entries, OrganisationStore(context.program_dir).list());
    return entries;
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
        for (const JournalEntry& entry : entries_of(parser, context)) {
            context.out += cp1251_to_utf8(journal_list_line(entry)) + "\n";
        }
    } else {
        if (!parser.isSet("csv") || parser.value("csv").isEmpty()) {
            throw UsageError(Msg::CliOptionRequired, {"--csv"});
        }
        const std::filesystem::path path = to_path(parser.value("csv"));
        if (is_program_file(context.program_dir, path)) {
            throw Error(message(Msg::ExportOverProgramFile, {path_text(path.lexically_normal())}));
        }
        const std::string csv = journal_csv(entries_of(parser, context));
        try {
            write_file_atomically(path, csv);
        } catch (const std::system_error& e) {
            throw file_failed(path, e.code(), FileAccess::Write, FileFolder::Own);
        }
    }
}

}  // namespace

const Command kJournalCommand{"journal",
                              "journal list [--since ГГГГ-ММ-ДД] | export --csv ФАЙЛ [--since ГГГГ-ММ-ДД]\n"
                              "       [--org НАЗВАНИЕ]",
                              "напечатанные и сохранённые объявления одной организации\n"
                              "(по умолчанию первой), новые первыми: строки с полями\n"
                              "через табуляцию или файл CSV для электронной таблицы",
                              true,
                              add_journal_options,
                              run_journal};

}  // namespace tarilon::cli
