#include "text/number_format.h"

#include <algorithm>
#include <array>
#include <limits>

#include "text/cp1251.h"
#include "text/messages.h"
#include "text/spaces.h"

namespace tarilon {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_separator(char c, char sep) { return c == sep || c == ',' || c == '.'; }

// A blank between digit groups: a space, or the no-break space (0xA0) that a
// copied figure carries; the other widths of space reach here as 0xA0.
bool is_group_blank(char c) { return c == ' ' || c == '\xA0'; }

// What may stand around an amount copied from elsewhere: blanks, and the line
// end or tab a copied cell ends in.
bool is_edge_blank(char c) { return is_group_blank(c) || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trim_edge_blanks(std::string_view t) {
    while (!t.empty() && is_edge_blank(t.front())) {
        t.remove_prefix(1);
    }
    while (!t.empty() && is_edge_blank(t.back())) {
        t.remove_suffix(1);
    }
    return t;
}

// The amount without a currency after it: "руб.", "руб", "р." or "р" in any
// case (Windows-1251), and the blanks before it.
std::string_view without_currency(std::string_view t) {
    static const std::array<std::string, 4> currencies = {utf8_to_cp1251("руб."), utf8_to_cp1251("руб"),
                                                          utf8_to_cp1251("р."), utf8_to_cp1251("р")};
    const std::string lower = lower_cp1251(t);
    for (const std::string& currency : currencies) {
        if (lower.size() > currency.size() &&
            lower.compare(lower.size() - currency.size(), currency.size(), currency) == 0) {
            return trim_edge_blanks(t.substr(0, t.size() - currency.size()));
        }
    }
    return t;
}

// Past this many kopecks an amount is over the limit whatever digits follow,
// so the count stops growing there instead of overflowing.
constexpr std::int64_t kCountCeiling = kAmountLimit.count() * 10;

}  // namespace

std::optional<Kopecks> read_amount(std::string_view text, char sep) {
    const std::string_view t = without_currency(trim_edge_blanks(text));
    std::size_t i = 0;
    std::int64_t rubles = 0;
    std::size_t group = 0;  // digits in the current group
    bool grouped = false;
    bool first_group = true;
    auto add_digit = [&rubles](char c) { rubles = std::min(rubles * 10 + (c - '0'), kCountCeiling); };
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (is_digit(c)) {
            add_digit(c);
            ++group;
            continue;
        }
        if (!is_group_blank(c)) {
            break;
        }
        // A blank sets apart a group: the first of one to three digits, each later one of three.
        if (group == 0 || (first_group ? group > 3 : group != 3) || i + 1 >= t.size() || !is_digit(t[i + 1])) {
            return std::nullopt;
        }
        grouped = true;
        first_group = false;
        group = 0;
    }
    if (group == 0 || (grouped && group != 3)) {
        return std::nullopt;
    }
    int kopecks = 0;
    if (i < t.size()) {
        if (!is_separator(t[i], sep)) {
            return std::nullopt;
        }
        ++i;
        const std::size_t decimals = t.size() - i;
        if (decimals > 2) {
            return std::nullopt;
        }
        for (std::size_t k = 0; k < decimals; ++k) {
            if (!is_digit(t[i + k])) {
                return std::nullopt;
            }
        }
        if (decimals >= 1) {
            kopecks = (t[i] - '0') * 10;
        }
        if (decimals == 2) {
            kopecks += t[i + 1] - '0';
        }
    }
    return Kopecks(std::min(rubles * 100, kCountCeiling) + kopecks);
}

bool total_is_none(std::string_view text) {
    if (trim_edge_blanks(text).empty()) {
        return true;
    }
    const std::optional<Kopecks> amount = read_amount(text, ',');
    return amount && *amount == Kopecks();
}

Error amount_over_limit(std::string_view field) { return Error(message(Msg::AmountOverLimit, {field})); }

Kopecks parse_amount(std::string_view text, char sep, std::string_view field) {
    if (trim_edge_blanks(text).empty()) {
        throw Error(message(Msg::AmountMissing, {field}));
    }
    const std::optional<Kopecks> amount = read_amount(text, sep);
    if (!amount) {
        throw Error(message(Msg::NotAnAmount, {field, text, std::string_view(&sep, 1)}));
    }
    if (*amount >= kAmountLimit) {
        throw amount_over_limit(field);
    }
    return *amount;
}

std::string amount_field_name(int row) { return message(Msg::AmountRowName, {std::to_string(row)}); }

const std::string& total_field_name() {
    static const std::string name = message(Msg::AmountTotalName);
    return name;
}

const std::string& amount_name() {
    static const std::string name = message(Msg::AmountPlainName);
    return name;
}

std::string decimal_text(Kopecks amount, char sep) {
    const int k = amount.kopecks();
    std::string out = std::to_string(amount.rubles());
    out += sep;
    out += static_cast<char>('0' + k / 10);
    out += static_cast<char>('0' + k % 10);
    return out;
}

std::string rounded_to_kopecks(std::string_view text, char sep) {
    const std::string_view t = trim_spaces(text);
    std::size_t point = std::string_view::npos;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (is_digit(t[i])) {
            continue;
        }
        if (point != std::string_view::npos || !is_separator(t[i], sep)) {
            return std::string(text);
        }
        point = i;
    }
    if (point == std::string_view::npos || point == 0 || t.size() - point - 1 <= 2) {
        return std::string(text);
    }
    // Whole and two decimals as one row of digits, plus one where the third decimal is 5 or more.
    std::string digits = std::string(t.substr(0, point)) + std::string(t.substr(point + 1, 2));
    if (t[point + 3] >= '5') {
        std::size_t k = digits.size();
        while (k > 0 && digits[k - 1] == '9') {
            digits[--k] = '0';
        }
        if (k == 0) {
            digits.insert(digits.begin(), '1');
        } else {
            ++digits[k - 1];
        }
    }
    return digits.substr(0, digits.size() - 2) + t[point] + digits.substr(digits.size() - 2);
}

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

}  // namespace tarilon
