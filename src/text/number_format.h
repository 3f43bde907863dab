// The program's decimal number format: reading amounts and integers from text,
// and writing a total with two decimals.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarilon {

// Reads an amount: optional blanks, an optional sign, digits with an optional
// decimal separator `sep` and more digits (a lone separator reads as 0), an
// optional exponent ("E" or "e", optional sign, digits), optional blanks.
// Throws Error("'%s' is not a valid floating point value") otherwise, also for
// a number outside the range of a double.
double parse_amount(std::string_view text, char sep);

// The amount parse_amount reads, or nothing where it would throw.
std::optional<double> try_parse_amount(std::string_view text, char sep);

// True when parse_amount would accept the text.
bool is_valid_amount(std::string_view text, char sep);

// Reads a signed 32-bit integer: leading blanks, an optional "-" or "+", then
// decimal digits to the end of the text. Throws
// Error("'%s' is not a valid integer value") otherwise.
std::int32_t parse_int32(std::string_view text);

// The value in fixed-point notation with exactly two decimals and separator
// `sep`, no digit grouping: rounded half away from zero at the second decimal
// of the value's 18-significant-digit decimal expansion (1000 gives
// "1000,00"). Meant for the totals of the entry.
std::string format_fixed_2(double value, char sep);

// The value rounded to whole kopecks by the rule of format_fixed_2, as the
// nearest double: every amount the slip shows is first brought to kopecks
// this way, so a typed amount prints the same kopecks as the total it makes.
// A value that is not finite is returned as it is.
double round_to_kopecks(double value);

}  // namespace tarilon
