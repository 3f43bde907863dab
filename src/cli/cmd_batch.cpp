// tarilon-cli batch: one slip per row of a CSV file, into one PDF (a page per
// slip) or one PNG per slip, in one process, optionally recorded in the journal.
#include <QString>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/command.h"
#include "cli/organisation_option.h"
#include "document/document_filling.h"
#include "document/slip.h"
#include "document/slip_number.h"
#include "entry/entry_model.h"
#include "entry/requisites_check.h"
#include "files/file_bytes.h"
#include "files/file_error.h"
#include "files/files_place.h"
#include "journal/journal_store.h"
#include "journal/slip_draft.h"
#include "qtbridge/qt_text.h"
#include "render/page_render.h"
#include "render/painting_thread.h"
#include "render/qt_font_metrics.h"
#include "settings/settings_keys.h"
#include "text/cp1251.h"
#include "text/date_words.h"
#include "text/messages.h"

namespace tarilon::cli {
namespace {

constexpr int kDefaultDpi = 150;
constexpr std::size_t kMaxCsvSize = 64u << 20;

// The columns a row may give, any order; a column left out is empty.
constexpr std::array<std::string_view, 16> kColumns = {"kind",    "date",  "number", "org",     "name1", "code1",
                                                       "amount1", "name2", "code2",  "amount2", "name3", "code3",
                                                       "amount3", "name4", "code4",  "amount4"};

void add_batch_options(OptionParser& parser) {
    parser.addOption(QCommandLineOption("out", QString(), "FILE"));
    parser.addOption(QCommandLineOption("dpi", QString(), "N"));
    parser.addOption(QCommandLineOption("png"));
    parser.addOption(QCommandLineOption("record"));
}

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
Slip slip_of(const Row& row, const RowError& fail, const Context& context, const OrganisationStore& store,
             const QtFontMetrics& metrics) {
    const auto at = [&](std::string_view name, const std::string& what) { fail.at(row.place(name), name, what); };
    const std::string kind_text = row.value("kind");
    if (kind_text != "budget" && kind_text != "offbudget") {
        at("kind", message(Msg::BatchNotAKind, {kind_text, "budget", "offbudget"}));
    }
    const AccountKind kind = kind_text == "budget" ? AccountKind::Budget : AccountKind::OffBudget;
    EntryModel model(kind, context.sep);
    std::array<std::string, EntryModel::kRows> amount_names;
    for (int r = 0; r < EntryModel::kRows; ++r) {
        const std::string n = std::to_string(r + 1);
        amount_names[static_cast<std::size_t>(r)] = "amount" + n;
        model.name(r).set_text(row.value("name" + n));
        model.amount(r).set_text(amount_from_qstring(to_qstring(row.value(amount_names[static_cast<std::size_t>(r)]))));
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
    order.dir = context.program_dir;
    order.entry = entry;
    order.decimal_separator = context.sep;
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

// Says how far the slips are, on standard error, once a run has taken a second.
class Progress {
public:
    explicit Progress(std::size_t total) : total_(total) {}
    void made(std::size_t count) {
        const auto now = std::chrono::steady_clock::now();
        if (now - start_ < std::chrono::seconds(1) || now - said_ < std::chrono::seconds(1)) {
            return;
        }
        said_ = now;
        const std::string line =
            cp1251_to_utf8(message(Msg::BatchProgress, {std::to_string(count), std::to_string(total_)})) + "\n";
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
    }

private:
    std::size_t total_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point said_{};
};

int dpi_of(const QCommandLineParser& parser) {
    if (!parser.isSet("dpi")) {
        return kDefaultDpi;
    }
    bool ok = false;
    const int dpi = parser.value("dpi").trimmed().toInt(&ok);
    if (!ok || dpi < kMinPictureDpi || dpi > kMaxPictureDpi) {
        throw UsageError(Msg::CliNumberOutOfRange, {"--dpi", from_qstring(parser.value("dpi")),
                                                    std::to_string(kMinPictureDpi), std::to_string(kMaxPictureDpi)});
    }
    return dpi;
}

void run_batch(const QCommandLineParser& parser, Context& context) {
    const QStringList args = positional(parser, 1);
    if (!parser.isSet("out") || parser.value("out").isEmpty()) {
        throw UsageError(Msg::CliOptionRequired, {"--out"});
    }
    const bool png = parser.isSet("png");
    const QString out_text = parser.value("out");
    if (!png && !out_text.endsWith(".pdf", Qt::CaseInsensitive)) {
        throw UsageError(Msg::CliFileNotPdfOrPng, {"--out", from_qstring(out_text), ".pdf", "--png"});
    }
    if (!png && parser.isSet("dpi")) {
        throw UsageError(Msg::CliOptionOnlyFor, {"--dpi", "--png"});
    }
    const int dpi = dpi_of(parser);
    const std::filesystem::path csv_path = to_path(args[0]);
    const std::filesystem::path out = to_path(out_text);
    const std::string file = path_text(csv_path);
    if (!png && is_program_file(context.program_dir, out)) {
        throw Error(message(Msg::OutputOverProgramFile, {path_text(out.lexically_normal())}));
    }

    std::string bytes;
    try {
        bytes = read_file_bytes(csv_path, kMaxCsvSize);
    } catch (const std::system_error& e) {
        throw file_failed(csv_path, e.code(), FileAccess::Read);
    }
    const std::vector<CsvRecord> records = read_csv(bytes, file);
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
    const OrganisationStore store(context.program_dir);
    const QtFontMetrics metrics;
    std::vector<Slip> slips;
    slips.reserve(records.size() - 1);
    Progress progress(records.size() - 1);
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
        Slip slip = slip_of(row, fail, context, store, metrics);
        // What render says of its slip, said of each with its line.
        const std::string where =
            cp1251_to_utf8(message(Msg::BatchLineFailed, {file, std::to_string(record.line), ""}));
        const std::string& prefix = settings_key_prefix(slip.entry.account_kind);
        for (const RequisiteWarning& warning : slip.warnings) {
            if (warning.message != message(Msg::RequisiteEmpty)) {
                context.err +=
                    where + keys::requisite(prefix, warning.suffix) + ": " + cp1251_to_utf8(warning.message) + "\n";
            }
        }
        for (const std::string& line : slip.disagreements) {
            context.err += where + cp1251_to_utf8(line) + "\n";
        }
        if (!slip.unfitted.empty()) {
            context.err += where + cp1251_to_utf8(slip.unfitted) + "\n";
        }
        slips.push_back(std::move(slip));
        progress.made(slips.size());
    }

    start_painting_thread();
    if (png) {
        std::error_code ec;
        std::filesystem::create_directories(out, ec);
        if (!std::filesystem::is_directory(out, ec)) {
            throw file_failed(out, ec ? ec : std::make_error_code(std::errc::not_a_directory), FileAccess::Write);
        }
        const int width = std::max<int>(4, static_cast<int>(std::to_string(slips.size()).size()));
        for (std::size_t i = 0; i < slips.size(); ++i) {
            std::string name = std::to_string(i + 1);
            name.insert(0, static_cast<std::size_t>(width) - name.size(), '0');
            write_page_png(slips[i].page, out / (name + ".png"), dpi);
            progress.made(i + 1);
        }
    } else {
        std::vector<const DisplayList*> pages;
        pages.reserve(slips.size());
        for (const Slip& slip : slips) {
            pages.push_back(&slip.page);
        }
        PdfDescription description;
        description.title = to_qstring(csv_path.filename().string());
        write_pages_pdf(pages, out, QPageLayout::Landscape, description);
    }

    if (parser.isSet("record")) {
        std::vector<JournalEntry> entries;
        entries.reserve(slips.size());
        const std::string now = local_timestamp_now();
        for (const Slip& slip : slips) {
            JournalEntry entry = journal_draft(slip);
            entry.made_at = now;
            entry.output = SentAs::Pdf;
            entries.push_back(std::move(entry));
        }
        JournalStore(context.program_dir).add_all(entries);
    }
}

}  // namespace

const Command kBatchCommand{"batch",
                            "batch ФАЙЛ.csv --out ФАЙЛ.pdf [--record]\n"
                            "       | batch ФАЙЛ.csv --png --out ПАПКА [--dpi N] [--record]",
                            "объявление на каждую строку файла CSV (столбцы kind, date,\n"
                            "number, org, name1..4, code1..4, amount1..4): одним PDF,\n"
                            "страница на объявление, или PNG на каждое; с --record\n"
                            "все записываются в журнал",
                            true,
                            add_batch_options,
                            run_batch};

}  // namespace tarilon::cli
