// The deposit entry of one tab: its controls, and the live recalculation of
// the total, the words and the codes that their change handlers run.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/account_kind.h"
#include "core/deposit_entry.h"
#include "entry/controls.h"

namespace tarilon {

// The controls are the storage of the entry; a window only mirrors them.
// Setting a control's text runs its handler before the setting returns, and an
// Error thrown by a handler leaves what it changed so far and reaches the
// caller, which shows the error box.
//
// Handlers, for the budget tab (vb_) and the off-budget tab (vn_):
//   amount of row N  (vb_summ_NChange):  recalculate
//   name of row N    (vb_vzn_NChange):   Budget: recalculate, then the code of row N;
//                                        OffBudget: the code of row N, then recalculate
//   total            (vb_summ_totalChange): Budget: recalculate, then the words;
//                                        OffBudget: the words
// The date, code and words controls have none.
class EntryModel {
public:
    static constexpr int kRows = 4;
    // Characters an amount box takes: the largest amount the form states
    // written with its groups, a currency and a line end ("999 999 999,99 руб.\r\n"),
    // so that nothing typed or pasted that reads as an amount is cut.
    static constexpr int kAmountMaxLength = 21;

    EntryModel(AccountKind kind, char decimal_separator);
    EntryModel(const EntryModel&) = delete;
    EntryModel& operator=(const EntryModel&) = delete;

    AccountKind kind() const { return kind_; }
    char decimal_separator() const { return separator_; }

    // Rows are counted from 0 (row 1) to 3 (row 4).
    EditControl& date() { return date_; }
    EditControl& total() { return total_; }
    EditControl& words() { return words_; }
    ListControl& name(int row) { return names_.at(static_cast<std::size_t>(row)); }
    ListControl& code(int row) { return codes_.at(static_cast<std::size_t>(row)); }
    EditControl& amount(int row) { return amounts_.at(static_cast<std::size_t>(row)); }
    const EditControl& date() const { return date_; }
    const EditControl& total() const { return total_; }
    const EditControl& words() const { return words_; }
    const ListControl& name(int row) const { return names_.at(static_cast<std::size_t>(row)); }
    const ListControl& code(int row) const { return codes_.at(static_cast<std::size_t>(row)); }
    const EditControl& amount(int row) const { return amounts_.at(static_cast<std::size_t>(row)); }

    // Why a box holds no amount the slip can take: the row (0 to 3) or, for
    // kTotal, the total box, and the message naming it (Windows-1251).
    static constexpr int kTotal = -1;
    struct Problem {
        int box = kTotal;
        std::string message;
    };

    // The message of a box whose text is not (yet) an amount, or of an amount
    // in a row without a source (which is in neither the total nor the slip),
    // empty when its text is one or is not read. Typing never raises an error: a counted row
    // that is no amount is left out of the total until it is one, and an
    // off-budget total that is none has no words.
    const std::string& amount_problem(int row) const { return row_problems_.at(static_cast<std::size_t>(row)); }
    const std::string& total_problem() const { return sum_problem_.empty() ? words_problem_ : sum_problem_; }
    // The first of the boxes' problems, row 1 to 4, then the total.
    std::optional<Problem> first_problem() const;

    // What keeps the slip from being made, checked when the document is asked
    // for: a box's problem, or a row 2 to 4 given a source but no amount. Row 1
    // has the first source chosen from the start, so without an amount it is
    // simply not a row of the slip.
    std::optional<Problem> slip_problem() const;
    // The first row 2 to 4 given a source but no amount.
    std::optional<Problem> missing_amount() const;

    // vb_summChange / vn_summChange: the sum in kopecks of the rows that count
    // (counts_toward_total), with two decimals when above 0,
    // else the empty text, put into the total box when it differs. A row whose
    // text is no amount ("Сумма источника N ...") is left out and keeps its
    // problem; a sum of a milliard or more is the total's problem and empties it.
    void recalculate();

    // The list filling. Emptying keeps every text; filling the names gives the
    // off-budget rows 2 to 4 an empty entry first; both select the first entry
    // of row 1 without notifying.
    void clear_lists();
    void fill_names(const std::vector<std::string>& names);
    void fill_codes(const std::vector<std::string>& codes);

    // The texts of the controls, as the document filling reads them.
    DepositEntry entry() const;

private:
    void name_changed(int row);
    void total_changed();
    void synchronise_code(int row);
    void write_words();
    // Rows 2 to 4 of the off-budget tab start with the empty entry.
    bool has_empty_entry(int row) const { return kind_ == AccountKind::OffBudget && row > 0; }

    AccountKind kind_;
    char separator_;
    EditControl date_;
    EditControl total_;
    EditControl words_;
    std::array<ListControl, kRows> names_;
    std::array<ListControl, kRows> codes_;
    std::array<EditControl, kRows> amounts_;
    std::array<std::string, kRows> row_problems_;
    std::string sum_problem_;    // a sum the total cannot hold
    std::string words_problem_;  // a total the words cannot be written of
};

}  // namespace tarilon
