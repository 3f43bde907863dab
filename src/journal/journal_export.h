// The journal as text: the tab-separated lines of tarilon-cli and the CSV file for a spreadsheet.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "journal/journal_entry.h"
#include "journal/journal_store.h"

namespace tarilon {

// One line of `tarilon-cli journal list` without its line end (Windows-1251):
// the fields docs/cli.md lists, separated by tabs; a backslash, tab, CR or LF
// inside a text is written as "\\", "\t", "\r", "\n".
std::string journal_list_line(const JournalEntry& entry);

// The slip's day "ДД.ММ.ГГГГ" as its date text names it (date_from_words);
// "" for a text that names no day of the calendar.
std::string slip_day(std::string_view date_text);

// The CSV of the entries in the given order, as docs/cli.md describes it:
// UTF-8 with a byte-order mark, ";" between fields, CR LF, a Russian header
// line; amounts with two decimals and a decimal comma where they read as
// numbers; a field holding ";", a quote or a line break quoted; the last
// column the slip's day as a date a spreadsheet reads (slip_day).
std::string journal_csv(const std::vector<JournalEntry>& entries);

// Throws the error of a journal file not found for a `dir` that is no folder,
// or the refusal to read it for one the user may not enter: a mistyped folder
// is not an empty journal.
void check_journal_folder(const std::filesystem::path& dir);

// The entries of the journal in `dir` the query keeps, newest first, each
// organisation named as it is now (name_organisations). Only reads: no
// journal yet is an empty one and none is made. A `dir` that is no folder
// throws as check_journal_folder.
std::vector<JournalEntry> read_journal(const std::filesystem::path& dir, const JournalQuery& query);

// journal_csv of read_journal, after the whole file is checked for damage
// (JournalStore::verify), written to `path`, replacing it in one step:
// what "Экспорт…" of the journal window and tarilon-cli journal export write.
// A path naming one of the program's own files in `dir` is refused
// (Msg::ExportOverProgramFile); a file that cannot be written throws the
// file's Error.
void export_journal_csv(const std::filesystem::path& dir, const JournalQuery& query, const std::filesystem::path& path);

}  // namespace tarilon
