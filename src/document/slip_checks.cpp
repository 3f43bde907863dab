#include "document/slip_checks.h"

#include <optional>

#include "text/amount_words.h"
#include "text/cp1251.h"
#include "text/date_words.h"
#include "text/messages.h"
#include "text/number_format.h"
#include "text/spaces.h"

namespace tarilon {
namespace {

// The words in lower case, one blank between them, none around.
std::string plain_words(std::string_view text) {
    std::string out;
    bool blank = false;
    for (const char c : lower_cp1251(text)) {
        const bool is_blank = c == ' ' || c == '\xA0' || c == '\t' || c == '\r' || c == '\n';
        if (is_blank) {
            blank = !out.empty();
            continue;
        }
        if (blank) {
            out += ' ';
            blank = false;
        }
        out += c;
    }
    return out;
}

}  // namespace

bool same_words(std::string_view typed, std::string_view words) { return plain_words(typed) == plain_words(words); }

std::string date_problem(std::string_view date_text) {
    if (date_from_words(date_text)) {
        return {};
    }
    return message(Msg::DateNotADay, {date_text});
}

std::vector<std::string> slip_disagreements(const DepositEntry& entry, char sep) {
    std::vector<std::string> lines;
    const std::optional<Kopecks> total = read_amount(entry.total_text, sep);
    if (total && *total < kAmountLimit && !total_is_none(entry.total_text)) {
        Kopecks sum;
        bool read = true;
        for (const DepositSource& row : entry.sources) {
            if (!counts_toward_total(row)) {
                continue;
            }
            const std::optional<Kopecks> amount = read_amount(row.amount_text, sep);
            read = read && amount.has_value();
            sum += amount.value_or(Kopecks());
        }
        if (read && sum != *total) {
            lines.push_back(message(Msg::TotalNotSum, {decimal_text(*total, sep), decimal_text(sum, sep)}));
        }
        const std::string words = amount_to_words(*total);
        if (!same_words(entry.total_words, words)) {
            lines.push_back(message(Msg::WordsNotTotal,
                                    {trim_spaces(entry.total_words), decimal_text(*total, sep), trim_spaces(words)}));
        }
    }
    if (std::string date = date_problem(entry.date_text); !date.empty()) {
        lines.push_back(std::move(date));
    }
    return lines;
}

}  // namespace tarilon
