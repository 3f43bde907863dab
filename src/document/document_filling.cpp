#include "document/document_filling.h"

#include <initializer_list>

#include "settings/settings_keys.h"
#include "text/cp1251.h"
#include "text/money_format.h"
#include "text/number_format.h"

namespace tarilon {
namespace {

using Names = std::initializer_list<std::string_view>;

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

std::string key(std::string_view text) { return std::string(text); }

std::string_view trim_controls(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32) {
        text.remove_prefix(1);
    }
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) {
        text.remove_suffix(1);
    }
    return text;
}

std::string_view trim_trailing_spaces(std::string_view text) {
    while (!text.empty() && text.back() == ' ') {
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

// The items of the hatch of the words areas that the layout switches.
void set_hatch(DocTemplate& doc, bool shown) {
    for (int k = 100; k <= 120; ++k) {
        doc.item("QRShape" + std::to_string(k)).set_enabled(shown);
    }
    for (int n = 1; n <= 21; ++n) {
        doc.item("b2_line_" + std::to_string(n)).set_enabled(shown);
    }
}

// Step 7: the words area, plain or on the hatched background; gives the first-line limit.
std::size_t lay_out_words_area(DocTemplate& doc, SettingsStore& store) {
    const bool plain = store.ReadIni_i(key(keys::kShowFon)) == 1;
    set_hatch(doc, !plain);
    set_enabled(doc, {"QRShape10", "QRShape11"}, plain);
    doc.item("QRLabel10").set_top(plain ? 48.77 : 52.56);
    doc.item("QRLabel31").set_top(plain ? 111.83 : 115.62);
    DocItem& first_a = doc.item("QRLabel6");
    first_a.set_left(plain ? 42.16 : 19.93);
    first_a.set_top(plain ? 47.45 : 46.92);
    DocItem& first_r = doc.item("QRLabel30");
    first_r.set_left(plain ? 42.16 : 19.93);
    first_r.set_top(plain ? 110.60 : 110.07);
    doc.item("hor_line_1").set_top(plain ? 49.74 : 49.21);
    doc.item("hor_line_2").set_top(plain ? 50.62 : 50.09);
    doc.item("z_line_1").set_top(plain ? 112.89 : 112.36);
    doc.item("z_line_2").set_top(plain ? 113.77 : 113.24);
    for (const std::string_view name : {"QRLabel72", "QRLabel71"}) {
        doc.item(name).set_left(plain ? 19.93 : 42.16);
    }
    for (const std::string_view name : {"hor_line_3", "hor_line_4", "z_line_3", "z_line_4"}) {
        DocItem& bar = doc.item(name);
        bar.set_left(plain ? 19.93 : 42.33);
        bar.set_width(plain ? 92.07 : 69.50);
    }
    return plain ? 46 : 54;
}

// Step 8: where the BIC goes in the order.
void place_bic(DocTemplate& doc, SettingsStore& store, std::string_view prefix) {
    const std::int32_t type = store.ReadIni_i(key(keys::kBicType));
    const std::int32_t show_word = store.ReadIni_i(key(keys::kShowBic));
    if (type < 0 || type > 3) {
        return;  // leaves these items as the last document left them
    }
    const std::string bic = store.ReadIni(keys::requisite(prefix, "bic"));
    set_enabled(doc, {"QRLabel53", "QRLabel70"}, type == 1);
    set_enabled(doc, {"QRLabel73", "QRLabel74", "QRShape2"}, type == 2);
    set_enabled(doc, {"QRLabel76"}, type == 3);
    set_enabled(doc, {"QRLabel75"}, type == 3 && show_word == 0);
    doc.item("QRLabel55").set_width(type == 2 ? 25.31 : 40.13);
    if (type == 1) {
        doc.item("QRLabel70").set_caption(bic);
    } else if (type == 2) {
        doc.item("QRLabel74").set_caption(bic);
    } else if (type == 3) {
        DocItem& value = doc.item("QRLabel76");
        value.set_caption(bic);
        value.set_left(show_word == 0 ? 24.87 : 19.93);
    }
}

// Step 9: the total in figures, the kopecks and the total in words.
void fill_amounts(DocTemplate& doc, SettingsStore& store, const DepositEntry& entry, std::size_t limit, char sep) {
    // The total is read once; its figures and its kopecks come from the same rounding.
    const double total = parse_amount(entry.total_text, sep);
    const std::string figures = format_float_f(total);
    const SplitWords words = split_words(entry.total_words, limit);
    set_captions(doc, {"QRLabel6", "QRLabel30"}, words.first);
    if (words.two_lines) {
        set_enabled(doc, {"QRLabel71", "QRLabel72"}, true);
        set_captions(doc, {"QRLabel71", "QRLabel72"}, words.second);
        set_enabled(doc, {"hor_line_1", "hor_line_2", "z_line_1", "z_line_2"}, false);
    } else {
        set_enabled(doc, {"QRLabel71", "QRLabel72"}, false);
        set_enabled(doc, {"hor_line_1", "hor_line_2", "z_line_1", "z_line_2"}, true);
    }
    const std::string kopecks = kopeck_digits(total);
    std::string suffix;
    if (kopecks != "00") {
        set_enabled(doc, {"QRLabel61", "QRLabel62"}, true);
        set_captions(doc, {"QRLabel61", "QRLabel62"}, kopecks);
    } else {
        set_enabled(doc, {"QRLabel61", "QRLabel62"}, false);
        suffix = "=";
    }
    const bool with_eq = store.ReadIni_i(key(keys::kSummType)) == 1;
    set_captions(doc, {"QRLabel3", "QRLabel21", "QRLabel42"}, with_eq ? figures + suffix : figures);
    set_enabled(doc, {"QRShape6", "QRShape7", "QRShape18", "QRShape19", "QRShape38", "QRShape39"}, !with_eq);
}

// Step 15: "<ist> source 100=, source 50-50, " in the three parts.
void fill_source_line(DocTemplate& doc, SettingsStore& store, const DepositEntry& entry, std::string_view prefix,
                      const std::string& separator, char sep) {
    const bool with_amounts = store.ReadIni_i(key(keys::kIstSumm)) == 0;
    std::string list;
    for (const DepositSource& row : entry.sources) {
        if (row.source_name.empty()) {
            continue;
        }
        std::string item = row.source_name;
        if (with_amounts) {
            item += ' ';
            item += format_float_eq(row.amount_text, sep);
        }
        list += item;
        list += separator;
    }
    const std::string line = store.ReadIni(keys::requisite(prefix, "ist")) + " " + list;
    set_memo_line(doc, {"QRMemo7", "QRMemo11", "QRMemo14"}, line);
}

struct PartialRow {
    std::string_view sum;
    std::string_view code;
    std::string_view upper_line;
    std::string_view lower_line;
};

constexpr std::array<PartialRow, 4> kPartialRows = {{
    {"QRLabel60", "QRLabel63", "QRShape44", "QRShape45"},
    {"QRLabel64", "QRLabel67", "QRShape46", "QRShape47"},
    {"QRLabel65", "QRLabel68", "QRShape48", "QRShape49"},
    {"QRLabel66", "QRLabel69", "QRShape50", "QRShape51"},
}};

// Step 16: the order's partial sums by code.
void fill_partial_sums(DocTemplate& doc, SettingsStore& store, const DepositEntry& entry, char sep) {
    const std::array<TRowCode, 4> groups = group_by_code(entry.sources, sep);
    const bool shown = store.ReadIni_i(key(keys::kShowPrivate)) == 0;
    const bool with_eq = shown && store.ReadIni_i(key(keys::kSummType)) == 1;
    for (std::size_t g = 0; g < kPartialRows.size(); ++g) {
        const PartialRow& row = kPartialRows[g];
        DocItem& sum = doc.item(row.sum);
        DocItem& code = doc.item(row.code);
        const bool printed = shown && groups[g].summ > 0;
        if (printed) {
            code.set_caption(groups[g].code);
            sum.set_caption(format_float_f(groups[g].summ) + (with_eq ? "=" : ""));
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

SplitWords split_words(std::string_view words, std::size_t limit) {
    const std::string_view w = trim_controls(words);
    SplitWords out;
    if (w.size() <= limit) {
        out.first = pad_first(w);
        return out;
    }
    out.two_lines = true;
    std::size_t break_at = 0;  // 1-based position of the space that ends the first line
    for (std::size_t i = std::min<std::size_t>(60, w.size()); i >= 1; --i) {
        if (w[i - 1] == ' ' && trim_trailing_spaces(w.substr(0, i)).size() < limit) {
            break_at = i;
            break;
        }
    }
    if (break_at == 0) {
        // No space qualifies: break inside the text rather than lose its end.
        const std::size_t cut = limit > 1 ? limit - 1 : 1;
        out.first = pad_first(w.substr(0, cut));
        out.second = pad_second(w.substr(cut));
        return out;
    }
    out.first = pad_first(w.substr(0, break_at));
    out.second = pad_second(w.substr(break_at - 1));
    return out;
}

std::array<TRowCode, 4> group_by_code(const std::array<DepositSource, 4>& rows, char sep) {
    std::array<TRowCode, 4> groups{};
    std::size_t used = 0;
    for (const DepositSource& row : rows) {
        if (row.source_name.empty()) {
            continue;  // an unnamed row is in neither the total nor the partial sums
        }
        const double amount = parse_amount(row.amount_text, sep);
        bool found = false;
        for (std::size_t g = 0; g < used; ++g) {
            if (groups[g].code == row.source_code) {
                groups[g].summ += amount;
                found = true;
                break;
            }
        }
        if (!found && used < groups.size()) {
            groups[used].code = row.source_code;
            groups[used].summ = amount;
            groups[used].in_use = true;
            ++used;
        }
    }
    return groups;
}

const std::string& no_total_message() {
    static const std::string text = utf8_to_cp1251("Не указана сумма");
    return text;
}

FillResult fill_document(DocTemplate& doc, const DepositEntry& entry, SettingsStore& store, char sep) {
    // 1-2. The kind's prefix and the separator of the source line.
    const std::string_view prefix = settings_key_prefix(entry.account_kind);
    const std::string separator = store.ReadIni(key(keys::kIstSeparator));
    // 3. Nothing to print without a total.
    if (entry.total_text.empty()) {
        return FillResult::NoTotal;
    }
    // 4. Date.
    set_captions(doc, {"QRLabel7", "QRLabel24", "QRLabel38"}, entry.date_text);
    // 5. INN.
    if (store.ReadIni_i(key(keys::kInnType)) == 1) {
        set_enabled(
            doc, {"QRLabel9", "QRLabel26", "QRLabel41", "QRLabel8", "QRLabel25", "QRLabel39", "QRLabel53", "QRLabel70"},
            false);
    } else {
        set_enabled(doc, {"QRLabel9", "QRLabel26", "QRLabel41", "QRLabel8", "QRLabel25", "QRLabel39"}, true);
        set_enabled(doc, {"QRLabel53", "QRLabel70"}, false);
        set_captions(doc, {"QRLabel9", "QRLabel26", "QRLabel41"}, store.ReadIni(keys::requisite(prefix, "inn")));
    }
    // 6. Font size of the payer, bank and recipient texts.
    std::int32_t size = store.ReadIni_i(key(keys::kFontSize));
    if (size == 0) {
        size = 5;
    }
    for (const std::string_view name :
         {"QRMemo6", "QRMemo9", "QRMemo13", "QRMemo5", "QRMemo8", "QRLabel55", "QRLabel5", "QRLabel29", "QRLabel57"}) {
        doc.item(name).set_font_size(size);
    }
    // 7. Words area.
    const std::size_t limit = lay_out_words_area(doc, store);
    // 8. BIC.
    place_bic(doc, store, prefix);
    // 9. Amounts.
    fill_amounts(doc, store, entry, limit, sep);
    // 10-14. Account, payer, bank, recipient, debit account.
    set_captions(doc, {"QRLabel1", "QRLabel20", "QRLabel45"}, store.ReadIni(keys::requisite(prefix, "rs")));
    set_memo_line(doc, {"QRMemo6", "QRMemo9", "QRMemo13"}, store.ReadIni(keys::requisite(prefix, "from")));
    const std::string bank = store.ReadIni(keys::requisite(prefix, "bank"));
    set_memo_line(doc, {"QRMemo5", "QRMemo8"}, bank);
    doc.item("QRLabel55").set_caption(bank);
    set_captions(doc, {"QRLabel5", "QRLabel29", "QRLabel57"}, store.ReadIni(keys::requisite(prefix, "to")));
    doc.item("QRLabel46").set_caption(store.ReadIni(keys::requisite(prefix, "deb")));
    // 15-16. Source line and partial sums.
    fill_source_line(doc, store, entry, prefix, separator, sep);
    fill_partial_sums(doc, store, entry, sep);
    return FillResult::Filled;
}

}  // namespace tarilon
