// The Windows-1251 <-> UTF-8 codec used at every edge between the program's
// single-byte texts and the outside (Qt, the terminal).
#pragma once

#include <string>
#include <string_view>

namespace tarilon {

// Every byte maps to one code point, so the conversion back gives the same
// bytes. 0x98, which has no character in the code page, maps to U+0098.
std::string cp1251_to_utf8(std::string_view cp1251);

// A character without a Windows-1251 code, and every malformed UTF-8
// sequence, becomes "?".
std::string utf8_to_cp1251(std::string_view utf8);

// Appends one code point (up to U+10FFFF) to a UTF-8 text.
void append_utf8(std::string& out, char32_t cp);

// The code point of one Windows-1251 byte.
char32_t cp1251_code_point(unsigned char byte);

// Windows-1251 text in lower case, Cyrillic letters included.
std::string lower_cp1251(std::string_view text);

}  // namespace tarilon
