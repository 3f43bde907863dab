#include "document/slip_table.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "core/error.h"
#include "document/document_filling.h"
#include "document/slip_number.h"
#include "entry/entry_model.h"
#include "settings/organisations.h"
#include "text/cp1251.h"
#include "text/date_words.h"
#include "text/messages.h"

namespace tarilon {

namespace {

// The columns a row may give, any order; a column left out is empty.
constexpr std::array<std::string_view, 16> kColumns = {"kind",    "date",  "number", "org",     "name1", "code1",
                                                       "amount1", "name2", "code2",  "amount2", "name3", "code3",
                                                       "amount3", "name4", "code4",  "amount4"};

struct CsvRecord {
    int line = 0;                     // where it begins, counting from 1
    std::vector<std::string> fields;  // UTF-8
};

// The records of a CSV file as the journal's export writes it: UTF-8, a
// byte-order mark allowed, ";" between fields, a field in quotes holding ";",
// quotes (doubled) and line breaks, lines ending in LF or CR LF. Empty lines
// are no records.
std::vector<CsvRecord> read_csv(std::string_view text, const std::string& file) {
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    std::vector<CsvRecord> records;
    CsvRecord record{1, {}};
    std::string field;
    int line = 1;
    bool quoted = false;
    bool any = false;  // the record holds something: a character or a separator
    const auto end_record = [&] {
        if (any) {
            record.fields.push_back(std::move(field));
            records.push_back(std::move(record));
        }
        field.clear();
        record = CsvRecord{line, {}};
        any = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                if (c == '\n') {
                    ++line;
                }
                field += c;
            }
            continue;
        }
        if (c == '"' && field.empty()) {
            quoted = true;
            any = true;
        } else if (c == ';') {
            record.fields.push_back(std::move(field));
            field.clear();
            any = true;
        } else if (c == '\n') {
            if (!field.empty() && field.back() == '\r') {
                field.pop_back();
            }
            ++line;
            end_record();
        } else {
            field += c;
            any = true;
        }
    }
    if (quoted) {
        throw Error(message(Msg::BatchLineFailed, {file, std::to_string(record.line), message(Msg::BatchOpenQuote)}));
    }
    if (!field.empty() && field.back() == '\r') {
        field.pop_back();
    }
    end_record();
    return records;
}

// A failure of one row, said with its line and, where one column is at fault, that column.
class RowError {
public:
    RowError(const std::string& file, int line) : file_(file), line_(line) {}
    [[noreturn]] void at(int column, std::string_view name, const std::string& what) const {
        throw Error(message(Msg::BatchRowFailed, {file_, std::to_string(line_), std::to_string(column), name, what}));
    }
    [[noreturn]] void whole(const std::string& what) const {
        throw Error(message(Msg::BatchLineFailed, {file_, std::to_string(line_), what}));
    }

private:
    const std::string& file_;
    int line_;
};

struct Row {
    std::map<std::string_view, std::string> values;  // Windows-1251
    std::map<std::string_view, int> places;          // the column's place, from 1
    std::string value(std::string_view name) const {
        const auto it = values.find(name);
        return it == values.end() ? std::string() : it->second;
    }
    int place(std::string_view name) const {
        const auto it = places.find(name);
        return it == places.end() ? 0 : it->second;
    }
};

