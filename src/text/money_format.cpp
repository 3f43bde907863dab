#include "text/money_format.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "text/number_format.h"

namespace tarilon {
namespace {

struct RublesKopecks {
    bool negative = false;
    std::string rubles;
    int kopecks = 0;
};

RublesKopecks split(double amount) {
    RublesKopecks out;
    // nearbyint follows the default rounding mode: halfway goes to even.
    const double cents = std::nearbyint(amount * 100.0);
    out.negative = cents < 0;
    const double magnitude = std::abs(cents);
    constexpr double kExactLimit = 9.0e18;  // what an int64 holds
    if (magnitude < kExactLimit) {
        const auto c = static_cast<std::int64_t>(magnitude);
        out.rubles = std::to_string(c / 100);
        out.kopecks = static_cast<int>(c % 100);
    } else {
        // Far beyond any real deposit: a double this large has no kopecks left.
        char buffer[400];
        std::snprintf(buffer, sizeof buffer, "%.0f", std::abs(amount));
        out.rubles = buffer;
    }
    return out;
}

std::string form(double amount, bool mark_whole) {
    if (!std::isfinite(amount)) {
        return std::isnan(amount) ? "NAN" : (amount < 0 ? "-INF" : "INF");
    }
    const RublesKopecks parts = split(amount);
    std::string out = parts.negative ? "-" : "";
    out += parts.rubles;
    if (parts.kopecks > 0) {
        out += '-';
        out += static_cast<char>('0' + parts.kopecks / 10);
        out += static_cast<char>('0' + parts.kopecks % 10);
    } else if (mark_whole) {
        out += '=';
    }
    return out;
}

}  // namespace

std::string format_float_f(double amount) { return form(amount, false); }

std::string format_float_f_eq(double amount) { return form(amount, true); }

std::string kopeck_digits(double amount) {
    const int k = std::isfinite(amount) ? split(amount).kopecks : 0;
    return {static_cast<char>('0' + k / 10), static_cast<char>('0' + k % 10)};
}

std::string format_float(std::string_view amount_text, char sep) {
    return format_float_f(parse_amount(amount_text, sep));
}

std::string format_float_eq(std::string_view amount_text, char sep) {
    return format_float_f_eq(parse_amount(amount_text, sep));
}

}  // namespace tarilon
