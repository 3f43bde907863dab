#include "journal/journal_entry.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>

#include "core/error.h"
#include "text/date_words.h"
#include "text/messages.h"
#include "text/number_format.h"
#include "text/spaces.h"

namespace tarilon {

std::string local_timestamp_now() {
    const std::tm parts = local_time_now();
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

std::string_view output_code(SentAs output) {
    switch (output) {
        case SentAs::Printed:
            return "print";
        case SentAs::Pdf:
            return "pdf";
        case SentAs::Unknown:
            break;
    }
    return {};
}

SentAs output_of_code(std::string_view code) {
    return code == "print" ? SentAs::Printed : code == "pdf" ? SentAs::Pdf : SentAs::Unknown;
}

void name_organisations(std::vector<JournalEntry>& entries, const std::vector<Organisation>& organisations) {
    for (JournalEntry& entry : entries) {
        for (const Organisation& org : organisations) {
            if (org.id == entry.org_id) {
                entry.org_name = org.name;
                break;
            }
        }
    }
}

std::string made_at_display(std::string_view made_at) {
    if (made_at.size() < 16 || !is_iso_date(made_at.substr(0, 10))) {
        return std::string(made_at);
    }
    std::string out;
    out.reserve(16);
    out.append(made_at.substr(8, 2)).append(".").append(made_at.substr(5, 2)).append(".");
    out.append(made_at.substr(0, 4)).append(" ").append(made_at.substr(11, 5));
    return out;
}

bool is_iso_date(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return false;
    }
    for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    const auto number = [&](std::size_t at, std::size_t digits) {
        int value = 0;
        for (std::size_t i = at; i < at + digits; ++i) {
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    return is_calendar_date(number(0, 4), number(5, 2), number(8, 2));
}

std::string joined_sources(const DepositEntry& entry) {
    std::string out;
    for (const DepositSource& row : entry.sources) {
        if (row.source_name.empty()) {
            continue;
        }
        if (!out.empty()) {
            out += ", ";
        }
        out += row.source_name;
    }
    return out;
}

namespace {

// An amount text as compared: a point as a comma and no blanks, so that
// "1 750.5" and "1750,50" share "1750,5".
std::string amount_form(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c != ' ') {
            out += c == '.' ? ',' : c;
        }
    }
    return out;
}

// Whether the query could be part of an amount: digits, blanks and separators only.
bool amount_like(std::string_view query) {
    return std::all_of(query.begin(), query.end(),
                       [](char c) { return (c >= '0' && c <= '9') || c == ' ' || c == ',' || c == '.'; });
}

bool contains(std::string_view text, std::string_view lower_query) {
    return lower_cp1251(text).find(lower_query) != std::string::npos;
}

}  // namespace

std::string_view kind_title(AccountKind kind) { return kind == AccountKind::Budget ? "Бюджет" : "Внебюджет"; }

std::string output_title(const JournalEntry& entry) {
    std::string how;
    switch (entry.output) {
        case SentAs::Printed:
            how = "печать, " + std::to_string(std::max(1, entry.copies)) + " экз.";
            break;
        case SentAs::Pdf:
            how = "PDF";
            break;
        case SentAs::Unknown:
            break;
    }
    if (entry.reprint_of == 0) {
        return how;
    }
    return how.empty() ? std::string("повтор") : "повтор, " + how;
}

bool entry_matches(const JournalEntry& entry, std::string_view query) {
    const std::string q = lower_cp1251(trim_spaces(query));
    if (q.empty()) {
        return true;
    }
    const DepositEntry& doc = entry.document;
    if (contains(utf8_to_cp1251(kind_title(doc.account_kind)), q) || contains(doc.date_text, q) ||
        entry.made_at.find(q) != std::string::npos || made_at_display(entry.made_at).find(q) != std::string::npos ||
        contains(entry.org_name, q) || contains(utf8_to_cp1251(output_title(entry)), q)) {
        return true;
    }
    const std::string amount = amount_like(q) ? amount_form(q) : std::string();
    // A whole amount with its kopecks ("15300,00") is also compared by value.
    const std::optional<Kopecks> value = amount.find(',') != std::string::npos ? read_amount(q, ',') : std::nullopt;
    const auto amount_holds = [&](std::string_view text) {
        if (amount.empty()) {
            return false;
        }
        if (amount_form(text).find(amount) != std::string::npos) {
            return true;
        }
        return value && read_amount(text, entry.decimal_separator) == value;
    };
    if (amount_holds(doc.total_text)) {
        return true;
    }
    return std::any_of(doc.sources.begin(), doc.sources.end(), [&](const DepositSource& row) {
        return contains(row.source_name, q) || contains(row.source_code, q) || amount_holds(row.amount_text);
    });
}

}  // namespace tarilon
