// The slip made once: settings of the chosen organisation, warnings, filling, one layout, the number.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/error.h"
#include "document/form_items.h"
#include "document/page_layout.h"
#include "document/slip.h"
#include "document/slip_number.h"
#include "scratch_fs.h"
#include "settings/organisations.h"
#include "support.h"
#include "text/date_words.h"
#include "text/messages.h"

namespace tarilon {
namespace {

using test::u;
using test::w;

// Every character 1 mm per 8 points wide, lines 0.4 mm per point; counts the
// texts it measures.
class CountingMetrics : public FontMetrics {
public:
    double text_width_mm(std::string_view text, const FontSpec& font) const override {
        ++widths;
        return font.size_pt / 8.0 * static_cast<double>(text.size());
    }
    double line_height_mm(const FontSpec& font) const override { return 0.4 * font.size_pt; }
    mutable int widths = 0;
};

TEST(SlipYear, TheLastFourDigitsOfTheDateTextOrTheYearItWasMade) {
    const struct {
        const char* date_text;
        const char* made_at;
        int year;
    } cases[] = {
        {"19 декабря 2026г.", "2025-01-01 10:00:00", 2026},
        {"19.12.2026", "2025-01-01 10:00:00", 2026},
        {"2025 / 2026", "2024-01-01 10:00:00", 2026},
        {"счет 123456 от 5 марта", "2027-03-05 10:00:00", 2027},
        {"", "2026-12-19 10:00:00", 2026},
        {"", "", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(slip_year(w(c.date_text), c.made_at), c.year) << c.date_text;
    }
}

TEST(SlipNumber, OneToSixDigitsFromOneOrNone) {
    EXPECT_EQ(slip_number(""), std::nullopt);
    EXPECT_EQ(slip_number("1"), 1);
    EXPECT_EQ(slip_number("017"), 17);
    EXPECT_EQ(slip_number("999999"), 999999);
    for (const char* bad : {"0", "000", "1000000", "12a", "-1", " 1", "1.5"}) {
        EXPECT_EQ(u(test::message_of([&] { slip_number(bad); })),
                  std::string("Номер объявления «") + bad + "» — не число от 1 до 999999");
    }
}

class SlipTest : public ::testing::Test {
protected:
    void put_settings(const std::vector<std::string>& lines) {
        std::string bytes;
        for (const std::string& line : lines) {
            bytes += w(line) + "\r\n";
        }
        test::put_file(settings_file(), bytes);
    }
    std::filesystem::path settings_file() const { return dir_.path() / "settings.ini"; }

    SlipOrder order(const char* total = "5,00") const {
        SlipOrder o;
        o.dir = dir_.path();
        o.organisation.name = w("Основная организация");
        o.entry.account_kind = AccountKind::Budget;
        o.entry.date_text = w("19 декабря 2026г.");
        o.entry.sources[0] = {w("Родительская плата"), "130", total};
        o.entry.total_text = total;
        o.entry.total_words = w("Пять ");
        o.entry.number = "17";
        return o;
    }

    test::ScratchDir dir_;
    CountingMetrics metrics_;
};

TEST_F(SlipTest, IsFilledFromTheFilesAndLaidOutOnce) {
    put_settings({"bd_rs=40501810400000000207", "bd_ist=Бюджет:", "bd_from=МБОУ СОШ № 7", "ist_separator=, "});
    const Slip slip = make_slip(order(), metrics_);
    ASSERT_TRUE(slip.filled);
    EXPECT_EQ(slip.number, 17);
    EXPECT_EQ(slip.year, 2026);
    ASSERT_TRUE(slip.date.has_value());
    EXPECT_EQ(slip.date->day, 19);
    EXPECT_EQ(u(slip.settings.requisites.payer), "МБОУ СОШ № 7");
    // The page is the filled template's layout, made with the metrics given.
    EXPECT_GT(metrics_.widths, 0);
    EXPECT_EQ(slip.page.commands, layout_page(slip.doc, metrics_).commands);
    EXPECT_EQ(u(slip.doc.item(form::kAccounts[0]).caption()), "40501810400000000207");
    // What the page needs and the file lacks is listed, in the dialog's order.
    std::vector<std::string> missing;
    for (const RequisiteWarning& warning : slip.warnings) {
        missing.push_back(warning.suffix);
    }
    EXPECT_EQ(missing, (std::vector<std::string>{"inn", "bank", "to"}));
    EXPECT_EQ(slip.unfitted, "");
}

TEST_F(SlipTest, AFurtherOrganisationsRequisitesComeFromItsOwnFile) {
    put_settings({"bd_rs=40501810400000000207", "bd_from=Первая"});
    const Organisation school = OrganisationStore(dir_.path()).add(w("Школа № 7"));
    OrganisationStore(dir_.path()).requisites(school).set("bd_from", w("Школа № 7 на Садовой"));
    SlipOrder o = order();
    o.organisation = school;
    const Slip slip = make_slip(o, metrics_);
    EXPECT_EQ(u(slip.settings.requisites.payer), "Школа № 7 на Садовой");
    EXPECT_EQ(u(slip.doc.item(form::kPayers[0]).lines().at(0)), "Школа № 7 на Садовой");
    EXPECT_EQ(slip.organisation.id, school.id);
}

TEST_F(SlipTest, WithoutATotalNothingIsFilledOrLaidOutOrChecked) {
    const Slip slip = make_slip(order(""), metrics_);
    EXPECT_FALSE(slip.filled);
    EXPECT_EQ(slip.settings.reach, SettingsReach::SeparatorOnly);
    EXPECT_TRUE(slip.warnings.empty());
    EXPECT_TRUE(slip.page.commands.empty());
    EXPECT_EQ(metrics_.widths, 0);
    EXPECT_EQ(slip.doc.item(form::kTotalFigures[0]).caption(), DocTemplate().item(form::kTotalFigures[0]).caption());
}

// A slip printed again is made from what was recorded: the files are not
// read (nor made) and its requisites not checked.
TEST_F(SlipTest, RecordedSettingsStandForTheFilesAndAreNotChecked) {
    SlipOrder o = order();
    o.dir = dir_.path() / "absent";
    o.recorded_settings = std::vector<SettingText>{{"bd_rs", "40501810400000000207"}, {"cb_inn_type", "0"}};
    const Slip slip = make_slip(o, metrics_);
    ASSERT_TRUE(slip.filled);
    EXPECT_TRUE(slip.warnings.empty());
    EXPECT_EQ(u(slip.doc.item(form::kAccounts[0]).caption()), "40501810400000000207");
    EXPECT_EQ(slip.settings.texts, *o.recorded_settings);
    EXPECT_FALSE(std::filesystem::exists(o.dir));
}

// A reprint is printed on the layout its slip recorded, whatever the folder
// chooses now; a slip recorded before the choice existed, on the older one.
// An order's own layout (render --form) stands over the folder's and is recorded.
TEST_F(SlipTest, TheLayoutIsTheRecordedOneOrTheOrdersOwn) {
    struct Case {
        std::optional<std::vector<SettingText>> recorded;
        std::optional<FormEdition> ordered;
        FormEdition printed;
    };
    const std::vector<SettingText> current = {{"bd_rs", "40501810400000000207"}, {"cb_form_type", "1"}};
    const std::vector<SettingText> older = {{"bd_rs", "40501810400000000207"}};
    for (const Case& c :
         {Case{current, std::nullopt, FormEdition::Current2014}, Case{older, std::nullopt, FormEdition::Old},
          Case{std::nullopt, FormEdition::Current2014, FormEdition::Current2014},
          Case{std::nullopt, std::nullopt, FormEdition::Old}}) {
        SlipOrder o = order();
        o.recorded_settings = c.recorded;
        o.edition = c.ordered;
        const Slip slip = make_slip(o, metrics_);
        ASSERT_TRUE(slip.filled);
        EXPECT_EQ(slip.doc.edition(), c.printed);
        EXPECT_EQ(slip.settings.options.edition, c.printed);
        if (c.ordered) {
            const auto text =
                std::find(slip.settings.texts.begin(), slip.settings.texts.end(), SettingText{"cb_form_type", "1"});
            EXPECT_NE(text, slip.settings.texts.end()) << "the order's layout is what the journal records";
        }
    }
}

TEST_F(SlipTest, ANumberThatIsNoneIsRefusedBeforeTheSettingsAreRead) {
    SlipOrder o = order();
    o.entry.number = "0";
    EXPECT_EQ(u(test::message_of([&] { make_slip(o, metrics_); })), u(message(Msg::NotASlipNumber, {"0"})));
    EXPECT_FALSE(std::filesystem::exists(settings_file()));
}

TEST_F(SlipTest, AnUnnumberedSlipWithoutAYearInItsDateIsOfThisYear) {
    SlipOrder o = order();
    o.entry.number.clear();
    o.entry.date_text = w("сегодня");
    const Slip slip = make_slip(o, metrics_);
    EXPECT_EQ(slip.number, std::nullopt);
    EXPECT_EQ(slip.date, std::nullopt);
    EXPECT_EQ(slip.year, today_local().year);
}

TEST_F(SlipTest, ATextTheFormCannotHoldIsNamed) {
    std::string bank;
    for (int i = 0; i < 60; ++i) {
        bank += "Очень длинное название банка ";
    }
    put_settings({"bd_bank=" + bank, "bd_rs=40501810400000000207"});
    const Slip slip = make_slip(order(), metrics_);
    EXPECT_FALSE(slip.page.unfitted.empty());
    EXPECT_EQ(u(slip.unfitted), "Не помещается на бланке: Банк получателя");
}

}  // namespace
}  // namespace tarilon
