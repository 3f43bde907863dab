#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "richtext/rtf_reader.h"
#include "support.h"

namespace tarilon {

// Readable failures: a paragraph as its alignment and its runs with their styles.
void PrintTo(const TextRun& r, std::ostream* os) {
    *os << '"' << r.text << '"' << (r.bold ? " b" : "") << (r.italic ? " i" : "") << (r.underline ? " u" : "") << " @"
        << r.half_points;
}
void PrintTo(const Paragraph& p, std::ostream* os) {
    *os << "\n  [" << static_cast<int>(p.alignment) << " li" << p.left_indent << " fi" << p.first_indent << " sb"
        << p.space_before << " sa" << p.space_after << "]";
    for (const TextRun& r : p.runs) {
        *os << ' ';
        PrintTo(r, os);
    }
}

namespace {

constexpr int kNormal = kDefaultRtfHalfPoints;

// A run: UTF-8 text, the styles as letters b, i, u, the size in half-points.
TextRun run(std::string text, std::string_view style = "", int half_points = kNormal) {
    return TextRun{std::move(text), style.find('b') != std::string_view::npos,
                   style.find('i') != std::string_view::npos, style.find('u') != std::string_view::npos, half_points};
}

Paragraph para(std::vector<TextRun> runs, ParagraphAlignment a = ParagraphAlignment::Left) {
    Paragraph p;
    p.alignment = a;
    p.runs = std::move(runs);
    return p;
}

// A left-aligned paragraph with indents and spacing in twips.
Paragraph spaced(std::vector<TextRun> runs, int left, int first, int before, int after) {
    Paragraph p = para(std::move(runs));
    p.left_indent = left;
    p.first_indent = first;
    p.space_before = before;
    p.space_after = after;
    return p;
}

struct RtfCase {
    const char* name;
    std::string input;
    RichText expected;
};

class RtfReading : public ::testing::TestWithParam<RtfCase> {};

TEST_P(RtfReading, GivesTheParagraphsAndStyles) {
    const RtfCase& c = GetParam();
    const std::optional<RichText> got = read_rich_text(c.input);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, c.expected);
}

const std::string kCyrillicFonts =
    "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\froman\\fcharset204 Times New Roman;}"
    "{\\f1\\fswiss\\fcharset0 Arial;}{\\f2\\fnil\\fcharset2 Symbol;}}";

const RtfCase kRtfCases[] = {
    {"paragraphs", "{\\rtf1 Hello\\par World\\par}", {para({run("Hello")}), para({run("World")})}},
    {"last_paragraph_without_par", "{\\rtf1 a\\par b}", {para({run("a")}), para({run("b")})}},
    {"empty_paragraphs_are_empty_lines",
     "{\\rtf1 a\\par\\par\\par b}",
     {para({run("a")}), para({}), para({}), para({run("b")})}},
    {"empty_document", "{\\rtf1}", {}},
    {"raw_line_ends_are_no_text", "{\\rtf1 a\r\nb\rc\nd}", {para({run("abcd")})}},
    {"backslash_line_end_is_a_paragraph",
     "{\\rtf1 a\\\nb\\\r\nc}",
     {para({run("a")}), para({run("b")}), para({run("c")})}},
    {"bold_on_and_off", "{\\rtf1 a \\b bold\\b0  c}", {para({run("a "), run("bold", "b"), run(" c")})}},
    {"bold_with_parameter_1", "{\\rtf1\\b1 x}", {para({run("x", "b")})}},
    {"group_restores_style", "{\\rtf1 x{\\i y}z}", {para({run("x"), run("y", "i"), run("z")})}},
    {"underline_kinds",
     "{\\rtf1 \\ul u\\ulnone n\\uldb d\\ul0 e\\ulw w\\ulc5 c}",
     {para({run("u", "u"), run("n"), run("d", "u"), run("e"), run("wc", "u")})}},
    {"plain_resets_character_style", "{\\rtf1\\b\\i\\ul\\fs40 a\\plain b}", {para({run("a", "biu", 40), run("b")})}},
    {"font_sizes_in_half_points",
     "{\\rtf1\\fs20 s\\fs36 t\\fs u}",
     {para({run("s", "", 20), run("t", "", 36), run("u")})}},
    {"alignment_at_the_end_of_the_paragraph",
     "{\\rtf1\\qc c\\par\\pard r\\qr\\par\\qj j\\par\\pard l\\par\\qd d}",
     {para({run("c")}, ParagraphAlignment::Center), para({run("r")}, ParagraphAlignment::Right),
      para({run("j")}, ParagraphAlignment::Justify), para({run("l")}), para({run("d")}, ParagraphAlignment::Justify)}},
    {"alignment_of_a_last_paragraph_without_par", "{\\rtf1\\qr a}", {para({run("a")}, ParagraphAlignment::Right)}},
    {"plain_keeps_the_alignment",
     "{\\rtf1\\qc\\b a\\plain b}",
     {para({run("a", "b"), run("b")}, ParagraphAlignment::Center)}},
    {"alignment_is_scoped_by_groups",
     "{\\rtf1{\\qc a\\par}b}",
     {para({run("a")}, ParagraphAlignment::Center), para({run("b")})}},
    {"indents_and_spacing_until_pard",
     "{\\rtf1\\li360\\fi-240\\sb120\\sa60 a\\par b\\par\\pard\\sb-5\\li99999999 c}",
     {spaced({run("a")}, 360, -240, 120, 60), spaced({run("b")}, 360, -240, 120, 60),
      spaced({run("c")}, 31680, 0, 0, 0)}},
    {"no_empty_runs", "{\\rtf1 a\\b\\b0 b{\\i}c{\\ul\\ul0}d}", {para({run("abcd")})}},
    {"cyrillic_hex_escapes",
     kCyrillicFonts + "\\f0 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2, \\'b9 \\'a8\\'b8}",
     {para({run("Привет, № Ёё")})}},
    {"hex_escapes_are_1251_whatever_the_charset", kCyrillicFonts + "\\f1 \\'c4\\'e0}", {para({run("Да")})}},
    {"raw_1251_bytes", "{\\rtf1\\ansi " + test::w("Сумма прописью") + "}", {para({run("Сумма прописью")})}},
    {"symbol_font_bullet", kCyrillicFonts + "{\\f2\\'b7}\\f0\\'b7}", {para({run("•·")})}},
    {"plain_returns_to_the_default_font", kCyrillicFonts + "\\f2\\plain\\'b7}", {para({run("·")})}},
    {"unicode_with_fallback", "{\\rtf1\\u1055?\\u1088?\\u1080?}", {para({run("При")})}},
    {"unicode_fallback_of_two_hex_escapes", "{\\rtf1\\uc2\\u1044\\'c4\\'c4x}", {para({run("Дx")})}},
    {"unicode_without_fallback", "{\\rtf1\\uc0\\u1044\\u1072}", {para({run("Да")})}},
    {"unicode_fallback_count_is_scoped", "{\\rtf1{\\uc0\\u1044}\\u1072?}", {para({run("Да")})}},
    {"unicode_fallback_ends_at_a_group", "{\\rtf1\\uc3\\u1044{x}}", {para({run("Дx")})}},
    {"unicode_negative", "{\\rtf1\\u-255?\\u-3913?}", {para({run("\xEF\xBC\x81\xEF\x82\xB7")})}},
    {"unicode_outside_1251", "{\\rtf1\\u945?\\u8364?\\u20013?}", {para({run("α€中")})}},
    {"unicode_surrogate_pair", "{\\rtf1\\u-10179?\\u-8704?}", {para({run("😀")})}},
    {"unicode_lone_surrogates", "{\\rtf1\\u-10179?x\\u-8704?y}", {para({run("\xEF\xBF\xBDx\xEF\xBF\xBDy")})}},
    {"special_symbols",
     "{\\rtf1 a\\~b\\_c\\-d\\{\\}\\\\}",
     {para({run("a\xC2\xA0"
                "b\xE2\x80\x91"
                "cd{}\\")})}},
    {"named_symbols",
     "{\\rtf1\\emdash\\endash\\bullet\\ldblquote\\rdblquote\\lquote\\rquote}",
     {para({run("—–•“”‘’")})}},
    {"line_and_tab",
     "{\\rtf1 a\\line b\\tab c\td}",
     {para({run("a\xE2\x80\xA8"
                "b\tc\td")})}},
    {"table_cells_and_rows",
     "{\\rtf1\\trowd\\intbl A\\cell B\\cell\\row C}",
     {para({run("A\tB\t")}), para({run("C")})}},
    {"skipped_destinations",
     "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}{\\stylesheet{\\s0 Normal;}}"
     "{\\info{\\title T}{\\author A}}{\\*\\generator G;}{\\header H}{\\footer F}{\\pict\\pngblip 0123}"
     "{\\*\\unknown U}x{\\footnote N}{\\*\\bkmkstart B}y}",
     {para({run("xy")})}},
    {"field_shows_its_result",
     "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}",
     {para({run("link")})}},
    {"list_text_is_shown_numbering_definition_is_not",
     "{\\rtf1{\\*\\pn\\pnlvlblt{\\pntxtb B}}{\\pntext 1.\\tab}a}",
     {para({run("1.\ta")})}},
    {"binary_data_is_skipped_unread", "{\\rtf1 a{\\pict\\bin4 }}{x}b}", {para({run("ab")})}},
    {"unknown_words_show_nothing",
     "{\\rtf1\\foo\\bar12\\baz-3 x\\qwertyuiopasdfghjklzxcvbnmqwertyuiop y}",
     {para({run("xy")})}},
    {"a_minus_without_digits_is_text", "{\\rtf1\\fs- x}", {para({run("- x")})}},
    {"after_the_document_group_nothing", "{\\rtf1 a}b{\\b c}", {para({run("a")})}},
    {"plain_text_lines",
     test::w("Строка 1\r\nСтрока 2\n\nконец\r"),
     {para({run("Строка 1", "", 0)}), para({run("Строка 2", "", 0)}), para({}), para({run("конец", "", 0)})}},
    {"plain_text_keeps_braces_and_backslashes", "{\\b x}\t\\par", {para({run("{\\b x}\t\\par", "", 0)})}},
    {"plain_text_empty", "", {}},
    {"plain_text_that_almost_starts_as_rtf", " {\\rtf1 x}", {para({run(" {\\rtf1 x}", "", 0)})}},
};

INSTANTIATE_TEST_SUITE_P(Cases, RtfReading, ::testing::ValuesIn(kRtfCases),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// Broken input: read as far as it makes sense, never a crash, never a hang.
struct MalformedCase {
    const char* name;
    std::string input;
    std::optional<RichText> expected;  // nullopt: neither rich nor plain text
};

class MalformedRtf : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedRtf, IsReadWithoutACrash) {
    const MalformedCase& c = GetParam();
    EXPECT_EQ(read_rich_text(c.input), c.expected);
}

std::string nested(std::size_t depth, const std::string& inside) {
    return std::string(depth, '{') + inside + std::string(depth, '}');
}

const MalformedCase kMalformedCases[] = {
    {"extra_closing_braces", "{\\rtf1 a}}}}", RichText{para({run("a")})}},
    {"unclosed_group_with_text", "{\\rtf1 a{\\b b", RichText{para({run("a"), run("b", "b")})}},
    {"unclosed_after_a_paragraph", "{\\rtf1\\par", RichText{para({})}},
    {"header_only", "{\\rtf", std::nullopt},
    {"cut_off_in_the_font_table", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset204 Times", std::nullopt},
    {"braces_that_never_balance", "{\\rtf1{{{{{{\\b\\i}}{{", std::nullopt},
    {"deep_nesting_unclosed", "{\\rtf1" + std::string(100000, '{'), std::nullopt},
    {"truncated_hex_escape", "{\\rtf1 a\\'c", RichText{para({run("ac")})}},
    {"hex_escape_without_digits", "{\\rtf1 a\\'zz}", RichText{para({run("azz")})}},
    {"trailing_backslash", "{\\rtf1 a\\", RichText{para({run("a")})}},
    {"truncated_control_word", "{\\rtf1 a\\fs", RichText{para({run("a")})}},
    {"truncated_unicode", "{\\rtf1 a\\u10", RichText{para({run("a")})}},
    {"binary_length_beyond_the_end", "{\\rtf1 a\\bin99999999999999999999 xyz}", RichText{para({run("a")})}},
    {"huge_numbers",
     "{\\rtf1\\fs99999999999999999999 a\\u99999999999999?\\uc-7\\u1044\\f99999999999999 b\\fs-5 c"
     "\\uc999999999999 \\u1044 zz}",
     RichText{para({run("a\xEF\xBF\xBD\xD0\x94"
                        "b",
                        "", 3276),
                    run("c\xD0\x94", "", 2)})}},
    {"zero_bytes_in_rich_text", std::string("{\\rtf1 a\0b}", 11), RichText{para({run("ab")})}},
    {"zero_byte_in_plain_text", std::string("plain\0text", 10), std::nullopt},
    {"deep_nesting_is_skipped_beyond_the_limit", "{\\rtf1 a" + nested(100000, "hidden\\par") + "b}",
     RichText{para({run("ab")})}},
    {"nesting_up_to_the_limit_is_read", "{\\rtf1" + nested(kMaxRtfGroupDepth - 1, "\\b x") + "y}",
     RichText{para({run("x", "b"), run("y")})}},
    {"one_group_beyond_the_limit_is_skipped", "{\\rtf1" + nested(kMaxRtfGroupDepth, "x") + "y}",
     RichText{para({run("y")})}},
    {"skipped_deep_groups_keep_braces_balanced", "{\\rtf1" + nested(kMaxRtfGroupDepth + 5, "\\{\\}\\bin2 }}") + "y}",
     RichText{para({run("y")})}},
};

INSTANTIATE_TEST_SUITE_P(Cases, MalformedRtf, ::testing::ValuesIn(kMalformedCases),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(RtfReader, LargeDocumentsAreReadWhole) {
    // Many paragraphs and many style changes: every one of them arrives.
    std::string rtf = "{\\rtf1\\ansi ";
    for (int i = 0; i < 20000; ++i) {
        rtf += (i % 2 ? "\\b " : "\\b0 ");
        rtf += "\\'c0" + std::to_string(i) + "\\par\n";
    }
    rtf += "}";
    const std::optional<RichText> got = read_rtf(rtf);
    ASSERT_TRUE(got.has_value());
    ASSERT_EQ(got->size(), 20000u);
    EXPECT_EQ(got->at(12345), para({run("А12345", "b")}));
    EXPECT_EQ(got->at(19998), para({run("А19998")}));
}

TEST(RtfReader, RecognisesRichTextByItsStartOnly) {
    EXPECT_TRUE(is_rtf("{\\rtf1}"));
    EXPECT_TRUE(is_rtf("{\\rtf"));
    EXPECT_FALSE(is_rtf("{\\rt"));
    EXPECT_FALSE(is_rtf("\xEF\xBB\xBF{\\rtf1}"));
    EXPECT_FALSE(is_rtf("{\\RTF1}"));
    EXPECT_FALSE(read_rtf("plain").has_value());
}

}  // namespace
}  // namespace tarilon
