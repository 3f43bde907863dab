#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli_process.h"

namespace tarilon {
namespace {

using test::run_tarilon_cli;

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) {
        parts.push_back(part);
    }
    return parts;
}

TEST(CliTemplate, PrintsOneLinePerItemInDrawingOrder) {
    const auto result = run_tarilon_cli({"template"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    ASSERT_FALSE(result.out.empty());
    EXPECT_EQ(result.out.back(), '\n');
    const std::vector<std::string> lines = split(result.out, '\n');
    ASSERT_EQ(lines.size(), 195u);
    std::set<std::string> names;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The text is the last field and may be empty: the line then ends in a tab.
        std::vector<std::string> fields = split(lines[i], '\t');
        if (!lines[i].empty() && lines[i].back() == '\t') {
            fields.emplace_back();
        }
        ASSERT_GE(fields.size(), 10u) << lines[i];
        EXPECT_EQ(fields[0], std::to_string(i + 1));
        EXPECT_TRUE(names.insert(fields[1]).second) << fields[1];
        EXPECT_EQ(fields.size(), fields[2] == "shape" ? 10u : 13u) << lines[i];
    }
}

TEST(CliTemplate, WritesEachKindsFields) {
    const auto result = run_tarilon_cli({"template"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> lines = split(result.out, '\n');
    const std::set<std::string> printed(lines.begin(), lines.end());
    for (const char* expected : {
             "1\tz_line_2\tshape\t20.11\t113.24\t124.35\t0.26\trectangle\t3\tblack",
             "20\tQRMemo1\tmemo\t43.74\t10.58\t28.75\t6.53\t8\tb\tleft\t0\t0\tОБЪЯВЛЕНИЕ    №\\nна взнос наличными",
             "24\tQRMemo2\tmemo\t116.42\t11.11\t26.63\t6.70\t8\t-\tcenter\t0\t0\tКОД формы\\nдокумента по ОКУД",
             "36\tQRLabel7\tlabel\t51.86\t17.46\t18.52\t3.88\t7\tu\tright\t1\t1\t13 августа 2003г.",
             "46\tQRLabel6\tlabel\t19.93\t46.92\t25.40\t5.12\t12\tbi\tleft\t1\t1\tОдна тысяча",
             "71\tQRMemo12\tmemo\t55.39\t135.82\t17.11\t4.06\t8\tb\tright\t0\t0\tОРДЕР №\\n",
             "146\tQRLabel11\tlabel\t112.01\t52.21\t6.88\t3.88\t8\t-\tleft\t0\t1\t руб.",
             "148\tQRShape105\tshape\t19.93\t48.78\t124.53\t0.18\thline\t1\twhite",
             "170\tb2_line_22\tshape\t19.93\t118.97\t124.53\t0.18\thline\t1\twhite",
             "185\tQRShape2\tshape\t45.86\t162.01\t0.09\t9.79\tvline\t1\twhite",
             "21\tQRShape1\tshape\t74.44\t10.58\t19.93\t10.05\trectangle\t5\twhite",
         }) {
        EXPECT_EQ(printed.count(expected), 1u) << expected;
    }
}

TEST(CliTemplate, TakesNoArguments) {
    const auto result = run_tarilon_cli({"template", "extra"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(
        result.err,
        "tarilon-cli template: Лишний аргумент «extra».\nИспользование: tarilon-cli template [--form old|2014]\n");
}

}  // namespace
}  // namespace tarilon
