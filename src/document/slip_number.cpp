#include "document/slip_number.h"

#include <algorithm>
#include <string>

#include "core/error.h"
#include "text/messages.h"

namespace tarilon {

int slip_year(std::string_view date_text, std::string_view made_at) {
    const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
    for (std::size_t end = date_text.size(); end >= 4; --end) {
        const std::size_t start = end - 4;
        if (std::all_of(date_text.begin() + static_cast<std::ptrdiff_t>(start),
                        date_text.begin() + static_cast<std::ptrdiff_t>(end), is_digit) &&
            (start == 0 || !is_digit(date_text[start - 1])) && (end == date_text.size() || !is_digit(date_text[end]))) {
            return std::stoi(std::string(date_text.substr(start, 4)));
        }
    }
    if (made_at.size() >= 4 && std::all_of(made_at.begin(), made_at.begin() + 4, is_digit)) {
        return std::stoi(std::string(made_at.substr(0, 4)));
    }
    return 0;
}

std::optional<int> slip_number(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    int value = 0;
    bool digits = text.size() <= 6;
    for (const char c : text) {
        digits = digits && c >= '0' && c <= '9';
        value = digits ? value * 10 + (c - '0') : 0;
    }
    if (!digits || value < 1) {
        throw Error(message(Msg::NotASlipNumber, {text}));
    }
    return value;
}

}  // namespace tarilon
