#include "core/account_kind.h"

namespace tarilon {

const std::string& list_suffix(AccountKind kind) {
    static const std::string budget = "b";
    static const std::string off_budget = "vb";
    return kind == AccountKind::Budget ? budget : off_budget;
}

const std::string& settings_key_prefix(AccountKind kind) {
    static const std::string budget = "bd_";
    static const std::string off_budget = "vb_";
    return kind == AccountKind::Budget ? budget : off_budget;
}

}  // namespace tarilon
