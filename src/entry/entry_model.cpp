#include "entry/entry_model.h"

#include "core/error.h"
#include "text/amount_words.h"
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
    Kopecks sum;
    for (int row = 0; row < kRows; ++row) {
        const std::string& amount_text = amount(row).text();
        if (name(row).text().empty() || amount_text.empty()) {
            continue;
        }
        sum += parse_amount(amount_text, separator_, amount_field_name(row + 1));
    }
    if (sum >= kAmountLimit) {
        throw amount_over_limit(total_field_name());
    }
    total_.set_text(sum > Kopecks() ? decimal_text(sum, separator_) : std::string());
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

void EntryModel::write_words() {
    const std::string& total = total_.text();
    words_.set_text(total.empty() ? std::string()
                                  : amount_to_words(parse_amount(total, separator_, total_field_name())));
}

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
