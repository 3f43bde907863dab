/*
 * Checks that error_box_text adds a full stop after a final letter or digit, Windows-1251 Cyrillic
 * included, and leaves an empty text or one ending in punctuation as it is; the title's exact text
 * is checked too.
 */
#include <gtest/gtest.h>

#include "core/application_title.h"
#include "core/error.h"
#include "text/cp1251.h"

namespace tarilon {
namespace {

TEST(ErrorBoxText, AppendsAFullStopAfterLettersAndDigits) {
    EXPECT_EQ(error_box_text("'x' is not a valid integer value"), "'x' is not a valid integer value.");
    EXPECT_EQ(error_box_text("I/O error 5"), "I/O error 5.");
    EXPECT_EQ(error_box_text("Done."), "Done.");
    EXPECT_EQ(error_box_text("x '"), "x '");
    EXPECT_EQ(error_box_text("x -"), "x -");
    EXPECT_EQ(error_box_text(""), "");
    EXPECT_EQ(error_box_text(utf8_to_cp1251("Не указана сумма")), utf8_to_cp1251("Не указана сумма."));
    EXPECT_EQ(cp1251_to_utf8(application_title()), "Тарилон v2.2");
}

}  // namespace
}  // namespace tarilon
