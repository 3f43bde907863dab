// Amounts in the rubles-kopecks form of Russian cash documents: "1234-56", "1000", "1000=".
#pragma once

#include <string>
#include <string_view>

namespace tarilon {

// Whole rubles, then "-" and two kopeck digits when there are kopecks. The
// amount is first brought to whole kopecks, a value exactly halfway going to
// the even number, so 300.99999999999994 gives "301". A negative amount is
// "-" followed by the form of its absolute value.
std::string format_float_f(double amount);

// Like format_float_f, but an amount without kopecks ends in "=": "1000=".
std::string format_float_f_eq(double amount);

// The kopecks of the amount as two digits ("05", "00"), rounded to whole
// kopecks exactly as format_float_f rounds them.
std::string kopeck_digits(double amount);

// format_float_f of the text read with the decimal separator `sep`; throws
// Error("'%s' is not a valid floating point value") for a text that is no number.
std::string format_float(std::string_view amount_text, char sep);

// format_float_f_eq of the text read with the decimal separator `sep`.
std::string format_float_eq(std::string_view amount_text, char sep);

}  // namespace tarilon
