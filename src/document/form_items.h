// The form's items that the filling sets and the page's checks name, in groups
// by what they show. Where an item stands in each part of the form, the
// announcement's comes first, then the receipt's, then the order's.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace tarilon::form {

using Names = std::span<const std::string_view>;

template <typename... Name>
constexpr std::array<std::string_view, sizeof...(Name)> names(Name... name) {
    return {std::string_view(name)...};
}

// Two groups as one, the first's items first.
template <std::size_t N, std::size_t M>
constexpr std::array<std::string_view, N + M> joined(const std::array<std::string_view, N>& first,
                                                     const std::array<std::string_view, M>& second) {
    std::array<std::string_view, N + M> out{};
    for (std::size_t i = 0; i < N; ++i) {
        out[i] = first[i];
    }
    for (std::size_t i = 0; i < M; ++i) {
        out[N + i] = second[i];
    }
    return out;
}

// The slip's date and number in the three parts.
inline constexpr auto kDates = names("QRLabel7", "QRLabel24", "QRLabel38");
inline constexpr auto kNumbers = names("slip_number_1", "slip_number_2", "slip_number_3");

// The payer's INN and its caption "ИНН".
inline constexpr auto kInnValues = names("QRLabel9", "QRLabel26", "QRLabel41");
inline constexpr auto kInnCaptions = names("QRLabel8", "QRLabel25", "QRLabel39");

// The settlement account: the announcement's, the receipt's, the order's credit account.
inline constexpr auto kAccounts = names("QRLabel1", "QRLabel20", "QRLabel45");
inline constexpr std::string_view kDebitAccount = "QRLabel46";  // the order's debit account

// The requisites' texts: payer ("От кого"), the recipient's bank, the recipient.
inline constexpr auto kPayers = names("QRMemo6", "QRMemo9", "QRMemo13");
inline constexpr auto kBankMemos = names("QRMemo5", "QRMemo8");  // the announcement's and the receipt's
inline constexpr std::string_view kOrderBank = "QRLabel55";
inline constexpr auto kBanks = joined(kBankMemos, names(kOrderBank));
inline constexpr auto kRecipients = names("QRLabel5", "QRLabel29", "QRLabel57");
// The texts set in the font size of the options.
inline constexpr auto kSizedTexts = joined(joined(kPayers, kBanks), kRecipients);

// The sources line: the kind's start, then the sources and their amounts.
inline constexpr auto kSourceLines = names("QRMemo7", "QRMemo11", "QRMemo14");

// The BIC in the order: in its credit box, in the code field beside the bank,
// or under the bank's name.
inline constexpr std::string_view kCreditBoxBicCaption = "QRLabel53";  // "БИК"
inline constexpr std::string_view kCreditBoxBicValue = "QRLabel70";
inline constexpr std::string_view kCodeFieldCaption = "QRLabel73";  // "Код"
inline constexpr std::string_view kCodeFieldBicValue = "QRLabel74";
inline constexpr std::string_view kCodeFieldRule = "QRShape2";      // between the bank and the code field
inline constexpr std::string_view kBankFieldBicWord = "QRLabel75";  // "БИК"
inline constexpr std::string_view kBankFieldBicValue = "QRLabel76";
inline constexpr auto kBicValues = names(kCreditBoxBicValue, kCodeFieldBicValue, kBankFieldBicValue);
// What each of the first two places shows or hides together.
inline constexpr auto kCreditBoxBic = names(kCreditBoxBicCaption, kCreditBoxBicValue);
inline constexpr auto kCodeFieldBic = names(kCodeFieldCaption, kCodeFieldBicValue, kCodeFieldRule);

// The total in figures in the three parts, the two lines after each, and the
// kopecks in the words areas of the announcement and the receipt.
inline constexpr auto kTotalFigures = names("QRLabel3", "QRLabel21", "QRLabel42");
inline constexpr auto kTotalFiguresLines =
    names("QRShape6", "QRShape7", "QRShape18", "QRShape19", "QRShape38", "QRShape39");
inline constexpr auto kKopecks = names("QRLabel62", "QRLabel61");

// The words areas of the announcement and the receipt: two rows, the caption
// "Сумма прописью" and a words line in one, the other words line in the
// other, each words line followed by two lines to the end of the row.
inline constexpr auto kWordsCaptions = names("QRLabel10", "QRLabel31");
inline constexpr auto kWordsFirstLines = names("QRLabel6", "QRLabel30");
inline constexpr auto kWordsSecondLines = names("QRLabel72", "QRLabel71");
inline constexpr auto kWordsLines = joined(kWordsFirstLines, kWordsSecondLines);
inline constexpr auto kLinesAfterFirstWords = names("hor_line_1", "hor_line_2", "z_line_1", "z_line_2");
inline constexpr auto kLinesAfterSecondWords = names("hor_line_3", "hor_line_4", "z_line_3", "z_line_4");
inline constexpr auto kWordsRules = names("QRShape10", "QRShape11");  // above the plain words area

// One row of the order's table of partial sums by code.
struct PartialRow {
    std::string_view sum;
    std::string_view code;
    std::string_view upper_line;
    std::string_view lower_line;
};

inline constexpr std::array<PartialRow, 4> kPartialRows = {{
    {"QRLabel60", "QRLabel63", "QRShape44", "QRShape45"},
    {"QRLabel64", "QRLabel67", "QRShape46", "QRShape47"},
    {"QRLabel65", "QRLabel68", "QRShape48", "QRShape49"},
    {"QRLabel66", "QRLabel69", "QRShape50", "QRShape51"},
}};
// The table's partial sums and codes, as the lines said above the page name them.
inline constexpr auto kPartialSums =
    names(kPartialRows[0].sum, kPartialRows[1].sum, kPartialRows[2].sum, kPartialRows[3].sum);
inline constexpr auto kPartialCodes =
    names(kPartialRows[0].code, kPartialRows[1].code, kPartialRows[2].code, kPartialRows[3].code);

}  // namespace tarilon::form
