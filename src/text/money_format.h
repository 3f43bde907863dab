// Amounts in the rubles-kopecks form of Russian cash documents: "1234-56", "1000", "1000=".
#pragma once

#include <string>

#include "core/kopecks.h"

namespace tarilon {

// Whole rubles, then "-" and two kopeck digits when there are kopecks: the one
// rule by which every figure of the slip and of tarilon-cli money is written.
std::string format_float_f(Kopecks amount);

// Like format_float_f, but an amount without kopecks ends in "=": "1000=".
std::string format_float_f_eq(Kopecks amount);

// The kopecks of the amount as two digits ("05", "00").
std::string kopeck_digits(Kopecks amount);

}  // namespace tarilon
