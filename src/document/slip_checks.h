// What a slip would state that disagrees with itself or names no day: asked
// about in the window before the slip leaves, warned of by tarilon-cli render.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/deposit_entry.h"

namespace tarilon {

// One line each (Windows-1251), in this order: a total other than the sum of
// the rows that count ("Сумма 150,00 не равна сумме источников 100,00"), words
// other than the total's own, a date text that names no day of the calendar.
// A total or row that is no amount is left to the amount checks.
std::vector<std::string> slip_disagreements(const DepositEntry& entry, char sep);

// The line of a date text that names no day ("31 февраля 2027г.", "вчера"),
// empty for one that does (date_from_words reads it).
std::string date_problem(std::string_view date_text);

// Whether typed words say the same as `words` would: blanks and case aside.
bool same_words(std::string_view typed, std::string_view words);

}  // namespace tarilon
