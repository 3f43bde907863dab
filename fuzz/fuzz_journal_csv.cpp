// Arbitrary journal entries as CSV: the file is UTF-8 with its byte-order
// mark, and read back as a spreadsheet reads it (";" between fields, quoted
// fields with doubled quotes, CR LF after each line) it has the header and one
// line per entry of 24 fields, each text as typed (an apostrophe before one a
// spreadsheet would take for a formula), each amount a number with two
// decimals and a comma or its text, how the slip left, its copies, the
// entry it printed again and the slip's day.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "journal/journal_export.h"
#include "text/cp1251.h"

namespace {

using tarilon::fuzz::check;

constexpr std::size_t kFields = 24;

// The records of a CSV text; aborts on a quote out of place or a line that
// does not end with CR LF.
std::vector<std::vector<std::string>> records_of(std::string_view csv) {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    std::size_t i = 0;
    while (i < csv.size()) {
        if (csv[i] == '"') {
            ++i;
            for (;;) {
                check(i < csv.size());
                if (csv[i] == '"') {
                    if (i + 1 < csv.size() && csv[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += csv[i++];
            }
            check(i < csv.size() && (csv[i] == ';' || csv[i] == '\r'));
        }
        if (csv[i] == ';') {
            record.push_back(field);
            field.clear();
            ++i;
        } else if (csv[i] == '\r') {
            check(i + 1 < csv.size() && csv[i + 1] == '\n');
            record.push_back(field);
            field.clear();
            records.push_back(record);
            record.clear();
            i += 2;
        } else {
            check(csv[i] != '\n' && csv[i] != '"');
            field += csv[i++];
        }
    }
    check(record.empty() && field.empty());
    return records;
}

bool starts_formula(std::string_view text) {
    return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

void check_text(const std::string& cell, const std::string& cp1251) {
    const std::string utf8 = tarilon::cp1251_to_utf8(cp1251);
    check(cell == (starts_formula(utf8) ? "'" + utf8 : utf8));
}

// "-?digits,dd" or the text as typed.
void check_amount(const std::string& cell, const std::string& cp1251) {
    std::size_t i = cell.starts_with('-') ? 1 : 0;
    const std::size_t digits = i;
    while (i < cell.size() && cell[i] >= '0' && cell[i] <= '9') {
        ++i;
    }
    const bool number = i > digits && cell.size() == i + 3 && cell[i] == ',' && cell[i + 1] >= '0' &&
                        cell[i + 1] <= '9' && cell[i + 2] >= '0' && cell[i + 2] <= '9';
    if (!number) {
        check_text(cell, cp1251);
    }
}

// The input's fields, split at zero bytes, in turn; empty when used up.
class Fields {
public:
    explicit Fields(std::string_view input) : rest_(input) {}
    bool done() const { return rest_.empty(); }
    std::string next() {
        const std::size_t end = rest_.find('\0');
        std::string field(rest_.substr(0, end));
        rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
        return field;
    }

private:
    std::string_view rest_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fields fields(std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<tarilon::JournalEntry> entries;
    while (!fields.done() && entries.size() < 16) {
        tarilon::JournalEntry& e = entries.emplace_back();
        const std::string flags = fields.next();
        const unsigned char f = flags.empty() ? 0 : static_cast<unsigned char>(flags[0]);
        e.id = static_cast<std::int64_t>(entries.size()) * ((f & 4) != 0 ? -1 : 1);
        e.output = (f & 8) != 0    ? tarilon::SentAs::Printed
                   : (f & 16) != 0 ? tarilon::SentAs::Pdf
                                   : tarilon::SentAs::Unknown;
        e.copies = (f & 8) != 0 ? (f >> 5) : 0;
        e.reprint_of = (f & 32) != 0 ? static_cast<std::int64_t>(f) - 100 : 0;
        e.document.account_kind = (f & 1) != 0 ? tarilon::AccountKind::OffBudget : tarilon::AccountKind::Budget;
        e.decimal_separator = (f & 2) != 0 ? '.' : ',';
        e.made_at = "2026-03-05 10:15:00";
        e.document.date_text = fields.next();
        for (tarilon::DepositSource& row : e.document.sources) {
            row.source_name = fields.next();
            row.source_code = fields.next();
            row.amount_text = fields.next();
        }
        e.document.total_text = fields.next();
        e.document.total_words = fields.next();
        e.org_name = fields.next();
        e.document.number = fields.next();
    }
    const std::string csv = tarilon::journal_csv(entries);
    check(csv.starts_with("\xEF\xBB\xBF"));
    const std::vector<std::vector<std::string>> records = records_of(std::string_view(csv).substr(3));
    check(records.size() == entries.size() + 1);
    for (const auto& record : records) {
        check(record.size() == kFields);
    }
    for (std::size_t n = 0; n < entries.size(); ++n) {
        const tarilon::JournalEntry& e = entries[n];
        const std::vector<std::string>& r = records[n + 1];
        check(r[0] == std::to_string(e.id));
        check(r[1] == e.made_at);
        check(r[2] == (e.document.account_kind == tarilon::AccountKind::Budget ? "Бюджет" : "Внебюджет"));
        check_text(r[3], e.document.date_text);
        for (std::size_t row = 0; row < 4; ++row) {
            check_text(r[4 + 3 * row], e.document.sources[row].source_name);
            check_text(r[5 + 3 * row], e.document.sources[row].source_code);
            check_amount(r[6 + 3 * row], e.document.sources[row].amount_text);
        }
        check_amount(r[16], e.document.total_text);
        check_text(r[17], e.document.total_words);
        check_text(r[18], e.org_name);
        check_text(r[19], e.document.number);
        check(r[20] == (e.output == tarilon::SentAs::Printed ? "печать"
                        : e.output == tarilon::SentAs::Pdf   ? "PDF"
                                                             : ""));
        check(r[21] == (e.copies > 0 ? std::to_string(e.copies) : ""));
        check(r[22] == (e.reprint_of > 0 ? std::to_string(e.reprint_of) : ""));
        // The day, "ДД.ММ.ГГГГ" of the date text, or nothing.
        check(r[23] == tarilon::slip_day(e.document.date_text));
        check(r[23].empty() || (r[23].size() == 10 && r[23][2] == '.' && r[23][5] == '.'));
    }
    return 0;
}
