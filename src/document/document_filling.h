// Filling the form's template from one tab's entry, the kind's requisites and the program options.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/account_kind.h"
#include "core/deposit_entry.h"
#include "core/kopecks.h"
#include "document/doc_template.h"
#include "settings/settings_store.h"

namespace tarilon {

// The two lines of the total in words, as the words area prints them.
struct SplitWords {
    std::string first;
    std::string second;
    bool two_lines = false;
};

// Breaks the words text after the last space that leaves fewer than `limit`
// characters on the first line, and pads both lines as the form wants them.
// A text without such a space is broken at the limit, so nothing is lost.
SplitWords split_words(std::string_view words, std::size_t limit);

// One amount text of the entry, read once in kopecks and shared by every part
// of the document that prints it. A text that is no amount keeps its error
// until a part asks for the amount, so the document stops at the part that
// needs it first, as if that part had read the text itself.
class EntryAmount {
public:
    EntryAmount() = default;
    // `field` names the amount in the error (Windows-1251).
    EntryAmount(std::string_view text, char sep, std::string field);

    // Throws the field's Error for a text parse_amount refuses.
    Kopecks value() const;

private:
    std::string text_;
    char sep_ = ',';
    std::string field_;
    std::optional<Kopecks> value_;
};

// The amounts of one entry: its total and the amounts of its four source rows.
struct EntryAmounts {
    EntryAmounts(const DepositEntry& entry, char sep);

    EntryAmount total;
    std::array<EntryAmount, 4> rows;
};

// One group of source rows sharing a code, for the order's partial sums.
struct CodeGroup {
    std::string code;
    Kopecks sum;
    bool in_use = false;
};

// Groups the named rows by code, in order of first appearance, summing their
// amounts. Throws the field's Error for the amount of a named row that is no
// amount.
std::array<CodeGroup, 4> group_by_code(const std::array<DepositSource, 4>& rows,
                                       const std::array<EntryAmount, 4>& amounts);

enum class FillResult {
    Filled,   // the template holds the document; show it
    NoTotal,  // the total is empty: "Не указана сумма", nothing changed
};

// The document of one tab, set into the template item by item, reading each
// requisite and option just before the items it decides, so that a fresh
// settings file gains its keys in that order. An error (a stored option that
// is no integer, an amount that is no number, a file failure) ends the filling
// where it happens; what was set before stays set.
FillResult fill_document(DocTemplate& doc, const DepositEntry& entry, SettingsStore& store, char sep);

// "Не указана сумма" (Windows-1251).
const std::string& no_total_message();

}  // namespace tarilon
