// tarilon-cli batch: one slip per row of a CSV file, into one PDF (a page per
// slip) or one PNG per slip, in one process, optionally recorded in the journal.
#include <QString>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/command.h"
#include "document/slip.h"
#include "document/slip_table.h"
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
#include "text/messages.h"

namespace tarilon::cli {
namespace {

constexpr std::size_t kMaxCsvSize = 64u << 20;

void add_batch_options(OptionParser& parser) {
    parser.addOption(QCommandLineOption("out", QString(), "FILE"));
    parser.addOption(QCommandLineOption("dpi", QString(), "N"));
    parser.addOption(QCommandLineOption("png"));
    parser.addOption(QCommandLineOption("record"));
}

// Says how far the slips are, on standard error, once a run has taken a second.
class Progress {
public:
    void made(std::size_t count, std::size_t total) {
        const auto now = std::chrono::steady_clock::now();
        if (now - start_ < std::chrono::seconds(1) || now - said_ < std::chrono::seconds(1)) {
            return;
        }
        said_ = now;
        const std::string line =
            cp1251_to_utf8(message(Msg::BatchProgress, {std::to_string(count), std::to_string(total)})) + "\n";
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point said_{};
};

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
    // Every slip made before anything is written: a bad row leaves no file.
    const QtFontMetrics metrics;
    Progress progress;
    std::vector<TableSlip> table = table_slips(
        bytes, file, context.program_dir, context.sep, metrics,
        [](std::string_view utf8) {
            return amount_from_qstring(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
        },
        [&](std::size_t done, std::size_t total) { progress.made(done, total); });
    std::vector<Slip> slips;
    slips.reserve(table.size());
    for (TableSlip& made : table) {
        Slip& slip = made.slip;
        // What render says of its slip, said of each with its line.
        const std::string where = cp1251_to_utf8(table_line_prefix(file, made.line));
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
    }

    const bool record = parser.isSet("record");
    // A number typed that is taken: refused before anything is written.
    if (record) {
        for (const Slip& slip : slips) {
            if (number_taken(context.program_dir, slip)) {
                throw NumberTakenError(*slip.number, slip.year);
            }
        }
    }

    // What was written, removed again if the slips cannot be recorded.
    std::vector<std::filesystem::path> written;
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
            written.push_back(out / (name + ".png"));
            write_page_png(slips[i].page, written.back(), dpi);
            progress.made(i + 1, slips.size());
        }
    } else {
        std::vector<const DisplayList*> pages;
        pages.reserve(slips.size());
        for (const Slip& slip : slips) {
            pages.push_back(&slip.page);
        }
        PdfDescription description;
        description.title = to_qstring(csv_path.filename().string());
        written.push_back(out);
        write_pages_pdf(pages, out, QPageLayout::Landscape, description);
    }

    if (record) {
        std::vector<JournalEntry> entries;
        entries.reserve(slips.size());
        const std::string now = local_timestamp_now();
        for (const Slip& slip : slips) {
            JournalEntry entry = journal_draft(slip);
            entry.made_at = now;
            entry.output = SentAs::Pdf;
            entries.push_back(std::move(entry));
        }
        try {
            JournalStore(context.program_dir).add_all(entries);
        } catch (...) {
            for (const std::filesystem::path& made : written) {
                std::error_code ignored;
                std::filesystem::remove(made, ignored);
            }
            throw;
        }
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
