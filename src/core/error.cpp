#include "core/error.h"

namespace tarilon {

Error invalid_float(std::string_view text) {
    return Error("'" + std::string(text) + "' is not a valid floating point value");
}

Error invalid_integer(std::string_view text) {
    return Error("'" + std::string(text) + "' is not a valid integer value");
}

std::string error_box_text(std::string_view message) {
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) {
        text += '.';
    }
    return text;
}

}  // namespace tarilon
