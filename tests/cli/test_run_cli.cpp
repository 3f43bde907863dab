// tarilon-cli never ends without its exit status: what a command throws
// unexpectedly is exit status 1 with one line on standard error.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "cli/command.h"

namespace tarilon::cli {
namespace {

TEST(RunGuarded, AnythingUnexpectedIsExitStatusOneWithOneLine) {
    const struct {
        const char* what;
        std::function<int()> run;
        int status;
        std::string err;
    } cases[] = {
        {"a normal end", [] { return 2; }, 2, ""},
        {"out of memory", []() -> int { throw std::bad_alloc(); }, 1,
         "Программе не хватает памяти (ограничение памяти или её нет в системе). Закройте лишние программы или "
         "снимите ограничение и повторите.\n"},
        {"a message of two lines", []() -> int { throw std::logic_error("first\nsecond\r\n"); }, 1,
         "Внутренняя ошибка программы: first second  \n"},
        {"not an exception", []() -> int { throw 42; }, 1,
         "Внутренняя ошибка программы: исключение неизвестного типа.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string err = "before\n";
        EXPECT_EQ(run_guarded(c.run, err), c.status);
        EXPECT_EQ(err, "before\n" + c.err);
    }
}

}  // namespace
}  // namespace tarilon::cli
