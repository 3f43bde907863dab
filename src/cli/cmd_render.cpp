// tarilon-cli render: the page as the preview shows it, to a PDF or a PNG file.
#include <QString>
#include <array>
#include <filesystem>
#include <optional>

#include "cli/command.h"
#include "cli/organisation_option.h"
#include "document/doc_template.h"
#include "document/document_filling.h"
#include "document/page_layout.h"
#include "entry/entry_model.h"
#include "journal/journal_entry.h"
#include "qtbridge/qt_text.h"
#include "render/page_render.h"
#include "render/qt_font_metrics.h"
#include "settings/settings_store.h"
#include "text/amount_words.h"
#include "text/cp1251.h"
#include "text/date_words.h"
#include "text/messages.h"
#include "text/number_format.h"

namespace tarilon::cli {
namespace {

constexpr int kDefaultDpi = 150;

struct OptionSpec {
    const char* name;
    const char* value_name;
    const char* description;
};

// The entry options of a filled document join this table.
constexpr std::array kRenderOptions = {
    OptionSpec{"out", "FILE", "The page as FILE.pdf (vector, selectable text) or FILE.png."},
    OptionSpec{"dpi", "N", "Resolution of a PNG in dots per inch (default 150)."},
    OptionSpec{"kind", "KIND", "Fill the document of the tab: budget or offbudget."},
    OptionSpec{"date", "T", "The date text (default: today's date in words)."},
    OptionSpec{"name1", "T", "Source name of row 1."},
    OptionSpec{"code1", "T", "Code of row 1."},
    OptionSpec{"amount1", "T", "Amount of row 1."},
    OptionSpec{"name2", "T", "Source name of row 2."},
    OptionSpec{"code2", "T", "Code of row 2."},
    OptionSpec{"amount2", "T", "Amount of row 2."},
    OptionSpec{"name3", "T", "Source name of row 3."},
    OptionSpec{"code3", "T", "Code of row 3."},
    OptionSpec{"amount3", "T", "Amount of row 3."},
    OptionSpec{"name4", "T", "Source name of row 4."},
    OptionSpec{"code4", "T", "Code of row 4."},
    OptionSpec{"amount4", "T", "Amount of row 4."},
    OptionSpec{"total", "T", "The total (default: the sum of the named rows, as the tab computes it)."},
    OptionSpec{"words", "T", "The total in words (default: written from the total)."},
    OptionSpec{"number", "N", "The slip's number, 1 to 6 digits, in the number box of all three parts."},
    OptionSpec{"org", "NAME", "The organisation whose requisites fill the document (default: the first)."},
};

// The options that make up a tab's entry; none of them means the bare template.
constexpr std::array kEntryOptions = {"date",    "name1", "code1", "amount1", "name2", "code2",
                                      "amount2", "name3", "code3", "amount3", "name4", "code4",
                                      "amount4", "total", "words", "number",  "org"};

void add_render_options(QCommandLineParser& parser) {
    for (const OptionSpec& option : kRenderOptions) {
        parser.addOption(QCommandLineOption(QString::fromLatin1(option.name), QString::fromUtf8(option.description),
                                            QString::fromLatin1(option.value_name)));
    }
}

enum class Format { Pdf, Png };

Format format_of(const QString& out) {
    if (out.endsWith(".pdf", Qt::CaseInsensitive)) {
        return Format::Pdf;
    }
    if (out.endsWith(".png", Qt::CaseInsensitive)) {
        return Format::Png;
    }
    throw UsageError("--out must name a .pdf or a .png file");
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
        model.amount(row).set_text(text_of(parser, ("amount" + n).c_str()));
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
        entry.total_text = text_of(parser, "total");
    }
    if (parser.isSet("words")) {
        entry.total_words = text_of(parser, "words");
    } else if (parser.isSet("total")) {
        entry.total_words = entry.total_text.empty()
                                ? std::string()
                                : amount_to_words(parse_amount(entry.total_text, sep, total_field_name()));
    }
    if (parser.isSet("number")) {
        entry.number = text_of(parser, "number");
        try {
            if (!slip_number(entry.number)) {
                throw UsageError("--number takes 1 to 6 digits");
            }
        } catch (const Error&) {
            throw UsageError("--number takes 1 to 6 digits, from 1 to 999999");
        }
    }
    return entry;
}

int dpi_of(const QCommandLineParser& parser) {
    if (!parser.isSet("dpi")) {
        return kDefaultDpi;
    }
    bool ok = false;
    const int dpi = parser.value("dpi").trimmed().toInt(&ok);
    if (!ok || dpi < kMinPictureDpi || dpi > kMaxPictureDpi) {
        throw UsageError("--dpi takes a whole number from " + std::to_string(kMinPictureDpi) + " to " +
                         std::to_string(kMaxPictureDpi));
    }
    return dpi;
}

void run_render(const QCommandLineParser& parser, Context& context) {
    positional(parser, 0);
    if (!parser.isSet("out") || parser.value("out").isEmpty()) {
        throw UsageError("--out FILE is required");
    }
    const QString out = parser.value("out");
    const Format format = format_of(out);
    const int dpi = dpi_of(parser);  // checked for a PDF too: a typo is not silently dropped
    const std::filesystem::path path = to_path(out);
    DocTemplate doc;
    if (parser.isSet("kind")) {
        const QString kind_text = parser.value("kind");
        if (kind_text != "budget" && kind_text != "offbudget") {
            throw UsageError("--kind takes budget or offbudget");
        }
        const AccountKind kind = kind_text == "budget" ? AccountKind::Budget : AccountKind::OffBudget;
        SettingsStore store(context.program_dir);
        const QtFontMetrics metrics;
        const DepositEntry entry = entry_of(parser, kind, context.sep);
        const Organisation org = chosen_organisation(parser, context);
        std::optional<SettingsStore> org_store;
        if (!org.is_first()) {
            org_store.emplace(OrganisationStore(context.program_dir).requisites(org));
        }
        const DocumentSettings settings = read_settings_for(store, entry, org_store ? &*org_store : nullptr);
        if (fill_document(doc, entry, settings, context.sep, metrics) == FillResult::NoTotal) {
            // Rows 2 to 4 named without an amount were refused with the entry;
            // row 1 given a name but no amount is what is missing: say so.
            if (parser.isSet("name1") && !parser.isSet("amount1")) {
                throw PlainMessage(message(Msg::NoTotalOfRow, {"--name1", "--amount1"}));
            }
            throw PlainMessage(no_total_message());
        }
        // A text the form cannot hold whole is said, as the preview says it; the page is made all the same.
        const std::string unfitted = unfitted_message(layout_page(doc, metrics).unfitted);
        if (!unfitted.empty()) {
            context.err += cp1251_to_utf8(unfitted) + "\n";
        }
    } else {
        for (const char* name : kEntryOptions) {
            if (parser.isSet(QString::fromLatin1(name))) {
                throw UsageError(std::string("--") + name + " needs --kind");
            }
        }
    }
    if (format == Format::Pdf) {
        write_page_pdf(doc, path);
    } else {
        write_page_png(doc, path, dpi);
    }
}

}  // namespace

const Command kRenderCommand{"render",
                             "render [--kind budget|offbudget] --out FILE.pdf|FILE.png [--dpi N]\n"
                             "       [--date T] [--name1 T --code1 T --amount1 T] ... [--name4 ... --amount4 ...]\n"
                             "       [--total T] [--words T] [--number N] [--org NAME]\n"
                             "                             the page as the preview shows it, as vector PDF or PNG;\n"
                             "                             with --kind, filled as that tab's document command does",
                             add_render_options, run_render};

}  // namespace tarilon::cli
