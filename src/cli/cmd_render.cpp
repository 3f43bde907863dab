// tarilon-cli render: the page as the preview shows it, to a PDF or a PNG file.
#include <QString>
#include <array>
#include <filesystem>
#include <optional>
#include <utility>

#include "cli/command.h"
#include "cli/organisation_option.h"
#include "document/doc_template.h"
#include "document/document_filling.h"
#include "document/page_layout.h"
#include "document/slip.h"
#include "document/slip_number.h"
#include "entry/entry_model.h"
#include "entry/requisites_check.h"
#include "files/file_error.h"
#include "files/files_place.h"
#include "journal/journal_entry.h"
#include "journal/journal_store.h"
#include "journal/slip_draft.h"
#include "qtbridge/qt_text.h"
#include "render/page_render.h"
#include "render/painting_thread.h"
#include "render/qt_font_metrics.h"
#include "settings/program_options.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"
#include "text/amount_words.h"
#include "text/cp1251.h"
#include "text/date_words.h"
#include "text/messages.h"
#include "text/number_format.h"

namespace tarilon::cli {
namespace {

// The options of the page; the entry options of a filled document join them.
constexpr std::array<std::pair<const char*, const char*>, 4> kPageOptions = {
    std::pair{"out", "FILE"},
    std::pair{"dpi", "N"},
    std::pair{"kind", "KIND"},
    std::pair{"form", "FORM"},
};

// The options that make up a tab's entry; none of them means the bare template.
constexpr std::array kEntryOptions = {"date",    "name1", "code1", "amount1", "name2", "code2",
                                      "amount2", "name3", "code3", "amount3", "name4", "code4",
                                      "amount4", "total", "words", "number",  "org"};

void add_render_options(OptionParser& parser) {
    for (const auto& [name, value_name] : kPageOptions) {
        parser.addOption(QCommandLineOption(QString::fromLatin1(name), QString(), QString::fromLatin1(value_name)));
    }
    for (const char* name : kEntryOptions) {
        parser.addOption(QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("T")));
    }
    parser.addOption(QCommandLineOption(QStringLiteral("record")));
}

enum class Format { Pdf, Png };

Format format_of(const QString& out) {
    if (out.endsWith(".pdf", Qt::CaseInsensitive)) {
        return Format::Pdf;
    }
    if (out.endsWith(".png", Qt::CaseInsensitive)) {
        return Format::Png;
    }
    throw UsageError(Msg::CliFileNotPdfOrPng, {"--out", from_qstring(out), ".pdf", ".png"});
}

std::string text_of(const QCommandLineParser& parser, const char* name) {
    return from_qstring(parser.value(QString::fromLatin1(name)));
}

// The entry of the tab as the options give it; a total or words not given are
// computed as the tab computes them.
DepositEntry entry_of(const QCommandLineParser& parser, AccountKind kind, char sep) {
    EntryModel model(kind, sep);
    for (int row = 0; row < EntryModel::kRows; ++row) {
        const std::string n = std::to_string(row + 1);
        model.name(row).set_text(text_of(parser, ("name" + n).c_str()));
        model.amount(row).set_text(amount_from_qstring(parser.value(QString::fromStdString("amount" + n))));
    }
    // The tab marks an amount that is none, and its document command refuses a
    // source of rows 2 to 4 without an amount; a script gets their message as an error.
    const std::optional<EntryModel::Problem> problem = model.first_problem();
    if (problem && (problem->box != EntryModel::kTotal || !parser.isSet("total"))) {
        throw Error(problem->message);
    }
    if (const std::optional<EntryModel::Problem> missing = model.missing_amount()) {
        throw Error(missing->message);
    }
    DepositEntry entry = model.entry();
    for (int row = 0; row < EntryModel::kRows; ++row) {
        const std::string n = std::to_string(row + 1);
        entry.sources[static_cast<std::size_t>(row)].source_code = text_of(parser, ("code" + n).c_str());
    }
    entry.date_text = parser.isSet("date") ? text_of(parser, "date") : date_in_words(today_local());
    // A given total stands as typed (on the budget tab the entry would put the sum back);
    // words not given are those of the total, which the entry has already written for its own.
    if (parser.isSet("total")) {
        entry.total_text = amount_from_qstring(parser.value("total"));
    }
    if (parser.isSet("words")) {
        entry.total_words = text_of(parser, "words");
    } else if (parser.isSet("total")) {
        entry.total_words = total_is_none(entry.total_text)
                                ? std::string()
                                : amount_to_words(parse_amount(entry.total_text, sep, total_field_name()));
    }
    if (parser.isSet("number")) {
        entry.number = text_of(parser, "number");
        bool numbered = false;
        try {
            numbered = slip_number(entry.number).has_value();
        } catch (const Error&) {
        }
        if (!numbered) {
            throw UsageError(Msg::CliSlipNumber, {"--number", entry.number});
        }
    }
    return entry;
}

void run_render(const QCommandLineParser& parser, Context& context) {
    positional(parser, 0);
    if (!parser.isSet("out") || parser.value("out").isEmpty()) {
        throw UsageError(Msg::CliOptionRequired, {"--out"});
    }
    const QString out = parser.value("out");
    const Format format = format_of(out);
    const int dpi = dpi_of(parser);  // checked for a PDF too: a typo is not silently dropped
    const std::filesystem::path path = to_path(out);
    if (is_program_file(context.program_dir, path)) {
        throw Error(message(Msg::OutputOverProgramFile, {path_text(path.lexically_normal())}));
    }
    const QtFontMetrics metrics;
    const auto write_page = [&](const DisplayList& page, const PdfDescription& description) {
        start_painting_thread();
        if (format == Format::Pdf) {
            write_page_pdf(page, path, QPageLayout::Landscape, description);
        } else {
            write_page_png(page, path, dpi);
        }
    };
    if (!parser.isSet("kind")) {
        for (const char* name : kEntryOptions) {
            if (parser.isSet(QString::fromLatin1(name))) {
                throw UsageError(Msg::CliOptionNeedsOption, {std::string("--") + name, "--kind"});
            }
        }
        if (parser.isSet("record")) {
            throw UsageError(Msg::CliOptionNeedsOption, {"--record", "--kind"});
        }
        write_page(layout_page(DocTemplate(form_of(parser, context)), metrics), PdfDescription());
        return;
    }
    SlipOrder order;
    order.dir = context.program_dir;
    order.entry = entry_of(parser, kind_of(parser), context.sep);
    order.organisation = chosen_organisation(parser, context);
    order.decimal_separator = context.sep;
    if (parser.isSet("form")) {
        order.edition = form_of(parser, context);
    }
    const bool record = parser.isSet("record");
    // Recorded with the next number: the number proposed is taken only if it
    // is still free when the slip is recorded, under the journal's write lock;
    // when another copy took it meanwhile the page is made again with the next.
    SettingsStore settings(context.program_dir);
    const bool take_next = record && !parser.isSet("number") && ProgramOptions(settings).numbering_peeked();
    for (int attempt = 0;; ++attempt) {
        if (take_next) {
            const int year = slip_year(order.entry.date_text, local_timestamp_now());
            const std::optional<JournalStore> journal = JournalStore::open_for_reading(context.program_dir);
            order.entry.number = std::to_string(journal ? journal->next_number(order.organisation.id, year) : 1);
        }
        const Slip slip = make_slip(order, metrics);
        if (!slip.filled) {
            // Rows 2 to 4 named without an amount were refused with the entry;
            // row 1 given a name but no amount is what is missing: say so.
            if (parser.isSet("name1") && !parser.isSet("amount1")) {
                throw PlainMessage(message(Msg::NoTotalOfRow, {"--name1", "--amount1"}));
            }
            throw PlainMessage(no_total_message());
        }
        // What the window says before the slip leaves, render says on standard
        // error, and makes the page all the same: the requisites' warnings as
        // check gives them, a slip that disagrees with itself, a text the form
        // cannot hold whole (the line above the preview's page).
        if (attempt == 0) {
            const std::string& prefix = settings_key_prefix(slip.entry.account_kind);
            for (const RequisiteWarning& warning : slip.warnings) {
                if (warning.message != message(Msg::RequisiteEmpty)) {
                    context.err +=
                        keys::requisite(prefix, warning.suffix) + ": " + cp1251_to_utf8(warning.message) + "\n";
                }
            }
            for (const std::string& line : slip.disagreements) {
                context.err += cp1251_to_utf8(line) + "\n";
            }
            if (!slip.unfitted.empty()) {
                context.err += cp1251_to_utf8(slip.unfitted) + "\n";
            }
        }
        PdfDescription description;
        description.title = to_qstring(slip_title(slip, today_local()));
        description.author = to_qstring(slip.organisation.name);
        description.subject =
            slip.entry.account_kind == AccountKind::Budget ? QStringLiteral("Бюджет") : QStringLiteral("Внебюджет");
        // A number typed that is taken: refused before the page is written.
        if (record && !take_next && number_taken(context.program_dir, slip)) {
            throw NumberTakenError(*slip.number, slip.year);
        }
        write_page(slip.page, description);
        if (!record) {
            return;
        }
        JournalEntry entry = journal_draft(slip);
        entry.made_at = local_timestamp_now();
        entry.output = SentAs::Pdf;
        try {
            JournalStore(context.program_dir).add(entry);
        } catch (const NumberTakenError&) {
            if (!take_next || attempt >= 1000) {
                throw;
            }
            continue;
        }
        if (slip.number) {
            context.out += std::to_string(*slip.number) + "\n";
        }
        return;
    }
}

}  // namespace

const Command kRenderCommand{"render",
                             "render [--kind budget|offbudget] --out ФАЙЛ.pdf|ФАЙЛ.png [--dpi N]\n"
                             "       [--date ТЕКСТ] [--name1 ТЕКСТ --code1 ТЕКСТ --amount1 СУММА] ...\n"
                             "       [--name4 ... --amount4 ...] [--total СУММА] [--words ТЕКСТ]\n"
                             "       [--number N] [--org НАЗВАНИЕ] [--form old|2014] [--record]",
                             "страница, как её показывает просмотр: векторный PDF или PNG;\n"
                             "с --kind заполненная, как «Сформировать документ» вкладки;\n"
                             "--form: форма бланка вместо выбранной в настройках папки;\n"
                             "с --record записанная в журнал, как сохранённый PDF,\n"
                             "со следующим номером, если номер не указан (он выводится)",
                             true,
                             add_render_options,
                             run_render};

}  // namespace tarilon::cli
