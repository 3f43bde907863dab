// The number a slip is typed with and the year it is numbered in.
#pragma once

#include <optional>
#include <string_view>

namespace tarilon {

// The year a slip is numbered in: the last group of four digits of its date
// text ("19 декабря 2026г." is 2026), or else the year of `made_at`
// ("YYYY-MM-DD..."); 0 when neither has one.
int slip_year(std::string_view date_text, std::string_view made_at);

// The largest number the slip's number box holds (six digits).
inline constexpr int kMaxSlipNumber = 999999;

// The number typed for a slip: nullopt for the empty text (an unnumbered
// slip), the number for 1 to 6 digits from 1 up; Error(Msg::NotASlipNumber)
// for anything else.
std::optional<int> slip_number(std::string_view text);

}  // namespace tarilon
