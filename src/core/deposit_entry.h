// What one tab holds for one deposit document, as the document filling reads it.
#pragma once

#include <array>
#include <string>

#include "core/account_kind.h"

namespace tarilon {

// One of the four source rows of a tab. Texts are Windows-1251.
struct DepositSource {
    std::string source_name;
    std::string source_code;
    std::string amount_text;  // as typed or pasted (read_amount reads it)
};

// A row is on the slip, in its total, source line and partial sums, exactly
// when it has both a source name and an amount.
inline bool counts_toward_total(const DepositSource& row) {
    return !row.source_name.empty() && !row.amount_text.empty();
}

struct DepositEntry {
    AccountKind account_kind = AccountKind::Budget;
    std::string date_text;
    std::array<DepositSource, 4> sources;  // rows 1 to 4, top to bottom
    std::string total_text;                // empty, or a number with two decimals
    std::string total_words;               // the whole rubles of the total in words
    std::string number;                    // the slip's number, 1 to 6 digits; empty for an unnumbered slip
};

}  // namespace tarilon
