// Any bytes as a total text for amount_to_words: it returns or throws the
// program's error, nothing else; a result is empty or ends in one blank.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/error.h"
#include "text/amount_words.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const std::string words = tarilon::amount_to_words(text);
        if (!words.empty() && (words.back() != ' ' || words.find("  ") != std::string::npos)) {
            std::abort();
        }
    } catch (const tarilon::Error&) {
    }
    return 0;
}
