#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "richtext/headings.h"
#include "support.h"

namespace tarilon {
namespace {

struct HeadingsCase {
    const char* what;
    std::string rtf;
    std::vector<Heading> expected;
};

std::string rtf(const std::string& body) { return "{\\rtf1\\ansi\\ansicpg1251\\deff0 " + body + "}"; }

const std::string kLong(kMaxHeadingLength + 1, 'x');

class HeadingsTest : public ::testing::TestWithParam<HeadingsCase> {};

TEST_P(HeadingsTest, AreTheBoldParagraphsLargerThanTheBodyText) {
    const std::optional<RichText> text = read_rich_text(GetParam().rtf);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(headings(*text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeadingsTest,
    ::testing::Values(
        HeadingsCase{"a title, the body and two sections; the title's size is level 0",
                     rtf("\\pard\\fs36\\b \\'d2\\'e0\\'f0\\'e8\\'eb\\'ee\\'ed\\par"
                         "\\pard\\plain\\fs22 body text of the guide, longer than the headings\\par"
                         "\\pard\\fs28\\b 1. One\\par"
                         "\\pard\\plain\\fs22 more body text\\par"
                         "\\pard\\fs28\\b 2. Two\\par"),
                     {{0, 0, "Тарилон"}, {2, 1, "1. One"}, {4, 1, "2. Two"}}},
        HeadingsCase{"bold at the body's size, and a large paragraph bold only in part, are none",
                     rtf("\\pard\\fs22 the body of the text and more of it\\par"
                         "\\pard\\fs22\\b Bold words\\par"
                         "\\pard\\fs28\\b Large {\\b0 not bold}\\par"),
                     {}},
        HeadingsCase{"a body without sizes is 12 pt: 14 pt bold is a heading",
                     rtf("\\pard body text, all of it in the default size\\par\\pard\\fs28\\b Section\\b0\\fs24\\par"),
                     {{1, 0, "Section"}}},
        HeadingsCase{"tabs and line breaks read as blanks, the blanks around trimmed",
                     rtf("\\pard body text, all of it in the default size\\par"
                         "\\pard\\fs32\\b  A\\tab B\\line C \\par"),
                     {{1, 0, "A B C"}}},
        HeadingsCase{"a paragraph longer than a line, or with no text, is none",
                     rtf("\\pard body text, all of it in the default size, " + kLong + "\\par\\pard\\fs32\\b " + kLong +
                         "\\par\\pard\\fs32\\b    \\par"),
                     {}},
        HeadingsCase{"plain text has none", "Заголовок\r\nтекст\r\n", {}},
        HeadingsCase{"no text has none", rtf(""), {}}),
    [](const ::testing::TestParamInfo<HeadingsCase>& param) { return "case" + std::to_string(param.index); });

}  // namespace
}  // namespace tarilon
