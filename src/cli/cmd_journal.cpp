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
    parser.addOption(QCommandLineOption("since", "Only the slips made on that day or later.", "YYYY-MM-DD"));
    parser.addOption(QCommandLineOption("csv", "export: the CSV file to write.", "FILE"));
    add_org_option(parser);
}

// Newest first. No journal yet is an empty one: listing creates no file.
std::vector<JournalEntry> entries_of(const QCommandLineParser& parser, const Context& context) {
    JournalQuery query;
    if (parser.isSet("since")) {
        const std::string since = parser.value("since").toStdString();
        if (!is_iso_date(since)) {
            throw UsageError("--since takes a date YYYY-MM-DD");
        }
        query.since = since;
    }
    // A mistyped --dir is not an empty journal.
    std::error_code ec;
    if (!std::filesystem::is_directory(context.program_dir, ec)) {
        throw file_failed(JournalStore::file_path(context.program_dir),
                          std::make_error_code(std::errc::no_such_file_or_directory), FileAccess::Read);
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
    const QString action = args.isEmpty() ? QString() : args.takeFirst();
    if (!args.isEmpty()) {
        throw UsageError("unexpected argument '" + args.front().toStdString() + "'");
    }
    if (action == "list") {
        if (parser.isSet("csv")) {
            throw UsageError("--csv belongs to export");
        }
        for (const JournalEntry& entry : entries_of(parser, context)) {
            context.out += cp1251_to_utf8(journal_list_line(entry)) + "\n";
        }
    } else if (action == "export") {
        if (!parser.isSet("csv") || parser.value("csv").isEmpty()) {
            throw UsageError("export needs --csv FILE");
        }
        const std::filesystem::path path = to_path(parser.value("csv"));
        if (is_program_file(context.program_dir, path)) {
            throw Error(message(Msg::ExportOverProgramFile, {path_text(path.lexically_normal())}));
        }
        const std::string csv = journal_csv(entries_of(parser, context));
        try {
            write_file_atomically(path, csv);
        } catch (const std::system_error& e) {
            throw file_failed(path, e.code(), FileAccess::Write);
        }
    } else {
        throw UsageError("expected list or export");
    }
}

}  // namespace

const Command kJournalCommand{"journal",
                              "journal list [--since YYYY-MM-DD] | export --csv FILE [--since YYYY-MM-DD]\n"
                              "       [--org NAME]\n"
                              "                             the printed and saved slips, newest first: tab-separated\n"
                              "                             lines, or a CSV file for a spreadsheet; the slips of one\n"
                              "                             organisation (default: the first)",
                              add_journal_options, run_journal};

}  // namespace tarilon::cli
