#include "text/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

#include "text/error.h"

namespace tarilon {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Whether a number in the C form that is out of range is too large (rather
// than too small): its order of magnitude is above zero.
bool is_large(const std::string& c_form) {
    const std::size_t e = c_form.find('e');
    const std::string mantissa = c_form.substr(0, e);
    long long exponent = 0;
    if (e != std::string::npos) {
        std::size_t k = e + 1;
        const bool minus = k < c_form.size() && c_form[k] == '-';
        if (k < c_form.size() && (c_form[k] == '-' || c_form[k] == '+')) {
            ++k;
        }
        for (; k < c_form.size(); ++k) {
            exponent = std::min<long long>(exponent * 10 + (c_form[k] - '0'), 1'000'000'000LL);
        }
        if (minus) {
            exponent = -exponent;
        }
    }
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string::npos) {
        return false;
    }
    const long long order =
        first < point ? static_cast<long long>(point - first) : -static_cast<long long>(first - point - 1);
    return order + exponent > 0;
}

}  // namespace

// The number without blanks, rebuilt in the C form that std::from_chars reads.
std::optional<double> try_parse_amount(std::string_view text, char sep) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::string c_form;
    bool any_digit = false;
    while (i < n && is_digit(text[i])) {
        c_form += text[i++];
        any_digit = true;
    }
    bool has_separator = false;
    if (i < n && text[i] == sep) {
        has_separator = true;
        ++i;
        std::string fraction;
        while (i < n && is_digit(text[i])) {
            fraction += text[i++];
            any_digit = true;
        }
        if (!fraction.empty()) {
            c_form += '.';
            c_form += fraction;
        }
    }
    if (!any_digit && !has_separator) {
        return std::nullopt;
    }
    if (c_form.empty() || c_form.front() == '.') {
        c_form.insert(c_form.begin(), '0');
    }
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        std::string exponent = "e";
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            exponent += text[i++];
        }
        bool exponent_digit = false;
        while (i < n && is_digit(text[i])) {
            exponent += text[i++];
            exponent_digit = true;
        }
        if (!exponent_digit) {
            return std::nullopt;
        }
        c_form += exponent;
    }
    while (i < n && text[i] == ' ') {
        ++i;
    }
    if (i != n) {
        return std::nullopt;
    }
    double value = 0.0;
    const char* first = c_form.data();
    const char* last = first + c_form.size();
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ptr != last) {
        return std::nullopt;
    }
    if (ec == std::errc::result_out_of_range) {
        // An underflow reads as zero; an overflow is no number.
        if (is_large(c_form)) {
            return std::nullopt;
        }
        value = 0.0;
    } else if (ec != std::errc()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

double parse_amount(std::string_view text, char sep) {
    const auto value = try_parse_amount(text, sep);
    if (!value) {
        throw invalid_float(text);
    }
    return *value;
}

bool is_valid_amount(std::string_view text, char sep) { return try_parse_amount(text, sep).has_value(); }

std::int32_t parse_int32(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size()) {
        throw invalid_integer(text);
    }
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (!is_digit(text[i])) {
            throw invalid_integer(text);
        }
        value = value * 10 + (text[i] - '0');
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) {
            throw invalid_integer(text);
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > std::numeric_limits<std::int32_t>::max() || value < std::numeric_limits<std::int32_t>::min()) {
        throw invalid_integer(text);
    }
    return static_cast<std::int32_t>(value);
}

std::string format_fixed_2(double value, char sep) {
    if (!std::isfinite(value)) {
        return std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF");
    }
    // 18 significant digits, correctly rounded, then the decimal rounding at
    // the second decimal on those digits.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17e", std::abs(value));
    std::string digits;
    const char* p = buffer;
    for (; *p != 'e'; ++p) {
        if (is_digit(*p)) {
            digits += *p;
        }
    }
    const int exponent = std::atoi(p + 1);
    // digits d0 d1 ... d17 stand for d0.d1...d17 x 10^exponent.
    // Position of the decimal point after `point` digits.
    int point = exponent + 1;
    if (point < 0) {
        digits.insert(0, static_cast<std::size_t>(-point), '0');
        point = 0;
    }
    // Keep `point` whole digits and 2 decimals, rounding on the next digit.
    const std::size_t keep = static_cast<std::size_t>(point) + 2;
    if (digits.size() < keep + 1) {
        digits.append(keep + 1 - digits.size(), '0');
    }
    const bool round_up = digits[keep] >= '5';
    digits.resize(keep);
    if (round_up) {
        std::size_t k = keep;
        while (k > 0) {
            --k;
            if (digits[k] == '9') {
                digits[k] = '0';
            } else {
                ++digits[k];
                break;
            }
            if (k == 0) {
                digits.insert(digits.begin(), '1');
                ++point;
                break;
            }
        }
    }
    std::string whole = digits.substr(0, static_cast<std::size_t>(point));
    const std::string decimals = digits.substr(static_cast<std::size_t>(point), 2);
    const std::size_t first_non_zero = whole.find_first_not_of('0');
    whole = first_non_zero == std::string::npos ? "0" : whole.substr(first_non_zero);
    std::string result;
    if (value < 0 && (whole != "0" || decimals != "00")) {
        result += '-';
    }
    result += whole;
    result += sep;
    result += decimals;
    return result;
}

double round_to_kopecks(double value) {
    if (!std::isfinite(value)) {
        return value;
    }
    return try_parse_amount(format_fixed_2(value, '.'), '.').value_or(value);
}

}  // namespace tarilon
