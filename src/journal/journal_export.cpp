#include "journal/journal_export.h"

#include <optional>
#include <system_error>

#include "files/atomic_file.h"
#include "files/file_error.h"
#include "files/files_place.h"
#include "text/cp1251.h"
#include "text/date_words.h"
#include "text/messages.h"
#include "text/number_format.h"

namespace tarilon {

namespace {

std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string csv_field(std::string_view utf8) {
    if (utf8.find_first_of(";\"\r\n") == std::string_view::npos) {
        return std::string(utf8);
    }
    std::string out = "\"";
    for (const char c : utf8) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out + "\"";
}

// A typed text as a spreadsheet cell that stays text: one beginning with
// "=", "+", "-", "@" or a control character would be read as a formula, so it
// gets a leading apostrophe, which the spreadsheet shows as nothing.
std::string csv_text(std::string_view utf8) {
    if (!utf8.empty() && std::string_view("=+-@\t\r").find(utf8.front()) != std::string_view::npos) {
        return csv_field("'" + std::string(utf8));
    }
    return csv_field(utf8);
}

// An amount as a number cell with two decimals and a comma (one stored with a
// third decimal rounded as the tab reopens it), or the text as typed, kept as text.
std::string csv_amount(std::string_view text, char sep) {
    const std::optional<Kopecks> amount = read_amount(rounded_to_kopecks(text, sep), sep);
    if (!amount) {
        return csv_text(cp1251_to_utf8(text));
    }
    return decimal_text(*amount, ',');
}

std::string count_or_empty(std::int64_t value) { return value > 0 ? std::to_string(value) : std::string(); }

}  // namespace

std::string journal_list_line(const JournalEntry& entry) {
    const DepositEntry& doc = entry.document;
    std::string line = std::to_string(entry.id) + "\t" + escaped(entry.made_at) + "\t" +
                       (doc.account_kind == AccountKind::Budget ? "budget" : "offbudget") + "\t" +
                       escaped(doc.date_text) + "\t" + escaped(doc.total_text) + "\t" + escaped(doc.total_words);
    for (const DepositSource& row : doc.sources) {
        line += "\t" + escaped(row.source_name) + "\t" + escaped(row.source_code) + "\t" + escaped(row.amount_text);
    }
    line += "\t" + escaped(entry.org_name) + "\t" + escaped(doc.number) + "\t" +
            std::string(output_code(entry.output)) + "\t" + count_or_empty(entry.copies) + "\t" +
            count_or_empty(entry.reprint_of);
    return line;
}

std::string slip_day(std::string_view date_text) {
    const std::optional<CalendarDate> date = date_from_words(date_text);
    if (!date) {
        return {};
    }
    const auto two = [](int n) {
        return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
    };
    // Four digits of the year, as a spreadsheet reads a date: "0617" for a year the text gave so.
    std::string year = std::to_string(date->year);
    year.insert(0, year.size() < 4 ? 4 - year.size() : 0, '0');
    return two(date->day) + "." + two(date->month) + "." + year;
}

std::string journal_csv(const std::vector<JournalEntry>& entries) {
    std::string out = "\xEF\xBB\xBF";
    out += "Номер;Записано;Вид;Дата";
    for (int row = 1; row <= 4; ++row) {
        const std::string n = std::to_string(row);
        for (const char* column : {";Источник ", ";Код ", ";Сумма "}) {
            out += column;
            out += n;
        }
    }
    out += ";Итого;Сумма прописью;Организация;№ объявления;Вывод;Экземпляров;Повтор записи;Дата объявления\r\n";
    for (const JournalEntry& entry : entries) {
        const DepositEntry& doc = entry.document;
        const char sep = entry.decimal_separator;
        std::string line = std::to_string(entry.id) + ";" + csv_text(entry.made_at) + ";" +
                           std::string(kind_title(doc.account_kind)) + ";" + csv_text(cp1251_to_utf8(doc.date_text));
        for (const DepositSource& row : doc.sources) {
            line += ";" + csv_text(cp1251_to_utf8(row.source_name)) + ";" + csv_text(cp1251_to_utf8(row.source_code)) +
                    ";" + csv_amount(row.amount_text, sep);
        }
        line += ";" + csv_amount(doc.total_text, sep) + ";" + csv_text(cp1251_to_utf8(doc.total_words)) + ";" +
                csv_text(cp1251_to_utf8(entry.org_name)) + ";" + csv_text(cp1251_to_utf8(doc.number)) + ";" +
                (entry.output == SentAs::Printed ? "печать"
                 : entry.output == SentAs::Pdf   ? "PDF"
                                                 : "") +
                ";" + count_or_empty(entry.copies) + ";" + count_or_empty(entry.reprint_of) + ";" +
                slip_day(doc.date_text) + "\r\n";
        out += line;
    }
    return out;
}

void check_journal_folder(const std::filesystem::path& dir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        const bool missing = !ec || ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory;
        throw file_failed(JournalStore::file_path(dir),
                          missing ? std::make_error_code(std::errc::no_such_file_or_directory) : ec, FileAccess::Read);
    }
}

namespace {

std::vector<JournalEntry> read_entries(const std::filesystem::path& dir, const JournalQuery& query, bool verified) {
    check_journal_folder(dir);
    const std::optional<JournalStore> store = JournalStore::open_for_reading(dir);
    if (store && verified) {
        store->verify();
    }
    std::vector<JournalEntry> entries = store ? store->list(query) : std::vector<JournalEntry>{};
    name_organisations(entries, OrganisationStore(dir).list());
    return entries;
}

}  // namespace

std::vector<JournalEntry> read_journal(const std::filesystem::path& dir, const JournalQuery& query) {
    return read_entries(dir, query, false);
}

void export_journal_csv(const std::filesystem::path& dir, const JournalQuery& query,
                        const std::filesystem::path& path) {
    if (is_program_file(dir, path)) {
        throw Error(message(Msg::ExportOverProgramFile, {path_text(path.lexically_normal())}));
    }
    // A copy taken out of the program is worth the whole check: a damaged
    // file may list without a word and miss slips.
    const std::string csv = journal_csv(read_entries(dir, query, true));
    try {
        write_file_atomically(path, csv);
    } catch (const std::system_error& e) {
        throw file_failed(path, e.code(), FileAccess::Write, FileFolder::Own);
    }
}

}  // namespace tarilon
