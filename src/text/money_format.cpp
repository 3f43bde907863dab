#include "text/money_format.h"

namespace tarilon {
namespace {

std::string form(Kopecks amount, bool mark_whole) {
    std::string out = std::to_string(amount.rubles());
    if (amount.kopecks() > 0) {
        out += '-';
        out += kopeck_digits(amount);
    } else if (mark_whole) {
        out += '=';
    }
    return out;
}

}  // namespace

std::string format_float_f(Kopecks amount) { return form(amount, false); }

std::string format_float_f_eq(Kopecks amount) { return form(amount, true); }

std::string kopeck_digits(Kopecks amount) {
    const int k = amount.kopecks();
    return {static_cast<char>('0' + k / 10), static_cast<char>('0' + k % 10)};
}

}  // namespace tarilon
