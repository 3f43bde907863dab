#include <gtest/gtest.h>

#include <string>

#include "text/cp1251.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace tarilon {
namespace {

#if defined(_WIN32)

// The system's own code page 1251 is an independent table of it.
std::string system_to_utf8(unsigned char byte) {
    const char in[1] = {static_cast<char>(byte)};
    wchar_t wide[4] = {};
    const int n = MultiByteToWideChar(1251, MB_ERR_INVALID_CHARS, in, 1, wide, 4);
    if (n <= 0) {
        return GetLastError() == ERROR_NO_UNICODE_TRANSLATION ? "" : "?no-table";
    }
    char out[8] = {};
    const int m = WideCharToMultiByte(CP_UTF8, 0, wide, n, out, sizeof out, nullptr, nullptr);
    return std::string(out, static_cast<std::size_t>(m > 0 ? m : 0));
}

#else

// The system's iconv is an independent table of the code page.
std::string system_to_utf8(unsigned char byte) {
    iconv_t cd = iconv_open("UTF-8", "CP1251");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return "?no-table";
    }
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    char* in_ptr = in;
    char* out_ptr = out;
    std::size_t in_left = 1;
    std::size_t out_left = sizeof out;
    const std::size_t r = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
    iconv_close(cd);
    if (r == static_cast<std::size_t>(-1)) {
        return "";  // no character for this byte
    }
    return std::string(out, sizeof out - out_left);
}

#endif

TEST(Cp1251, EveryByteMatchesTheSystemTable) {
    for (int b = 0; b < 256; ++b) {
        const std::string expected = system_to_utf8(static_cast<unsigned char>(b));
        ASSERT_NE(expected, "?no-table");
        if (expected.empty()) {
            EXPECT_EQ(b, 0x98) << "only 0x98 has no character";
            continue;
        }
        EXPECT_EQ(cp1251_to_utf8(std::string(1, static_cast<char>(b))), expected) << std::hex << b;
    }
}

TEST(Cp1251, EveryByteRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    EXPECT_EQ(utf8_to_cp1251(cp1251_to_utf8(all)), all);
}

TEST(Cp1251, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    EXPECT_EQ(utf8_to_cp1251("Привет"), "\xCF\xF0\xE8\xE2\xE5\xF2");
    EXPECT_EQ(utf8_to_cp1251("ёЁ№"), "\xB8\xA8\xB9");
    EXPECT_EQ(utf8_to_cp1251("a\xE4\xB8\xAD"
                             "b"),
              "a?b");                                    // 中
    EXPECT_EQ(utf8_to_cp1251("\xF0\x9F\x98\x80"), "?");  // an emoji
    EXPECT_EQ(utf8_to_cp1251("\xC3\xA9"), "?");          // é
}

TEST(Cp1251, MalformedUtf8BecomesQuestionMarks) {
    EXPECT_EQ(utf8_to_cp1251("\x80"
                             "a"),
              "?a");                         // stray continuation byte
    EXPECT_EQ(utf8_to_cp1251("\xD0"), "?");  // truncated at the end
    EXPECT_EQ(utf8_to_cp1251("\xD0"
                             "a"),
              "?a");                                 // truncated before ASCII
    EXPECT_EQ(utf8_to_cp1251("\xC0\xAF"), "?");      // overlong "/"
    EXPECT_EQ(utf8_to_cp1251("\xED\xA0\x80"), "?");  // a surrogate
    EXPECT_EQ(utf8_to_cp1251("\xFF"), "?");
}

}  // namespace
}  // namespace tarilon
