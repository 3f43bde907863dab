#include "document/document_filling.h"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <utility>

#include "core/error.h"
#include "document/form2014.h"
#include "document/form_items.h"
#include "document/page_layout.h"
#include "text/cp1251.h"
#include "text/messages.h"
#include "text/money_format.h"
#include "text/number_format.h"
#include "text/spaces.h"

namespace tarilon {
namespace {

using form::Names;

// The height of an item of the words area in its plain and its hatched layout.
struct WordsAreaTop {
    std::string_view item;
    double plain;
    double hatched;
};

constexpr std::array<WordsAreaTop, 8> kWordsAreaTops = {{
    {form::kWordsCaptions[0], 48.77, 52.56},
    {form::kWordsCaptions[1], 111.83, 115.62},
    {form::kWordsFirstLines[0], 47.45, 46.92},
    {form::kWordsFirstLines[1], 110.60, 110.07},
    {form::kLinesAfterFirstWords[0], 49.74, 49.21},  // the lines after them
    {form::kLinesAfterFirstWords[1], 50.62, 50.09},
    {form::kLinesAfterFirstWords[2], 112.89, 112.36},
    {form::kLinesAfterFirstWords[3], 113.77, 113.24},
}};

void set_enabled(DocTemplate& doc, Names names, bool enabled) {
    for (const std::string_view name : names) {
        doc.item(name).set_enabled(enabled);
    }
}

void set_captions(DocTemplate& doc, Names names, const std::string& text) {
    for (const std::string_view name : names) {
        doc.item(name).set_caption(text);
    }
}

void set_memo_line(DocTemplate& doc, Names names, const std::string& line) {
    for (const std::string_view name : names) {
        DocItem& memo = doc.item(name);
        memo.clear_lines();
        memo.add_line(line);
    }
}

std::string_view trim_controls(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32) {
        text.remove_prefix(1);
    }
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) {
        text.remove_suffix(1);
    }
    return text;
}

// A first words line: two spaces after a long line, one more after a very long one.
std::string pad_first(std::string_view line) {
    std::string out(trim_controls(line));
    if (out.size() > 20) {
        out += "  ";
    }
    if (out.size() > 52) {
        out += ' ';
    }
    return out;
}

std::string pad_second(std::string_view rest) {
    std::string out = " " + std::string(trim_controls(rest));
    if (out.size() > 10) {
        out += ' ';
    }
    if (out.size() > 20) {
        out += ' ';
    }
    return out;
}

// The hatch under the words areas: 21 thin lines in each of the two parts.
// The receipt's 22nd line is not part of it and stays as built.
void set_hatch(DocTemplate& doc, bool shown) {
    for (int k = 100; k <= 120; ++k) {
        doc.item("QRShape" + std::to_string(k)).set_enabled(shown);
    }
    for (int n = 1; n <= 21; ++n) {
        doc.item("b2_line_" + std::to_string(n)).set_enabled(shown);
    }
}

}  // namespace

void lay_out_words_area(DocTemplate& doc, bool plain) {
    set_hatch(doc, !plain);
    set_enabled(doc, form::kWordsRules, plain);
    for (const WordsAreaTop& place : kWordsAreaTops) {
        doc.item(place.item).set_top(plain ? place.plain : place.hatched);
    }
    for (const std::string_view name : form::kWordsFirstLines) {
        doc.item(name).set_left(plain ? 42.16 : 19.93);
    }
    for (const std::string_view name : form::kWordsSecondLines) {
        doc.item(name).set_left(plain ? 19.93 : 42.16);
    }
    // The bars after the second words line end at the same place in both
    // layouts. They start a little right of the words line, so that the white
    // box of its text covers their outline too (a bar's pen reaches half its
    // width beyond its box): in the plain layout at the field's inner edge, as
    // the first line's bars of the receipt do, not at the words line's own left.
    for (const std::string_view name : form::kLinesAfterSecondWords) {
        DocItem& bar = doc.item(name);
        bar.set_left(plain ? 20.11 : 42.33);
        bar.set_width(plain ? 91.89 : 69.50);
    }
}

