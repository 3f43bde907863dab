// The items of the edition of 2014: one part's rows, placed from the part's top, built for each of the three parts,
// then the tear-off stub beside the announcement. Texts are written in UTF-8 here and held in Windows-1251.
#include <array>
#include <string>
#include <vector>

#include "document/form2014.h"
#include "document/item_rows.h"
#include "document/template_items.h"

namespace tarilon {
namespace {

using namespace item_rows;

// The tops of the three parts; the black bars between them lie just above the second and third.
constexpr std::array<double, form2014::kParts> kPartTops = {10.58, 72.10, 134.60};
constexpr double kLeft = 19.93;    // the block's left edge
constexpr double kRight = 144.64;  // its right edge
constexpr double kWidth = kRight - kLeft;
constexpr double kColumn = 94.54;  // where the right-hand boxes (sum, debit, credit) begin
constexpr double kBicColumn = 114.90;

// Heights within a part, from its top.
constexpr double kRowPayer = 7.6;
constexpr double kRowRecipient = 13.4;
constexpr double kRowInn = 19.0;
constexpr double kRuleBanks = 23.6;
constexpr double kRowDepositorBank = 23.8;
constexpr double kRuleBank = 27.9;
constexpr double kRowBank = 28.1;
constexpr double kRuleWords = 32.4;
constexpr double kRowWords1 = 33.0;
constexpr double kRowWords2 = 37.3;
constexpr double kRuleTable = 42.4;
constexpr double kTableHeader = 3.0;
constexpr double kTableRow = 2.9;
constexpr double kRowSigns = kRuleTable + kTableHeader + 4 * kTableRow + 0.2;

constexpr const char* kTitles[form2014::kParts] = {"ОБЪЯВЛЕНИЕ №", "КВИТАНЦИЯ №", "ОРДЕР №"};

// One part's items in drawing order. A line that a white label covers comes before it, so that the
// label hides the line under its text and the line shows after it.
void add_part(std::vector<DocItem::Init>& items, int part) {
    const double d = kPartTops[static_cast<std::size_t>(part - 1)];
    int order = static_cast<int>(items.size()) + 1;
    const auto at = [part](std::string_view field) { return form2014::item(field, part); };
    const auto add = [&items, &order](DocItem::Init init) {
        init.order = order++;
        items.push_back(std::move(init));
    };
    const auto data = [](DocItem::Init init) {
        init.fit_box = true;
        return init;
    };

    // The title, the number box, the date and the form's code.
    if (part == 1) {
        add(memo(0, "title_1", {kLeft, d + 0.4, 30.0, 7.0}, 8, "b", Alignment::Left, kFixed, kClear,
                 {kTitles[0], "на взнос наличными"}));
    } else {
        add(memo(0, at("title").c_str(), {kLeft, d + 0.4, 30.0, 3.6}, 8, "b", Alignment::Left, kFixed, kClear,
                 {kTitles[part - 1]}));
    }
    add(shape(0, at("number_box").c_str(), ShapeKind::Rectangle, 5, Fill::White, {50.0, d + 0.3, 20.0, 6.4}));
    add(data(
        label(0, at("number").c_str(), {50.5, d + 1.1, 19.0, 4.76}, 10, "b", Alignment::Center, kFixed, kClear, "")));
    add(label(0, at("date_caption").c_str(), {72.5, d + 1.9, 7.0, 3.7}, 7, "", Alignment::Left, kAuto, kClear, "Дата"));
    add(data(label(0, at("date").c_str(), {79.5, d + 1.7, 33.0, 3.9}, 7, "u", Alignment::Left, kFixed, kClear, "")));
    add(shape(0, at("okud_box").c_str(), ShapeKind::Rectangle, 3, Fill::White, {kBicColumn, d + 0.3, 29.74, 6.9}));
    add(memo(0, at("okud_caption").c_str(), {kBicColumn + 0.4, d + 0.5, 28.9, 3.6}, 5, "", Alignment::Center, kFixed,
             kClear, {"Код формы документа по ОКУД"}));
    add(shape(0, at("okud_rule").c_str(), ShapeKind::HorLine, 1, Fill::White, {kBicColumn, d + 3.6, 29.74, 0.5}));
    add(label(0, at("okud").c_str(), {kBicColumn, d + 3.7, 29.74, 3.4}, 7, "", Alignment::Center, kFixed, kClear,
              "0402001"));

    // От кого, and the sum in figures in its box with the two lines after it.
    add(label(0, at("payer_caption").c_str(), {kLeft, d + kRowPayer + 0.4, 9.0, 3.7}, 7, "", Alignment::Left, kAuto,
              kClear, "От кого"));
    add(data(
        memo(0, at("payer").c_str(), {30.5, d + kRowPayer, 63.6, 5.6}, 7, "", Alignment::Left, kFixed, kClear, {""})));
    add(shape(0, at("total_box").c_str(), ShapeKind::Rectangle, 5, Fill::White,
              {kColumn, d + kRowPayer, kRight - kColumn, 5.6}));
    add(label(0, at("total_caption").c_str(), {kColumn + 0.5, d + kRowPayer + 0.2, 10.0, 2.9}, 5, "", Alignment::Left,
              kAuto, kClear, "Сумма цифрами"));
    add(shape(0, at("total_line_1").c_str(), ShapeKind::HorLine, 2, Fill::White,
              {108.5, d + kRowPayer + 2.2, kRight - 109.0, 1.06}));
    add(shape(0, at("total_line_2").c_str(), ShapeKind::HorLine, 2, Fill::White,
              {108.5, d + kRowPayer + 3.2, kRight - 109.0, 1.06}));
    add(label(0, at("total").c_str(), {108.0, d + kRowPayer + 0.6, 4.0, 4.23}, 10, "b", Alignment::Left, kAuto, kWhite,
              ""));

    // Получатель with its INN; Дебет and Кредит with their accounts.
    add(label(0, at("recipient_caption").c_str(), {kLeft, d + kRowRecipient + 0.4, 12.0, 3.7}, 7, "", Alignment::Left,
              kAuto, kClear, "Получатель"));
    add(data(memo(0, at("recipient").c_str(), {34.0, d + kRowRecipient, 60.1, 5.6}, 7, "", Alignment::Left, kFixed,
                  kClear, {""})));
    add(label(0, at("inn_caption").c_str(), {kLeft, d + kRowInn + 0.3, 6.0, 3.7}, 7, "", Alignment::Left, kAuto, kClear,
              "ИНН"));
    add(data(
        label(0, at("inn").c_str(), {26.5, d + kRowInn + 0.2, 67.6, 3.9}, 7, "", Alignment::Left, kFixed, kClear, "")));
    add(shape(0, at("accounts_box").c_str(), ShapeKind::Rectangle, 5, Fill::White,
              {kColumn, d + kRowRecipient + 0.4, kRight - kColumn, 9.6}));
    add(shape(0, at("accounts_rule").c_str(), ShapeKind::HorLine, 1, Fill::White,
              {kColumn, d + kRowRecipient + 5.1, kRight - kColumn, 0.5}));
    add(label(0, at("debit_caption").c_str(), {kColumn + 0.5, d + kRowRecipient + 1.0, 9.0, 3.7}, 7, "b",
              Alignment::Left, kAuto, kClear, "Дебет"));
    add(label(0, at("debit_account_caption").c_str(), {105.0, d + kRowRecipient + 1.0, 8.0, 3.7}, 6, "",
              Alignment::Left, kAuto, kClear, "счет №"));
    add(data(label(0, at("debit").c_str(), {112.5, d + kRowRecipient + 1.0, 31.9, 3.8}, 8, "b", Alignment::Left, kFixed,
                   kClear, "")));
    add(label(0, at("credit_caption").c_str(), {kColumn + 0.5, d + kRowRecipient + 5.6, 9.0, 3.7}, 7, "b",
              Alignment::Left, kAuto, kClear, "Кредит"));
    add(label(0, at("credit_account_caption").c_str(), {105.0, d + kRowRecipient + 5.6, 8.0, 3.7}, 6, "",
              Alignment::Left, kAuto, kClear, "счет №"));
    add(data(label(0, at("credit").c_str(), {112.5, d + kRowRecipient + 5.6, 31.9, 3.8}, 8, "b", Alignment::Left,
                   kFixed, kClear, "")));

    // The two banks, each with its BIC after a rule.
    add(shape(0, at("banks_rule").c_str(), ShapeKind::HorLine, 2, Fill::White, {kLeft, d + kRuleBanks, kWidth, 1.06}));
    add(memo(0, at("depositor_bank_caption").c_str(), {kLeft, d + kRowDepositorBank + 0.2, 20.0, 4.0}, 5, "",
             Alignment::Left, kFixed, kClear, {"Наименование", "банка-вносителя"}));
    add(data(memo(0, at("depositor_bank").c_str(), {40.5, d + kRowDepositorBank, 74.0, 4.0}, 7, "", Alignment::Left,
                  kFixed, kClear, {""})));
    add(shape(0, at("bank_rule").c_str(), ShapeKind::HorLine, 1, Fill::White, {kLeft, d + kRuleBank, kWidth, 0.5}));
    add(memo(0, at("bank_caption").c_str(), {kLeft, d + kRowBank + 0.2, 20.0, 4.0}, 5, "", Alignment::Left, kFixed,
             kClear, {"Наименование", "банка-получателя"}));
    add(data(
        memo(0, at("bank").c_str(), {40.5, d + kRowBank, 74.0, 4.0}, 7, "", Alignment::Left, kFixed, kClear, {""})));
    add(shape(0, at("bic_rule").c_str(), ShapeKind::VertLine, 1, Fill::White,
              {kBicColumn, d + kRuleBanks, 0.5, kRuleWords - kRuleBanks}));
    add(label(0, at("depositor_bic_caption").c_str(), {kBicColumn + 0.5, d + kRowDepositorBank + 0.3, 6.0, 3.7}, 7, "",
              Alignment::Left, kAuto, kClear, "БИК"));
    add(data(label(0, at("depositor_bic").c_str(), {122.0, d + kRowDepositorBank + 0.1, 22.4, 3.9}, 8, "",
                   Alignment::Left, kFixed, kClear, "")));
    add(label(0, at("bic_caption").c_str(), {kBicColumn + 0.5, d + kRowBank + 0.3, 6.0, 3.7}, 7, "", Alignment::Left,
              kAuto, kClear, "БИК"));
    add(data(label(0, at("bic").c_str(), {122.0, d + kRowBank + 0.1, 22.4, 3.9}, 8, "b", Alignment::Left, kFixed,
                   kClear, "")));

    // The sum in words: the caption and line 1 in the first row, line 2, " руб.", the kopecks and " коп." in the
    // second. The bars strike the rest of each row: those after line 1 only where there is no line 2.
    add(shape(0, at("words_rule").c_str(), ShapeKind::HorLine, 2, Fill::White, {kLeft, d + kRuleWords, kWidth, 0.5}));
    add(shape(0, at("words_1_bar_1").c_str(), ShapeKind::Rectangle, 1, Fill::Black,
              {42.33, d + kRowWords1 + 2.3, kRight - 42.33 - 0.3, 0.26}));
    add(shape(0, at("words_1_bar_2").c_str(), ShapeKind::Rectangle, 1, Fill::Black,
              {42.33, d + kRowWords1 + 3.2, kRight - 42.33 - 0.3, 0.26}));
    add(shape(0, at("words_2_bar_1").c_str(), ShapeKind::Rectangle, 2, Fill::Black,
              {kLeft + 0.6, d + kRowWords2 + 2.3, 91.5, 0.26}));
    add(shape(0, at("words_2_bar_2").c_str(), ShapeKind::Rectangle, 2, Fill::Black,
              {kLeft + 0.6, d + kRowWords2 + 3.2, 91.5, 0.26}));
    add(shape(0, at("kopeck_bar_1").c_str(), ShapeKind::Rectangle, 2, Fill::Black,
              {118.89, d + kRowWords2 + 2.3, 15.17, 0.26}));
    add(shape(0, at("kopeck_bar_2").c_str(), ShapeKind::Rectangle, 2, Fill::Black,
              {118.89, d + kRowWords2 + 3.2, 15.17, 0.26}));
    add(label(0, at("words_1").c_str(), {42.16, d + kRowWords1, 25.4, 5.12}, 12, "bi", Alignment::Left, kAuto, kWhite,
              ""));
    add(label(0, at("words_2").c_str(), {kLeft, d + kRowWords2, 25.4, 5.12}, 12, "bi", Alignment::Left, kAuto, kWhite,
              ""));
    add(label(0, at("words_caption").c_str(), {kLeft, d + kRowWords1 + 1.0, 22.23, 3.88}, 8, "", Alignment::Left,
              kFixed, kWhite, "Сумма прописью"));
    add(label(0, at("rubles_caption").c_str(), {112.01, d + kRowWords2 + 1.0, 6.88, 3.88}, 8, "", Alignment::Left,
              kFixed, kWhite, " руб."));
    add(label(0, at("kopecks").c_str(), {123.65, d + kRowWords2 - 0.2, 4.5, 5.12}, 12, "b", Alignment::Left, kAuto,
              kWhite, ""));
    add(label(0, at("kopecks_caption").c_str(), {134.23, d + kRowWords2 + 1.0, 6.88, 3.88}, 8, "", Alignment::Left,
              kFixed, kWhite, " коп."));

    // The table of sources: source, symbol, sum; a header and four rows.
    constexpr double kSymbolLeft = 112.0;
    constexpr double kSumLeft = 122.5;
    const double top = d + kRuleTable;
    const double height = kTableHeader + form2014::kSourceRows * kTableRow;
    add(shape(0, at("sources_box").c_str(), ShapeKind::Rectangle, 3, Fill::White, {kLeft, top, kWidth, height}));
    add(shape(0, at("sources_symbol_rule").c_str(), ShapeKind::VertLine, 1, Fill::White,
              {kSymbolLeft, top, 0.5, height}));
    add(shape(0, at("sources_sum_rule").c_str(), ShapeKind::VertLine, 1, Fill::White, {kSumLeft, top, 0.5, height}));
    add(label(0, at("sources_caption").c_str(), {kLeft, top + 0.2, kSymbolLeft - kLeft, 2.8}, 6, "", Alignment::Center,
              kFixed, kClear, "Источник поступления"));
    add(label(0, at("symbol_caption").c_str(), {kSymbolLeft, top + 0.2, kSumLeft - kSymbolLeft, 2.8}, 6, "",
              Alignment::Center, kFixed, kClear, "Символ"));
    add(label(0, at("sum_caption").c_str(), {kSumLeft, top + 0.2, kRight - kSumLeft, 2.8}, 6, "", Alignment::Center,
              kFixed, kClear, "Сумма"));
    for (int row = 1; row <= form2014::kSourceRows; ++row) {
        const double y = top + kTableHeader + (row - 1) * kTableRow;
        const std::string r = form2014::item("sources_rule", part, row);
        add(shape(0, r.c_str(), ShapeKind::HorLine, 1, Fill::White, {kLeft, y, kWidth, 0.5}));
        add(data(label(0, form2014::item("source_name", part, row).c_str(),
                       {kLeft + 0.5, y + 0.05, kSymbolLeft - kLeft - 1.0, 2.85}, 7, "", Alignment::Left, kFixed, kClear,
                       "")));
        add(data(label(0, form2014::item("source_code", part, row).c_str(),
                       {kSymbolLeft + 0.3, y + 0.05, kSumLeft - kSymbolLeft - 0.6, 2.85}, 7, "", Alignment::Center,
                       kFixed, kClear, "")));
        add(data(label(0, form2014::item("source_sum", part, row).c_str(),
                       {kSumLeft + 0.5, y + 0.05, kRight - kSumLeft - 1.0, 2.85}, 7, "b", Alignment::Right, kFixed,
                       kClear, "")));
    }

    // The signatures: the depositor's, and the bank's officers'.
    const double s = d + kRowSigns;
    add(label(0, at("sign_depositor").c_str(), {kLeft, s, 22.0, 3.0}, 6, "", Alignment::Left, kAuto, kClear,
              "Подпись вносителя"));
    add(shape(0, at("sign_depositor_line").c_str(), ShapeKind::HorLine, 1, Fill::White, {40.0, s + 2.4, 20.0, 0.5}));
    add(label(0, at("sign_accountant").c_str(), {62.0, s, 26.0, 3.0}, 6, "", Alignment::Left, kAuto, kClear,
              "Бухгалтерский работник"));
    add(shape(0, at("sign_accountant_line").c_str(), ShapeKind::HorLine, 1, Fill::White, {86.0, s + 2.4, 18.0, 0.5}));
    add(label(0, at("sign_cashier").c_str(), {106.0, s, 22.0, 3.0}, 6, "", Alignment::Left, kAuto, kClear,
              "Кассовый работник"));
    add(shape(0, at("sign_cashier_line").c_str(), ShapeKind::HorLine, 1, Fill::White,
              {126.0, s + 2.4, kRight - 126.0, 0.5}));

    // Line 1 of the words ends by the block's right edge, line 2 before " руб.".
    named(items, at("words_1")).fit_right = kRight;
    named(items, at("words_2")).fit_right = 112.01;
}

// The stub torn off the announcement: beside it, in the free part of the sheet, after a cut line.
void add_stub(std::vector<DocItem::Init>& items) {
    int order = static_cast<int>(items.size()) + 1;
    const auto add = [&items, &order](DocItem::Init init) {
        init.order = order++;
        items.push_back(std::move(init));
    };
    add(shape(0, "stub_cut", ShapeKind::VertLine, 1, Fill::White, {148.5, 10.58, 0.5, 30.0}));
    add(shape(0, "stub_box", ShapeKind::Rectangle, 3, Fill::White, {151.5, 10.58, 50.0, 26.0}));
    add(memo(0, "stub_title", {152.5, 12.0, 48.0, 7.0}, 7, "b", Alignment::Center, kFixed, kClear,
             {"Отрывной талон", "к объявлению на взнос наличными"}));
    add(label(0, "stub_number_caption", {160.0, 23.3, 4.0, 3.7}, 8, "b", Alignment::Left, kAuto, kClear, "№"));
    add(shape(0, "stub_number_box", ShapeKind::Rectangle, 5, Fill::White, {166.0, 21.5, 20.0, 6.4}));
    DocItem::Init number = label(0, std::string(form2014::kStubNumber).c_str(), {166.5, 22.3, 19.0, 4.76}, 10, "b",
                                 Alignment::Center, kFixed, kClear, "");
    number.fit_box = true;
    add(std::move(number));
}

// The black bars between the parts.
void add_bars(std::vector<DocItem::Init>& items) {
    int order = static_cast<int>(items.size()) + 1;
    for (const auto& [name, top] : {std::pair{"part_bar_1", kPartTops[1] - 0.5}, {"part_bar_2", kPartTops[2] - 0.5}}) {
        items.push_back(shape(order++, name, ShapeKind::Rectangle, 2, Fill::Black, {kLeft, top, kWidth + 0.17, 0.35}));
    }
}

}  // namespace

namespace form2014 {

std::string item(std::string_view field, int part) { return std::string(field) + "_" + std::to_string(part); }

std::string item(std::string_view field, int part, int row) { return item(field, part) + "_" + std::to_string(row); }

}  // namespace form2014

std::vector<DocItem::Init> form2014_items() {
    std::vector<DocItem::Init> items;
    for (int part = 1; part <= form2014::kParts; ++part) {
        add_part(items, part);
    }
    add_bars(items);
    add_stub(items);
    return items;
}

}  // namespace tarilon
