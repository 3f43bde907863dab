// Any bytes as an amount text and as an integer text: no crash, and an amount
// that was accepted reads back the same after writing it with two decimals.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/error.h"
#include "text/money_format.h"
#include "text/number_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char sep : {',', '.'}) {
        const auto read = tarilon::read_amount(text, sep);
        try {
            const tarilon::Kopecks amount = tarilon::parse_amount(text, sep, "x");
            if (!read || *read != amount || amount >= tarilon::kAmountLimit) {
                std::abort();
            }
            if (tarilon::read_amount(tarilon::decimal_text(amount, sep), sep) != amount) {
                std::abort();  // what we write we can read
            }
            (void)tarilon::format_float_f_eq(amount);
        } catch (const tarilon::Error&) {
            if (read && *read < tarilon::kAmountLimit) {
                std::abort();
            }
        }
        (void)tarilon::rounded_to_kopecks(text, sep);
    }
    try {
        (void)tarilon::parse_int32(text);
    } catch (const tarilon::Error&) {
    }
    return 0;
}
