// The two account kinds of the program and the names that hang on each.
#pragma once

#include <string>

namespace tarilon {

enum class AccountKind { Budget, OffBudget };

// The suffix of the kind's source-list files: "b" or "vb".
const std::string& list_suffix(AccountKind kind);

// The prefix of the kind's requisite keys in the settings file: "bd_" or "vb_".
// Not to be derived from the names of the tab's controls, which begin "vb_" on
// the budget tab.
const std::string& settings_key_prefix(AccountKind kind);

}  // namespace tarilon
