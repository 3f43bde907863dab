// Any bytes as requisites (the text before the first line break as the INN or
// account, the rest as the BIC): no crash; blanks around change nothing; a
// value that is not all digits is always warned of, an empty one never.
#include <algorithm>
#include <cstdint>
#include <string>

#include "entry/requisites_check.h"
#include "fuzz_support.h"

namespace {

using tarilon::fuzz::check;

// The blanks the checks ignore around a value: space, tab, no-break space.
bool is_blank(char c) { return c == ' ' || c == '\t' || static_cast<unsigned char>(c) == 0xA0; }

bool blank_only(const std::string& text) { return std::all_of(text.begin(), text.end(), is_blank); }

bool has_non_digit(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return !is_blank(c) && (c < '0' || c > '9'); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find('\n');
    const std::string value = input.substr(0, cut);
    const std::string bic = cut == std::string::npos ? std::string() : input.substr(cut + 1);

    const std::string inn = tarilon::inn_warning(value);
    const std::string account = tarilon::account_warning(value, bic);
    const std::string bic_text = tarilon::bic_warning(bic);
    check(tarilon::inn_warning(" " + value + "\t") == inn);
    check(tarilon::account_warning("\t" + value + " ", " " + bic + " ") == account);
    check(tarilon::bic_warning(" " + bic) == bic_text);
    if (blank_only(value)) {
        check(inn.empty() && account.empty());
    }
    if (blank_only(bic)) {
        check(bic_text.empty());
    }
    // The INN may carry a "/KPP"; an account and a BIC are digits alone.
    if (has_non_digit(value) && value.find('/') == std::string::npos) {
        check(!inn.empty() && !account.empty());
    }
    if (has_non_digit(bic)) {
        check(!bic_text.empty());
    }
    return 0;
}
