// Small helpers shared by the tests: Windows-1251 literals from UTF-8 source text.
#pragma once

#include <string>
#include <string_view>

#include "text/cp1251.h"

namespace tarilon::test {

// The tests are written in UTF-8; the program's texts are Windows-1251.
inline std::string w(std::string_view utf8) { return utf8_to_cp1251(utf8); }
inline std::string u(std::string_view cp1251) { return cp1251_to_utf8(cp1251); }

}  // namespace tarilon::test
