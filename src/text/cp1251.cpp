/*
 * Converts between single-byte Windows-1251 and UTF-8 and lowers Windows-1251 letters. Both
 * directions rest on cp1251_code_point: the way to UTF-8 calls it for each byte, and the way back
 * searches a reverse map filled from it on first use, so the two cannot drift apart. Input that
 * cannot be converted becomes a question mark rather than an error.
 */
#include "text/cp1251.h"

#include <array>
#include <unordered_map>

namespace tarilon {
namespace {

// 0x80 to 0xBF; 0xC0 to 0xFF are U+0410 to U+044F in order.
constexpr std::array<char32_t, 64> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

const std::unordered_map<char32_t, char>& reverse_table() {
    static const auto table = [] {
        std::unordered_map<char32_t, char> map;
        // The 128 code points differ from one another, so emplace drops none and each high byte
        // has its way back.
        for (int b = 0x80; b <= 0xFF; ++b) {
            map.emplace(cp1251_code_point(static_cast<unsigned char>(b)), static_cast<char>(b));
        }
        return map;
    }();
    return table;
}

char to_cp1251(char32_t cp) {
    if (cp < 0x80) {
        return static_cast<char>(cp);
    }
    const auto& table = reverse_table();
    const auto it = table.find(cp);
    // One "?" stands for the whole character, however many UTF-8 bytes it took.
    return it == table.end() ? '?' : it->second;
}

}  // namespace

void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // Two bytes carry 5 and 6 bits: U+0410 gives 0xD0 0x90.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char32_t cp1251_code_point(unsigned char byte) {
    if (byte < 0x80) {
        return byte;
    }
    if (byte >= 0xC0) {
        return 0x0410 + (byte - 0xC0);
    }
    return kHigh[byte - 0x80];
}

std::string cp1251_to_utf8(std::string_view cp1251) {
    std::string out;
    // An estimate: the Cyrillic letters take two bytes each, but a few signs such as U+2116 take
    // three, and the text then grows.
    out.reserve(cp1251.size() * 2);
    for (const char c : cp1251) {
        append_utf8(out, cp1251_code_point(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string utf8_to_cp1251(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    const std::size_t n = utf8.size();
    while (i < n) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        std::size_t length = 0;
        char32_t cp = 0;
        // The smallest code point that needs this length; a smaller result is an overlong form,
        // such as 0xC0 0x80 for zero, and is refused below.
        char32_t min = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            cp = lead & 0x1F;
            min = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            cp = lead & 0x0F;
            min = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            cp = lead & 0x07;
            min = 0x10000;
        } else {
            out += '?';  // a stray continuation byte or an invalid lead
            ++i;
            continue;
        }
        std::size_t taken = 1;
        bool ok = true;
        while (taken < length) {
            // Stops before the byte that breaks the sequence, so that byte is read afresh: 0xD0
            // 0x41 gives "?A".
            if (i + taken >= n || (static_cast<unsigned char>(utf8[i + taken]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + taken]) & 0x3F);
            ++taken;
        }
        // Surrogates and values above U+10FFFF are no characters, even when the bits are well
        // formed.
        if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out += '?';
            i += taken;  // skip the bytes that belonged to the broken sequence
            continue;
        }
        out += to_cp1251(cp);
        i += length;
    }
    return out;
}

std::string lower_cp1251(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        const auto b = static_cast<unsigned char>(c);
        // In both ranges the small letter stands 32 above the capital; Ё is only 16 below its
        // small letter and needs its own branch.
        if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDF)) {  // A to Z, А to Я
            c = static_cast<char>(b + 32);
        } else if (b == 0xA8) {  // Ё
            c = static_cast<char>(0xB8);
        }
    }
    return out;
}

}  // namespace tarilon