// The slip of one row, made as render makes the slip of its options.
Slip slip_of(const Row& row, const RowError& fail, const std::filesystem::path& dir, char sep,
             const OrganisationStore& store, const FontMetrics& metrics, const AmountText& amount_text) {
    const auto at = [&](std::string_view name, const std::string& what) { fail.at(row.place(name), name, what); };
    const std::string kind_text = row.value("kind");
    if (kind_text != "budget" && kind_text != "offbudget") {
        at("kind", message(Msg::BatchNotAKind, {kind_text, "budget", "offbudget"}));
    }
    const AccountKind kind = kind_text == "budget" ? AccountKind::Budget : AccountKind::OffBudget;
    EntryModel model(kind, sep);
    std::array<std::string, EntryModel::kRows> amount_names;
    for (int r = 0; r < EntryModel::kRows; ++r) {
        const std::string n = std::to_string(r + 1);
        amount_names[static_cast<std::size_t>(r)] = "amount" + n;
        model.name(r).set_text(row.value("name" + n));
        model.amount(r).set_text(amount_text(cp1251_to_utf8(row.value(amount_names[static_cast<std::size_t>(r)]))));
    }
    for (const std::optional<EntryModel::Problem>& problem : {model.first_problem(), model.missing_amount()}) {
        if (!problem) {
            continue;
        }
        if (problem->box == EntryModel::kTotal) {
            fail.whole(problem->message);
        }
        at(amount_names[static_cast<std::size_t>(problem->box)], problem->message);
    }
    DepositEntry entry = model.entry();
    for (int r = 0; r < EntryModel::kRows; ++r) {
        entry.sources[static_cast<std::size_t>(r)].source_code = row.value("code" + std::to_string(r + 1));
    }
    entry.date_text =
        row.place("date") != 0 && !row.value("date").empty() ? row.value("date") : date_in_words(today_local());
    entry.number = row.value("number");
    if (!entry.number.empty()) {
        bool numbered = false;
        try {
            numbered = slip_number(entry.number).has_value();
        } catch (const Error&) {
        }
        if (!numbered) {
            at("number", message(Msg::CliSlipNumber, {"number", entry.number}));
        }
    }
    SlipOrder order;
    order.dir = dir;
    order.entry = entry;
    order.decimal_separator = sep;
    const std::string org = row.value("org");
    if (org.empty()) {
        order.organisation = store.list().front();
    } else {
        std::optional<Organisation> found = store.find_name(org);
        if (!found) {
            at("org", message(Msg::NoSuchOrganisation, {org}));
        }
        order.organisation = std::move(*found);
    }
    Slip slip;
    try {
        slip = make_slip(order, metrics);
    } catch (const Error& e) {
        fail.whole(e.what());
    }
    if (!slip.filled) {
        fail.whole(no_total_message());
    }
    return slip;
}

}  // namespace

std::string table_line_prefix(const std::string& file, int line) {
    return message(Msg::BatchLineFailed, {file, std::to_string(line), ""});
}

std::vector<TableSlip> table_slips(std::string_view csv, const std::string& file, const std::filesystem::path& dir,
                                   char sep, const FontMetrics& metrics, const AmountText& amount_text,
                                   const TableProgress& progress) {
    const std::vector<CsvRecord> records = read_csv(csv, file);
    if (records.size() < 2) {
        throw Error(message(Msg::BatchNoSlips, {file}));
    }
    // The header: every column known, none twice.
    std::vector<std::string_view> columns;
    for (std::size_t c = 0; c < records[0].fields.size(); ++c) {
        const std::string& name = records[0].fields[c];
        const auto known = std::find(kColumns.begin(), kColumns.end(), name);
        if (known == kColumns.end()) {
            std::string names;
            for (const std::string_view k : kColumns) {
                names += (names.empty() ? "" : ", ") + std::string(k);
            }
            throw Error(message(Msg::BatchUnknownColumn, {file, std::to_string(c + 1), utf8_to_cp1251(name), names}));
        }
        if (std::find(columns.begin(), columns.end(), *known) != columns.end()) {
            throw Error(message(Msg::BatchRepeatedColumn, {file, std::to_string(c + 1), utf8_to_cp1251(name)}));
        }
        columns.push_back(*known);
    }

    // Every slip made before anything is written: a bad row leaves no file.
    const OrganisationStore store(dir);
    std::vector<TableSlip> slips;
    slips.reserve(records.size() - 1);
    for (std::size_t r = 1; r < records.size(); ++r) {
        const CsvRecord& record = records[r];
        const RowError fail(file, record.line);
        if (record.fields.size() > columns.size()) {
            fail.whole(message(Msg::BatchTooManyFields, {std::to_string(columns.size())}));
        }
        Row row;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            row.places[columns[c]] = static_cast<int>(c + 1);
            if (c < record.fields.size()) {
                row.values[columns[c]] = utf8_to_cp1251(record.fields[c]);
            }
        }
        slips.push_back({record.line, slip_of(row, fail, dir, sep, store, metrics, amount_text)});
        if (progress) {
            progress(slips.size(), records.size() - 1);
        }
    }
    return slips;
}

}  // namespace tarilon
