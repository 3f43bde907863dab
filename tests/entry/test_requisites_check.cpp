#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "entry/requisites_check.h"
#include "text/cp1251.h"

namespace tarilon {
namespace {

// The expected warning in UTF-8 ("" for none), compared on the program's bytes.
std::string cp(std::string_view utf8) { return utf8_to_cp1251(utf8); }

const char* const kInnLength = "ИНН должен состоять из 10 или 12 цифр";
const char* const kInnControl = "Контрольная цифра ИНН не сходится";
const char* const kKppFormat = "КПП должен состоять из 9 знаков";
const char* const kBicLength = "БИК должен состоять из 9 цифр";
const char* const kBicFirst = "БИК должен начинаться с 0";
const char* const kAccountLength = "Номер счета должен состоять из 20 цифр";
const char* const kAccountKey = "Контрольный ключ счета не сходится с БИК";

struct InnCase {
    const char* inn;
    const char* warning;
    const char* note;
};

// Real INNs: 7707083893 ПАО Сбербанк; 7727406020 Казначейство России (ФНС
// России), the payee of the single tax payment; 500100732259 an
// entrepreneur's INN as a public listing gives it.
const InnCase kInnCases[] = {
    {"7707083893", "", "Sberbank"},
    {"7707083894", kInnControl, "Sberbank, last digit changed"},
    {"7727406020", "", "Federal Treasury (tax service)"},
    {"7727406020/770801001", "", "with its KPP"},
    {"  7727406020 / 770801001 ", "", "blanks around the parts"},
    {"7707083893/7707AB001", "", "a KPP with a letter reason code"},
    {"500100732259", "", "a person's INN"},
    {"500100732258", kInnControl, "a person's INN, last digit changed"},
    {"500100732249", kInnControl, "a person's INN, 11th digit changed"},
    {"600100732259", kInnControl, "a person's INN, first digit changed"},
    {"", "", "empty"},
    {"   ", "", "blanks only"},
    {"770708389", kInnLength, "9 digits"},
    {"77070838930", kInnLength, "11 digits"},
    {"7707O83893", kInnLength, "a letter O for a zero"},
    {"7707 083893", kInnLength, "a blank inside"},
    {"7707083894/770801001", kInnControl, "control digit checked before the KPP"},
    {"7727406020/77080100", kKppFormat, "a KPP of 8 characters"},
    {"7727406020/", kKppFormat, "a slash and no KPP"},
    {"7727406020/7708010O1", kKppFormat, "a letter outside the reason code"},
    {"/770801001", kInnLength, "a KPP alone"},
};

TEST(InnWarning, TableOfRealAndBrokenValues) {
    for (const InnCase& c : kInnCases) {
        EXPECT_EQ(inn_warning(cp(c.inn)), cp(c.warning)) << c.note << ": '" << c.inn << "'";
    }
}

TEST(BicWarning, NineDigitsTheFirstZero) {
    const struct {
        const char* bic;
        const char* warning;
    } cases[] = {
        {"044525225", ""},
        {"004525988", ""},
        {"017003983", ""},
        {" 049805746 ", ""},
        {"", ""},
        {"04452522", kBicLength},
        {"0445252250", kBicLength},
        {"04452522O", kBicLength},
        {"144525225", kBicFirst},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bic_warning(c.bic), cp(c.warning)) << "'" << c.bic << "'";
    }
}

struct AccountCase {
    const char* account;
    const char* bic;
    const char* warning;
    const char* note;
};

// Sources of the real requisites:
// - the Bank of Russia's procedure of the control key (Порядок расчета
//   контрольного ключа в номере лицевого счета, 08.09.1997 N 515), whose
//   examples give 30101810800000000746 at BIC 049805000, 40102810100000010001
//   at BIC 040305000 and 40602810700000000025 at BIC 049805746;
// - the single tax payment: BIC 017003983 (Отделение Тула Банка России//УФК по
//   Тульской области), single treasury account 40102810445370000059,
//   treasury account 03100643000000018500;
// - Moscow: BIC 004525988 (ГУ Банка России по ЦФО//УФК по г. Москве), single
//   treasury account 40102810545370000003, treasury account 03100643000000017300;
// - ПАО Сбербанк: BIC 044525225, correspondent account 30101810400000000225.
const AccountCase kAccountCases[] = {
    {"40102810545370000003", "004525988", "", "Moscow single treasury account"},
    {"30101810400000000225", "044525225", "", "Sberbank correspondent account"},
    {"40102810445370000059", "017003983", "", "single treasury account, BIC of the new form"},
    {"03100643000000018500", "017003983", "", "treasury account: no control key"},
    {"03100643000000017300", "004525988", "", "Moscow treasury account"},
    {"30101810800000000746", "049805000", "", "correspondent account in a cash centre"},
    {"40102810100000010001", "040305000", "", "account of a cash centre's client"},
    {"40602810700000000025", "049805746", "", "account in a credit organisation"},
    {"40602810700000000025", "049805001", kAccountKey, "the same account at a Bank of Russia BIC"},
    {"40602810800000000025", "049805746", kAccountKey, "credit organisation, key changed"},
    {"40102810445370000059", "017103984", "", "single treasury account: BIC digits 4 and 9 do not count"},
    {"40102810445370000059", "017004983", kAccountKey, "single treasury account: BIC digit 6 counts"},
    {"  40102810545370000003 ", "004525988", "", "blanks around"},
    {"", "004525988", "", "empty account"},
    {"4010281054537000000", "004525988", kAccountLength, "19 digits"},
    {"401028105453700000030", "004525988", kAccountLength, "21 digits"},
    {"4010281054537000000O", "004525988", kAccountLength, "a letter O for a zero"},
    {"4010281054537000000", "", kAccountLength, "the length is checked without a BIC"},
    {"40102810545370000004", "", "", "no BIC: no key to check"},
    {"40102810545370000004", "04452522", "", "malformed BIC: no key to check"},
    {"40102810545370000004", "144525225", "", "BIC not starting 0: no key to check"},
    {"03100643000000018501", "017003983", "", "treasury account: any last digit"},
};

TEST(AccountWarning, TableOfRealAndBrokenValues) {
    for (const AccountCase& c : kAccountCases) {
        EXPECT_EQ(account_warning(c.account, c.bic), cp(c.warning)) << c.note << ": " << c.account << " / " << c.bic;
    }
}

// Each of the 20 digits of a keyed account, changed to any other digit,
// breaks the key (the weights 7, 1 and 3 share no factor with 10), as long as
// the change leaves the kind of account. A change in the first digits of the
// correspondent account makes another kind of account, checked against the
// bank's own number 225 instead, and three of those happen to be keyed right.
TEST(AccountWarning, EveryChangedDigitBreaksTheKey) {
    const struct {
        std::string account;
        std::string bic;
        std::vector<std::string> keyed_as_other_kind;
    } keyed[] = {
        {"40102810545370000003", "004525988", {}},
        {"30101810400000000225", "044525225", {"10101810400000000225", "36101810400000000225", "30301810400000000225"}},
    };
    for (const auto& k : keyed) {
        ASSERT_EQ(account_warning(k.account, k.bic), "");
        for (std::size_t pos = 0; pos < k.account.size(); ++pos) {
            for (char d = '0'; d <= '9'; ++d) {
                if (d == k.account[pos]) {
                    continue;
                }
                std::string changed = k.account;
                changed[pos] = d;
                const bool other_kind = std::find(k.keyed_as_other_kind.begin(), k.keyed_as_other_kind.end(),
                                                  changed) != k.keyed_as_other_kind.end();
                EXPECT_EQ(account_warning(changed, k.bic), other_kind ? "" : cp(kAccountKey))
                    << changed << " / " << k.bic << " (position " << pos + 1 << ")";
            }
        }
    }
}

// The BIC's 5th and 6th digits make the prefix of a Bank of Russia account,
// so a change in either breaks the key too.
TEST(AccountWarning, AChangedBicDigitOfThePrefixBreaksTheKey) {
    const struct {
        const char* account;
        const char* bic;
    } keyed[] = {
        {"40102810545370000003", "004525988"},
        {"30101810400000000225", "044525225"},
    };
    for (const auto& k : keyed) {
        for (std::size_t pos : {4U, 5U}) {
            for (char d = '0'; d <= '9'; ++d) {
                std::string bic = k.bic;
                if (bic[pos] == d) {
                    continue;
                }
                bic[pos] = d;
                EXPECT_EQ(account_warning(k.account, bic), cp(kAccountKey)) << k.account << " / " << bic;
            }
        }
    }
}

TEST(RequisitesWarnings, ListsTheFailingBoxesInOrderAndChecksBothAccountsAgainstTheBic) {
    std::map<std::string, std::string, std::less<>> stored = {
        {"inn", "7707083894"},
        {"rs", "40702810000000000001"},
        {"deb", "30101810400000000225"},
        {"bic", "044525225"},
    };
    std::vector<std::string> asked;
    auto value = [&](std::string_view suffix) {
        asked.emplace_back(suffix);
        return stored[std::string(suffix)];
    };
    std::vector<RequisiteWarning> warnings = requisites_warnings(value);
    EXPECT_EQ(asked, (std::vector<std::string>{"inn", "rs", "deb", "bic"}));
    ASSERT_EQ(warnings.size(), 2U);
    EXPECT_EQ(warnings[0].suffix, "inn");
    EXPECT_EQ(warnings[0].message, cp(kInnControl));
    EXPECT_EQ(warnings[1].suffix, "rs");
    EXPECT_EQ(warnings[1].message, cp(kAccountKey));

    stored["bic"] = "04452522";
    warnings = requisites_warnings(value);
    ASSERT_EQ(warnings.size(), 2U);
    EXPECT_EQ(warnings[1].suffix, "bic");  // the accounts wait for a well-formed BIC
    EXPECT_EQ(warnings[1].message, cp(kBicLength));

    stored = {{"inn", "7707083893"}, {"rs", ""}, {"deb", ""}, {"bic", ""}};
    EXPECT_TRUE(requisites_warnings(value).empty());
}

// Sound requisites of a budget institution (a treasury account at the
// Federal Treasury's BIC, the Bank of Russia's INN).
Requisites sound_requisites() {
    Requisites r;
    r.inn = "7702235133/770201001";
    r.settlement_account = "40102810545370000003";
    r.payer = cp("МБОУ СОШ № 7");
    r.bank = cp("ГУ Банка России по ЦФО");
    r.recipient = cp("УФК по г. Москве");
    r.debit_account = "";
    r.source_start = "";
    r.bic = "004525988";
    return r;
}

struct SlipCase {
    const char* name;
    std::function<void(Requisites&, DocumentOptions&)> change;
    std::vector<std::string> lines;  // UTF-8, warning_line of each warning
};

class SlipRequisitesWarnings : public ::testing::TestWithParam<SlipCase> {};

TEST_P(SlipRequisitesWarnings, ListsEmptyAndFailingRequisitesOnceEachInTheBoxesOrder) {
    Requisites r = sound_requisites();
    DocumentOptions o;
    o.bic_place = BicPlace::CreditBox;
    GetParam().change(r, o);
    std::vector<std::string> lines;
    for (const RequisiteWarning& warning : slip_requisites_warnings(r, o)) {
        lines.push_back(cp1251_to_utf8(warning_line(warning)));
    }
    EXPECT_EQ(lines, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SlipRequisitesWarnings,
    ::testing::Values(
        SlipCase{"Sound", [](Requisites&, DocumentOptions&) {}, {}},
        SlipCase{"NothingFilledIn",
                 [](Requisites& r, DocumentOptions&) { r = Requisites{}; },
                 {"ИНН: Не заполнено", "Расчетный счет: Не заполнено", "От кого: Не заполнено",
                  "Банк получателя: Не заполнено", "Получатель: Не заполнено", "БИК банка: Не заполнено"}},
        // Blanks alone are nothing typed; the debit account and the sources' start may stay empty.
        SlipCase{"BlanksAreEmpty",
                 [](Requisites& r, DocumentOptions&) {
                     r.recipient = " \t";
                     r.debit_account = "  ";
                     r.source_start = "";
                 },
                 {"Получатель: Не заполнено"}},
        // An INN the options hide, a BIC they do not print: not needed.
        SlipCase{"WhatThePageDoesNotPrintMayBeEmpty",
                 [](Requisites& r, DocumentOptions& o) {
                     o.inn_hidden = true;
                     o.bic_place = BicPlace::None;
                     r.inn.clear();
                     r.bic.clear();
                 },
                 {}},
        SlipCase{"ControlDigitsInTheBoxesOrder",
                 [](Requisites& r, DocumentOptions&) {
                     r.bic = "004525988";
                     r.inn = "7707083894";
                     r.settlement_account = "40102810545370000004";
                     r.debit_account = "3010181";
                     r.payer.clear();
                 },
                 {"ИНН: Контрольная цифра ИНН не сходится", "Расчетный счет: Контрольный ключ счета не сходится с БИК",
                  "От кого: Не заполнено", "Счет дебет: Номер счета должен состоять из 20 цифр"}},
        // A BIC not printed is still checked, and a malformed one holds back the accounts' keys.
        SlipCase{"AMalformedBicNotPrinted",
                 [](Requisites& r, DocumentOptions& o) {
                     o.bic_place = BicPlace::None;
                     r.bic = "4525988";
                     r.settlement_account = "40102810545370000004";
                 },
                 {"БИК банка: БИК должен состоять из 9 цифр"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(WarningLines, OneLineAWarningAfterTheRequisitesName) {
    EXPECT_EQ(warning_lines({}), "");
    EXPECT_EQ(cp1251_to_utf8(warning_lines({{"to", cp("Не заполнено")}, {"bic", cp("БИК должен начинаться с 0")}})),
              "Получатель: Не заполнено\nБИК банка: БИК должен начинаться с 0");
    EXPECT_EQ(cp1251_to_utf8(requisite_name("ist")), "Начало источника взноса");
}

}  // namespace
}  // namespace tarilon
