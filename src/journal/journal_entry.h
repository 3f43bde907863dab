// One slip of the journal: what was printed or saved, when, and with which requisites and options.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/deposit_entry.h"
#include "document/slip_number.h"
#include "settings/document_settings.h"
#include "settings/organisations.h"
#include "text/cp1251.h"

namespace tarilon {

// How a slip left the preview. Unknown: a slip of a journal from before the
// program recorded it.
enum class SentAs { Unknown, Printed, Pdf };

// The way out as the journal file and tarilon-cli write it: "print", "pdf";
// "" for Unknown. Any other text reads as Unknown.
std::string_view output_code(SentAs output);
SentAs output_of_code(std::string_view code);

// Texts are Windows-1251, like every text of the program; the store keeps
// them as UTF-8.
struct JournalEntry {
    std::int64_t id = 0;    // given by the store, growing with every entry
    std::string made_at;    // local time the slip left the preview, "YYYY-MM-DD HH:MM:SS"
    DepositEntry document;  // kind, date text, the four rows as typed, total, words and number
    // The organisation the slip was made for: its id ("" the first) and its
    // name at the time, which stays when it is renamed or removed.
    std::string org_id;
    std::string org_name;
    // The decimal separator the amounts were typed with, so that they can be
    // read as numbers again.
    char decimal_separator = ',';
    SentAs output = SentAs::Unknown;
    int copies = 0;  // the copies a print asked for; 0 for a PDF and where not recorded
    // The id of the first print of this slip when this entry prints it again; 0 for a slip of its own.
    std::int64_t reprint_of = 0;
    // The requisites of the kind and the shared options, in reading order.
    // Not filled by the store's listing (see JournalStore::settings_of).
    std::vector<SettingText> settings;
};

// Gives every entry the name its organisation has now, and one of an
// organisation that is gone the name it had then.
void name_organisations(std::vector<JournalEntry>& entries, const std::vector<Organisation>& organisations);

// The local time now, "YYYY-MM-DD HH:MM:SS".
std::string local_timestamp_now();

// "YYYY-MM-DD HH:MM:SS" as the user reads it: "DD.MM.YYYY HH:MM".
std::string made_at_display(std::string_view made_at);

// Whether the text is a date "YYYY-MM-DD" of the calendar.
bool is_iso_date(std::string_view text);

// The source names of the rows that have one, joined by ", ".
std::string joined_sources(const DepositEntry& entry);

// The kind as the windows and the CSV name it: "Бюджет", "Внебюджет" (UTF-8).
std::string_view kind_title(AccountKind kind);

// How the slip left, as the journal window and its search say it (UTF-8):
// "печать, 2 экз.", "PDF", with "повтор, " before it for a reprint; "" where
// the journal did not record it.
std::string output_title(const JournalEntry& entry);

// Whether the query, ignoring case and blanks around it, is part of the kind
// ("Бюджет", "Внебюджет"), a source name or code, the date text, the time the
// entry was made (in either form), the organisation's name, how the slip left
// (output_title: "печать", "PDF", "повтор"), or an amount: part of the total
// or of a row's amount, a point and a comma counting as the same and the
// blanks between digit groups as none ("1 750" finds 1750,00), or a whole
// amount equal to one however either is typed ("15300,00" finds a row typed
// "15 300"). Windows-1251.
bool entry_matches(const JournalEntry& entry, std::string_view query);

}  // namespace tarilon
