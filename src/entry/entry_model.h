// The deposit entry of one tab: its controls, and the live recalculation of
// the total, the words and the codes that their change handlers run.
#pragma once

#include <array>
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
    static constexpr int kAmountMaxLength = 8;  // characters an amount box takes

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

    // vb_summChange / vn_summChange: the sum in kopecks of the rows that have
    // both a name and an amount, with two decimals when above 0, else the empty
    // text, put into the total box when it differs. An amount that is no sum in
    // rubles and kopecks, or one of a milliard or more, throws the Error naming
    // its row ("Сумма источника N ..."), a sum of a milliard or more the total's;
    // the total then keeps its text.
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
};

}  // namespace tarilon
