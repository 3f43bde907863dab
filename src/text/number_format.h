// The program's decimal number format: amounts typed in rubles and kopecks,
// integers of the settings, and a total written with two decimals.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/error.h"
#include "core/kopecks.h"

namespace tarilon {

// An amount as a user types or pastes it: optional blanks, tabs and line ends
// around it; the rubles as digits, optionally in groups of three set apart by
// one blank, a space or a no-break space ("1 000 000"); then optionally a
// decimal separator and at most two kopeck digits ("1," reads as whole rubles,
// so typing "1,5" passes through no error); then optionally "руб.", "руб", "р."
// or "р". The separator is `sep` and also the other of "," and "." (a Russian
// keyboard's numeric pad types "."). No sign, exponent or third decimal.
// Nothing where the text is anything else; the limit is not checked here.
std::optional<Kopecks> read_amount(std::string_view text, char sep);

// Whether a total text states no amount: empty, blank, or an amount of zero.
// The slip refuses such a total as "Не указана сумма".
bool total_is_none(std::string_view text);

// read_amount for an amount field named `field` (Windows-1251, as
// amount_field_name gives it). Throws the field's Error for an empty text, a
// text read_amount refuses, and an amount of kAmountLimit or more.
Kopecks parse_amount(std::string_view text, char sep, std::string_view field);

// The field's Error for an amount of kAmountLimit or more, also for a sum.
[[nodiscard]] Error amount_over_limit(std::string_view field);

// The names of the entry's amounts in messages (Windows-1251): "Сумма
// источника N" for the rows 1 to 4, "Итоговая сумма", and "Сумма" for an
// amount of no particular field.
std::string amount_field_name(int row);
const std::string& total_field_name();
const std::string& amount_name();

// The amount with two decimals and the separator `sep`, no digit grouping:
// "1000,00". The text of a computed total.
std::string decimal_text(Kopecks amount, char sep);

// An amount text that an earlier version stored with more than two decimals,
// rounded half away from zero at the second on its decimal digits ("1,005"
// gives "1,01", "1234,565" gives "1234,57"); any other text as it is. Only
// digits with one separator are rounded.
std::string rounded_to_kopecks(std::string_view text, char sep);

// Reads a signed 32-bit integer: leading blanks, an optional "-" or "+", then
// decimal digits to the end of the text. Throws
// invalid_integer(text) ("«text» — не целое число: …") otherwise.
std::int32_t parse_int32(std::string_view text);

}  // namespace tarilon
