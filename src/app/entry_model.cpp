#include "app/entry_model.h"

#include <cmath>

#include "text/amount_words.h"
#include "text/error.h"
#include "text/number_format.h"

namespace tarilon {

EntryModel::EntryModel(AccountKind kind, char decimal_separator) : kind_(kind), separator_(decimal_separator) {
    for (int row = 0; row < kRows; ++row) {
        amount(row).on_change = [this] { recalculate(); };
        name(row).on_change = [this, row] { name_changed(row); };
    }
    total_.on_change = [this] { total_changed(); };
}

void EntryModel::recalculate() {
    double sum = 0.0;
    for (int row = 0; row < kRows; ++row) {
        const std::string& amount_text = amount(row).text();
        if (name(row).text().empty() || amount_text.empty()) {
            continue;
        }
        sum += parse_amount(amount_text, separator_);
        // Amounts such as 1E308 fit the box; their sum may not fit a double.
        // Refusing the amount keeps "INF" and its like out of the total.
        if (!std::isfinite(sum)) {
            throw invalid_float(amount_text);
        }
    }
    total_.set_text(sum > 0 ? format_fixed_2(sum, separator_) : std::string());
}

void EntryModel::name_changed(int row) {
    if (kind_ == AccountKind::Budget) {
        recalculate();
        synchronise_code(row);
    } else {
        synchronise_code(row);
        recalculate();
    }
}

void EntryModel::total_changed() {
    if (kind_ == AccountKind::Budget) {
        recalculate();
    }
    write_words();
}

void EntryModel::write_words() { words_.set_text(amount_to_words(total_.text())); }

void EntryModel::synchronise_code(int row) {
    const int position = name(row).selected();
    const int line = has_empty_entry(row) ? position - 1 : position;
    // No selection, the empty entry, or a line the code list lacks: no code.
    code(row).select(position == ListControl::kNone ? ListControl::kNone : line);
}

void EntryModel::clear_lists() {
    for (int row = 0; row < kRows; ++row) {
        name(row).clear_items();
        code(row).clear_items();
    }
}

void EntryModel::fill_names(const std::vector<std::string>& names) {
    for (int row = 0; row < kRows; ++row) {
        if (has_empty_entry(row)) {
            name(row).add_item(std::string());
        }
    }
    for (const std::string& n : names) {
        for (int row = 0; row < kRows; ++row) {
            name(row).add_item(n);
        }
    }
    name(0).select(0);
}

void EntryModel::fill_codes(const std::vector<std::string>& codes) {
    for (const std::string& c : codes) {
        for (int row = 0; row < kRows; ++row) {
            code(row).add_item(c);
        }
    }
    code(0).select(0);
}

DepositEntry EntryModel::entry() const {
    DepositEntry e;
    e.account_kind = kind_;
    e.date_text = date_.text();
    for (int row = 0; row < kRows; ++row) {
        DepositSource& s = e.sources[static_cast<std::size_t>(row)];
        s.source_name = name(row).text();
        s.source_code = code(row).text();
        s.amount_text = amount(row).text();
    }
    e.total_text = total_.text();
    e.total_words = words_.text();
    return e;
}

}  // namespace tarilon
