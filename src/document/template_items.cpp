// The deposit form's items: the constant table the template is built from, in drawing order.
// Texts are written in UTF-8 here and held in Windows-1251 by the template.
#include "document/template_items.h"

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "document/form_items.h"
#include "document/item_rows.h"

namespace tarilon {
namespace {

using namespace item_rows;

// The amount in words must be read whole: its first line ends by the words
// area's right edge (that of the rule under the area), its second line before
// the white " руб." label that is painted over it.
void limit_words_lines(std::vector<DocItem::Init>& items) {
    struct Limit {
        std::string_view line, edge;
        bool edge_is_right;
    };
    for (const Limit& limit :
         {Limit{form::kWordsFirstLines[0], "QRShape12", true}, Limit{form::kWordsFirstLines[1], "QRShape24", true},
          Limit{form::kWordsSecondLines[0], "QRLabel11", false},
          Limit{form::kWordsSecondLines[1], "QRLabel32", false}}) {
        const DocItem::Init& edge = named(items, limit.edge);
        named(items, limit.line).fit_right = limit.edge_is_right ? edge.left + edge.width : edge.left;
    }
}

// The wrapped texts of data (depositor, bank, recipient, the sources line, the
// receipt's date, the order's BIC places) are printed whole where their box
// can hold them in smaller type.
void fit_data_texts(std::vector<DocItem::Init>& items) {
    for (const form::Names group :
         {form::Names(form::kPayers), form::Names(form::kBanks), form::Names(form::kRecipients),
          form::Names(form::kSourceLines), form::Names(form::kNumbers)}) {
        for (const std::string_view name : group) {
            named(items, name).fit_box = true;
        }
    }
    for (const std::string_view name : {form::kDates[1], form::kCodeFieldBicValue, form::kBankFieldBicValue}) {
        named(items, name).fit_box = true;
    }
}

// The order's table of partial sums by code: a partial sum ends before the
// rule between the columns "частные" and "символы", a code before the table's
// right border; each is set smaller and narrower where it would run over.
void limit_partial_sums(std::vector<DocItem::Init>& items) {
    const DocItem::Init& rule = named(items, "QRShape34");    // between the two columns
    const DocItem::Init& border = named(items, "QRShape33");  // the table's frame
    for (const form::PartialRow& row : form::kPartialRows) {
        DocItem::Init& sum = named(items, row.sum);
        sum.fit_right = rule.left;
        sum.fit_box = true;
        DocItem::Init& code = named(items, row.code);
        code.fit_right = border.left + border.width;
        code.fit_box = true;
    }
}

// The figures in the frames of the form's right-hand column: the settlement
// and debit accounts, the totals in figures and the credit box's BIC end
// before the right side of the frame they stand in.
void limit_to_frames(std::vector<DocItem::Init>& items) {
    struct InFrame {
        std::string_view item, frame;
    };
    for (const InFrame& f : {
             InFrame{form::kAccounts[0], "QRShape3"},
             InFrame{form::kAccounts[1], "QRShape16"},
             InFrame{form::kAccounts[2], "QRShape32"},
             InFrame{form::kDebitAccount, "QRShape31"},
             InFrame{form::kTotalFigures[0], "QRShape3"},
             InFrame{form::kTotalFigures[1], "QRShape16"},
             InFrame{form::kTotalFigures[2], "QRShape28"},
             InFrame{form::kCreditBoxBicValue, "QRShape32"},
         }) {
        const DocItem::Init& frame = named(items, f.frame);
        DocItem::Init& text = named(items, f.item);
        text.fit_right = frame.left + frame.width;
        text.fit_box = true;
    }
}

}  // namespace

std::vector<DocItem::Init> built_in_items() {
    // Columns: drawing order, name, {left, top, width, height} in mm, then for text items the font size in
    // points, the style, the alignment, auto-size, white box and the text; for shapes the shape, pen and fill.
    // Every hatch line (QRShape100-120, b2_line_1-22) lies 0.441 mm below the one before it.
    // clang-format off
    std::vector<DocItem::Init> items = {
    shape(1, "z_line_2", ShapeKind::Rectangle, 3, Fill::Black, {20.11, 113.24, 124.35, 0.26}),  // lower thick strike line through the first words line (black bar)
    shape(2, "z_line_1", ShapeKind::Rectangle, 3, Fill::Black, {20.11, 112.36, 124.35, 0.26}),  // upper thick strike line through the first words line (black bar)
    shape(3, "hor_line_3", ShapeKind::Rectangle, 2, Fill::Black, {42.33, 54.06, 69.50, 0.26}),  // upper thick strike line through the second words line (black bar)
    shape(4, "hor_line_4", ShapeKind::Rectangle, 2, Fill::Black, {42.33, 54.95, 69.50, 0.26}),  // lower thick strike line through the second words line (black bar)
    label(5, "QRLabel72", {42.16, 51.86, 24.34, 5.12}, 12, "bi", Alignment::Left, kAuto, kWhite, "одна тысяча"),  // amount in words, second line (placeholder)
    shape(6, "z_line_4", ShapeKind::Rectangle, 2, Fill::Black, {42.33, 117.21, 69.50, 0.26}),  // upper thick strike line through the second words line (black bar)
    shape(7, "z_line_3", ShapeKind::Rectangle, 2, Fill::Black, {42.33, 118.09, 69.50, 0.26}),  // lower thick strike line through the second words line (black bar)
    label(8, "QRLabel71", {42.16, 115.09, 24.34, 5.82}, 12, "bi", Alignment::Left, kAuto, kWhite, "одна тысяча"),  // amount in words, second line (placeholder)
    shape(9, "QRShape118", ShapeKind::HorLine, 1, Fill::White, {19.93, 54.508, 124.53, 0.18}),  // background hatch of the announcement's amount-in-words area, line 19
    shape(10, "hor_line_2", ShapeKind::Rectangle, 1, Fill::Black, {20.02, 50.09, 124.35, 0.26}),  // lower thick strike line through the first words line (black bar)
    shape(11, "hor_line_1", ShapeKind::Rectangle, 1, Fill::Black, {20.02, 49.21, 124.35, 0.26}),  // upper thick strike line through the first words line (black bar)
    shape(12, "QRShape33", ShapeKind::Rectangle, 5, Fill::White, {110.42, 166.51, 35.10, 17.64}),  // box of the partial-sums/symbols table
    shape(13, "QRShape31", ShapeKind::Rectangle, 5, Fill::White, {60.50, 150.11, 50.09, 4.94}),  // box of the debit account
    shape(14, "QRShape28", ShapeKind::Rectangle, 5, Fill::White, {110.42, 150.11, 35.10, 11.99}),  // box of the total amount
    shape(15, "QRShape39", ShapeKind::HorLine, 2, Fill::White, {111.48, 155.40, 32.98, 1.06}),  // lower of the two lines extending the total in figures
    shape(16, "QRShape38", ShapeKind::HorLine, 2, Fill::White, {111.48, 154.16, 32.98, 1.06}),  // upper of the two lines extending the total in figures
    memo(17, "QRMemo9", {19.93, 85.72, 60.94, 11.82}, 7, "", Alignment::Left, kFixed, kClear, {"Для зачисл.на счет № на счет № на счет № на счет № на счет №"}),  // depositor name (placeholder)
    memo(18, "QRMemo6", {19.93, 24.34, 59.09, 9.70}, 7, "", Alignment::Left, kFixed, kClear, {"Для зачисл.на счет № на счет № на счет № на счет № на счет №"}),  // depositor name (placeholder)
    memo(19, "QRMemo5", {35.98, 33.87, 56.53, 6.53}, 7, "", Alignment::Left, kFixed, kClear, {"                             Для зачисл.на счет № на счет № на счет № на счет № на счет №"}),  // recipient bank name (placeholder)
    memo(20, "QRMemo1", {43.74, 10.58, 28.75, 6.53}, 8, "b", Alignment::Left, kFixed, kClear, {"ОБЪЯВЛЕНИЕ    №", "на взнос наличными"}),  // part title, two lines
    shape(21, "QRShape1", ShapeKind::Rectangle, 5, Fill::White, {74.44, 10.58, 19.93, 10.05}),  // box for the slip's number, after the title (filled by slip_number_N)
    shape(22, "QRShape3", ShapeKind::Rectangle, 5, Fill::White, {94.54, 24.34, 50.09, 22.05}),  // box around account number and amount in figures
    shape(23, "QRShape4", ShapeKind::Rectangle, 3, Fill::White, {114.65, 10.58, 29.99, 10.94}),  // box around the form-code block
    memo(24, "QRMemo2", {116.42, 11.11, 26.63, 6.70}, 8, "", Alignment::Center, kFixed, kClear, {"КОД формы", "документа по ОКУД"}),  // form-code caption, two lines, centred
    shape(25, "QRShape5", ShapeKind::HorLine, 1, Fill::White, {114.65, 17.64, 29.99, 1.06}),  // line inside the form-code box, between caption and code
    label(26, "QRLabel1", {95.07, 25.93, 37.31, 4.23}, 10, "b", Alignment::Left, kAuto, kWhite, "40501810400000000207"),  // account number (placeholder)
    memo(27, "QRMemo4", {82.02, 24.34, 12.61, 6.53}, 7, "", Alignment::Left, kFixed, kClear, {"Для зачисл.", "на счет №"}),  // caption of the account number, two lines
    label(28, "QRLabel2", {108.83, 41.80, 20.90, 4.23}, 8, "", Alignment::Left, kAuto, kClear, "Сумма цифрами"),  // caption under the amount in figures
    shape(29, "QRShape6", ShapeKind::HorLine, 2, Fill::White, {95.60, 35.45, 49.04, 1.06}),  // upper of the two lines extending the amount in figures
    shape(30, "QRShape7", ShapeKind::HorLine, 2, Fill::White, {95.60, 36.51, 49.04, 1.06}),  // lower of the two lines extending the amount in figures
    shape(31, "QRShape8", ShapeKind::HorLine, 2, Fill::White, {19.93, 33.34, 124.35, 1.06}),  // rule under the account-number row, full width
    label(32, "QRLabel3", {95.07, 34.40, 3.97, 4.23}, 10, "b", Alignment::Left, kAuto, kWhite, "56"),  // total amount in figures (placeholder)
    shape(33, "QRShape9", ShapeKind::HorLine, 2, Fill::White, {19.93, 39.69, 74.61, 1.06}),  // rule under the bank row (left of the box)
    label(34, "QRLabel4", {19.93, 40.30, 11.64, 4.23}, 6, "", Alignment::Left, kAuto, kClear, "Получатель"),  // caption of the recipient field
    label(35, "QRLabel5", {31.93, 40.39, 62.00, 6.26}, 5, "", Alignment::Left, kFixed, kWhite, "он же"),  // recipient name (placeholder)
    label(36, "QRLabel7", {51.86, 17.46, 18.52, 3.88}, 7, "u", Alignment::Right, kAuto, kWhite, "13 августа 2003г."),  // date (placeholder)
    label(37, "QRLabel8", {30.52, 21.17, 5.82, 3.70}, 7, "", Alignment::Left, kAuto, kClear, "ИНН"),  // caption of the INN
    label(38, "QRLabel9", {36.87, 21.17, 6.88, 3.88}, 7, "", Alignment::Left, kAuto, kClear, "10293"),  // INN value (placeholder)
    label(39, "QRLabel13", {19.93, 33.78, 16.14, 3.88}, 6, "", Alignment::Left, kFixed, kClear, "Банк получателя"),  // caption of the recipient bank field
    label(40, "QRLabel14", {19.93, 21.17, 8.47, 3.70}, 7, "", Alignment::Left, kAuto, kClear, "От кого"),  // caption of the depositor field
    memo(41, "QRMemo7", {19.93, 57.15, 124.71, 6.53}, 7, "", Alignment::Left, kFixed, kClear, {"Источник взноса - "}),  // source of deposit line (placeholder)
    label(42, "QRLabel15", {19.93, 64.03, 21.17, 4.23}, 7, "", Alignment::Left, kAuto, kClear, "Подпись вносителя "),  // caption of the depositor's signature
    label(43, "QRLabel16", {85.55, 64.03, 11.64, 4.23}, 7, "b", Alignment::Left, kAuto, kClear, "Бухгалтер"),  // caption of the accountant's signature
    label(44, "QRLabel17", {85.55, 67.20, 29.28, 4.23}, 7, "b", Alignment::Left, kFixed, kClear, "Деньги принял кассир"),  // caption of the cashier's signature
    label(45, "QRLabel18", {123.65, 18.34, 11.38, 4.23}, 8, "", Alignment::Left, kAuto, kClear, "0402001"),  // form code
    label(46, "QRLabel6", {19.93, 46.92, 25.40, 5.12}, 12, "bi", Alignment::Left, kAuto, kWhite, "Одна тысяча"),  // amount in words, first line (placeholder)
    memo(47, "QRMemo3", {49.04, 73.20, 25.58, 5.12}, 8, "b", Alignment::Left, kFixed, kClear, {"КВИТАНЦИЯ №"}),  // part title
    shape(48, "QRShape14", ShapeKind::Rectangle, 5, Fill::White, {74.44, 71.61, 19.93, 10.05}),  // box for the slip's number, after the title (filled by slip_number_N)
    shape(49, "QRShape16", ShapeKind::Rectangle, 5, Fill::White, {94.54, 87.84, 50.09, 22.05}),  // box around account number and amount in figures
    label(50, "QRLabel20", {95.07, 89.43, 37.31, 4.23}, 10, "b", Alignment::Left, kAuto, kWhite, "40501810400000000207"),  // account number (placeholder)
    shape(51, "QRShape17", ShapeKind::HorLine, 2, Fill::White, {19.93, 96.84, 124.35, 1.06}),  // rule under the account-number row, full width
    shape(52, "QRShape18", ShapeKind::HorLine, 2, Fill::White, {95.60, 98.95, 49.04, 1.06}),  // upper of the two lines extending the amount in figures
    shape(53, "QRShape19", ShapeKind::HorLine, 2, Fill::White, {95.60, 100.01, 49.04, 1.06}),  // lower of the two lines extending the amount in figures
    label(54, "QRLabel21", {95.07, 97.90, 3.97, 4.23}, 10, "b", Alignment::Left, kAuto, kWhite, "56"),  // total amount in figures (placeholder)
    label(55, "QRLabel22", {108.83, 105.30, 17.46, 4.23}, 7, "", Alignment::Left, kAuto, kClear, "Сумма цифрами"),  // caption under the amount in figures
    shape(56, "QRShape20", ShapeKind::HorLine, 2, Fill::White, {19.93, 102.83, 74.61, 1.06}),  // rule under the bank row (left of the box)
    memo(57, "QRMemo8", {35.98, 97.37, 57.15, 5.73}, 7, "", Alignment::Left, kFixed, kClear, {"                             Для зачисл.на счет № на счет № на счет № на счет № на счет №"}),  // recipient bank name (placeholder)
    label(58, "QRLabel23", {19.93, 97.19, 16.14, 3.09}, 6, "", Alignment::Left, kFixed, kClear, "Банк получателя"),  // caption of the recipient bank field
    label(59, "QRLabel24", {45.86, 77.79, 24.87, 3.88}, 7, "u", Alignment::Right, kFixed, kWhite, "13 августа 2003г."),  // date (placeholder)
    label(60, "QRLabel25", {29.46, 82.55, 5.82, 3.70}, 7, "", Alignment::Left, kAuto, kWhite, "ИНН"),  // caption of the INN
    label(61, "QRLabel26", {35.81, 82.55, 6.88, 3.88}, 7, "", Alignment::Left, kAuto, kWhite, "10293"),  // INN value (placeholder)
    label(62, "QRLabel27", {19.93, 82.55, 8.47, 3.70}, 7, "", Alignment::Left, kAuto, kClear, "От кого"),  // caption of the depositor field
    memo(63, "QRMemo10", {81.84, 87.84, 12.79, 6.53}, 7, "", Alignment::Left, kFixed, kClear, {"Для зачисл.", "на счет №"}),  // caption of the account number, two lines
    label(64, "QRLabel28", {19.93, 103.54, 11.64, 4.15}, 6, "", Alignment::Left, kAuto, kClear, "Получатель"),  // caption of the recipient field
    label(65, "QRLabel29", {31.75, 103.54, 62.18, 6.61}, 5, "", Alignment::Left, kFixed, kWhite, "он же"),  // recipient name (placeholder)
    label(66, "QRLabel30", {19.93, 110.07, 25.40, 5.12}, 12, "bi", Alignment::Left, kAuto, kWhite, "Одна тысяча"),  // amount in words, first line (placeholder)
    memo(67, "QRMemo11", {19.93, 119.94, 124.71, 6.53}, 7, "", Alignment::Left, kFixed, kClear, {"Источник взноса - "}),  // source of deposit line (placeholder)
    label(68, "QRLabel34", {20.99, 128.59, 6.61, 4.23}, 8, "", Alignment::Left, kAuto, kClear, "М.П."),  // caption of the place of the stamp
    label(69, "QRLabel35", {49.57, 128.59, 15.08, 4.23}, 8, "b", Alignment::Left, kAuto, kClear, "Бухгалтер"),  // caption of the accountant's signature
    label(70, "QRLabel36", {92.96, 128.59, 30.69, 4.23}, 8, "b", Alignment::Left, kAuto, kClear, "Деньги принял кассир"),  // caption of the cashier's signature
    memo(71, "QRMemo12", {55.39, 135.82, 17.11, 4.06}, 8, "b", Alignment::Right, kFixed, kClear, {"ОРДЕР №", ""}),  // part title (right-aligned; second line empty)
    shape(72, "QRShape26", ShapeKind::Rectangle, 5, Fill::White, {74.44, 134.06, 19.93, 10.05}),  // box for the slip's number, after the title (filled by slip_number_N)
    label(73, "QRLabel38", {53.98, 139.17, 18.52, 3.88}, 7, "u", Alignment::Right, kAuto, kClear, "13 августа 2003г."),  // date (placeholder)
    label(74, "QRLabel39", {31.57, 142.88, 5.82, 3.70}, 7, "", Alignment::Left, kAuto, kClear, "ИНН"),  // caption of the INN
    label(75, "QRLabel40", {19.93, 142.88, 8.47, 3.70}, 7, "", Alignment::Left, kAuto, kClear, "От кого"),  // caption of the depositor field
    memo(76, "QRMemo13", {19.93, 146.40, 40.04, 15.70}, 7, "", Alignment::Left, kFixed, kClear, {"Для зачисл.на счет № на счет № на счет № на счет № на счет №"}),  // depositor name (placeholder)
    label(77, "QRLabel41", {38.98, 142.88, 6.88, 3.88}, 7, "", Alignment::Left, kAuto, kClear, "10293"),  // INN value (placeholder)
    shape(78, "QRShape29", ShapeKind::HorLine, 2, Fill::White, {19.93, 125.77, 124.53, 1.06}),  // rule under the source line, full width
    shape(79, "QRShape30", ShapeKind::HorLine, 2, Fill::White, {19.93, 62.97, 124.53, 1.06}),  // rule under the source line, full width
    shape(80, "QRShape34", ShapeKind::VertLine, 1, Fill::White, {128.41, 166.51, 1.06, 17.64}),  // vertical divider between partial sums and symbols
    label(81, "QRLabel42", {110.95, 152.93, 4.50, 5.12}, 12, "b", Alignment::Left, kAuto, kWhite, "56"),  // total amount in figures (placeholder)
    label(82, "QRLabel44", {61.21, 151.17, 7.67, 3.88}, 7, "", Alignment::Left, kAuto, kClear, "счет №"),  // caption of the debit account number
    label(83, "QRLabel46", {71.79, 151.17, 8.20, 3.88}, 8, "b", Alignment::Left, kAuto, kClear, "20202"),  // debit account number (placeholder)
    label(84, "QRLabel47", {123.65, 147.46, 7.41, 3.35}, 7, "", Alignment::Left, kAuto, kClear, "Сумма"),  // caption above the total box
    label(85, "QRLabel48", {123.65, 158.57, 7.41, 3.88}, 7, "", Alignment::Left, kAuto, kClear, "Общая"),  // caption under the total
    label(86, "QRLabel49", {79.20, 146.40, 9.26, 3.88}, 8, "b", Alignment::Left, kAuto, kClear, "ДЕБЕТ"),  // caption of the debit block
    label(87, "QRLabel50", {78.14, 158.04, 11.91, 3.88}, 8, "b", Alignment::Left, kAuto, kClear, "КРЕДИТ"),  // caption of the credit block
    label(88, "QRLabel51", {130.00, 162.63, 9.53, 3.88}, 7, "", Alignment::Left, kAuto, kClear, "символы"),  // column caption of the symbols (source codes)
    label(89, "QRLabel52", {112.01, 162.63, 8.73, 3.88}, 7, "", Alignment::Left, kAuto, kClear, "частные"),  // column caption of the partial sums
    shape(90, "QRShape41", ShapeKind::HorLine, 2, Fill::White, {19.58, 162.01, 41.27, 0.09}),  // rule above the bank block (left column)
    shape(91, "QRShape42", ShapeKind::HorLine, 2, Fill::White, {19.58, 171.45, 41.27, 0.71}),  // rule between the bank block and the recipient block (left column)
    shape(92, "QRShape43", ShapeKind::HorLine, 2, Fill::White, {19.76, 184.15, 41.10, 0.09}),  // rule under the recipient block (left column)
    label(93, "QRLabel54", {19.93, 162.10, 18.87, 3.88}, 7, "", Alignment::Left, kFixed, kClear, "Банк получателя"),  // caption of the recipient bank field
    label(94, "QRLabel55", {19.93, 165.10, 25.31, 6.53}, 5, "", Alignment::Left, kFixed, kClear, "Банк получателя"),  // recipient bank name (placeholder)
    label(95, "QRLabel56", {19.93, 171.63, 12.96, 3.88}, 7, "", Alignment::Left, kAuto, kClear, "Получатель"),  // caption of the recipient field
    label(96, "QRLabel57", {19.93, 174.45, 40.13, 9.79}, 5, "", Alignment::Left, kFixed, kClear, "он же"),  // recipient name (placeholder)
    memo(97, "QRMemo14", {19.93, 184.50, 124.71, 8.11}, 7, "", Alignment::Left, kFixed, kClear, {"Источник взноса - "}),  // source of deposit line (placeholder)
    label(98, "QRLabel58", {22.05, 193.15, 15.08, 4.23}, 8, "b", Alignment::Left, kAuto, kClear, "Бухгалтер"),  // caption of the accountant's signature
    label(99, "QRLabel59", {66.50, 193.15, 9.79, 4.23}, 8, "b", Alignment::Left, kAuto, kClear, "Кассир"),  // caption of the cashier's signature
    shape(100, "QRShape44", ShapeKind::HorLine, 2, Fill::White, {111.48, 167.57, 17.11, 1.06}),  // upper line extending partial sum 1
    shape(101, "QRShape45", ShapeKind::HorLine, 2, Fill::White, {111.48, 168.63, 17.11, 1.06}),  // lower line extending partial sum 1
    label(102, "QRLabel60", {110.95, 166.78, 3.44, 4.06}, 9, "", Alignment::Left, kAuto, kWhite, "56"),  // partial sum, row 1 (placeholder)
    shape(103, "QRShape32", ShapeKind::Rectangle, 5, Fill::White, {60.50, 162.10, 50.09, 22.05}),  // box of the credit block (account and BIC)
    label(104, "QRLabel45", {71.79, 179.39, 37.31, 4.23}, 10, "b", Alignment::Left, kAuto, kWhite, "40501810400000000207"),  // credit account number (placeholder)
    label(105, "QRLabel43", {61.21, 180.27, 7.67, 3.88}, 7, "", Alignment::Left, kAuto, kClear, "счет №"),  // caption of the credit account number
    label(106, "QRLabel63", {135.29, 166.78, 3.44, 4.06}, 9, "", Alignment::Left, kAuto, kWhite, "56"),  // symbol (source code), row 1 (placeholder)
    label(107, "QRLabel67", {135.29, 170.92, 3.44, 4.06}, 9, "", Alignment::Left, kAuto, kWhite, "56"),  // symbol (source code), row 2 (placeholder)
    label(108, "QRLabel68", {135.29, 175.15, 3.44, 4.06}, 9, "", Alignment::Left, kAuto, kClear, "56"),  // symbol (source code), row 3 (placeholder)
    label(109, "QRLabel69", {135.29, 179.39, 3.44, 4.06}, 9, "", Alignment::Left, kAuto, kWhite, "56"),  // symbol (source code), row 4 (placeholder)
    shape(110, "QRShape46", ShapeKind::HorLine, 2, Fill::White, {111.48, 171.80, 17.11, 1.06}),  // upper line extending partial sum 2
    shape(111, "QRShape47", ShapeKind::HorLine, 2, Fill::White, {111.48, 172.86, 17.11, 1.06}),  // lower line extending partial sum 2
    label(112, "QRLabel64", {110.95, 170.92, 3.44, 4.06}, 9, "", Alignment::Left, kAuto, kWhite, "56"),  // partial sum, row 2 (placeholder)
    shape(113, "QRShape48", ShapeKind::HorLine, 2, Fill::White, {111.48, 176.04, 17.11, 1.06}),  // upper line extending partial sum 3
    shape(114, "QRShape49", ShapeKind::HorLine, 2, Fill::White, {111.48, 177.09, 17.11, 1.06}),  // lower line extending partial sum 3
    label(115, "QRLabel65", {110.95, 175.15, 3.44, 4.06}, 9, "", Alignment::Left, kAuto, kWhite, "56"),  // partial sum, row 3 (placeholder)
    shape(116, "QRShape50", ShapeKind::HorLine, 2, Fill::White, {111.48, 180.27, 17.11, 1.06}),  // upper line extending partial sum 4
    shape(117, "QRShape51", ShapeKind::HorLine, 2, Fill::White, {111.48, 181.33, 17.11, 1.06}),  // lower line extending partial sum 4
    label(118, "QRLabel66", {110.95, 179.39, 3.44, 4.06}, 9, "", Alignment::Left, kAuto, kWhite, "56"),  // partial sum, row 4 (placeholder)
    shape(119, "QRShape15", ShapeKind::Rectangle, 3, Fill::White, {114.83, 71.61, 29.99, 3.62}),  // box around the form code
    label(120, "QRLabel19", {125.06, 71.97, 9.53, 3.88}, 7, "", Alignment::Left, kAuto, kClear, "0402001"),  // form code
    shape(121, "QRShape27", ShapeKind::Rectangle, 3, Fill::White, {114.83, 134.06, 29.99, 3.62}),  // box around the form code
    label(122, "QRLabel37", {123.65, 134.41, 9.53, 4.23}, 7, "", Alignment::Left, kAuto, kClear, "0402001"),  // form code
    shape(123, "hor_line_5", ShapeKind::Rectangle, 2, Fill::Black, {118.89, 53.62, 15.17, 0.26}),  // upper thick strike line in the kopecks position (black bar)
    shape(124, "hor_line_6", ShapeKind::Rectangle, 2, Fill::Black, {118.89, 54.50, 15.17, 0.26}),  // lower thick strike line in the kopecks position (black bar)
    shape(125, "QRShape100", ShapeKind::HorLine, 1, Fill::White, {19.93, 46.57, 124.53, 0.18}),  // background hatch of the announcement's amount-in-words area, line 1
    shape(126, "QRShape101", ShapeKind::HorLine, 1, Fill::White, {19.93, 47.011, 124.53, 0.18}),  // background hatch of the announcement's amount-in-words area, line 2
    shape(127, "QRShape102", ShapeKind::HorLine, 1, Fill::White, {19.93, 47.452, 124.53, 0.18}),  // background hatch of the announcement's amount-in-words area, line 3
    shape(128, "QRShape103", ShapeKind::HorLine, 1, Fill::White, {19.93, 47.893, 124.53, 0.18}),  // background hatch of the announcement's amount-in-words area, line 4
    shape(129, "QRShape104", ShapeKind::HorLine, 1, Fill::White, {19.93, 48.334, 124.53, 0.18}),  // background hatch of the announcement's amount-in-words area, line 5
    shape(130, "QRShape106", ShapeKind::HorLine, 1, Fill::White, {19.93, 49.216, 124.53, 0.18}),  // background hatch of the announcement's amount-in-words area, line 7
    shape(131, "QRShape107", ShapeKind::HorLine, 1, Fill::White, {19.93, 49.657, 124.53, 0.18}),  // background hatch of the announcement's amount-in-words area, line 8
    shape(132, "QRShape108", ShapeKind::HorLine, 1, Fill::White, {19.93, 50.098, 124.53, 0.18}),  // background hatch of the announcement's amount-in-words area, line 9
    shape(133, "QRShape109", ShapeKind::HorLine, 1, Fill::White, {19.93, 50.539, 124.53, 0.18}),  // background hatch of the announcement's amount-in-words area, line 10
    shape(134, "QRShape110", ShapeKind::HorLine, 1, Fill::White, {19.93, 50.98, 124.53, 0.18}),  // background hatch of the announcement's amount-in-words area, line 11
    shape(135, "QRShape111", ShapeKind::HorLine, 1, Fill::White, {19.93, 51.421, 124.53, 0.18}),  // background hatch of the announcement's amount-in-words area, line 12
    shape(136, "QRShape112", ShapeKind::HorLine, 1, Fill::White, {19.93, 51.862, 124.53, 0.18}),  // background hatch of the announcement's amount-in-words area, line 13
    shape(137, "QRShape113", ShapeKind::HorLine, 1, Fill::White, {19.93, 52.303, 124.53, 0.18}),  // background hatch of the announcement's amount-in-words area, line 14
    shape(138, "QRShape114", ShapeKind::HorLine, 1, Fill::White, {19.93, 52.744, 124.53, 0.18}),  // background hatch of the announcement's amount-in-words area, line 15
    shape(139, "QRShape115", ShapeKind::HorLine, 1, Fill::White, {19.93, 53.185, 124.53, 0.18}),  // background hatch of the announcement's amount-in-words area, line 16
    shape(140, "QRShape116", ShapeKind::HorLine, 1, Fill::White, {19.93, 53.626, 124.53, 0.18}),  // background hatch of the announcement's amount-in-words area, line 17
    shape(141, "QRShape117", ShapeKind::HorLine, 1, Fill::White, {19.93, 54.067, 124.53, 0.18}),  // background hatch of the announcement's amount-in-words area, line 18
    shape(142, "QRShape119", ShapeKind::HorLine, 1, Fill::White, {19.93, 54.949, 124.53, 0.18}),  // background hatch of the announcement's amount-in-words area, line 20
    shape(143, "QRShape120", ShapeKind::HorLine, 1, Fill::White, {19.93, 55.39, 124.53, 0.18}),  // background hatch of the announcement's amount-in-words area, line 21
    shape(144, "QRShape12", ShapeKind::HorLine, 2, Fill::White, {19.93, 55.56, 124.53, 1.06}),  // rule under the amount-in-words area, full width
    label(145, "QRLabel62", {123.65, 50.80, 4.50, 5.12}, 12, "b", Alignment::Left, kAuto, kWhite, "10"),  // kopecks in figures (placeholder)
    label(146, "QRLabel11", {112.01, 52.21, 6.88, 3.88}, 8, "", Alignment::Left, kFixed, kWhite, " руб."),  // rubles caption after the words
    label(147, "QRLabel12", {134.23, 52.12, 6.88, 3.88}, 8, "", Alignment::Left, kFixed, kWhite, " коп."),  // kopecks caption
    shape(148, "QRShape105", ShapeKind::HorLine, 1, Fill::White, {19.93, 48.775, 124.53, 0.18}),  // background hatch of the announcement's amount-in-words area, line 6
    shape(149, "QRShape13", ShapeKind::Rectangle, 2, Fill::Black, {19.93, 71.44, 124.88, 0.35}),  // black bar separating ОБЪЯВЛЕНИЕ from КВИТАНЦИЯ
    shape(150, "QRShape25", ShapeKind::Rectangle, 2, Fill::Black, {19.93, 133.88, 124.88, 0.35}),  // black bar separating КВИТАНЦИЯ from ОРДЕР
    shape(151, "b2_line_1", ShapeKind::HorLine, 1, Fill::White, {19.93, 109.71, 124.53, 0.18}),  // background hatch of the receipt's amount-in-words area, line 1
    shape(152, "b2_line_2", ShapeKind::HorLine, 1, Fill::White, {19.93, 110.151, 124.53, 0.18}),  // background hatch of the receipt's amount-in-words area, line 2
    shape(153, "b2_line_3", ShapeKind::HorLine, 1, Fill::White, {19.93, 110.592, 124.53, 0.18}),  // background hatch of the receipt's amount-in-words area, line 3
    shape(154, "b2_line_4", ShapeKind::HorLine, 1, Fill::White, {19.93, 111.033, 124.53, 0.18}),  // background hatch of the receipt's amount-in-words area, line 4
    shape(155, "b2_line_5", ShapeKind::HorLine, 1, Fill::White, {19.93, 111.474, 124.53, 0.18}),  // background hatch of the receipt's amount-in-words area, line 5
    shape(156, "b2_line_6", ShapeKind::HorLine, 1, Fill::White, {19.93, 111.915, 124.53, 0.18}),  // background hatch of the receipt's amount-in-words area, line 6
    shape(157, "b2_line_7", ShapeKind::HorLine, 1, Fill::White, {19.93, 112.356, 124.53, 0.18}),  // background hatch of the receipt's amount-in-words area, line 7
    shape(158, "b2_line_8", ShapeKind::HorLine, 1, Fill::White, {19.93, 112.797, 124.53, 0.18}),  // background hatch of the receipt's amount-in-words area, line 8
    shape(159, "b2_line_9", ShapeKind::HorLine, 1, Fill::White, {19.93, 113.238, 124.53, 0.18}),  // background hatch of the receipt's amount-in-words area, line 9
    shape(160, "b2_line_10", ShapeKind::HorLine, 1, Fill::White, {19.93, 113.679, 124.53, 0.18}),  // background hatch of the receipt's amount-in-words area, line 10
    shape(161, "b2_line_11", ShapeKind::HorLine, 1, Fill::White, {19.93, 114.12, 124.53, 0.18}),  // background hatch of the receipt's amount-in-words area, line 11
    shape(162, "b2_line_12", ShapeKind::HorLine, 1, Fill::White, {19.93, 114.561, 124.53, 0.18}),  // background hatch of the receipt's amount-in-words area, line 12
    shape(163, "b2_line_13", ShapeKind::HorLine, 1, Fill::White, {19.93, 115.002, 124.53, 0.18}),  // background hatch of the receipt's amount-in-words area, line 13
    shape(164, "b2_line_15", ShapeKind::HorLine, 1, Fill::White, {19.93, 115.884, 124.53, 0.18}),  // background hatch of the receipt's amount-in-words area, line 15
    shape(165, "b2_line_16", ShapeKind::HorLine, 1, Fill::White, {19.93, 116.325, 124.53, 0.18}),  // background hatch of the receipt's amount-in-words area, line 16
    shape(166, "b2_line_17", ShapeKind::HorLine, 1, Fill::White, {19.93, 116.766, 124.53, 0.18}),  // background hatch of the receipt's amount-in-words area, line 17
    shape(167, "b2_line_18", ShapeKind::HorLine, 1, Fill::White, {19.93, 117.207, 124.53, 0.18}),  // background hatch of the receipt's amount-in-words area, line 18
    shape(168, "b2_line_19", ShapeKind::HorLine, 1, Fill::White, {19.93, 117.648, 124.53, 0.18}),  // background hatch of the receipt's amount-in-words area, line 19
    shape(169, "b2_line_21", ShapeKind::HorLine, 1, Fill::White, {19.93, 118.53, 124.53, 0.18}),  // background hatch of the receipt's amount-in-words area, line 21
    shape(170, "b2_line_22", ShapeKind::HorLine, 1, Fill::White, {19.93, 118.971, 124.53, 0.18}),  // background hatch of the receipt's amount-in-words area, line 22
    shape(171, "b2_line_14", ShapeKind::HorLine, 1, Fill::White, {19.93, 115.443, 124.53, 0.18}),  // background hatch of the receipt's amount-in-words area, line 14
    shape(172, "z_line_5", ShapeKind::Rectangle, 2, Fill::Black, {118.89, 117.21, 15.17, 0.26}),  // upper thick strike line in the kopecks position (black bar)
    shape(173, "QRShape62", ShapeKind::Rectangle, 2, Fill::Black, {118.89, 118.09, 15.17, 0.26}),  // lower thick strike line in the kopecks position (black bar)
    label(174, "QRLabel53", {61.21, 163.34, 5.03, 3.70}, 7, "", Alignment::Left, kAuto, kClear, "БИК"),  // caption of the BIC in the credit box
    label(175, "QRLabel70", {66.50, 163.34, 6.88, 3.88}, 7, "", Alignment::Left, kAuto, kClear, "10293"),  // BIC value in the credit box (placeholder)
    shape(176, "QRShape35", ShapeKind::HorLine, 1, Fill::White, {110.42, 170.39, 35.10, 0.71}),  // row divider 1/2 of the partial-sums table
    shape(177, "QRShape36", ShapeKind::HorLine, 1, Fill::White, {110.42, 174.62, 35.10, 0.71}),  // row divider 2/3 of the partial-sums table
    shape(178, "QRShape37", ShapeKind::HorLine, 1, Fill::White, {110.42, 178.86, 35.10, 0.71}),  // row divider 3/4 of the partial-sums table
    shape(179, "b2_line_20", ShapeKind::HorLine, 1, Fill::White, {19.93, 118.089, 124.53, 0.18}),  // background hatch of the receipt's amount-in-words area, line 20
    label(180, "QRLabel31", {19.93, 115.62, 22.23, 3.88}, 8, "", Alignment::Left, kFixed, kWhite, "Сумма прописью"),  // caption of the amount-in-words field
    label(181, "QRLabel32", {112.01, 115.71, 6.88, 3.79}, 8, "", Alignment::Left, kFixed, kWhite, " руб."),  // rubles caption after the words
    label(182, "QRLabel61", {123.65, 114.12, 4.50, 5.12}, 12, "b", Alignment::Left, kAuto, kWhite, "10"),  // kopecks in figures (placeholder)
    label(183, "QRLabel33", {134.23, 115.71, 6.88, 3.88}, 8, "", Alignment::Left, kFixed, kWhite, " коп."),  // kopecks caption
    shape(184, "QRShape24", ShapeKind::HorLine, 2, Fill::White, {19.93, 119.06, 124.53, 0.18}),  // rule under the amount-in-words area, full width
    shape(185, "QRShape2", ShapeKind::VertLine, 1, Fill::White, {45.86, 162.01, 0.09, 9.79}),  // vertical rule between the bank field and the "Код" field
    label(186, "QRLabel73", {46.04, 162.10, 5.56, 3.88}, 7, "", Alignment::Left, kFixed, kClear, "Код"),  // caption of the code field
    label(187, "QRLabel74", {46.04, 165.10, 14.02, 6.53}, 5, "", Alignment::Left, kFixed, kClear, "12345678"),  // BIC value in the "Код" field (placeholder)
    label(188, "QRLabel75", {19.93, 169.16, 4.50, 3.70}, 6, "", Alignment::Left, kAuto, kClear, "БИК"),  // caption of the BIC in the bank field
    label(189, "QRLabel76", {24.87, 169.16, 19.67, 3.26}, 6, "", Alignment::Left, kFixed, kClear, "12345678"),  // BIC value in the bank field (placeholder)
    shape(190, "QRShape10", ShapeKind::HorLine, 2, Fill::White, {19.93, 45.86, 74.61, 1.06}),  // rule above the amount-in-words area
    shape(191, "QRShape11", ShapeKind::HorLine, 2, Fill::White, {19.93, 109.36, 74.61, 1.06}),  // rule above the amount-in-words area
    label(192, "QRLabel10", {19.93, 51.86, 22.23, 3.88}, 8, "", Alignment::Left, kFixed, kWhite, "Сумма прописью"),  // caption of the amount-in-words field
    label(193, "slip_number_1", {74.97, 13.23, 18.87, 4.76}, 10, "b", Alignment::Center, kFixed, kClear, ""),  // the slip's number, in the announcement's number box
    label(194, "slip_number_2", {74.97, 74.26, 18.87, 4.76}, 10, "b", Alignment::Center, kFixed, kClear, ""),  // the slip's number, in the receipt's number box
    label(195, "slip_number_3", {74.97, 136.71, 18.87, 4.76}, 10, "b", Alignment::Center, kFixed, kClear, ""),  // the slip's number, in the order's number box
    };
    // clang-format on
    limit_words_lines(items);
    fit_data_texts(items);
    limit_partial_sums(items);
    limit_to_frames(items);
    return items;
}

}  // namespace tarilon
