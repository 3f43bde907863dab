#include "journal/journal_entry.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "core/error.h"
#include "text/date_words.h"
#include "text/messages.h"

namespace tarilon {

std::string local_timestamp_now() {
    const std::tm parts = local_time_now();
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

int slip_year(std::string_view date_text, std::string_view made_at) {
    const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
    for (std::size_t end = date_text.size(); end >= 4; --end) {
        const std::size_t start = end - 4;
        if (std::all_of(date_text.begin() + static_cast<std::ptrdiff_t>(start),
                        date_text.begin() + static_cast<std::ptrdiff_t>(end), is_digit) &&
            (start == 0 || !is_digit(date_text[start - 1])) && (end == date_text.size() || !is_digit(date_text[end]))) {
            return std::stoi(std::string(date_text.substr(start, 4)));
        }
    }
    if (made_at.size() >= 4 && std::all_of(made_at.begin(), made_at.begin() + 4, is_digit)) {
        return std::stoi(std::string(made_at.substr(0, 4)));
    }
    return 0;
}

std::optional<int> slip_number(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    int value = 0;
    bool digits = text.size() <= 6;
    for (const char c : text) {
        digits = digits && c >= '0' && c <= '9';
        value = digits ? value * 10 + (c - '0') : 0;
    }
    if (!digits || value < 1) {
        throw Error(message(Msg::NotASlipNumber, {text}));
    }
    return value;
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
    const int year = number(0, 4);
    const int month = number(5, 2);
    const int day = number(8, 2);
    if (month < 1 || month > 12 || day < 1) {
        return false;
    }
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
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

std::string_view trim_blanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

std::string points_as_commas(std::string_view text) {
    std::string out(text);
    std::replace(out.begin(), out.end(), '.', ',');
    return out;
}

bool contains(std::string_view text, std::string_view lower_query) {
    return lower_cp1251(text).find(lower_query) != std::string::npos;
}

}  // namespace

bool entry_matches(const JournalEntry& entry, std::string_view query) {
    const std::string q = lower_cp1251(trim_blanks(query));
    if (q.empty()) {
        return true;
    }
    for (const DepositSource& row : entry.document.sources) {
        if (contains(row.source_name, q)) {
            return true;
        }
    }
    return points_as_commas(entry.document.total_text).find(points_as_commas(q)) != std::string::npos ||
           contains(entry.document.date_text, q) || entry.made_at.find(q) != std::string::npos ||
           made_at_display(entry.made_at).find(q) != std::string::npos;
}

}  // namespace tarilon
