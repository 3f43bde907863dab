#include "entry/requisites_check.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <stdexcept>

#include "settings/settings_keys.h"
#include "text/cp1251.h"
#include "text/messages.h"

namespace tarilon {
namespace {

// A blank around a value: space, tab, and the no-break space (0xA0) that a
// value copied from a web page often carries.
bool is_blank(char c) { return c == ' ' || c == '\t' || static_cast<unsigned char>(c) == 0xA0; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool all_digits(std::string_view text) { return std::all_of(text.begin(), text.end(), is_digit); }

int digit(char c) { return c - '0'; }

enum class Warning { InnLength, InnControl, KppFormat, BicLength, BicFirst, AccountLength, AccountKey };

// The messages, in Windows-1251 as every text of the program, each converted once.
const std::string& message(Warning warning) {
    static const std::array<std::string, 7> texts = {
        tarilon::message(Msg::InnLength),  tarilon::message(Msg::InnCheckDigit), tarilon::message(Msg::KppLength),
        tarilon::message(Msg::BicLength),  tarilon::message(Msg::BicStart),      tarilon::message(Msg::AccountLength),
        tarilon::message(Msg::AccountKey),
    };
    return texts[static_cast<std::size_t>(warning)];
}

// (Σ digit·weight) mod 11 mod 10, over the first weights.size() digits.
template <std::size_t N>
int inn_control(std::string_view digits, const std::array<int, N>& weights) {
    int sum = 0;
    for (std::size_t i = 0; i < N; ++i) {
        sum += digit(digits[i]) * weights[i];
    }
    return sum % 11 % 10;
}

bool inn_digits_pass(std::string_view inn) {
    static constexpr std::array<int, 9> kWeights10 = {2, 4, 10, 3, 5, 9, 4, 6, 8};
    static constexpr std::array<int, 10> kWeights11 = {7, 2, 4, 10, 3, 5, 9, 4, 6, 8};
    static constexpr std::array<int, 11> kWeights12 = {3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8};
    if (inn.size() == 10) {
        return inn_control(inn, kWeights10) == digit(inn[9]);
    }
    return inn_control(inn, kWeights11) == digit(inn[10]) && inn_control(inn, kWeights12) == digit(inn[11]);
}

// 9 characters: the tax office (4 digits), the reason (2 digits or capital
// Latin letters) and a number (3 digits).
bool kpp_passes(std::string_view kpp) {
    if (kpp.size() != 9) {
        return false;
    }
    for (std::size_t i = 0; i < kpp.size(); ++i) {
        const char c = kpp[i];
        const bool letter_allowed = i == 4 || i == 5;
        if (!is_digit(c) && !(letter_allowed && c >= 'A' && c <= 'Z')) {
            return false;
        }
    }
    return true;
}

// The three digits put before the account for its key. An account kept in a
// division of the Bank of Russia or in the Federal Treasury takes "0" and the
// BIC's 5th and 6th digits: so do a correspondent account ("301…"), which a
// bank keeps in the Bank of Russia, and a single treasury account ("40102…"),
// whatever form its BIC has (017003983 as well as 004525988). An account kept
// in a credit organisation takes the BIC's last three digits.
std::string key_prefix(std::string_view account, std::string_view bic) {
    const std::string_view tail = bic.substr(6);
    const bool bank_of_russia_or_treasury = bic.substr(0, 2) == "00" || tail == "000" || tail == "001" || tail == "002";
    const bool kept_in_bank_of_russia = account.substr(0, 3) == "301" || account.substr(0, 5) == "40102";
    if (bank_of_russia_or_treasury || kept_in_bank_of_russia) {
        return std::string("0") + std::string(bic.substr(4, 2));
    }
    return std::string(tail);
}

// The 23 digits of the prefix and the account, weighted 7 1 3 7 1 3 …, sum to a multiple of 10.
bool account_key_passes(std::string_view account, std::string_view bic) {
    const std::string digits = key_prefix(account, bic) + std::string(account);
    static constexpr std::array<int, 3> kWeights = {7, 1, 3};
    int sum = 0;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        sum += digit(digits[i]) * kWeights[i % 3];
    }
    return sum % 10 == 0;
}

}  // namespace

std::string inn_warning(std::string_view text) {
    text = trimmed(text);
    if (text.empty()) {
        return {};
    }
    std::string_view inn = text;
    std::string_view kpp;
    const std::size_t slash = text.find('/');
    if (slash != std::string_view::npos) {
        inn = trimmed(text.substr(0, slash));
        kpp = trimmed(text.substr(slash + 1));
    }
    if ((inn.size() != 10 && inn.size() != 12) || !all_digits(inn)) {
        return message(Warning::InnLength);
    }
    if (!inn_digits_pass(inn)) {
        return message(Warning::InnControl);
    }
    if (slash != std::string_view::npos && !kpp_passes(kpp)) {
        return message(Warning::KppFormat);
    }
    return {};
}

std::string bic_warning(std::string_view text) {
    text = trimmed(text);
    if (text.empty()) {
        return {};
    }
    if (text.size() != 9 || !all_digits(text)) {
        return message(Warning::BicLength);
    }
    if (text.front() != '0') {
        return message(Warning::BicFirst);
    }
    return {};
}

std::string account_warning(std::string_view account_text, std::string_view bic_text) {
    const std::string_view account = trimmed(account_text);
    if (account.empty()) {
        return {};
    }
    if (account.size() != 20 || !all_digits(account)) {
        return message(Warning::AccountLength);
    }
    const std::string_view bic = trimmed(bic_text);
    if (bic.empty() || !bic_warning(bic).empty()) {
        return {};
    }
    // A treasury account of the treasury payment system: its digits are a
    // code of the account's kind, currency and budget, with no control key.
    if (account.substr(0, 2) == "03") {
        return {};
    }
    if (!account_key_passes(account, bic)) {
        return message(Warning::AccountKey);
    }
    return {};
}

std::vector<RequisiteWarning> requisites_warnings(const std::function<std::string(std::string_view suffix)>& value) {
    const std::string inn = value("inn");
    const std::string rs = value("rs");
    const std::string deb = value("deb");
    const std::string bic = value("bic");
    std::vector<RequisiteWarning> warnings;
    auto add = [&](std::string_view suffix, std::string text) {
        if (!text.empty()) {
            warnings.push_back({std::string(suffix), std::move(text)});
        }
    };
    add("inn", inn_warning(inn));
    add("rs", account_warning(rs, bic));
    add("deb", account_warning(deb, bic));
    add("bic", bic_warning(bic));
    return warnings;
}

std::vector<RequisiteWarning> slip_requisites_warnings(const Requisites& requisites, const DocumentOptions& options) {
    struct Field {
        std::string_view suffix;
        const std::string& value;
        bool needed;  // printed, and wanted by the bank
    };
    const std::array<Field, 8> fields = {{
        {"inn", requisites.inn, !options.inn_hidden},
        {"rs", requisites.settlement_account, true},
        {"from", requisites.payer, true},
        {"bank", requisites.bank, true},
        {"to", requisites.recipient, true},
        {"deb", requisites.debit_account, false},
        {"ist", requisites.source_start, false},
        {"bic", requisites.bic, options.bic_place != BicPlace::None},
    }};
    const auto value = [&](std::string_view suffix) {
        const auto field =
            std::find_if(fields.begin(), fields.end(), [&](const Field& f) { return f.suffix == suffix; });
        return field->value;
    };
    // An empty value gets no check's warning: each requisite has one warning at most.
    const std::vector<RequisiteWarning> checks = requisites_warnings(value);
    std::vector<RequisiteWarning> warnings;
    for (const Field& field : fields) {
        if (field.needed && trimmed(field.value).empty()) {
            warnings.push_back({std::string(field.suffix), tarilon::message(Msg::RequisiteEmpty)});
        }
        for (const RequisiteWarning& check : checks) {
            if (check.suffix == field.suffix) {
                warnings.push_back(check);
            }
        }
    }
    return warnings;
}

const std::string& requisite_name(std::string_view suffix) {
    static const std::array<std::string, 8> names = {
        tarilon::message(Msg::RequisiteNameInn),  tarilon::message(Msg::RequisiteNameRs),
        tarilon::message(Msg::RequisiteNameFrom), tarilon::message(Msg::RequisiteNameBank),
        tarilon::message(Msg::RequisiteNameTo),   tarilon::message(Msg::RequisiteNameDeb),
        tarilon::message(Msg::RequisiteNameIst),  tarilon::message(Msg::RequisiteNameBic),
    };
    for (std::size_t i = 0; i < keys::kRequisiteSuffixes.size(); ++i) {
        if (keys::kRequisiteSuffixes[i] == suffix) {
            return names[i];
        }
    }
    static const std::array<std::string, 2> depositor = {tarilon::message(Msg::RequisiteNameDepositorBank),
                                                         tarilon::message(Msg::RequisiteNameDepositorBic)};
    for (std::size_t i = 0; i < keys::kDepositorBankSuffixes.size(); ++i) {
        if (keys::kDepositorBankSuffixes[i] == suffix) {
            return depositor[i];
        }
    }
    throw std::invalid_argument("requisite_name: no requisite " + std::string(suffix));
}

std::string warning_line(const RequisiteWarning& warning) {
    return requisite_name(warning.suffix) + ": " + warning.message;
}

std::string warning_lines(const std::vector<RequisiteWarning>& warnings) {
    std::string lines;
    for (const RequisiteWarning& warning : warnings) {
        if (!lines.empty()) {
            lines += '\n';
        }
        lines += warning_line(warning);
    }
    return lines;
}

}  // namespace tarilon
