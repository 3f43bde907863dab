// Filling the edition of 2014: every part gets the same data from one reading of the entry's amounts.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "core/error.h"
#include "document/document_filling.h"
#include "document/form2014.h"
#include "document/page_layout.h"
#include "text/messages.h"
#include "text/money_format.h"
#include "text/spaces.h"

namespace tarilon::form2014 {
namespace {

void set_caption(DocTemplate& doc, std::string_view field, const std::string& text) {
    for (int part = 1; part <= kParts; ++part) {
        doc.item(item(field, part)).set_caption(text);
    }
}

void set_memo(DocTemplate& doc, std::string_view field, const std::string& text) {
    for (int part = 1; part <= kParts; ++part) {
        DocItem& memo = doc.item(item(field, part));
        memo.clear_lines();
        memo.add_line(text);
    }
}

void set_enabled(DocTemplate& doc, std::string_view field, bool enabled) {
    for (int part = 1; part <= kParts; ++part) {
        doc.item(item(field, part)).set_enabled(enabled);
    }
}

void set_font_size(DocTemplate& doc, std::string_view field, double points) {
    for (int part = 1; part <= kParts; ++part) {
        doc.item(item(field, part)).set_font_size(points);
    }
}

// The room of a words line: the least of the three parts', so every part prints the same lines.
double words_room(const DocTemplate& doc, std::string_view field) {
    double least = 0;
    for (int part = 1; part <= kParts; ++part) {
        const DocItem& line = doc.item(item(field, part));
        const double room = line.fit_right() - line.left() - kTextPaddingMm;
        least = part == 1 ? room : std::min(least, room);
    }
    return least;
}

// The sum in figures, the words and the kopecks: as the older layout prints them, in all three parts.
void fill_amounts(DocTemplate& doc, const DocumentSettings& settings, const DepositEntry& entry, Kopecks total,
                  const FontMetrics& metrics) {
    const std::string figures = format_float_f(total);
    const SplitWords words = split_words(entry.total_words, doc.item(item("words_1", 1)).font(), metrics,
                                         WordsRooms{words_room(doc, "words_1"), words_room(doc, "words_2")});
    if (!words.fits) {
        // Typed words the two lines cannot hold would lose their middle: refused, not cut.
        throw Error(message(Msg::WordsDoNotFit, {trim_spaces(entry.total_words)}));
    }
    set_font_size(doc, "words_1", words.size_pt);
    set_font_size(doc, "words_2", words.size_pt);
    set_caption(doc, "words_1", words.first);
    set_enabled(doc, "words_2", words.two_lines);
    set_caption(doc, "words_2", words.two_lines ? words.second : std::string());
    set_enabled(doc, "words_1_bar_1", !words.two_lines);
    set_enabled(doc, "words_1_bar_2", !words.two_lines);
    const std::string kopecks = kopeck_digits(total);
    const bool whole = kopecks == "00";
    set_enabled(doc, "kopecks", !whole);
    set_caption(doc, "kopecks", whole ? std::string() : kopecks);
    const bool with_eq = settings.options.sums_end_in_eq;
    set_caption(doc, "total", with_eq && whole ? figures + "=" : figures);
    set_enabled(doc, "total_line_1", !with_eq);
    set_enabled(doc, "total_line_2", !with_eq);
}

// The table of sources: the named rows grouped by code in order of first appearance, each group's names joined
// by the separator, its code and its sum; a group without a sum above 0 leaves its row empty. No lines follow a
// sum in the table, so a whole one ends in "=", and under sums ending in "=" every one does, as the older
// layout's partial sums.
void fill_sources(DocTemplate& doc, const DocumentSettings& settings, const DepositEntry& entry,
                  const std::array<EntryAmount, 4>& amounts) {
    const std::array<CodeGroup, 4> groups = group_by_code(entry.sources, amounts);
    const bool with_eq = settings.options.sums_end_in_eq;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const CodeGroup& group = groups[g];
        const bool printed = group.in_use && group.sum > Kopecks();
        std::string names;
        if (printed) {
            for (const DepositSource& row : entry.sources) {
                if (counts_toward_total(row) && row.source_code == group.code) {
                    names += (names.empty() ? "" : settings.source_separator) + row.source_name;
                }
            }
        }
        const int r = static_cast<int>(g) + 1;
        for (int part = 1; part <= kParts; ++part) {
            doc.item(item("source_name", part, r)).set_caption(names);
            doc.item(item("source_code", part, r)).set_caption(printed ? group.code : std::string());
            doc.item(item("source_sum", part, r))
                .set_caption(!printed  ? std::string()
                             : with_eq ? format_float_f(group.sum) + "="
                                       : format_float_f_eq(group.sum));
        }
    }
}

}  // namespace

const char* field_name(std::string_view name) {
    struct Field {
        std::string_view field;
        const char* name;  // UTF-8
    };
    static constexpr std::array<Field, 17> kFields = {{
        {"payer", "От кого"},
        {"recipient", "Получатель"},
        {"inn", "ИНН"},
        {"debit", "Дебет"},
        {"credit", "Кредит"},
        {"depositor_bank", "Наименование банка-вносителя"},
        {"depositor_bic", "БИК"},
        {"bank", "Наименование банка-получателя"},
        {"bic", "БИК"},
        {"date", "Дата"},
        {"number", "№"},
        {"words_1", "Сумма прописью"},
        {"words_2", "Сумма прописью"},
        {"source_name", "Источник поступления"},
        {"source_code", "Символ"},
        {"source_sum", "Сумма"},
        {"stub_number", "Отрывной талон"},
    }};
    if (name == kStubNumber) {
        return kFields.back().name;
    }
    for (const Field& field : kFields) {
        // The field, then "_" and the part (and for the table "_" and the row), nothing else.
        if (name.size() > field.field.size() + 1 && name.starts_with(field.field) && name[field.field.size()] == '_') {
            const std::string_view rest = name.substr(field.field.size() + 1);
            if (!rest.empty() && rest.front() >= '1' && rest.front() <= '3' &&
                (rest.size() == 1 || (rest.size() == 3 && rest[1] == '_'))) {
                return field.name;
            }
        }
    }
    return nullptr;
}

void fill(DocTemplate& doc, const DepositEntry& entry, const DocumentSettings& settings, char sep,
          const FontMetrics& metrics) {
    const DocumentOptions& options = settings.options;
    const Requisites& requisites = settings.requisites;
    const EntryAmounts amounts(entry, sep);
    set_caption(doc, "date", entry.date_text);
    set_caption(doc, "number", entry.number);
    doc.item(kStubNumber).set_caption(entry.number);
    set_enabled(doc, "inn", !options.inn_hidden);
    set_enabled(doc, "inn_caption", !options.inn_hidden);
    set_caption(doc, "inn", options.inn_hidden ? std::string() : requisites.inn);
    for (const std::string_view field : {"payer", "recipient", "bank", "depositor_bank"}) {
        set_font_size(doc, field, options.font_size);
    }
    fill_amounts(doc, settings, entry, amounts.total.value(), metrics);
    set_memo(doc, "payer", requisites.payer);
    set_memo(doc, "recipient", requisites.recipient);
    set_caption(doc, "debit", requisites.debit_account);
    set_caption(doc, "credit", requisites.settlement_account);
    set_memo(doc, "bank", requisites.bank);
    set_caption(doc, "bic", requisites.bic);
    set_memo(doc, "depositor_bank", requisites.depositor_bank);
    set_caption(doc, "depositor_bic", requisites.depositor_bic);
    fill_sources(doc, settings, entry, amounts.rows);
}

}  // namespace tarilon::form2014
