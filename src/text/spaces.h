// The spaces around a text, as the forms' values and names are compared without them.
#pragma once

#include <string_view>

namespace tarilon {

// `text` without the spaces (' ') at its start and end; tabs and other blanks stay.
constexpr std::string_view trim_spaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace tarilon
