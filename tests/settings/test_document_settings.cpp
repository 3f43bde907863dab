// The settings of one document, read in one pass: typed as the program options read them, the keys in the document's
// order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scratch_fs.h"
#include "settings/document_settings.h"
#include "support.h"
#include "text/messages.h"

namespace tarilon {
namespace {

using test::file_bytes;
using test::message_of;
using test::put_file;
using test::ScratchDir;

class DocumentSettingsTest : public ::testing::Test {
protected:
    std::filesystem::path ini() const { return dir.path() / "settings.ini"; }
    DocumentSettings read(AccountKind kind, SettingsReach reach = SettingsReach::Whole) {
        SettingsStore store(dir.path());
        return read_document_settings(store, kind, reach);
    }
    ScratchDir dir;
};

// Each option means what ProgramOptions makes of it, from the same file.
TEST_F(DocumentSettingsTest, OptionsAreTypedAsTheProgramOptionsReadThem) {
    const struct {
        const char* file;
    } cases[] = {
        {""},
        {"cb_inn_type=1\r\ncb_summ_type=1\r\ncb_show_fon=1\r\ncb_bic_type=2\r\ncb_font_size=9\r\n"},
        {"cb_inn_type=2\r\ncb_show_fon=7\r\ncb_bic_type=-1\r\ncb_font_size=-3\r\ncb_show_private=1\r\n"
         "cb_ist_summ=1\r\ncb_show_bic=5\r\n"},
        {"cb_bic_type=4\r\ncb_font_size=0\r\ncb_show_bic=0\r\n"},
        {"cb_bic_type=3\r\ncb_font_size= 12\r\n"},
        {"cb_bic_type=x\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        put_file(ini(), c.file);
        const DocumentOptions got = read(AccountKind::Budget).options;
        SettingsStore store(dir.path());
        ProgramOptions options(store);
        EXPECT_EQ(got.inn_hidden, options.inn_hidden());
        EXPECT_EQ(got.font_size, options.font_size());
        EXPECT_EQ(got.plain_words_area, options.plain_words_area());
        EXPECT_EQ(got.bic_place, options.bic_place());
        EXPECT_EQ(got.bic_word_shown, options.bic_word_shown());
        EXPECT_EQ(got.sums_end_in_eq, options.sums_end_in_eq());
        EXPECT_EQ(got.source_amounts_shown, options.source_amounts_shown());
        EXPECT_EQ(got.private_sums_shown, options.private_sums_shown());
    }
}

TEST_F(DocumentSettingsTest, RequisitesOfTheKindByTheirRole) {
    put_file(ini(),
             "bd_inn=1\r\nvb_inn=2\r\nvb_rs=rs\r\nvb_from=from\r\nvb_bank=bank\r\nvb_to=to\r\nvb_deb=deb\r\n"
             "vb_ist=ist\r\nvb_bic=bic\r\nist_separator=, \r\n");
    const DocumentSettings got = read(AccountKind::OffBudget);
    EXPECT_EQ(got.kind, AccountKind::OffBudget);
    EXPECT_EQ(got.source_separator, ", ");
    const Requisites& r = got.requisites;
    EXPECT_EQ(r.inn, "2");
    EXPECT_EQ(r.settlement_account, "rs");
    EXPECT_EQ(r.payer, "from");
    EXPECT_EQ(r.bank, "bank");
    EXPECT_EQ(r.recipient, "to");
    EXPECT_EQ(r.debit_account, "deb");
    EXPECT_EQ(r.source_start, "ist");
    EXPECT_EQ(r.bic, "bic");
}

// A fresh file gains the keys in the order the document reads them, the INN
// only when it prints.
TEST_F(DocumentSettingsTest, AFreshFileGainsTheKeysTheDocumentReadsInItsOrder) {
    (void)read(AccountKind::Budget);
    EXPECT_EQ(file_bytes(ini()),
              "ist_separator=, \r\ncb_inn_type=\r\nbd_inn=\r\ncb_font_size=\r\ncb_show_fon=\r\ncb_bic_type=\r\n"
              "cb_show_bic=\r\nbd_bic=\r\ncb_summ_type=\r\nbd_rs=\r\nbd_from=\r\nbd_bank=\r\nbd_to=\r\nbd_deb=\r\n"
              "cb_ist_summ=\r\nbd_ist=\r\ncb_show_private=\r\n");

    put_file(ini(), "cb_inn_type=1\r\ncb_bic_type=-1\r\n");
    (void)read(AccountKind::OffBudget);
    EXPECT_EQ(file_bytes(ini()),
              "cb_inn_type=1\r\ncb_bic_type=-1\r\nist_separator=, \r\ncb_font_size=\r\ncb_show_fon=\r\n"
              "cb_show_bic=\r\nvb_bic=\r\ncb_summ_type=\r\nvb_rs=\r\nvb_from=\r\nvb_bank=\r\nvb_to=\r\nvb_deb=\r\n"
              "cb_ist_summ=\r\nvb_ist=\r\ncb_show_private=\r\n");
}

TEST_F(DocumentSettingsTest, ARefusedDocumentReadsOnlyTheSeparator) {
    put_file(ini(), "bd_rs=1\r\n");
    const DocumentSettings got = read(AccountKind::Budget, SettingsReach::SeparatorOnly);
    EXPECT_EQ(got.reach, SettingsReach::SeparatorOnly);
    EXPECT_EQ(got.requisites.settlement_account, "");
    EXPECT_EQ(file_bytes(ini()), "bd_rs=1\r\nist_separator=, \r\n");
}

// What the journal records: every key of the kind's documents with the text
// the same content held, a hidden INN's too.
TEST_F(DocumentSettingsTest, TheTextsAreEveryKeyOfTheKindFromTheSameContent) {
    put_file(ini(), "cb_inn_type=1\r\nbd_inn=7701234567\r\nbd_rs=40501810400000000207\r\ncb_font_size=9\r\n");
    const DocumentSettings got = read(AccountKind::Budget);
    EXPECT_EQ(got.requisites.inn, "");  // not printed
    const std::vector<std::string> keys = document_setting_keys(AccountKind::Budget);
    ASSERT_EQ(got.texts.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(got.texts[i].first, keys[i]);
    }
    EXPECT_EQ(got.texts[1], (SettingText{"bd_inn", "7701234567"}));
    EXPECT_EQ(got.texts[2], (SettingText{"bd_rs", "40501810400000000207"}));
    EXPECT_EQ(got.texts[12], (SettingText{"cb_font_size", "9"}));
    EXPECT_EQ(got.texts[3], (SettingText{"bd_from", ""}));
    // The separator the slip used, though the file lacked it.
    EXPECT_EQ(got.texts[0], (SettingText{"ist_separator", ", "}));
}

// A slip printed again from the journal is filled from the texts it recorded:
// they read as the file they came from read, whatever the file holds now.
TEST_F(DocumentSettingsTest, RecordedTextsReadAsTheFileTheyWereTakenFrom) {
    put_file(ini(), test::w("ist_separator=; \r\ncb_inn_type=0\r\nbd_inn=7701234567\r\nbd_rs=40501810400000000207\r\n"
                            "bd_from=ООО «Ромашка»\r\ncb_font_size=9\r\ncb_bic_type=2\r\ncb_show_fon=1\r\n"
                            "cb_ist_summ=1\r\nbd_ist=Бюджет:\r\n"));
    const DocumentSettings then = read(AccountKind::Budget);
    put_file(ini(), "bd_inn=1\r\ncb_font_size=12\r\n");  // changed since
    const DocumentSettings again = recorded_document_settings(AccountKind::Budget, then.texts);
    EXPECT_EQ(again.kind, AccountKind::Budget);
    EXPECT_EQ(again.source_separator, "; ");
    EXPECT_EQ(again.requisites.inn, "7701234567");
    EXPECT_EQ(again.requisites.settlement_account, "40501810400000000207");
    EXPECT_EQ(again.requisites.payer, then.requisites.payer);
    EXPECT_EQ(again.requisites.source_start, then.requisites.source_start);
    EXPECT_EQ(again.options.font_size, 9);
    EXPECT_EQ(again.options.bic_place, then.options.bic_place);
    EXPECT_TRUE(again.options.plain_words_area);
    EXPECT_FALSE(again.options.source_amounts_shown);
    EXPECT_EQ(again.texts, then.texts);
    // Texts without a key read as a file without it: the separator's default.
    EXPECT_EQ(recorded_document_settings(AccountKind::OffBudget, {}).source_separator, ", ");
    EXPECT_EQ(message_of([] {
                  (void)recorded_document_settings(AccountKind::Budget, {{"cb_font_size", "x"}});
              }),
              message(Msg::NotAnInteger, {"x"}));
}

// The same error as the option's own getter, and the keys before it added.
TEST_F(DocumentSettingsTest, AnOptionThatIsNoIntegerIsTheGettersError) {
    put_file(ini(), "cb_show_fon=x1\r\n");
    SettingsStore store(dir.path());
    const std::string getter = message_of([&] { (void)ProgramOptions(store).plain_words_area(); });
    EXPECT_EQ(getter, message(Msg::NotAnInteger, {"x1"}));
    EXPECT_EQ(message_of([&] { (void)read(AccountKind::Budget); }), getter);
    EXPECT_EQ(file_bytes(ini()), "cb_show_fon=x1\r\nist_separator=, \r\ncb_inn_type=\r\nbd_inn=\r\ncb_font_size=\r\n");
}

}  // namespace
}  // namespace tarilon