WordsRooms words_rooms(const DocTemplate& doc) {
    const auto room = [&doc](Names lines) {
        double least = 0;
        bool first = true;
        for (const std::string_view name : lines) {
            const DocItem& line = doc.item(name);
            const double r = line.fit_right() - line.left() - kTextPaddingMm;
            least = first ? r : std::min(least, r);
            first = false;
        }
        return least;
    };
    return WordsRooms{room(form::kWordsFirstLines), room(form::kWordsSecondLines)};
}

namespace {

// The BIC where the options put it; a stored place outside the four is the
// default, no BIC, so no item keeps a sample or a last document's BIC.
void place_bic(DocTemplate& doc, const DocumentSettings& settings) {
    const BicPlace place = settings.options.bic_place;
    const bool word = settings.options.bic_word_shown;
    const std::string& bic = settings.requisites.bic;
    set_enabled(doc, form::kCreditBoxBic, place == BicPlace::CreditBox);
    set_enabled(doc, form::kCodeFieldBic, place == BicPlace::CodeField);
    doc.item(form::kBankFieldBicValue).set_enabled(place == BicPlace::BankField);
    doc.item(form::kBankFieldBicWord).set_enabled(place == BicPlace::BankField && word);
    // The bank's name makes room for the code field, and ends above the BIC
    // printed under it, so that a long name's third line cannot overprint it.
    DocItem& bank = doc.item(form::kOrderBank);
    bank.set_width(place == BicPlace::CodeField ? 25.31 : 40.13);
    constexpr double kOrderBankHeight = 6.53;
    bank.set_height(place == BicPlace::BankField ? doc.item(form::kBankFieldBicValue).top() - bank.top()
                                                 : kOrderBankHeight);
    switch (place) {
        case BicPlace::CreditBox:
            doc.item(form::kCreditBoxBicValue).set_caption(bic);
            break;
        case BicPlace::CodeField:
            doc.item(form::kCodeFieldBicValue).set_caption(bic);
            break;
        case BicPlace::BankField: {
            DocItem& value = doc.item(form::kBankFieldBicValue);
            value.set_caption(bic);
            value.set_left(word ? 24.87 : 19.93);  // after the word, or at the field's left edge
            break;
        }
        case BicPlace::None:
            break;
    }
}

// The total in figures, its kopecks and the total in words. The words go onto
// the lines by their measured widths, in one size for both lines and both
// parts; the lines after the first words line are struck through only when
// there is no second. A total with kopecks prints them in the words areas; a
// whole total ends in "=" when the sums do.
void fill_amounts(DocTemplate& doc, const DocumentSettings& settings, const DepositEntry& entry,
                  const EntryAmount& total_amount, const FontMetrics& metrics) {
    const Kopecks total = total_amount.value();
    const std::string figures = format_float_f(total);
    const SplitWords words =
        split_words(entry.total_words, doc.item(form::kWordsFirstLines.front()).font(), metrics, words_rooms(doc));
    if (!words.fits) {
        // Typed words the two lines cannot hold would lose their middle: refused, not cut.
        throw Error(message(Msg::WordsDoNotFit, {trim_spaces(entry.total_words)}));
    }
    for (const auto names : {Names(form::kWordsFirstLines), Names(form::kWordsSecondLines)}) {
        for (const std::string_view name : names) {
            doc.item(name).set_font_size(words.size_pt);
        }
    }
    set_captions(doc, form::kWordsFirstLines, words.first);
    set_enabled(doc, form::kWordsSecondLines, words.two_lines);
    if (words.two_lines) {
        set_captions(doc, form::kWordsSecondLines, words.second);
    }
    set_enabled(doc, form::kLinesAfterFirstWords, !words.two_lines);
    const std::string kopecks = kopeck_digits(total);
    const bool whole = kopecks == "00";
    set_enabled(doc, form::kKopecks, !whole);
    if (!whole) {
        set_captions(doc, form::kKopecks, kopecks);
    }
    const bool with_eq = settings.options.sums_end_in_eq;
    set_captions(doc, form::kTotalFigures, with_eq && whole ? figures + "=" : figures);
    set_enabled(doc, form::kTotalFiguresLines, !with_eq);
}

// "<ist> name 100=, name 50-50": the kind's start of the line, then every
// named row, each followed by its amount when the options ask for it, with the
// separator between one source and the next.
void fill_source_line(DocTemplate& doc, const DocumentSettings& settings, const DepositEntry& entry,
                      const std::array<EntryAmount, 4>& amounts) {
    const bool with_amounts = settings.options.source_amounts_shown;
    const std::string& separator = settings.source_separator;
    std::string list;
    bool first = true;
    for (std::size_t i = 0; i < entry.sources.size(); ++i) {
        const DepositSource& row = entry.sources[i];
        if (!counts_toward_total(row)) {
            continue;
        }
        if (!first) {
            list += separator;
        }
        first = false;
        list += row.source_name;
        if (with_amounts) {
            list += ' ';
            list += format_float_f_eq(amounts[i].value());
        }
    }
    const std::string line = settings.requisites.source_start + " " + list;
    set_memo_line(doc, form::kSourceLines, line);
}

// The order's partial sums by code: one row of the table a group with a sum
// above 0, when the options show them. Under sums ending in "=" every printed
// partial sum ends in "=", one with kopecks too, and has no lines after it.
void fill_partial_sums(DocTemplate& doc, const DocumentSettings& settings, const DepositEntry& entry,
                       const std::array<EntryAmount, 4>& amounts) {
    const std::array<CodeGroup, 4> groups = group_by_code(entry.sources, amounts);
    const bool shown = settings.options.private_sums_shown;
    const bool with_eq = shown && settings.options.sums_end_in_eq;
    for (std::size_t g = 0; g < form::kPartialRows.size(); ++g) {
        const form::PartialRow& row = form::kPartialRows[g];
        DocItem& sum = doc.item(row.sum);
        DocItem& code = doc.item(row.code);
        const bool printed = shown && groups[g].sum > Kopecks();
        if (printed) {
            code.set_caption(groups[g].code);
            sum.set_caption(format_float_f(groups[g].sum) + (with_eq ? "=" : ""));
        } else {
            code.set_caption({});
            sum.set_caption({});
        }
        const bool lines = printed && !with_eq;
        doc.item(row.upper_line).set_enabled(lines);
        doc.item(row.lower_line).set_enabled(lines);
    }
}

}  // namespace

