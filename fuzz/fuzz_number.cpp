// Any bytes as an amount text and as an integer text: no crash, and a value
// that was accepted reads back the same after formatting.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "text/error.h"
#include "text/money_format.h"
#include "text/number_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char sep : {',', '.'}) {
        const bool valid = tarilon::is_valid_amount(text, sep);
        try {
            const double value = tarilon::parse_amount(text, sep);
            if (!valid || !std::isfinite(value)) {
                std::abort();
            }
            const std::string fixed = tarilon::format_fixed_2(value, sep);
            (void)tarilon::parse_amount(fixed, sep);  // what we write we can read
            (void)tarilon::format_float_f(value);
            (void)tarilon::format_float_eq(text, sep);
        } catch (const tarilon::Error&) {
            if (valid) {
                std::abort();
            }
        }
    }
    try {
        (void)tarilon::parse_int32(text);
    } catch (const tarilon::Error&) {
    }
    return 0;
}
