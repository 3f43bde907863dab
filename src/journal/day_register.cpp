#include "journal/day_register.h"

#include <algorithm>
#include <optional>

#include "text/number_format.h"

namespace tarilon {

DayRegister day_register(const std::vector<JournalEntry>& entries) {
    std::vector<JournalEntry> sorted = entries;
    std::stable_sort(sorted.begin(), sorted.end(), [](const JournalEntry& a, const JournalEntry& b) {
        return a.made_at != b.made_at ? a.made_at < b.made_at : a.id < b.id;
    });
    DayRegister out;
    for (JournalEntry& entry : sorted) {
        const std::string day = made_at_display(entry.made_at).substr(0, 10);
        if (out.days.empty() || out.days.back().day != day) {
            out.days.push_back(RegisterDay{day, {}, {}, {}});
        }
        RegisterDay& d = out.days.back();
        const std::optional<Kopecks> total =
            entry.reprint_of == 0 ? read_amount(entry.document.total_text, entry.decimal_separator) : std::nullopt;
        if (total) {
            const bool budget = entry.document.account_kind == AccountKind::Budget;
            (budget ? d.budget : d.off_budget) += *total;
            (budget ? out.budget : out.off_budget) += *total;
            ++out.counted;
        }
        d.slips.push_back(std::move(entry));
    }
    return out;
}

}  // namespace tarilon
