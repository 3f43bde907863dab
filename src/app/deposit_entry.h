// What one tab holds for one deposit document: the account kind, the date, four source rows, the total and its words.
#pragma once

#include <array>
#include <string>

namespace tarilon {

enum class AccountKind { Budget, OffBudget };

struct DepositSource {
    std::string source_name;
    std::string source_code;
    std::string amount_text;
};

struct DepositEntry {
    AccountKind account_kind = AccountKind::Budget;
    std::string date_text;
    std::array<DepositSource, 4> sources;
    std::string total_text;
    std::string total_words;
};

}  // namespace tarilon
