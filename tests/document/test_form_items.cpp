// The form's item groups against the template, and the fields the unfitted-text line names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/doc_template.h"
#include "document/document_filling.h"
#include "document/form_items.h"
#include "support.h"

namespace tarilon {
namespace {

using test::u;

struct Group {
    const char* what;
    form::Names items;
    bool text;         // labels and memos; otherwise shapes
    bool three_parts;  // one item in each part, announcement, receipt, order
};

const Group kGroups[] = {
    {"dates", form::kDates, true, true},
    {"numbers", form::kNumbers, true, true},
    {"INN values", form::kInnValues, true, true},
    {"INN captions", form::kInnCaptions, true, true},
    {"accounts", form::kAccounts, true, true},
    {"payers", form::kPayers, true, true},
    {"banks", form::kBanks, true, true},
    {"recipients", form::kRecipients, true, true},
    {"source lines", form::kSourceLines, true, true},
    {"total figures", form::kTotalFigures, true, true},
    {"BIC values", form::kBicValues, true, false},
    {"kopecks", form::kKopecks, true, false},
    {"words captions", form::kWordsCaptions, true, false},
    {"words lines", form::kWordsLines, true, false},
    {"sized texts", form::kSizedTexts, true, false},
    {"lines after the figures", form::kTotalFiguresLines, false, false},
    {"lines after the first words", form::kLinesAfterFirstWords, false, false},
    {"lines after the second words", form::kLinesAfterSecondWords, false, false},
    {"words rules", form::kWordsRules, false, false},
};

// Each part of the sheet lies below the one before it.
TEST(FormItems, EveryGroupNamesItemsOfTheFormOfItsKindPartByPart) {
    const DocTemplate doc;
    for (const Group& group : kGroups) {
        double above = -1;
        for (const std::string_view name : group.items) {
            const DocItem* item = doc.find(name);
            ASSERT_NE(item, nullptr) << group.what << ": " << name;
            EXPECT_EQ(item->is_text(), group.text) << group.what << ": " << name;
            if (group.three_parts) {
                EXPECT_GT(item->top(), above) << group.what << ": " << name;
                above = item->top() + item->height();
            }
        }
    }
    for (const form::PartialRow& row : form::kPartialRows) {
        for (const std::string_view name : {row.sum, row.code, row.upper_line, row.lower_line}) {
            EXPECT_NE(doc.find(name), nullptr) << name;
        }
    }
}

TEST(FormItems, TheUnfittedLineNamesEachItemsFieldOnceInTheOrderMet) {
    struct Case {
        std::vector<std::string> items;
        const char* said;  // UTF-8
    };
    const auto all = [](form::Names group) { return std::vector<std::string>(group.begin(), group.end()); };
    const Case cases[] = {
        {all(form::kPayers), "Не помещается на бланке: От кого"},
        {all(form::kBanks), "Не помещается на бланке: Банк получателя"},
        {all(form::kRecipients), "Не помещается на бланке: Получатель"},
        {all(form::kSourceLines), "Не помещается на бланке: Источник взноса"},
        {all(form::kDates), "Не помещается на бланке: Дата"},
        {all(form::kBicValues), "Не помещается на бланке: БИК"},
        {all(form::kWordsLines), "Не помещается на бланке: Сумма прописью"},
        {{std::string(form::kRecipients[2]), std::string(form::kBanks[0]), std::string(form::kRecipients[0])},
         "Не помещается на бланке: Получатель, Банк получателя"},
        // Items that are no field of data say nothing.
        {all(form::kNumbers), ""},
        {{std::string(form::kWordsCaptions[0]), "no such item"}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(u(unfitted_message(c.items)), c.said) << (c.items.empty() ? "" : c.items.front());
    }
}

}  // namespace
}  // namespace tarilon
