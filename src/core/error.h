// The one exception type of the program: it carries the message the user sees.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace tarilon {

// Messages are Windows-1251 bytes, like every text of the program.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// The text of the error box: the message, with a full stop appended when its
// last character sorts after "." (letters and digits do, a quote does not).
std::string error_box_text(std::string_view message);

}  // namespace tarilon
