/*
 * Turns the digits before the decimal mark into Russian words: the text is checked and trimmed,
 * padded to twelve digits, then spelled as four groups of three from the billions down to the
 * units. Each group appends to one output string, whose first letter becomes a capital at the end.
 * The word table is built in Windows-1251 on first use and shared by later calls.
 */
#include "text/amount_words.h"

#include <array>

#include "core/error.h"
#include "text/cp1251.h"
#include "text/messages.h"

namespace tarilon {
namespace {

// Indexed by the digit itself, so index 0 is the empty text. teens is indexed by the units digit
// (teens[3] is 13); ten itself stands in tens[1].
struct Words {
    std::array<std::string, 10> units;
    std::array<std::string, 10> units_feminine;
    std::array<std::string, 10> teens;
    std::array<std::string, 10> tens;
    std::array<std::string, 10> hundreds;
    // one, few, many for the groups above the units: thousands, millions, billions
    std::array<std::array<std::string, 3>, 3> orders;
    std::string zero;
};

template <std::size_t N>
std::array<std::string, N> convert(const std::array<const char*, N>& utf8) {
    std::array<std::string, N> out;
    for (std::size_t i = 0; i < N; ++i) {
        out[i] = utf8_to_cp1251(utf8[i]);
    }
    return out;
}

const Words& words() {
    static const Words table = [] {
        Words w;
        w.units = convert<10>({"", "один", "два", "три", "четыре", "пять", "шесть", "семь", "восемь", "девять"});
        w.units_feminine =
            convert<10>({"", "одна", "две", "три", "четыре", "пять", "шесть", "семь", "восемь", "девять"});
        w.teens = convert<10>({"", "одиннадцать", "двенадцать", "тринадцать", "четырнадцать", "пятнадцать",
                               "шестнадцать", "семнадцать", "восемнадцать", "девятнадцать"});
        w.tens = convert<10>({"", "десять", "двадцать", "тридцать", "сорок", "пятьдесят", "шестьдесят", "семьдесят",
                              "восемьдесят", "девяносто"});
        w.hundreds = convert<10>(
            {"", "сто", "двести", "триста", "четыреста", "пятьсот", "шестьсот", "семьсот", "восемьсот", "девятьсот"});
        w.orders[0] = convert<3>({"тысяча", "тысячи", "тысяч"});
        w.orders[1] = convert<3>({"миллион", "миллиона", "миллионов"});
        w.orders[2] = convert<3>({"миллиард", "миллиарда", "миллиардов"});
        w.zero = utf8_to_cp1251("ноль");
        return w;
    }();
    return table;
}

void append_word(std::string& out, const std::string& word) {
    out += word;
    out += ' ';
}

// One group of three digits; `order` is -1 for the units group, 0 for the
// thousands, 1 for the millions, 2 for the billions.
void append_group(std::string& out, int h, int t, int u, int order) {
    const Words& w = words();
    if (h > 0) {
        append_word(out, w.hundreds[h]);
    }
    // 11 to 19 are one word and take the units digit with them; 10 has u == 0 and falls through to
    // tens[1].
    if (t == 1 && u > 0) {
        append_word(out, w.teens[u]);
    } else if (t > 0) {
        append_word(out, w.tens[t]);
    }
    if (u > 0 && t != 1) {
        // Only the word for thousand is feminine: 2000 gives "две тысячи", 2000000 "два миллиона".
        append_word(out, order == 0 ? w.units_feminine[u] : w.units[u]);
    }
    // An empty group names no order: 1000000 gives "Один миллион " without a word for its zero
    // thousands.
    if (order >= 0 && (h != 0 || t != 0 || u != 0)) {
        int form = 2;
        // The last digit picks the form, except after a tens digit of 1: 21 gives "тысяча", 22
        // "тысячи", but 11 and 12 "тысяч".
        if (t != 1 && u == 1) {
            form = 0;
        } else if (t != 1 && u >= 2 && u <= 4) {
            form = 1;
        }
        append_word(out, w.orders[order][form]);
    }
}

char capital(char c) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0xE0) {
        return static_cast<char>(b - 0x20);  // а-я
    }
    if (b == 0xB8) {
        return static_cast<char>(0xA8);  // ё
    }
    if (c >= 'a' && c <= 'z') {
        return static_cast<char>(c - 'a' + 'A');
    }
    return c;
}

}  // namespace

std::string amount_to_words(std::string_view amount_text) {
    if (amount_text.empty()) {
        return {};
    }
    const std::size_t end = amount_text.find_first_of(".,");
    std::string_view whole = amount_text.substr(0, end);
    for (const char c : whole) {
        if (c < '0' || c > '9') {
            throw invalid_integer(std::string_view(&c, 1));
        }
    }
    const std::size_t first_significant = whole.find_first_not_of('0');
    // Also reached when nothing stands before the mark, as in ",50".
    if (first_significant == std::string_view::npos) {
        std::string zero = words().zero;
        zero.front() = capital(zero.front());
        return zero + ' ';
    }
    whole.remove_prefix(first_significant);
    constexpr std::size_t kMaxDigits = 12;
    if (whole.size() > kMaxDigits) {
        return {};
    }
    // 1234 becomes 000000001234, read as the groups 000, 000, 001, 234.
    const std::string padded = std::string(kMaxDigits - whole.size(), '0') + std::string(whole);
    std::string out;
    for (int group = 0; group < 4; ++group) {
        const auto digit = [&](int k) {
            return padded[static_cast<std::size_t>(group) * 3 + static_cast<std::size_t>(k)] - '0';
        };
        append_group(out, digit(0), digit(1), digit(2), 2 - group);
    }
    // out is not empty here: the whole part has a nonzero digit, so at least one group wrote a
    // word.
    out.front() = capital(out.front());
    return out;
}

// A negative ruble count throws, since its minus sign fails the digit check.
std::string amount_to_words(Kopecks amount) { return amount_to_words(std::to_string(amount.rubles())); }

}  // namespace tarilon
