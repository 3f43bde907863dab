#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "scratch_fs.h"
#include "settings/program_options.h"
#include "support.h"

namespace tarilon {
namespace {

using test::file_bytes;
using test::message_of;
using test::put_file;
using test::ScratchDir;

class ProgramOptionsTest : public ::testing::Test {
protected:
    std::string ini() const { return file_bytes(dir.path() / "settings.ini"); }
    void put_ini(const std::string& bytes) const { put_file(dir.path() / "settings.ini", bytes); }

    ScratchDir dir;
    SettingsStore store{dir.path()};
    ProgramOptions options{store};
};

// One stored text of a key and what every getter of that key makes of it.
struct StoredCase {
    const char* line;  // the whole settings file: one line, or none
    std::function<std::string(ProgramOptions&)> read;
    std::string expected;
};

std::string yes_no(bool b) { return b ? "yes" : "no"; }

class ProgramOptionsReading : public ProgramOptionsTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(ProgramOptionsReading, GivesTheStoredValueItsMeaning) {
    const StoredCase& c = GetParam();
    put_ini(c.line);
    EXPECT_EQ(c.read(options), c.expected) << "file: " << c.line;
}

const auto inn_hidden = [](ProgramOptions& o) { return yes_no(o.inn_hidden()); };
const auto with_eq = [](ProgramOptions& o) { return yes_no(o.sums_end_in_eq()); };
const auto bic_place = [](ProgramOptions& o) { return std::to_string(static_cast<int>(o.bic_place())); };
const auto private_sums = [](ProgramOptions& o) { return yes_no(o.private_sums_shown()); };
const auto source_amounts = [](ProgramOptions& o) { return yes_no(o.source_amounts_shown()); };
const auto bic_word = [](ProgramOptions& o) { return yes_no(o.bic_word_shown()); };
const auto background = [](ProgramOptions& o) { return yes_no(o.words_background_shown()); };
const auto plain = [](ProgramOptions& o) { return yes_no(o.plain_words_area()); };
const auto size_text = [](ProgramOptions& o) { return o.font_size_text(); };
const auto size = [](ProgramOptions& o) { return std::to_string(o.font_size()); };

INSTANTIATE_TEST_SUITE_P(
    Values, ProgramOptionsReading,
    ::testing::Values(
        // Lists: only 1 switches the INN off and the "=" on; an absent key is the first entry.
        StoredCase{"", inn_hidden, "no"}, StoredCase{"cb_inn_type=1\r\n", inn_hidden, "yes"},
        StoredCase{"cb_inn_type=2\r\n", inn_hidden, "no"}, StoredCase{"", with_eq, "no"},
        StoredCase{"cb_summ_type=1\r\n", with_eq, "yes"}, StoredCase{"cb_summ_type=-1\r\n", with_eq, "no"},
        StoredCase{"", bic_place, "0"}, StoredCase{"cb_bic_type=1\r\n", bic_place, "1"},
        // A place outside the four, or no number, is the default: no BIC.
        StoredCase{"cb_bic_type=3\r\n", bic_place, "3"}, StoredCase{"cb_bic_type=4\r\n", bic_place, "0"},
        StoredCase{"cb_bic_type=-1\r\n", bic_place, "0"}, StoredCase{"cb_bic_type=x\r\n", bic_place, "0"},
        // Check boxes: 0 and absent are ticked, any other number is not.
        StoredCase{"", private_sums, "yes"}, StoredCase{"cb_show_private=0\r\n", private_sums, "yes"},
        StoredCase{"cb_show_private=1\r\n", private_sums, "no"}, StoredCase{"cb_ist_summ=\r\n", source_amounts, "yes"},
        StoredCase{"cb_ist_summ=5\r\n", source_amounts, "no"}, StoredCase{"cb_show_bic=-1\r\n", bic_word, "no"},
        StoredCase{"", background, "yes"}, StoredCase{"cb_show_fon=1\r\n", background, "no"},
        // The document takes the plain words area for a 1 alone: a 2 prints the
        // hatch though the dialog's box shows unticked.
        StoredCase{"", plain, "no"}, StoredCase{"cb_show_fon=1\r\n", plain, "yes"},
        StoredCase{"cb_show_fon=2\r\n", plain, "no"}, StoredCase{"cb_show_fon=2\r\n", background, "no"},
        // The font size: 5 for the empty text or anything below 1 (a negative size would print mirrored);
        // the dialog shows the stored text as it stands.
        StoredCase{"", size, "5"}, StoredCase{"cb_font_size=0\r\n", size, "5"},
        StoredCase{"cb_font_size=-5\r\n", size, "5"}, StoredCase{"cb_font_size=-1\r\n", size, "5"},
        StoredCase{"cb_font_size=1\r\n", size, "1"}, StoredCase{"cb_font_size=-5\r\n", size_text, "-5"},
        StoredCase{"cb_font_size=9\r\n", size, "9"}, StoredCase{"", size_text, "5"},
        StoredCase{"cb_font_size=0\r\n", size_text, "0"}, StoredCase{"cb_font_size= abc\r\n", size_text, " abc"}));

TEST_F(ProgramOptionsTest, EachGetterReadsItsKeyWhenCalledAndAddsItWhenAbsent) {
    // The separator a file lacks is ", ", and is added so.
    EXPECT_EQ(options.ist_separator(), ", ");
    (void)options.plain_words_area();
    (void)options.bic_place();
    (void)options.bic_word_shown();
    EXPECT_EQ(ini(), "ist_separator=, \r\ncb_show_fon=\r\ncb_bic_type=\r\ncb_show_bic=\r\n");
    // Nothing is kept between calls: a change on disk shows at the next one; a
    // stored empty separator is the user's and stays empty.
    put_ini("ist_separator=\r\ncb_show_fon=1\r\n");
    EXPECT_EQ(options.ist_separator(), "");
    EXPECT_TRUE(options.plain_words_area());
    EXPECT_EQ(ini(), "ist_separator=\r\ncb_show_fon=1\r\n");
}

TEST_F(ProgramOptionsTest, AStoredTextThatIsNoIntegerThrows) {
    put_ini("cb_font_size=abc\r\ncb_show_private=x\r\n");
    EXPECT_EQ(message_of([&] { (void)options.font_size(); }), message(Msg::NotAnInteger, {"abc"}));
    EXPECT_EQ(options.font_size_text(), "abc");
    EXPECT_EQ(message_of([&] { (void)options.private_sums_shown(); }), message(Msg::NotAnInteger, {"x"}));
}

TEST_F(ProgramOptionsTest, SavingStoresTheListsIndexesTheTextAsTypedAndTheBoxesAsZeroWhenTicked) {
    options.set_summ_type(1);
    options.set_inn_type(0);
    options.set_bic_type(-1);
    options.set_font_size_text("abc");
    options.set_private_sums_shown(true);
    options.set_source_amounts_shown(false);
    options.set_bic_word_shown(true);
    options.set_words_background_shown(false);
    options.set_ist_separator(" ; ");
    EXPECT_EQ(ini(),
              "cb_summ_type=1\r\ncb_inn_type=0\r\ncb_bic_type=-1\r\ncb_font_size=abc\r\ncb_show_private=0\r\n"
              "cb_ist_summ=1\r\ncb_show_bic=0\r\ncb_show_fon=1\r\nist_separator= ; \r\n");
    // Read back, every value means what was saved.
    EXPECT_TRUE(options.sums_end_in_eq());
    EXPECT_FALSE(options.inn_hidden());
    EXPECT_EQ(options.bic_place(), BicPlace::None);  // -1 is no place: the default
    EXPECT_TRUE(options.private_sums_shown());
    EXPECT_FALSE(options.source_amounts_shown());
    EXPECT_TRUE(options.bic_word_shown());
    EXPECT_FALSE(options.words_background_shown());
    EXPECT_TRUE(options.plain_words_area());
    EXPECT_EQ(options.ist_separator(), " ; ");
}

}  // namespace
}  // namespace tarilon
