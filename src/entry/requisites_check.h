// The control-digit checks of the bank requisites (INN, BIC, the account's key against the BIC), as warnings.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/document_settings.h"

namespace tarilon {

// Each check takes the text as stored (Windows-1251) and returns the warning,
// or the empty text when the value passes. An empty value (blanks only) gets
// no warning: nothing has been typed yet. Blanks around a value are ignored.
// The checks only warn; they never change what is stored or printed.

// An INN of 10 digits (an organisation) or 12 (a person), with its control
// digits; it may be followed by "/" and a KPP of 9 characters.
std::string inn_warning(std::string_view inn);

// 9 digits, the first "0".
std::string bic_warning(std::string_view bic);

// 20 digits, and the control key against the BIC. No key warning while the
// BIC is empty or malformed (its own box says so), nor for a treasury account
// ("03…"), whose number carries no control key.
std::string account_warning(std::string_view account, std::string_view bic);

// The requisite suffixes that are checked, in the order their warnings are listed.
inline constexpr std::string_view kCheckedSuffixes[] = {"inn", "rs", "deb", "bic"};

struct RequisiteWarning {
    std::string suffix;   // "inn", "rs", "deb" or "bic"
    std::string message;  // Windows-1251
};

// The warnings of one kind's requisites, in the order of kCheckedSuffixes;
// `value` gives the text of a suffix and is asked once for each of them, in
// that order (the account boxes are checked against the BIC).
std::vector<RequisiteWarning> requisites_warnings(const std::function<std::string(std::string_view suffix)>& value);

// The warnings of the requisites a slip is made with, at most one a
// requisite, in the order of the requisites dialog's boxes: "Не заполнено" for
// one the page prints and the bank needs left empty (not the debit account nor
// the sources line's start; the INN and the BIC only where printed), otherwise
// its check's warning.
std::vector<RequisiteWarning> slip_requisites_warnings(const Requisites& requisites, const DocumentOptions& options);

// The name of a requisite as its box is captioned ("ИНН", "Расчетный счет", …).
const std::string& requisite_name(std::string_view suffix);

// "ИНН: Контрольная цифра ИНН не сходится": the warning after its requisite's name.
std::string warning_line(const RequisiteWarning& warning);

// The warnings' lines, each ended by a line break but the last.
std::string warning_lines(const std::vector<RequisiteWarning>& warnings);

}  // namespace tarilon
