// The account kind as the windows name it: "Бюджет" or "Внебюджет", the tabs' own captions.
#pragma once

#include <QString>

#include "core/account_kind.h"

namespace tarilon::ui {

inline QString kind_name(AccountKind kind) {
    return kind == AccountKind::Budget ? QStringLiteral("Бюджет") : QStringLiteral("Внебюджет");
}

}  // namespace tarilon::ui
