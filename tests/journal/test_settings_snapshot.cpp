// The requisites and options of a document, read from settings.ini without adding to it.
#include <gtest/gtest.h>

#include "core/error.h"
#include "journal/settings_snapshot.h"
#include "scratch_fs.h"

namespace tarilon {
namespace {

using test::ScratchDir;

TEST(SettingsSnapshot, TheKeysOfTheKindInReadingOrder) {
    const auto keys = document_setting_keys(AccountKind::OffBudget);
    ASSERT_EQ(keys.size(), 20u);
    EXPECT_EQ(keys[0], "ist_separator");
    EXPECT_EQ(keys[1], "vb_inn");
    EXPECT_EQ(keys[8], "vb_bic");
    EXPECT_EQ(keys[9], "cb_inn_type");
    EXPECT_EQ(keys[17], "cb_form_type");  // so that a reprint prints on the slip's own layout
    EXPECT_EQ(keys[18], "vb_dbank");
    EXPECT_EQ(keys[19], "vb_dbic");
    EXPECT_EQ(document_setting_keys(AccountKind::Budget)[3], "bd_from");
}

TEST(SettingsSnapshot, ValuesAsTheStoreReadsThem) {
    const std::string content =
        "bd_inn=111\r\n"
        "x\r\n"
        "bd_rs=first=with equals\r\n"
        "bd_inn=222\r\n"
        "bd_from=with\rbare cr\n"
        "bd_to=" +
        std::string(10005, 'z') +
        "\r\n"
        "cb_font_size=7";
    const auto got = settings_from_content(content, {"bd_inn", "bd_rs", "bd_from", "bd_to", "cb_font_size", "bd_bic"});
    EXPECT_EQ(got[0].second, "111");  // the first line of the key
    EXPECT_EQ(got[1].second, "first=with equals");
    EXPECT_EQ(got[2].second, "with\rbare cr");
    EXPECT_EQ(got[3].second, std::string(10000, 'z'));
    EXPECT_EQ(got[4].second, "7");  // a last line without a line break
    EXPECT_EQ(got[5], (SettingText{"bd_bic", ""}));
}

TEST(SettingsSnapshot, ReadingAddsNothingToTheFile) {
    ScratchDir dir;
    const auto file = dir.path() / "settings.ini";
    EXPECT_EQ(stored_document_settings(file, AccountKind::Budget)[1], (SettingText{"bd_inn", ""}));
    EXPECT_FALSE(std::filesystem::exists(file));
    test::put_file(file, "bd_inn=5\r\n");
    EXPECT_EQ(stored_document_settings(file, AccountKind::Budget)[1], (SettingText{"bd_inn", "5"}));
    EXPECT_EQ(test::file_bytes(file), "bd_inn=5\r\n");
    std::filesystem::create_directory(dir.path() / "dir.ini");
    EXPECT_THROW(stored_document_settings(dir.path() / "dir.ini", AccountKind::Budget), Error);
}

TEST(SettingsSnapshot, DifferOnlyWhereAValueChanged) {
    const std::vector<SettingText> then = {{"bd_inn", "1"}, {"bd_rs", ""}};
    EXPECT_FALSE(settings_differ(then, {{"bd_inn", "1"}, {"bd_rs", ""}}));
    EXPECT_FALSE(settings_differ(then, {{"bd_inn", "1"}}));  // absent reads as empty
    EXPECT_TRUE(settings_differ(then, {{"bd_inn", "2"}, {"bd_rs", ""}}));
    EXPECT_TRUE(settings_differ(then, {{"bd_inn", "1"}, {"bd_rs", ""}, {"bd_to", "x"}}));
    EXPECT_TRUE(settings_differ({}, {{"bd_inn", "1"}}));
}

}  // namespace
}  // namespace tarilon