EntryAmount::EntryAmount(std::string_view text, char sep, std::string field)
    : text_(text), sep_(sep), field_(std::move(field)) {
    const std::optional<Kopecks> amount = read_amount(text, sep);
    if (amount && *amount < kAmountLimit) {
        value_ = amount;
    }
}

Kopecks EntryAmount::value() const { return value_ ? *value_ : parse_amount(text_, sep_, field_); }

EntryAmounts::EntryAmounts(const DepositEntry& entry, char sep) : total(entry.total_text, sep, total_field_name()) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i] = EntryAmount(entry.sources[i].amount_text, sep, amount_field_name(static_cast<int>(i) + 1));
    }
}

SplitWords split_words(std::string_view words, const FontSpec& font, const FontMetrics& metrics, WordsRooms rooms) {
    const std::vector<std::string_view> list = words_in(words);
    const WordsPlan plan = plan_words(words, font, metrics, rooms);
    const auto joined = [&list](std::size_t from, std::size_t to) {
        std::string out;
        for (std::size_t i = from; i < to; ++i) {
            if (i > from) {
                out += ' ';
            }
            out += list[i];
        }
        return out;
    };
    SplitWords out;
    out.size_pt = plan.size_pt;
    out.fits = plan.fits;
    out.first = pad_first(joined(0, plan.first_words));
    out.two_lines = plan.first_words < list.size();
    if (out.two_lines) {
        out.second = pad_second(joined(plan.first_words, list.size()));
    }
    return out;
}

std::array<CodeGroup, 4> group_by_code(const std::array<DepositSource, 4>& rows,
                                       const std::array<EntryAmount, 4>& amounts) {
    std::array<CodeGroup, 4> groups{};
    std::size_t used = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const DepositSource& row = rows[i];
        if (!counts_toward_total(row)) {
            continue;  // an unnamed row is in neither the total nor the partial sums
        }
        const Kopecks amount = amounts[i].value();
        bool found = false;
        for (std::size_t g = 0; g < used; ++g) {
            if (groups[g].code == row.source_code) {
                groups[g].sum += amount;
                found = true;
                break;
            }
        }
        if (!found && used < groups.size()) {
            groups[used].code = row.source_code;
            groups[used].sum = amount;
            groups[used].in_use = true;
            ++used;
        }
    }
    return groups;
}

