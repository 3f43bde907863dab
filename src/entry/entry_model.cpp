#include "entry/entry_model.h"

#include "core/error.h"
#include "text/amount_words.h"
#include "text/messages.h"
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
        std::string& problem = row_problems_[static_cast<std::size_t>(row)];
        problem.clear();
        if (name(row).text().empty() && !amount(row).text().empty()) {
            // Left out of the total and the slip: said, not dropped without a word.
            problem = message(Msg::AmountWithoutSource, {amount_field_name(row + 1)});
            continue;
        }
        if (!counts_toward_total({name(row).text(), {}, amount(row).text()})) {
            continue;
        }
        try {
            sum += parse_amount(amount(row).text(), separator_, amount_field_name(row + 1));
        } catch (const Error& e) {
            problem = e.what();
        }
    }
    sum_problem_.clear();
    if (sum >= kAmountLimit) {
        sum_problem_ = amount_over_limit(total_field_name()).what();
        total_.set_text({});
        return;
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
    words_problem_.clear();
    const std::string& total = total_.text();
    try {
        words_.set_text(total.empty() ? std::string()
                                      : amount_to_words(parse_amount(total, separator_, total_field_name())));
    } catch (const Error& e) {
        words_problem_ = e.what();
        words_.set_text({});
    }
}

std::optional<EntryModel::Problem> EntryModel::first_problem() const {
    for (int row = 0; row < kRows; ++row) {
        if (!amount_problem(row).empty()) {
            return Problem{row, amount_problem(row)};
        }
    }
    if (!total_problem().empty()) {
        return Problem{kTotal, total_problem()};
    }
    return std::nullopt;
}

std::optional<EntryModel::Problem> EntryModel::slip_problem() const {
    if (std::optional<Problem> problem = first_problem()) {
        return problem;
    }
    return missing_amount();
}

std::optional<EntryModel::Problem> EntryModel::missing_amount() const {
    for (int row = 1; row < kRows; ++row) {
        if (!name(row).text().empty() && amount(row).text().empty()) {
            return Problem{row, message(Msg::AmountMissing, {amount_field_name(row + 1)})};
        }
    }
    return std::nullopt;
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
