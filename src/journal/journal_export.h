// The journal as text: the tab-separated lines of tarilon-cli and the CSV file for a spreadsheet.
#pragma once

#include <string>
#include <vector>

#include "journal/journal_entry.h"

namespace tarilon {

// One line without its line end (Windows-1251): id, made at, kind ("budget",
// "offbudget"), date text, total, words, then name, code and amount of rows 1
// to 4, the organisation's name and the slip's number (empty when it has
// none), separated by tabs. A backslash, tab, CR or LF inside a text is written
// as "\\", "\t", "\r", "\n".
std::string journal_list_line(const JournalEntry& entry);

// UTF-8 with a byte-order mark, ";" between fields, CR LF after every line,
// one header line in Russian, then one line per entry in the given order,
// the organisation's name and the slip's number last.
// Amounts that read as numbers with the entry's separator are written with
// two decimals and a decimal comma; any other text as typed. A field holding
// ";", a quote or a line break is quoted, its quotes doubled.
std::string journal_csv(const std::vector<JournalEntry>& entries);

}  // namespace tarilon