std::string unfitted_message(const std::vector<std::string>& items) {
    // The data texts by the field they print; the words lines are the total's.
    struct Field {
        Names items;
        const char* name;  // UTF-8
    };
    static constexpr std::array<Field, 12> kFields = {{
        {form::kPayers, "От кого"},
        {form::kBanks, "Банк получателя"},
        {form::kRecipients, "Получатель"},
        {form::kSourceLines, "Источник взноса"},
        {form::kDates, "Дата"},
        {form::kBicValues, "БИК"},
        {form::kWordsLines, "Сумма прописью"},
        {form::kPartialSums, "Частные суммы"},
        {form::kPartialCodes, "Символы"},
        {form::kAccounts, "Расчетный счет"},
        {Names(&form::kDebitAccount, 1), "Счет дебет"},
        {form::kTotalFigures, "Сумма"},
    }};
    std::vector<std::string> names;
    for (const std::string& item : items) {
        if (const char* name = form2014::field_name(item)) {
            const std::string text = utf8_to_cp1251(name);
            if (std::find(names.begin(), names.end(), text) == names.end()) {
                names.push_back(text);
            }
            continue;
        }
        for (const Field& field : kFields) {
            if (std::find(field.items.begin(), field.items.end(), item) != field.items.end()) {
                const std::string name = utf8_to_cp1251(field.name);
                if (std::find(names.begin(), names.end(), name) == names.end()) {
                    names.push_back(name);
                }
            }
        }
    }
    if (names.empty()) {
        return {};
    }
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        list += (i > 0 ? ", " : "") + names[i];
    }
    return message(Msg::DoesNotFit, {list});
}

const std::string& no_total_message() {
    static const std::string text = message(Msg::NoTotal);
    return text;
}

FillResult fill_document(DocTemplate& doc, const DepositEntry& entry, const DocumentSettings& settings, char sep,
                         const FontMetrics& metrics) {
    if (total_is_none(entry.total_text)) {
        return FillResult::NoTotal;
    }
    if (settings.reach != SettingsReach::Whole || settings.kind != entry.account_kind) {
        throw std::logic_error("fill_document: the settings were read for another document");
    }
    // The layout is the settings' choice: the run's template is rebuilt where it
    // holds the other one, so a reprint prints on the layout its slip recorded.
    if (doc.edition() != settings.options.edition) {
        doc = DocTemplate(settings.options.edition);
    }
    if (doc.edition() == FormEdition::Current2014) {
        form2014::fill(doc, entry, settings, sep, metrics);
        return FillResult::Filled;
    }
    const DocumentOptions& options = settings.options;
    const Requisites& requisites = settings.requisites;
    const EntryAmounts amounts(entry, sep);
    set_captions(doc, form::kDates, entry.date_text);
    // An unnumbered slip leaves the boxes empty, as the form is printed without numbers.
    set_captions(doc, form::kNumbers, entry.number);
    // Without the INN the credit box's BIC goes too; with it, that BIC is
    // hidden here and shown again only by its own place below.
    const bool inn = !options.inn_hidden;
    set_enabled(doc, form::kInnValues, inn);
    set_enabled(doc, form::kInnCaptions, inn);
    set_enabled(doc, form::kCreditBoxBic, false);
    if (inn) {
        set_captions(doc, form::kInnValues, requisites.inn);
    }
    for (const std::string_view name : form::kSizedTexts) {
        doc.item(name).set_font_size(options.font_size);
    }
    lay_out_words_area(doc, options.plain_words_area);
    place_bic(doc, settings);
    fill_amounts(doc, settings, entry, amounts.total, metrics);
    set_captions(doc, form::kAccounts, requisites.settlement_account);
    set_memo_line(doc, form::kPayers, requisites.payer);
    set_memo_line(doc, form::kBankMemos, requisites.bank);
    doc.item(form::kOrderBank).set_caption(requisites.bank);
    set_captions(doc, form::kRecipients, requisites.recipient);
    doc.item(form::kDebitAccount).set_caption(requisites.debit_account);
    fill_source_line(doc, settings, entry, amounts.rows);
    fill_partial_sums(doc, settings, entry, amounts.rows);
    return FillResult::Filled;
}

}  // namespace tarilon
