// The whole rubles of an amount text written out in Russian words.
#pragma once

#include <string>
#include <string_view>

#include "core/kopecks.h"

namespace tarilon {

// Windows-1251 in and out. The whole part is what stands before the first "."
// or ","; the kopecks play no part. Every word is followed by one blank and the
// first letter is a capital: "1234,56" gives "Одна тысяча двести тридцать
// четыре ". An empty text gives the empty text, a whole part of zero "Ноль ",
// more than twelve significant digits the empty text. A character other than a
// digit in the whole part throws invalid_integer(text) ("«text» — не целое число: …")
// with the leftmost such character.
std::string amount_to_words(std::string_view amount_text);

// The words of the whole rubles of an amount: the words of a slip's total.
std::string amount_to_words(Kopecks amount);

}  // namespace tarilon
